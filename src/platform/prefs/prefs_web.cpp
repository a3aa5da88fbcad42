// The browser back end: the whole store as one localStorage item in the text form of prefs_text.h.
// localStorage can be missing (some embedded views), refused (private mode) or full; every call is
// guarded in JavaScript, and then the game plays on from memory. A page may put a storage of its own
// with localStorage's getItem and setItem in globalThis.rtPageStorage before the game starts (a web
// portal's saves, for instance); the store then keeps its item there.
#ifdef __EMSCRIPTEN__

#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_text.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <optional>
#include <vector>

// The item's length in UTF-8 bytes; -1 when localStorage cannot be used, -2 when there is no item,
// -3 when it is longer than `limit`.
EM_JS(int, rt_prefs_web_size, (const char* key, int limit), {
    try {
        var text = (globalThis['rtPageStorage'] || globalThis.localStorage).getItem(UTF8ToString(key));
        if (text == null) return -2;
        var size = lengthBytesUTF8(text);
        return size > limit ? -3 : size;
    } catch (e) {
        return -1;
    }
});

// Copies the item into `out` (room for `capacity` bytes and a terminator); returns the bytes copied
// or -1.
EM_JS(int, rt_prefs_web_read, (const char* key, char* out, int capacity), {
    try {
        var text = (globalThis['rtPageStorage'] || globalThis.localStorage).getItem(UTF8ToString(key));
        return text == null ? -1 : stringToUTF8(text, out, capacity + 1);
    } catch (e) {
        return -1;
    }
});

// 1 when stored; 0 when localStorage refused (quota, private mode) or is missing.
EM_JS(int, rt_prefs_web_write, (const char* key, const char* text), {
    try {
        (globalThis['rtPageStorage'] || globalThis.localStorage)
            .setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Copies item `from` to `to` inside JavaScript, so a damaged item is kept exactly, whatever it holds.
EM_JS(int, rt_prefs_web_copy, (const char* from, const char* to), {
    try {
        var storage = (globalThis['rtPageStorage'] || globalThis.localStorage);
        var text = storage.getItem(UTF8ToString(from));
        if (text == null) return 0;
        storage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace rt {
namespace {

constexpr int kMaxDamagedCopies = 1000;
constexpr int kUnavailable = -1;
constexpr int kMissing = -2;
constexpr int kTooLarge = -3;

void sayCannotSave() {
    postNotice(Notice::CannotSave);
    logError(
        "preferences: progress cannot be saved (the browser's localStorage is missing, refused or full); "
        "playing on from memory");
}

class BrowserStorage final : public PrefsStorage {
public:
    BrowserStorage(std::string key, PrefMap entries, bool canSave, bool unsaved)
        : key_(std::move(key)), entries_(std::move(entries)), canSave_(canSave), dirty_(unsaved),
          warned_(!canSave) {}

    ~BrowserStorage() override {
        if (scheduled_) emscripten_clear_timeout(timer_);
        save();
    }

    void changed(const std::string& key, const PrefValue& value) override {
        entries_[key] = value;
        dirty_ = true;
        // A zero timeout runs after the current frame, so a frame's writes share one setItem.
        if (canSave_ && !scheduled_) {
            timer_ = emscripten_set_timeout(&BrowserStorage::onTimer, 0, this);
            scheduled_ = true;
        }
    }

    bool flush() override { return save(); }

    bool save() {
        if (!canSave_) return false;
        if (!dirty_) return true;
        if (rt_prefs_web_write(key_.c_str(), formatPrefsText(entries_).c_str()) == 0) {
            if (!warned_) sayCannotSave();
            warned_ = true;
            return false;
        }
        dirty_ = false;
        return true;
    }

private:
    static void onTimer(void* self) {
        auto* storage = static_cast<BrowserStorage*>(self);
        storage->scheduled_ = false;
        storage->save();
    }

    const std::string key_;
    PrefMap entries_;
    const bool canSave_;
    bool dirty_;
    bool warned_;
    bool scheduled_ = false;
    long timer_ = 0;
};

std::unique_ptr<Prefs> makeStore(const std::string& key, PrefMap entries, bool canSave, bool unsaved) {
    auto storage = std::make_unique<BrowserStorage>(key, entries, canSave, unsaved);
    auto store = std::make_unique<Prefs>(std::move(entries), std::move(storage));
    if (unsaved) store->flush();
    return store;
}

// Keeps the damaged item under the first free "<key>.damaged-<n>"; false when that is impossible.
bool setAside(const std::string& key, const std::string& why) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string aside = damagedName(key, n);
        if (rt_prefs_web_size(aside.c_str(), 0) != kMissing) continue;
        if (rt_prefs_web_copy(key.c_str(), aside.c_str()) == 0) break;
        logWarning("preferences: localStorage item " + key + " was damaged (" + why + "); kept it as " +
                   aside);
        return true;
    }
    logError("preferences: localStorage item " + key + " is damaged (" + why +
             ") and could not be kept aside; it is left as it is");
    return false;
}

std::optional<std::string> readItem(const std::string& key, int size) {
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    const int got = rt_prefs_web_read(key.c_str(), buffer.data(), size);
    if (got < 0) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(got));
}

} // namespace

std::unique_ptr<Prefs> makeBrowserPrefs(const std::string& key) {
    const int size = rt_prefs_web_size(key.c_str(), static_cast<int>(kMaxPrefsBytes));
    if (size == kMissing) return makeStore(key, {}, true, false);
    if (size == kTooLarge) {
        postNotice(Notice::SaveReset);
        const bool kept = setAside(key, "larger than " + std::to_string(kMaxPrefsBytes) + " bytes");
        return makeStore(key, {}, kept, kept);
    }
    const std::optional<std::string> text = size == kUnavailable ? std::nullopt : readItem(key, size);
    if (!text) {
        sayCannotSave();
        return makeStore(key, {}, false, false);
    }
    ParsedPrefs parsed = parsePrefsText(*text);
    if (parsed.badLines == 0) return makeStore(key, std::move(parsed.entries), true, false);
    postNotice(parsed.entries.empty() ? Notice::SaveReset : Notice::SaveRepaired);
    const bool kept = setAside(key, describeDamage(parsed));
    return makeStore(key, std::move(parsed.entries), kept, kept);
}

} // namespace rt

#endif
