#include "host/display_loop.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt::host {

void runDisplayLoop(Engine& engine, const DisplayWindow& window, long long frameLimit) {
    // The first display frame shows the first step.
    double last = window.now() - StepClock::kStep;
    long long frames = 0;
    while (window.open() && (frameLimit < 0 || frames < frameLimit)) {
        if (window.minimised()) {
            if (!engine.paused()) {
                engine.setPaused(true);
                // A minimised game may be ended from the task bar or by logging out: keep the progress.
                if (!prefs().flush())
                    logWarning("the preferences could not be saved when the window was minimised");
            }
            window.waitEvents();
            last = window.now() - StepClock::kStep;
            continue;
        }
        engine.setPaused(false);
        window.pollEvents();
        const double now = window.now();
        engine.displayFrame(now - last);
        last = now;
        window.present(++frames);
    }
}

} // namespace rt::host
