// The advertising settings of the build, read from content/settings/ads.json: the unit identifier of
// each advert kind, the targeting keyword, and how the house adverts of the stand-in behave.
//
//   { "units": { "banner": "...", "interstitial": "...", "rewarded": "...", "appOpen": "..." },
//     "keyword": "...",
//     "countdownSeconds": { "interstitial": 3, "rewarded": 5, "rewardedInterstitial": 5, "appOpen": 3 },
//     "titles": { "interstitial": "...", ... },
//     "rewardBeforeClose": true,
//     "reward": { "type": "...", "amount": 1 } }
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rt::ads {

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr AdKind kAllKinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded,
                                       AdKind::RewardedInterstitial, AdKind::AppOpen};

// "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen".
const char* kindName(AdKind kind);
bool kindFromName(const std::string& name, AdKind& kind);

struct AdSettings {
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string rewardedUnit;
    std::string appOpenUnit;
    std::string keyword;
    std::map<AdKind, float> countdownSeconds; // full-screen kinds; a missing kind closes at once
    std::map<AdKind, std::string> titles;
    bool rewardBeforeClose = true; // networks differ: some say "earned" before the close, some after
    std::string rewardType;
    double rewardAmount = 0;

    float countdown(AdKind kind) const;
    std::string title(AdKind kind) const;
};

// Parses the settings file's text. Problems are listed in `errors` ("ads.json: units.banner: ..."),
// and whatever could be read is kept, so a bad entry costs only that entry.
AdSettings parseAdSettings(const std::string& text, const std::string& fileName,
                           std::vector<std::string>& errors);

// Reads and parses a settings file; every problem in it is logged as an error, a missing file as a note.
AdSettings loadAdSettings(const std::string& path);

} // namespace rt::ads
