#include "platform/core/step_clock.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Display timestamps jitter by a fraction of a millisecond around their period. A step is taken when
// the time gathered comes this close to a whole step, and the shortfall is owed to the next one, so a
// 60 Hz display runs one step every frame instead of now none, now two, while the average stays exact.
constexpr double kSlack = 0.002;

} // namespace

int StepClock::advance(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0) carried_ += realSeconds;
    int steps = 0;
    while (carried_ + kSlack >= kStep && steps < kMaxSteps) {
        carried_ -= kStep;
        ++steps;
    }
    if (carried_ + kSlack >= kStep) carried_ = 0;
    return steps;
}

double StepClock::blend() const { return std::clamp(carried_ / kStep, 0.0, 1.0); }

} // namespace rt
