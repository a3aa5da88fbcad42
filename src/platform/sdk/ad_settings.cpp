/*
 * Reads the advert settings leniently: a missing key silently keeps its default, and a value that
 * does not fit is noted and keeps its default too. `loadAdSettings` fetches the text and logs the
 * notes, `parseAdSettings` walks the sections it knows, and `Reader` does the shared checks. The
 * kind names serve both as JSON keys and as fallback titles.
 */
#include "platform/sdk/ad_settings.h"

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"

namespace rt::ads {

namespace {

// A settings file is a few lines; anything bigger is not one.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// Used in both directions, so a kind without a row here cannot be named in the file and prints as
// "?".
const std::pair<AdKind, const char*> kNames[] = {{AdKind::Banner, "banner"},
                                                 {AdKind::Interstitial, "interstitial"},
                                                 {AdKind::Rewarded, "rewarded"},
                                                 {AdKind::RewardedInterstitial, "rewardedInterstitial"},
                                                 {AdKind::AppOpen, "appOpen"}};

// Checks values by type and gathers the complaints. It keeps a reference to the caller's `errors`,
// which must outlive it.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    void fail(const std::string& place, const std::string& why) {
        // Gives for example "ads.json: units.banner: wants a text".
        errors_.push_back(file_ + ": " + place + ": " + why);
    }

    void text(const Json& parent, const char* key, const std::string& place, std::string& out) {
        const Json* v = parent.find(key);
        // An absent key is no error; `out` keeps the value it came with.
        if (!v) return;
        if (!v->isString()) return fail(place, "wants a text");
        out = v->asString();
    }

    // Null means either absent or of the wrong type; only the second is noted, so callers just
    // skip the section.
    const Json* object(const Json& parent, const char* key) {
        const Json* v = parent.find(key);
        if (!v) return nullptr;
        if (!v->isObject()) {
            fail(key, "wants an object");
            return nullptr;
        }
        return v;
    }

    // An object keyed by advert kind names.
    template <class F> void perKind(const Json& parent, const char* key, F each) {
        const Json* o = object(parent, key);
        if (!o) return;
        for (const Json::Member& m : o->members()) {
            AdKind kind;
            // Names the exact entry: a key "bogus" under "titles" is reported as "titles.bogus",
            // and the remaining entries are still read.
            std::string place = std::string(key) + "." + m.key;
            if (!kindFromName(m.key, kind)) {
                fail(place, "is no advert kind");
                continue;
            }
            each(kind, m.value, place);
        }
    }

private:
    std::string file_;
    std::vector<std::string>& errors_;
};

} // namespace

const char* kindName(AdKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "?";
}

// Matches the exact spelling, capitals included, and leaves `kind` untouched when it returns
// false.
bool kindFromName(const std::string& name, AdKind& kind) {
    for (const auto& [k, n] : kNames) {
        if (name != n) continue;
        kind = k;
        return true;
    }
    return false;
}

float AdSettings::countdown(AdKind kind) const {
    auto it = countdownSeconds.find(kind);
    // Zero seconds means the countdown has run out by the first frame that counts it.
    return it == countdownSeconds.end() ? 0.0f : it->second;
}

std::string AdSettings::title(AdKind kind) const {
    auto it = titles.find(kind);
    // Only a missing entry falls back to the kind's name; a title given as empty text stays empty.
    return it == titles.end() ? std::string(kindName(kind)) : it->second;
}

AdSettings parseAdSettings(const std::string& text, const std::string& fileName,
                           std::vector<std::string>& errors) {
    AdSettings s;
    Reader r(fileName, errors);
    Json root;
    // Nothing can be salvaged without an object at the top, so the defaults go back with a single
    // note.
    if (!Json::parse(text, root) || !root.isObject()) {
        r.fail("top", "is not a JSON object");
        return s;
    }
    if (const Json* units = r.object(root, "units")) {
        r.text(*units, "banner", "units.banner", s.bannerUnit);
        r.text(*units, "interstitial", "units.interstitial", s.interstitialUnit);
        r.text(*units, "rewarded", "units.rewarded", s.rewardedUnit);
        r.text(*units, "appOpen", "units.appOpen", s.appOpenUnit);
    }
    r.text(root, "keyword", "keyword", s.keyword);
    r.perKind(root, "countdownSeconds", [&](AdKind kind, const Json& v, const std::string& place) {
        // Both limits are allowed: 0 and 600 pass, while -1 or 601 is noted and leaves the kind
        // without an entry, which `countdown` reads as 0.
        if (!v.isNumber() || v.asDouble() < 0 || v.asDouble() > 600)
            return r.fail(place, "wants seconds from 0 to 600");
        s.countdownSeconds[kind] = v.asFloat();
    });
    r.perKind(root, "titles", [&](AdKind kind, const Json& v, const std::string& place) {
        if (!v.isString()) return r.fail(place, "wants a text");
        s.titles[kind] = v.asString();
    });
    if (const Json* v = root.find("rewardBeforeClose")) {
        if (v->isBool())
            s.rewardBeforeClose = v->asBool();
        else
            r.fail("rewardBeforeClose", "wants true or false");
    }
    if (const Json* reward = r.object(root, "reward")) {
        r.text(*reward, "type", "reward.type", s.rewardType);
        if (const Json* amount = reward->find("amount")) {
            // A bad amount leaves `rewardAmount` at 0 but does not undo the type read just before.
            if (amount->isNumber())
                s.rewardAmount = amount->asDouble();
            else
                r.fail("reward.amount", "wants a number");
        }
    }
    return s;
}

AdSettings loadAdSettings(const std::string& path) {
    std::string text;
    // Failing to read is only a note in the log and gives default settings, unlike bad content,
    // whose problems are logged as errors below.
    if (!readTextFile(path, kMaxSettingsBytes, text)) {
        // Content made for tests often has no advert settings; a game without them simply shows none.
        logInfo("adverts: no settings at " + path +
                " (missing, unreadable or too large); no advert will load");
        return {};
    }
    std::vector<std::string> errors;
    // The path doubles as the file name, so each logged problem says which file it came from.
    AdSettings s = parseAdSettings(text, path, errors);
    for (const auto& e : errors) logError("adverts: " + e);
    return s;
}

} // namespace rt::ads
