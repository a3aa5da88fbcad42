// Touch input in the 1080 x 1920 reference screen space (origin bottom-left, y up). Hosts and the
// driver feed pointer events; the engine turns them into the phases of each frame.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace rt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 deltaPosition{};
};

class Input {
public:
    // Events from the host, applied at the next frame's input step.
    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp();
    void pointerCancel();

    // Engine use: phases for the frame that starts now.
    void beginFrame();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Raises IndexOutOfRange for a touch that does not exist.
    const Touch& getTouch(int index) const;
    // The primary pointer (finger or mouse button) is held down this frame.
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    // A tap this frame: the pointer went down (began) or up (ended) at a position.
    bool beganThisFrame() const { return began_; }
    bool endedThisFrame() const { return ended_; }

private:
    enum class Event { Down, Move, Up, Cancel };
    struct Queued {
        Event event;
        Vec2 position;
    };
    std::vector<Queued> queue_;
    std::vector<Touch> touches_;
    bool down_ = false; // after all queued events
    bool held_ = false;
    bool began_ = false, ended_ = false;
    Vec2 position_{};
    Vec2 lastFramePosition_{};
};

} // namespace rt
