/*
 * Holds preferences in a map, with an optional storage that is told of changes. Both setters go
 * through store(), which updates the map first and then reports to the storage, while the getters
 * read the map alone. One process-wide instance sits behind installed(): prefs() hands out a
 * reference to it and setPrefs() swaps it. The pointer there is never null, because setPrefs()
 * refuses null, so prefs() dereferences it unchecked.
 */
#include "platform/prefs/prefs.h"

#include "platform/core/log.h"

#include <cstring>
#include <utility>

namespace rt {

bool operator==(const PrefValue& a, const PrefValue& b) {
    if (a.type != b.type) return false;
    if (a.type == PrefType::Int) return a.i == b.i;
    return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

Prefs::Prefs(PrefMap entries, std::unique_ptr<PrefsStorage> storage)
    : entries_(std::move(entries)), storage_(std::move(storage)) {}

Prefs::~Prefs() = default;

bool Prefs::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int Prefs::getInt(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Int ? it->second.i : 0;
}

float Prefs::getFloat(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Float ? it->second.f : 0.0f;
}

void Prefs::setInt(std::string_view key, int v) { store(key, PrefValue{PrefType::Int, v, 0.0f}); }

void Prefs::setFloat(std::string_view key, float v) { store(key, PrefValue{PrefType::Float, 0, v}); }

const PrefMap& Prefs::entries() const { return entries_; }

bool Prefs::flush() { return storage_ ? storage_->flush() : true; }

void Prefs::store(std::string_view key, const PrefValue& value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), value).first;
    } else {
        // The wallet count-up rewrites the same value often; the disk need not hear about it.
        if (it->second == value) return;
        // Replaces type and number together, so setFloat on a key that held int 3 makes getInt
        // return 0 from then on.
        it->second = value;
    }
    if (storage_) storage_->changed(it->first, it->second);
}

std::unique_ptr<Prefs> makeMemoryPrefs() { return std::make_unique<Prefs>(); }

namespace {

std::unique_ptr<Prefs>& installed() {
    // Logging once before the store exists makes the log outlive it: statics are destroyed in reverse
    // order, and the store still logs while it flushes at exit.
    static std::unique_ptr<Prefs> store =
        (logInfo("preferences: in memory until a host installs a store"), makeMemoryPrefs());
    return store;
}

} // namespace

Prefs& prefs() { return *installed(); }

void setPrefs(std::unique_ptr<Prefs> store) {
    if (!store) {
        logError("preferences: refused to install a null store; keeping the current one");
        return;
    }
    // The new store goes in before the old one is flushed, so prefs() already yields the new one
    // during that flush. The old one is destroyed when this function returns, so a reference taken
    // from prefs() earlier must not be used afterwards.
    std::unique_ptr<Prefs> old = std::exchange(installed(), std::move(store));
    if (!old->flush()) logError("preferences: the replaced store could not save its last changes");
}

} // namespace rt
