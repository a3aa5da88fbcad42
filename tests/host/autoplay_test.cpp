// Every level template can be finished and won by touch alone: the bot plays each once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the program through the shell and returns its whole output, with the error stream merged in
// so that failure messages include it. The caller judges by this text alone. If the pipe cannot be
// opened, the text returned matches none of the searches and the test fails with it.
std::string run(const std::string& options) {
    std::string cmd = std::string(RUNTOSS_BINARY) + " autoplay " + options + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return "cannot start runtoss";
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    ::pclose(pipe);
    return out;
}

std::string autoplay(int templateIndex) {
    return run("--levels 1 --max-seconds 150 --start-level " + std::to_string(templateIndex));
}

class EveryTemplate : public ::testing::TestWithParam<int> {};

TEST_P(EveryTemplate, IsWonByTouchAlone) {
    std::string out = autoplay(GetParam());
    EXPECT_NE(out.find("template " + std::to_string(GetParam()) + " won"), std::string::npos) << out;
}

// The end of the range is exclusive: templates 0 to 23.
INSTANTIATE_TEST_SUITE_P(Levels, EveryTemplate, ::testing::Range(0, 24));

// One line of the trace, written every 30 frames.
struct Sample {
    int frame = 0;
    float y = 0, z = 0, velocity = 0;
    bool finished = false;
};

// Splits one trace of 30 levels into attempts, then checks speed and height in each.
TEST(Course, EveryAttemptEndsAtTheHeightItBeganWithoutPassingTheTopSpeed) {
    std::istringstream out(run("--levels 30 --trace"));
    // Starts with one open attempt. Each "level" line closes it and opens the next, so after the
    // last line an empty one is left over, which is dropped below.
    std::vector<std::vector<Sample>> attempts(1);
    std::string line;
    while (std::getline(out, line)) {
        Sample s;
        int finished = 0;
        // Fields read with %* are skipped and not counted, so a full trace line gives 5. Other
        // lines give less and fall through.
        if (std::sscanf(line.c_str(), " frame %d runner %*f %f %f velocity %f health %*f finished %d",
                        &s.frame, &s.y, &s.z, &s.velocity, &finished) == 5) {
            s.finished = finished != 0;
            attempts.back().push_back(s);
        } else if (line.rfind("level ", 0) == 0) {
            ASSERT_NE(line.find(" won "), std::string::npos) << line;
            attempts.emplace_back();
        }
    }
    attempts.pop_back();
    ASSERT_EQ(attempts.size(), 30u);
    // 0.3 and 2.7 units a frame (0.3 x 9), with one frame's overshoot of the speed factor and the
    // trace's rounding to three places.
    const float topVelocity = 0.3f + 0.4f / 60 + 0.0005f;
    // About 2.76 units a frame, so samples 30 frames apart may differ by about 83.
    const float topStep = topVelocity * 9;
    for (size_t a = 0; a < attempts.size(); ++a) {
        SCOPED_TRACE("attempt " + std::to_string(a + 1));
        const std::vector<Sample>& run = attempts[a];
        ASSERT_GE(run.size(), 2u);
        const Sample* finish = nullptr;
        for (size_t i = 0; i < run.size() && !finish; ++i) {
            if (run[i].finished) finish = &run[i];
            EXPECT_LE(run[i].velocity, topVelocity) << "frame " << run[i].frame;
            if (i > 0 && !run[i].finished) {
                // Running lowers z, so the earlier sample minus the later one is the distance
                // covered. It is scaled by the frames between the two samples.
                EXPECT_LE(run[i - 1].z - run[i].z, topStep * (run[i].frame - run[i - 1].frame))
                    << "frame " << run[i].frame;
            }
        }
        ASSERT_NE(finish, nullptr);
        EXPECT_NEAR(finish->y, run.front().y, 2) << "frame " << finish->frame;
    }
}

} // namespace
