// The preference store: a flat map from text keys to 32-bit ints or floats that survives restarts.
//
// Every write lands in memory at once; a storage back end (file, browser, none) keeps a copy between
// runs. Reads never touch the back end. Keys are never deleted. Used on the main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

enum class PrefType { Int, Float };

struct PrefValue {
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0;
};

// Same type and same stored number; floats compare by bit pattern, so -0 differs from 0 and a NaN
// equals itself.
bool operator==(const PrefValue& a, const PrefValue& b);

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Where a store keeps its values between runs. Called on the main thread.
class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;
    // A key was written; the store's map already holds the new value.
    virtual void changed(const std::string& key, const PrefValue& value) = 0;
    // Blocks until every change reported so far is kept; false when that failed.
    virtual bool flush() = 0;
};

class Prefs {
public:
    // `storage` may be null: the store then lives in memory only.
    explicit Prefs(PrefMap entries = {}, std::unique_ptr<PrefsStorage> storage = nullptr);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Keeps what was written: the storage flushes before it goes.
    virtual ~Prefs();

    bool hasKey(std::string_view key) const;
    // 0 when the key is missing or holds a float.
    int getInt(std::string_view key) const;
    // 0 when the key is missing or holds an int.
    float getFloat(std::string_view key) const;
    // A write may change the type a key holds.
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    // Every key written, sorted by key.
    const std::map<std::string, PrefValue, std::less<>>& entries() const;
    // Blocks until what was written is kept by the storage; true on success (always, in memory).
    bool flush();

private:
    void store(std::string_view key, const PrefValue& value);

    PrefMap entries_;
    std::unique_ptr<PrefsStorage> storage_;
};

// A store that forgets everything when it goes; for tests and as the default.
std::unique_ptr<Prefs> makeMemoryPrefs();

// Loads `path` now (setting a damaged file aside, see file_prefs.h) and writes changes to it in the
// background.
std::unique_ptr<Prefs> makeFilePrefs(const std::string& path);

#ifdef __EMSCRIPTEN__
// Keeps the store in the page's localStorage under `key`. When localStorage is missing or full the
// game plays on from memory and says once that progress cannot be saved.
std::unique_ptr<Prefs> makeBrowserPrefs(const std::string& key);
#endif

// The process-wide store: a memory store until a host installs another.
Prefs& prefs();
// Installs `store` as the process-wide store; the old one is flushed and destroyed. A null store is
// refused with a logged error.
void setPrefs(std::unique_ptr<Prefs> store);

// $XDG_DATA_HOME/runtoss/prefs.txt, else ~/.local/share/runtoss/prefs.txt, else prefs.txt in the
// working directory when neither variable is usable.
std::string defaultPrefsPath();

} // namespace rt
