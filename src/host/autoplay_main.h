// `runtoss autoplay`: the bot plays level after level by touch and prints a line per attempt.
#pragma once

namespace rt::host {

int runAutoplay(int argc, char** argv);

} // namespace rt::host
