// The same game on every run and in every build: the scene's fingerprint after the bot has played three
// levels is pinned here, in the default build and the sanitizer builds alike.
#include <gtest/gtest.h>

#include <string>

#include "support/sim_run.h"

namespace {

// What `runtoss autoplay --levels 3 --hash` prints last. A refactor never changes it. A change that
// alters the game on purpose (content, physics, a rule the bot meets) does: then run
//     build/default/src/host/runtoss autoplay --levels 3 --hash
// put the number it prints here, and say so in the commit message.
constexpr const char* kThreeLevels = "hash 3376553226239707453";

} // namespace

TEST(Determinism, ThreeLevelsOfTheBotEndOnThePinnedFingerprint) {
    const support::Run r = support::runRuntoss("autoplay --levels 3 --hash");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const size_t last = r.out.rfind("hash ");
    ASSERT_NE(last, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(last, r.out.find('\n', last) - last), kThreeLevels) << r.out;
}
