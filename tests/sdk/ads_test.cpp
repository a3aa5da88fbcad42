/*
 * Drives rewarded, interstitial and banner adverts through an engine stepped by hand, and checks
 * which notifications reach the game, in what order and on which thread. Ad handlers run on a
 * worker and pass their work to runOnMainThread, whose queue is drained by Engine::frame, so a
 * test steps at least one frame before it reads a result. Both sides meet in AdNetwork::current():
 * the fixture installs one network, while tests that need other settings add an AdsSystem to a
 * local engine and work with that one. The closing tests parse settings and destroy engines while
 * notifications are still being raised.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/ad_network.h"

using namespace rt::ads;

namespace {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        installAds(engine, AdsOptions{std::string(RUNTOSS_TEST_DATA) + "/ads.json", true});
        network = AdNetwork::current();
    }
    // The echo switch belongs to the process, not to the fixture, so it has to be turned back on
    // for the tests that follow.
    void TearDown() override { rt::setLogEcho(true); }
    // Steps whole frames of 1/60 s, so 60 of them are one second of advert time; zero steps
    // nothing.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    AdRequest request() { return AdRequest::Builder().addKeyword(settings().keyword).build(); }

    // Members are destroyed in reverse order, so the fixture's share of the network is dropped
    // before the engine goes.
    rt::Engine engine;
    std::shared_ptr<AdNetwork> network;
};

// Records what reaches the game, bridged to the main thread as game code does it.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> events;
    void add(std::string e) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(e));
    }
    // Empties the list as it returns it, so a check sees only what arrived since the one before,
    // and an unwanted repeat shows up in the next.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(events, {});
    }
};

// The handlers keep `t` by reference through two levels of lambda, so the Trace must still exist
// whenever a queued hand-over runs.
void trace(RewardedAd& ad, Trace& t) {
    ad.onAdLoaded.add([&t] { runOnMainThread([&t] { t.add("loaded"); }); });
    ad.onAdFailedToLoad.add([&t](const AdError&) { runOnMainThread([&t] { t.add("failed"); }); });
    ad.onAdOpening.add([&t] { runOnMainThread([&t] { t.add("opening"); }); });
    ad.onAdFailedToShow.add([&t](const AdError&) { runOnMainThread([&t] { t.add("failedToShow"); }); });
    ad.onAdClosed.add([&t] { runOnMainThread([&t] { t.add("closed"); }); });
    // The reward is a reference handed to the handler, so the inner lambda copies it to have it
    // later on the main thread. The amount is cut to a whole number, which gives texts such as
    // "earned coins 2".
    ad.onUserEarnedReward.add([&t](const Reward& r) {
        runOnMainThread(
            [&t, r] { t.add("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
    });
}

} // namespace

TEST_F(AdsTest, NotificationsFromTheWorkerReachHandlersOnlyOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the handlers touch it from the worker; `order` and `onMain` need no lock,
    // since only handed-over callbacks write them and those run inside frame().
    std::atomic<int> raisedOnMain{0};
    std::vector<int> order;
    std::vector<bool> onMain;
    network->setMode(AdKind::Rewarded, {FillMode::Fail, 0});
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (int i = 0; i < 20; ++i) {
        auto ad = RewardedAd::create(settings().rewardedUnit);
        ad->onAdFailedToLoad.add([&, i](const AdError&) {
            if (std::this_thread::get_id() == mainThread) ++raisedOnMain;
            runOnMainThread([&, i] {
                order.push_back(i);
                onMain.push_back(std::this_thread::get_id() == mainThread);
            });
        });
        ad->loadAd(request());
        // Keeps the advert and its handlers alive until its failure has been delivered.
        ads.push_back(ad);
    }
    // Plain worker threads may hand over too, and their callbacks join the same queue.
    std::vector<std::thread> posters;
    std::atomic<int> posted{0};
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int k = 0; k < 50; ++k) runOnMainThread([&] { ++posted; });
        });
    // Once the joins return, all 4 * 50 = 200 hand-overs are queued and no frame has run, so the
    // count must still be zero; the single frame below then has to drain the lot.
    for (auto& t : posters) t.join();
    EXPECT_EQ(posted.load(), 0) << "a hand-over ran before the frame drained it";

    frames(1);
    EXPECT_EQ(raisedOnMain.load(), 0) << "the stand-in raised a notification on the main thread";
    ASSERT_EQ(order.size(), 20u);
    // Twenty loads asked for in turn must also report in turn, so entry i holds i.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    for (bool main : onMain) EXPECT_TRUE(main);
    EXPECT_EQ(posted.load(), 200);
}

TEST_F(AdsTest, EachFailedLoadRaisesOneFailureAndCountsIt) {
    network->setMode(AdKind::Rewarded, {FillMode::Fail, 0});
    auto ad = RewardedAd::create(settings().rewardedUnit);
    Trace t;
    trace(*ad, t);
    // One advert object is loaded three times, which shows that a failure does not stop it from
    // being asked again.
    for (int load = 1; load <= 3; ++load) {
        ad->loadAd(request());
        // The second frame gives a duplicate notification time to arrive; it would make the list
        // longer than the one "failed" expected.
        frames(2);
        EXPECT_EQ(t.take(), std::vector<std::string>{"failed"}) << "load " << load;
    }
    KindCounts c = network->counts(AdKind::Rewarded);
    EXPECT_EQ(c.loads, 3);
    EXPECT_EQ(c.failures, 3);
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdsTest, LoadsEndAsTheModeSays) {
    struct Case {
        FillMode mode;
        int framesToResult; // frames after the request until the notification reaches the game
        const char* result;
    };
    const Case cases[] = {
        {{FillMode::Fill, 0}, 1, "loaded"},
        {{FillMode::Fail, 0}, 1, "failed"},
        {{FillMode::Delay, 3}, 4, "loaded"},
    };
    for (const Case& c : cases) {
        network->setMode(AdKind::Rewarded, c.mode);
        auto ad = RewardedAd::create(settings().rewardedUnit);
        Trace t;
        trace(*ad, t);
        ad->loadAd(request());
        // Stops one frame short of the result. With Delay 3 the result is due on frame 4, so three
        // frames must bring nothing and the next one "loaded"; with Fill it is due on frame 1, so
        // no frame is run here.
        frames(c.framesToResult - 1);
        EXPECT_TRUE(t.take().empty()) << c.result << " came early";
        frames(1);
        EXPECT_EQ(t.take(), std::vector<std::string>{c.result});
        // The std::string makes this a comparison of text; two `const char*` would be compared by
        // address.
        EXPECT_EQ(ad->isLoaded(), std::string(c.result) == "loaded");
        EXPECT_EQ(ad->lastKeywords(), std::vector<std::string>{"test-keyword"});
    }
}

TEST_F(AdsTest, ARewardedAdvertEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool skip;
        bool rewardBeforeClose;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, true, {"opening", "earned coins 2", "closed"}},
        {false, false, {"opening", "closed", "earned coins 2"}},
        {true, true, {"opening", "closed"}},
        {true, false, {"opening", "closed"}},
    };
    // Taken before the loop puts other networks in place, so every case starts from the fixture's
    // settings and differs only in the field it sets.
    const AdSettings base = settings();
    for (const Case& c : cases) {
        AdSettings s = base;
        s.rewardBeforeClose = c.rewardBeforeClose;
        rt::Engine local;
        // The setting is given to the network when it is built, so each case needs a network and
        // an engine of its own.
        local.addSystem(std::make_unique<AdsSystem>(std::make_shared<AdNetwork>(s, true)));
        // The viewer's choice has to be set before show(), because the advert then runs to its end
        // with no further call from the test.
        AdNetwork::current()->setViewerSkips(AdKind::Rewarded, c.skip);
        auto ad = RewardedAd::create("r");
        Trace t;
        trace(*ad, t);
        ad->loadAd(request());
        local.frame(1.0 / 60);
        ASSERT_EQ(t.take(), std::vector<std::string>{"loaded"});
        ad->show();
        // The overlay is up as soon as show() returns, before a frame has run.
        EXPECT_TRUE(AdNetwork::current()->overlay().has_value());
        // Half a second of frames, enough for the advert to open, run out and close; the whole
        // sequence is then compared in one go.
        for (int i = 0; i < 30; ++i) local.frame(1.0 / 60);
        EXPECT_EQ(t.take(), c.expected)
            << "skip " << c.skip << ", reward before close " << c.rewardBeforeClose;
        EXPECT_FALSE(AdNetwork::current()->overlay().has_value());
    }
}

TEST_F(AdsTest, APresenterShowsFullScreenAdvertsAndItsAnswerDecidesTheReward) {
    struct Case {
        PresentedOutcome outcome;
        bool rewardBeforeClose;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {PresentedOutcome::Rewarded, true, {"opening", "earned coins 2", "closed"}},
        {PresentedOutcome::Rewarded, false, {"opening", "closed", "earned coins 2"}},
        {PresentedOutcome::Shown, true, {"opening", "closed"}},
        {PresentedOutcome::Skipped, true, {"opening", "closed"}},
        {PresentedOutcome::Failed, true, {"opening", "failedToShow"}},
    };
    const AdSettings base = settings();
    for (const Case& c : cases) {
        AdSettings s = base;
        s.rewardBeforeClose = c.rewardBeforeClose;
        rt::Engine local;
        local.addSystem(std::make_unique<AdsSystem>(std::make_shared<AdNetwork>(s, true)));
        auto net = AdNetwork::current();
        std::vector<AdKind> asked;
        // Holds the presenter's callback so that the test, not the presenter, picks the moment and
        // the outcome of the answer.
        rt::Function<void(PresentedOutcome)> answer;
        net->setPresenter([&](AdKind kind, rt::Function<void(PresentedOutcome)> done) {
            asked.push_back(kind);
            answer = std::move(done);
        });
        auto ad = RewardedAd::create("r");
        Trace t;
        trace(*ad, t);
        ad->loadAd(request());
        local.frame(1.0 / 60);
        ASSERT_EQ(t.take(), std::vector<std::string>{"loaded"});
        ad->show();
        // No frame has run since show(), so the presenter must have been asked from within that
        // call.
        EXPECT_EQ(asked, std::vector<AdKind>{AdKind::Rewarded});
        EXPECT_TRUE(net->presenting());
        EXPECT_FALSE(net->overlay().has_value()) << "the presenter draws it, not the house overlay";
        // However long the presenter takes, the stand-in's viewer neither closes nor rewards it.
        for (int i = 0; i < 120; ++i) local.frame(1.0 / 60);
        // Taking "opening" here empties the trace, which is why the final comparison starts at the
        // second expected entry.
        EXPECT_EQ(t.take(), std::vector<std::string>{"opening"});
        answer(c.outcome);
        // In the Shown, Skipped and Failed cases an accepted second answer would add "earned coins
        // 2" to the trace.
        answer(PresentedOutcome::Rewarded); // a second answer is ignored
        EXPECT_FALSE(net->presenting());
        local.frame(1.0 / 60);
        // For Failed only "failedToShow" is left: an advert that could not be shown sends no
        // "closed", so game code waiting for the end must listen to both.
        EXPECT_EQ(t.take(), std::vector<std::string>(c.expected.begin() + 1, c.expected.end()))
            << "outcome " << static_cast<int>(c.outcome) << ", reward before close " << c.rewardBeforeClose;
    }
}

TEST_F(AdsTest, APresenterThatAnswersAtOnceAndOneWithdrawnLeaveNoAdvertOnScreen) {
    // Answers inside the presenter call itself, so the advert is over before show() returns; the
    // network has to cope with that re-entry and must not be left presenting.
    network->setPresenter(
        [](AdKind, rt::Function<void(PresentedOutcome)> done) { done(PresentedOutcome::Shown); });
    auto first = InterstitialAd::create(settings().interstitialUnit);
    // The handler counts directly, without a hand-over, so it runs on the worker and the counter
    // has to be atomic.
    std::atomic<int> closed{0};
    first->onAdClosed.add([&] { ++closed; });
    first->loadAd(request());
    frames(1);
    first->show();
    EXPECT_FALSE(network->presenting());
    frames(1);
    EXPECT_EQ(closed.load(), 1);

    // A null presenter withdraws the earlier one, and the next show() falls back to the overlay.
    network->setPresenter(nullptr);
    auto second = InterstitialAd::create(settings().interstitialUnit);
    second->loadAd(request());
    frames(1);
    second->show();
    EXPECT_TRUE(network->overlay().has_value()) << "without a presenter the house overlay is back";
    EXPECT_FALSE(network->presenting());
}

TEST_F(AdsTest, ClosingEarlyByHandEarnsNothing) {
    AdSettings s = settings();
    // Long enough for the test to step in: after 60 frames one of the five seconds has gone,
    // leaving about 4, above the 3.5 checked below.
    s.countdownSeconds[AdKind::Rewarded] = 5;
    rt::Engine local;
    // With `false` the network closes nothing by itself, so the overlay stays until closeOverlay()
    // is called.
    local.addSystem(std::make_unique<AdsSystem>(std::make_shared<AdNetwork>(s, false)));
    auto ad = RewardedAd::create("r");
    Trace t;
    trace(*ad, t);
    ad->loadAd(request());
    local.frame(1.0 / 60);
    ad->show();
    for (int i = 0; i < 60; ++i) local.frame(1.0 / 60);
    ASSERT_TRUE(AdNetwork::current()->overlay().has_value()) << "nobody closed it yet";
    EXPECT_GT(AdNetwork::current()->overlay()->secondsLeft, 3.5f);
    AdNetwork::current()->closeOverlay();
    // 400 frames are over six seconds, past the full countdown, so a reward still running on after
    // the early close would be caught.
    for (int i = 0; i < 400; ++i) local.frame(1.0 / 60);
    EXPECT_EQ(t.take(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsTest, AnInterstitialIsLoadedUntilShownAndShowsOnce) {
    auto ad = InterstitialAd::create(settings().interstitialUnit);
    std::atomic<int> opened{0}, closed{0};
    ad->onAdOpening.add([&] { ++opened; });
    ad->onAdClosed.add([&] { ++closed; });
    // Not loaded yet, so the call has no effect, and it is not remembered for when the load
    // completes.
    ad->show();
    frames(1);
    EXPECT_EQ(opened.load(), 0) << "shown before it loaded";
    ad->loadAd(request());
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    // Showing uses the loaded advert up at once, with no frame needed, so the second show() below
    // finds nothing to show and the count stays at 1.
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    frames(30);
    EXPECT_EQ(opened.load(), 1);
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(network->counts(AdKind::Interstitial).shows, 1);
}

TEST_F(AdsTest, ABannerWithoutUnitFailsAndADestroyedOneIsGone) {
    auto none = BannerView::create("", AdSize::Banner, AdPosition::Bottom);
    std::atomic<int> failures{0};
    none->onAdFailedToLoad.add([&](const AdError&) { ++failures; });
    none->loadAd(request());
    frames(1);
    EXPECT_EQ(failures.load(), 1);

    auto banner = BannerView::create(settings().bannerUnit, AdSize::Banner, AdPosition::Bottom);
    banner->loadAd(request());
    frames(1);
    ASSERT_TRUE(network->banner().has_value());
    EXPECT_EQ(network->banner()->position, AdPosition::Bottom);
    // Takes the banner down immediately; the check below runs without a frame in between.
    banner->destroy();
    EXPECT_FALSE(network->banner().has_value());
}

TEST_F(AdsTest, InitialisationCompletesOnceAtTheNextFrame) {
    std::atomic<int> done{0};
    initialize([&](const InitStatus&) { ++done; });
    // Completion waits for a frame even though the call has returned. Running three frames
    // afterwards shows that the callback is not repeated.
    EXPECT_FALSE(initialized());
    frames(3);
    EXPECT_TRUE(initialized());
    EXPECT_EQ(done.load(), 1);
}

TEST(AdSettingsTest, BadEntriesAreReportedAndTheRestIsKept) {
    std::vector<std::string> errors;
    // Four entries are wrong: a number as a unit, a negative countdown, an unknown advert kind and
    // a text for a yes/no value. Each is reported and leaves its field at the default, so the
    // rewarded countdown reads 0 and rewardBeforeClose stays true.
    AdSettings s = parseAdSettings(
        R"({"units": {"banner": 7, "rewarded": "r"}, "keyword": "k",
            "countdownSeconds": {"rewarded": -1, "poster": 2, "interstitial": 4},
            "rewardBeforeClose": "yes"})",
        "ads.json", errors);
    EXPECT_EQ(s.rewardedUnit, "r");
    EXPECT_EQ(s.bannerUnit, "");
    EXPECT_EQ(s.keyword, "k");
    EXPECT_FLOAT_EQ(s.countdown(AdKind::Interstitial), 4);
    EXPECT_FLOAT_EQ(s.countdown(AdKind::Rewarded), 0);
    EXPECT_TRUE(s.rewardBeforeClose);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "ads.json: units.banner: wants a text");

    // The list is filled through a reference, so it is emptied to compare the second parse by
    // itself.
    errors.clear();
    parseAdSettings("{ not json", "ads.json", errors);
    EXPECT_EQ(errors, std::vector<std::string>{"ads.json: top: is not a JSON object"});
}

TEST(AdSettingsTest, TheGameSettingsFileNamesEveryUnitAndTheKeyword) {
    std::vector<std::string> errors;
    rt::setLogEcho(false);
    AdSettings s = loadAdSettings(std::string(RUNTOSS_CONTENT_DIR) + "/settings/ads.json");
    rt::setLogEcho(true);
    // Goes through pointers to the fields, so one check covers all four units of the game's own
    // settings file.
    for (const std::string* unit : {&s.bannerUnit, &s.interstitialUnit, &s.rewardedUnit, &s.appOpenUnit})
        EXPECT_FALSE(unit->empty());
    EXPECT_FALSE(s.keyword.empty());
    EXPECT_GT(s.countdown(AdKind::Rewarded), 0);
}

// The worker may still be raising notifications when the game shuts down: each handler hands over to
// the main thread, which must not reach into an engine being taken apart.
TEST(AdsShutdown, AnEngineTornDownWhileTheWorkerRaisesDoesNotCrash) {
    rt::setLogEcho(false);
    // Whether the worker is still raising when the engine goes depends on timing, so the round is
    // repeated to meet many interleavings.
    for (int round = 0; round < 200; ++round) {
        rt::Engine engine;
        installAds(engine, AdsOptions{std::string(RUNTOSS_TEST_DATA) + "/ads.json", true});
        // Declared after the engine, so this pointer is released first and the engine is destroyed
        // last, possibly with hand-overs still on their way.
        auto ad = InterstitialAd::create(settings().interstitialUnit);
        // Sixteen handlers in all make the raise last longer and so overlap the teardown more
        // often.
        for (int i = 0; i < 8; ++i) {
            ad->onAdOpening.add([] { runOnMainThread([] {}); });
            ad->onAdClosed.add([] { runOnMainThread([] {}); });
        }
        ad->loadAd(AdRequest::Builder().build());
        engine.frame(1.0 / 60);
        ad->show(); // raised on the worker at once, while the engine goes
    }
    rt::setLogEcho(true);
}
