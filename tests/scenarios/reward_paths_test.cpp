// The rewards as a player meets them in the shipped scenes, driven through `runtoss sim`: what the
// wallet label shows while coins are counted, the win's coin panel and its cue, the doubling advert
// around the claim, the chest's keys across visits, the gift's keys, and the single-item shop's prices.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/sim_run.h"
#include "throw_script.h"

using scenario::kRunToFinish;
using scenario::throwAt;
using support::runSim;
using support::SimRun;

namespace {

// The `at` calls throw on a missing key, so a dump of another shape stops the test with an
// exception instead of passing as an empty string.
std::string text(const nlohmann::json& labelDump) { return labelDump.at("text").get<std::string>(); }
// A key absent from the store gives a null value, not an exception. Comparing null with a number
// then fails as an ordinary expectation, while calling `get<int>()` on it throws.
nlohmann::json pref(const nlohmann::json& prefsDump, const char* key) {
    const nlohmann::json& all = prefsDump.at("prefs");
    return all.contains(key) ? all.at(key).at("value") : nlohmann::json();
}
int rewardedShows(const nlohmann::json& adsDump) {
    return adsDump.at("ads").at("rewarded").at("shows").get<int>();
}
bool active(const nlohmann::json& objectDump) { return objectDump.at("object").at("active").get<bool>(); }

// Whether two interface objects of one panel cover some of the same screen.
bool overlap(const nlohmann::json& a, const nlohmann::json& b) {
    // Takes the anchored position as the centre: position 100 with size 40 spans 80 to 120. The
    // two objects' spans compare meaningfully only when both are measured from the same anchor
    // point and have a centred pivot.
    auto span = [](const nlohmann::json& o, int axis) {
        const nlohmann::json& r = o.at("object").at("components").at("RectTransform");
        const float at = r.at("anchoredPosition")[axis].get<float>(),
                    half = r.at("sizeDelta")[axis].get<float>() / 2;
        return std::pair{at - half, at + half};
    };
    for (int axis : {0, 1}) {
        auto [a0, a1] = span(a, axis);
        auto [b0, b1] = span(b, axis);
        // A gap on one axis is enough to keep two rectangles apart. Edges that merely touch, such
        // as 80 to 120 beside 120 to 160, count as clear.
        if (a1 <= b0 || b1 <= a0) return false;
    }
    return true;
}

// `n` frames, each followed by a dump of `what`.
std::string dumpEachFrame(int n, const std::string& what) {
    std::string s;
    // The step comes before the dump, so the first dump already shows the state one frame after
    // the preceding command.
    for (int i = 0; i < n; ++i) s += "frames 1\ndump " + what + "\n";
    return s;
}

// Level 0 won with its one standing target, and the win panel on screen.
std::string winLevel0() {
    // A separate short run only looks up where the target stands. The script returned below starts
    // from the beginning again, so the throw hits only if the target has the same x in both runs.
    SimRun r = runSim("frames 1\ndump tag Obstacle\n");
    const float x = r.of("tag").at(0).at("objects").at(0).at("position")[0].get<float>();
    return std::string(kRunToFinish) + throwAt(x) + "until visible Canvas/WinScreen max 400\n";
}

void expectNoErrors(const SimRun& r) {
    // Without a `dump log` in the script this loop has nothing to visit and passes, so each script
    // checked here ends with that command.
    for (const nlohmann::json& log : r.of("log")) EXPECT_EQ(log.at("errors"), nlohmann::json::array()) << log;
}

} // namespace

TEST(RewardPaths, TheChestsHaulCountsOntoTheWalletLabelFrameByFrameBesideAReadableHaul) {
    // The prefs are dumped straight after the three clicks, with no `frames` between, so they show
    // what was stored before the count has had frames to run. The label is then sampled over 30
    // frames, and once more after another 30.
    SimRun r = runSim("pref int totalCoinKey 100\nframes 1\nclick Canvas/StartScreen/Chests\nframes 1\n"
                      "click Canvas/ChestScreen/Chest0\nclick Canvas/ChestScreen/Chest1\n"
                      "click Canvas/ChestScreen/Chest2\ndump prefs\n" +
                      dumpEachFrame(30, "label Canvas/TopBar/Coins") +
                      "frames 30\ndump label Canvas/TopBar/Coins\ndump label Canvas/ChestScreen/Haul\n"
                      "dump object Canvas/ChestScreen/Star\ndump object Canvas/ChestScreen/Haul\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    const int paid = pref(r.of("prefs").at(0), "totalCoinKey").get<int>();
    EXPECT_GE(paid, 100 + 75) << "three chests of at least 25, paid in full at once";
    std::set<std::string> shown;
    auto labels = r.of("label");
    // The last two labels are the settled wallet and the haul, so they are left out: of 32 labels,
    // indices 0 to 29 are sampled. Adding 2 to `i` avoids the unsigned wrap that `size() - 2`
    // would have on a short list.
    for (size_t i = 0; i + 2 < labels.size(); ++i) shown.insert(text(labels[i]));
    // The set drops repeated texts, so five entries mean the label changed at least four times
    // during the sampled frames.
    EXPECT_GE(shown.size(), 5u) << "the label follows the count, not the store";
    EXPECT_EQ(text(labels.at(labels.size() - 2)), std::to_string(paid)) << "and ends on the paid total";
    EXPECT_EQ(text(labels.back()), "0");
    EXPECT_FALSE(overlap(r.of("object").at(0), r.of("object").at(1))) << "nothing is drawn over the haul";
    expectNoErrors(r);
}

TEST(RewardPaths, ClaimingShowsTheCoinPanelWithTheAmountAndPlaysTheCoinCue) {
    // `winLevel0` adds no dumps of its own, so index 0 of the objects is the panel before the
    // claim and index 1 the panel one frame after it.
    SimRun r = runSim(winLevel0() + "dump object Canvas/WinScreen/CoinPanel\ndump audio\n"
                                    "click Canvas/WinScreen/Claim\nframes 1\n"
                                    "dump object Canvas/WinScreen/CoinPanel\n"
                                    "dump label Canvas/WinScreen/CoinPanel/Gained\ndump audio\n"
                                    "click Canvas/WinScreen/Continue\nuntil pref LevelText = 2 max 200\n"
                                    "frames 1\ndump object Canvas/WinScreen/Claim\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto panel = r.of("object");
    EXPECT_FALSE(active(panel.at(0)));
    EXPECT_TRUE(active(panel.at(1)));
    EXPECT_EQ(text(r.of("label").at(0)), "+50");
    const nlohmann::json played = r.of("audio").at(1).at("played");
    EXPECT_NE(std::find(played.begin(), played.end(), "coin"), played.end()) << played;
    expectNoErrors(r);
}

TEST(RewardPaths, AfterContinueTheClaimStaysAwayUntilTheNextWinPanel) {
    // The button is sampled on each of the first three frames after Continue, which catches one
    // that returns for a single frame, and again 100 frames later.
    SimRun r = runSim(winLevel0() +
                      "click Canvas/WinScreen/Claim\nframes 20\n"
                      "click Canvas/WinScreen/Continue\n" +
                      dumpEachFrame(3, "object Canvas/WinScreen/Claim") + "frames 100\n" +
                      "dump object Canvas/WinScreen/Claim\ndump panels\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto claim = r.of("object");
    for (const nlohmann::json& c : claim) EXPECT_FALSE(active(c)) << c;
}

struct DoublingCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there, with no spaces.
    const char* name;
    const char* presses; // after the win panel shows
    // The whole stored total, not a gain: the script sets no starting coins, so a plain claim ends
    // on 50 and a doubled one on 100.
    int wallet;          // after everything is counted
    int shows;           // rewarded adverts shown
};

class DoublingAdvert : public ::testing::TestWithParam<DoublingCase> {};

// Never an advert for nothing: after the claim the offer is withdrawn, and an advert already running
// when the claim comes pays its half itself.
INSTANTIATE_TEST_SUITE_P(RewardPaths, DoublingAdvert,
                         ::testing::Values(DoublingCase{"ClaimThenDouble",
                                                        "click Canvas/WinScreen/Claim\nframes 30\n"
                                                        "click Canvas/WinScreen/AdDouble\n",
                                                        50, 0},
                                           DoublingCase{"DoubleThenClaim",
                                                        "click Canvas/WinScreen/AdDouble\nframes 400\n"
                                                        "click Canvas/WinScreen/Claim\n",
                                                        100, 1},
                                           DoublingCase{"ClaimWhileTheAdvertRuns",
                                                        "click Canvas/WinScreen/AdDouble\nframes 5\n"
                                                        "click Canvas/WinScreen/Claim\n",
                                                        100, 1}),
                         [](const ::testing::TestParamInfo<DoublingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(DoublingAdvert, PaysForEveryAdvertShown) {
    const DoublingCase& c = GetParam();
    // The 400 frames after the presses leave time for an advert still running to end and pay
    // before the wallet is read.
    SimRun r = runSim(winLevel0() + c.presses + "frames 400\ndump prefs\ndump ads\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(pref(r.of("prefs").at(0), "totalCoinKey"), c.wallet);
    // In the claim-first case the advert button is still clicked, so a count of 0 shows that the
    // click started nothing.
    EXPECT_EQ(rewardedShows(r.of("ads").at(0)), c.shows);
    expectNoErrors(r);
}

TEST(RewardPaths, TheChestPaysOnlyForKeysHeldAndAWinEarnsOne) {
    const std::string visit = "click Canvas/StartScreen/Chests\nframes 1\nclick Canvas/ChestScreen/Chest0\n"
                              "click Canvas/ChestScreen/Chest1\nclick Canvas/ChestScreen/Chest2\n"
                              "frames 150\ndump prefs\ndump object Canvas/ChestScreen/Leave\n";
    // A fresh installation's three keys pay once; going back to the chest again pays nothing, with the
    // way out shown at once; a won level earns the key for one more chest.
    SimRun r = runSim("frames 1\n" + visit + "load gLevelScene\nframes 1\n" + visit + "load gLevelScene\n" +
                      winLevel0() + "dump prefs\nload gLevelScene\nframes 1\n" + visit + "dump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto prefs = r.of("prefs");
    // The dumps are, in order, after the first visit, after the second, after the win, and after
    // the third visit. Each visit also dumps the Leave button once, so object 1 belongs to the
    // second visit.
    ASSERT_EQ(prefs.size(), 4u) << r.describe();
    const int first = pref(prefs[0], "totalCoinKey").get<int>();
    // Three chests of 25 to 100 coins each give 75 to 300.
    EXPECT_GE(first, 75);
    EXPECT_LE(first, 300);
    EXPECT_EQ(pref(prefs[0], "chestKeys"), 0);
    EXPECT_EQ(pref(prefs[1], "totalCoinKey"), first) << "no key, no coins";
    EXPECT_TRUE(active(r.of("object").at(1))) << "the panel can be left without a key";
    EXPECT_EQ(pref(prefs[2], "chestKeys"), 1);
    // Subtracting the wallet read just before the third visit leaves only what that visit paid. It
    // clicks all three chests while holding one key.
    const int last = pref(prefs[3], "totalCoinKey").get<int>() - pref(prefs[2], "totalCoinKey").get<int>();
    EXPECT_GE(last, 25) << "one chest";
    EXPECT_LE(last, 100) << "one chest only";
    EXPECT_EQ(pref(prefs[3], "chestKeys"), 0);
    expectNoErrors(r);
}

TEST(RewardPaths, AnOpenedGiftGivesThreeKeysOncePerLevel) {
    // The keys are set to 0 because a fresh installation already holds three, which would look the
    // same as the gift's three.
    SimRun r = runSim("pref int LevelText 4\npref float GiftBar 120\npref int chestKeys 0\nframes 200\n"
                      "dump prefs\ndump label Canvas/WinScreen/GiftBar/OpenBox/Gift\n"
                      "load gLevelScene\nframes 200\ndump prefs\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto prefs = r.of("prefs");
    EXPECT_EQ(pref(prefs.at(0), "chestKeys"), 3);
    EXPECT_EQ(text(r.of("label").at(0)), "+3");
    // A second grant after the reload would have made this 6.
    EXPECT_EQ(pref(prefs.at(1), "chestKeys"), 3) << "the same level's box opening again gives nothing more";
}

TEST(RewardPaths, TheSingleItemShopChargesEveryItemItsOwnPrice) {
    // Item1 is clicked twice: the first click buys it, and the second must cost nothing. The last
    // argument picks the scene that has this shop.
    SimRun r = runSim("pref int totalCoinKey 1000\nframes 1\nclick Canvas/Home/ShopButton\nframes 1\n"
                      "click Canvas/Shop/Item0/Buy\nframes 40\nclick Canvas/Shop/Item1/Buy\nframes 40\n"
                      "click Canvas/Shop/Item1/Buy\nframes 40\ndump prefs\ndump label Canvas/TopBar/Coins\n"
                      "dump log\n",
                      "--scene UIFullScene");
    ASSERT_EQ(r.status, 0) << r.describe();
    // Leaves 750. Charging Item1 again would leave 600, and charging both items 100 would leave
    // 800.
    EXPECT_EQ(pref(r.of("prefs").at(0), "totalCoinKey"), 1000 - 100 - 150);
    EXPECT_EQ(text(r.of("label").at(0)), "750");
    expectNoErrors(r);
}
