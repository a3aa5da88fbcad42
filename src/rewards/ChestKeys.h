// The chest panel's keys, kept in the store: every won level earns one and an opened gift three, and
// a visit of the chest panel spends the keys it opens chests with. So the chests pay for play, not for
// going back and forth between panels. A fresh installation holds one visit's worth.
#pragma once

namespace chestKeys {

inline constexpr int kWelcome = 3; // keys of a fresh installation
inline constexpr int kPerWin = 1;
inline constexpr int kPerGift = 3;

// Keys held now.
int held();
// Adds `keys` (ignored unless positive).
void earn(int keys);
// Takes `keys` off what is held, never below none.
void spend(int keys);

} // namespace chestKeys
