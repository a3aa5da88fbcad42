// The game's pace on a real clock: hosts with a display step the game at a fixed 60 steps a second
// whatever the display's refresh rate, so a run covers the same course in the same time on a 60 Hz
// laptop and a 120 Hz phone. The clock gathers the real seconds of display frames and says how many
// whole steps they hold; what is left over is how far the picture is between the last two steps.
#pragma once

namespace rt {

class StepClock {
public:
    static constexpr double kStep = 1.0 / 60; // seconds of one game step
    // Steps one display frame may run; the time beyond them (a stall, a debugger) is dropped, not
    // played back as a burst of steps.
    static constexpr int kMaxSteps = 4;

    // Adds `realSeconds` of display time (negative or not finite counts as none) and takes the whole
    // steps it now holds: at most kMaxSteps.
    int advance(double realSeconds);
    // Where the display stands between the last step and the next, 0 to 1.
    double blend() const;
    // Forgets the time gathered so far (after a pause: the time away is not played).
    void reset() { carried_ = 0; }

private:
    double carried_ = 0;
};

} // namespace rt
