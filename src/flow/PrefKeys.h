// The keys of the preference store, the game's only memory across restarts. A key is always read as
// the type it is written with; a key never written reads as 0.
#pragma once

#include <string>

namespace prefKeys {
inline constexpr char Level[] = "Level";             // int, index of the level template built next
inline constexpr char LevelText[] = "LevelText";     // int, the level number shown
inline constexpr char Control[] = "Control";         // int 0 or 1, the next build advances
inline constexpr char LoseType[] = "LoseType";       // int, 0 lost while running, 1 while throwing
inline constexpr char TotalCoin[] = "totalCoinKey";  // int, the coin wallet (may go negative)
inline constexpr char GiftBar[] = "GiftBar";         // float, gift progress in percent
inline constexpr char ChestKeys[] = "chestKeys";     // int, keys held for the chest panel
inline constexpr char GiftLevel[] = "giftLevel";     // int, the level number whose gift was given
inline constexpr char Image[] = "imageKey";          // int, skin whose picture the skin shop shows
inline constexpr char ButtonPrefix[] = "buttonKey_"; // + item index: int 1 when the skin is bought
inline constexpr char UsePrefix[] = "useKey_";       // + item index: int 1 when the skin is in use

// The index follows the underscore in decimal without leading zeros ("buttonKey_12").
inline std::string buttonKey(int index) { return ButtonPrefix + std::to_string(index); }
inline std::string useKey(int index) { return UsePrefix + std::to_string(index); }
} // namespace prefKeys
