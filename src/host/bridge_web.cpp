/*
 * Joins the engine to the web page's JavaScript in both directions: the `rt_bridge_*` functions
 * declared without a body go out to the page, and the kept-alive ones at the end are what the page
 * calls back. Both sides meet in the one `bridge` record, which holds the start callback, the
 * advert answers still awaited and the portal's pause and mute. A portal call only sets a flag;
 * `bridgeHoldsGame` and `followPortalMute` act on it when the host next asks.
 */
#include "host/bridge_web.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

#include "host/moments.h"
#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/sdk/ad_network.h"

extern "C" {
void rt_bridge_begin(const char* key);
int rt_bridge_has_ads();
void rt_bridge_show_ad(const char* kind, int token);
void rt_bridge_moment(const char* name);
void rt_bridge_listen();
void rt_bridge_mute(int muted);
}

namespace rt::host {

namespace {

using ads::PresentedOutcome;

struct Bridge {
    rt::Function<void()> start;
    // An entry lives from the request for an advert until the page answers it.
    std::map<int, rt::Function<void(PresentedOutcome)>> answers; // by token
    int nextToken = 1;
    bool portalPaused = false;
    bool portalMuted = false;
    bool muted = false; // what the sound was last told
    MomentWatch moments;
};

Bridge bridge;

ads::AdNetwork* network(Engine& engine) {
    auto* system = engine.system<ads::AdsSystem>();
    return system ? &system->network() : nullptr;
}

// Rewarded kinds are 'rewarded' to a portal; every other full-screen kind is an interstitial.
const char* portalKind(ads::AdKind kind) {
    return kind == ads::AdKind::Rewarded || kind == ads::AdKind::RewardedInterstitial ? "rewarded"
                                                                                      : "interstitial";
}

} // namespace

void beginBridge(const char* saveKey, rt::Function<void()> start) {
    // Stored before the page is called, since the page may answer at once and `rt_bridge_started`
    // would then find nothing to run.
    bridge.start = std::move(start);
    rt_bridge_begin(saveKey);
}

void connectBridge(Engine& engine) {
    // The presenter keeps a reference to the engine, so the engine must outlive the network's use
    // of it.
    if (ads::AdNetwork* n = network(engine); n && rt_bridge_has_ads())
        n->setPresenter([&engine](ads::AdKind kind, rt::Function<void(PresentedOutcome)> done) {
            // A portal wants gameplay stopped before its advert: the panels may have just changed.
            tellBridge(engine);
            const int token = bridge.nextToken++;
            // Filed before the page is asked, so that an answer given inside `rt_bridge_show_ad`
            // still finds its token.
            bridge.answers[token] = std::move(done);
            rt_bridge_show_ad(portalKind(kind), token);
        });
    rt_bridge_listen();
}

void tellBridge(Engine& engine) {
    for (Moment m : bridge.moments.look(engine)) rt_bridge_moment(momentName(m));
}

bool bridgeHoldsGame(Engine& engine) {
    ads::AdNetwork* n = network(engine);
    return bridge.portalPaused || (n && n->presenting());
}

void followPortalMute() {
    if (bridge.portalMuted != bridge.muted) rt_bridge_mute(bridge.portalMuted);
    bridge.muted = bridge.portalMuted;
}

} // namespace rt::host

// The page side's answers (bridge_web.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void rt_bridge_started() {
    // The slot is emptied before the call, so a second report from the page starts nothing.
    if (auto start = std::exchange(rt::host::bridge.start, nullptr)) start();
}

EMSCRIPTEN_KEEPALIVE void rt_bridge_ad_done(int token, int outcome) {
    using rt::ads::PresentedOutcome;
    auto& answers = rt::host::bridge.answers;
    auto it = answers.find(token);
    if (it == answers.end()) return;
    auto done = std::move(it->second);
    // Removed before `done` runs: a repeated answer finds no token, and `done` may itself ask for
    // another advert.
    answers.erase(it);
    constexpr PresentedOutcome kOutcomes[] = {PresentedOutcome::Shown, PresentedOutcome::Rewarded,
                                              PresentedOutcome::Skipped, PresentedOutcome::Failed};
    // The page's number is an index into the table: 1 gives Rewarded, while 7 or -1 lies outside
    // it and counts as Failed.
    done(outcome >= 0 && outcome < 4 ? kOutcomes[outcome] : PresentedOutcome::Failed);
}

EMSCRIPTEN_KEEPALIVE void rt_bridge_portal(int what, int on) {
    (what == 0 ? rt::host::bridge.portalMuted : rt::host::bridge.portalPaused) = on != 0;
}

EMSCRIPTEN_KEEPALIVE void rt_bridge_says(const char* text) {
    rt::logWarning(text ? text : "");
    rt::postNotice(rt::Notice::SavedHere);
}
}
