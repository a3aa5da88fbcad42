// Every level template can be finished and won by touch alone: the bot plays each once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

std::string autoplay(int templateIndex) {
    std::string cmd = std::string(RUNTOSS_BINARY) + " autoplay --levels 1 --max-seconds 150 --start-level " +
                      std::to_string(templateIndex) + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return "cannot start runtoss";
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    ::pclose(pipe);
    return out;
}

class EveryTemplate : public ::testing::TestWithParam<int> {};

TEST_P(EveryTemplate, IsWonByTouchAlone) {
    std::string out = autoplay(GetParam());
    EXPECT_NE(out.find("template " + std::to_string(GetParam()) + " won"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryTemplate, ::testing::Range(0, 24));

} // namespace
