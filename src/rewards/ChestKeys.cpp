/*
 * Reads and changes the stored key count, treating a missing entry as the welcome amount and a
 * negative one as zero.
 */
#include "rewards/ChestKeys.h"

#include <algorithm>
#include <climits>

#include "flow/PrefKeys.h"
#include "platform/prefs/prefs.h"

namespace chestKeys {

int held() {
    const rt::Prefs& store = rt::prefs();
    return store.hasKey(prefKeys::ChestKeys) ? std::max(0, store.getInt(prefKeys::ChestKeys)) : kWelcome;
}

void earn(int keys) {
    if (keys <= 0) return;
    const int now = held();
    // Compares by subtraction, since adding first could overflow; the total stops at INT_MAX.
    rt::prefs().setInt(prefKeys::ChestKeys, now > INT_MAX - keys ? INT_MAX : now + keys);
}

void spend(int keys) {
    if (keys <= 0) return;
    rt::prefs().setInt(prefKeys::ChestKeys, std::max(0, held() - keys));
}

} // namespace chestKeys
