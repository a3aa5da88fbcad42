#include "platform/input/input.h"

#include "platform/core/errors.h"

namespace rt {

void Input::pointerDown(float x, float y) {
    queue_.push_back({Event::Down, {x, y}});
    down_ = true;
}

void Input::pointerMove(float x, float y) {
    if (down_) queue_.push_back({Event::Move, {x, y}});
}

void Input::pointerUp() {
    if (down_) queue_.push_back({Event::Up, position_});
    down_ = false;
}

void Input::pointerCancel() {
    if (down_) queue_.push_back({Event::Cancel, position_});
    down_ = false;
}

void Input::beginFrame() {
    began_ = ended_ = false;
    // A touch that ended or was cancelled last frame is gone now.
    if (!touches_.empty() &&
        (touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled))
        touches_.clear();
    if (!touches_.empty()) {
        touches_[0].phase = TouchPhase::Stationary;
        touches_[0].deltaPosition = {};
    }
    // Apply this frame's events; the strongest phase wins (a tap inside one frame reads as began, and
    // its end arrives the frame after so no begin is ever lost).
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const Queued& q = queue_[used];
        if (q.event == Event::Down) {
            if (!touches_.empty() && touches_[0].phase == TouchPhase::Began) break;
            touches_.assign(1, Touch{0, TouchPhase::Began, q.position, {}});
            position_ = q.position;
            began_ = true;
            held_ = true;
        } else if (touches_.empty()) {
            continue;
        } else if (q.event == Event::Move) {
            Touch& t = touches_[0];
            t.deltaPosition = {t.deltaPosition.x + q.position.x - t.position.x,
                               t.deltaPosition.y + q.position.y - t.position.y};
            t.position = q.position;
            position_ = q.position;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        } else {
            Touch& t = touches_[0];
            if (t.phase == TouchPhase::Began) break; // end it next frame
            t.phase = q.event == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            ended_ = true;
            held_ = false;
            ++used;
            break;
        }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(used));
    lastFramePosition_ = position_;
}

const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw IndexOutOfRange("touch " + std::to_string(index) + " of " + std::to_string(touchCount()));
    return touches_[static_cast<size_t>(index)];
}

} // namespace rt
