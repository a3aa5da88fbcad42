// Script pieces for the paths a player takes through the level scene.
#pragma once

#include <string>

namespace scenario {

// Starts the level and runs the player over the finish line from just before it (the course itself
// is left to the run tests). The finger is lifted before the line, so the first release after it is a
// throw of the test's own.
inline const char* const kRunToFinish = "frames 1\n"
                                        "click Canvas/StartScreen/Start\n"
                                        "place Player -110 119.6 -1185\n"
                                        "down 540 600\n"
                                        "frames 12\n"
                                        "up\n"
                                        "until field CharacterControl.finishControl = true max 120\n";

// Frames until the aim is live again after a release (two seconds, and a few frames to spare).
inline const char* const kRearm = "frames 130\n";

// A drag and release whose curve ends at world x `targetX` on the targets' line, at the standing
// targets' height. The level scene's aim curve ends at x = -5 * difference.x, and
// difference.x = (startX - 100 - endX) / 16.
inline std::string throwAt(float targetX) {
    const float startX = 540;
    const float differenceX = -targetX / 5;
    const float endX = startX - 100 - 16 * differenceX;
    return "down 540 600\nframes 2\nmove " + std::to_string(endX) + " 600\nframes 10\nup\n";
}

// A drag whose curve ends far to the left of every target.
inline const char* const kMiss = "down 540 600\nframes 2\nmove 100 600\nframes 10\nup\n";

} // namespace scenario
