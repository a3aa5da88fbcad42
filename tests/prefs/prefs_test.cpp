/*
 * Tests the key-value store that the game keeps its progress in, mostly through memory stores that
 * need no disk. A recording storage shows which writes are passed on, and a temporary folder shows
 * that values survive when one store replaces another. The last two tests change state shared by
 * the whole process, the installed store and environment variables, and put a harmless store or
 * the old values back before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_text.h"

#include "temp_dir.h"

namespace {

using rt::PrefType;

// Records what the store tells its storage, to see which writes reach the disk.
class RecordingStorage final : public rt::PrefsStorage {
public:
    // Writes into the test's own list, because the store takes ownership of this object. The list
    // must be declared before the store so that it outlives it.
    explicit RecordingStorage(std::vector<std::string>& changes) : changes_(changes) {}
    void changed(const std::string& key, const rt::PrefValue&) override { changes_.push_back(key); }
    bool flush() override { return true; }

private:
    std::vector<std::string>& changes_;
};

TEST(Prefs, MissingKeysReadZero) {
    const auto store = rt::makeMemoryPrefs();
    EXPECT_FALSE(store->hasKey("Level"));
    EXPECT_EQ(store->getInt("Level"), 0);
    EXPECT_EQ(store->getFloat("GiftBar"), 0.0f);
    EXPECT_TRUE(store->entries().empty());
}

// Values are not converted: an int 4 read as a float gives 0, and the stored 4 is left as it was.
TEST(Prefs, ReadingTheOtherTypeGivesZero) {
    const auto store = rt::makeMemoryPrefs();
    store->setInt("Level", 4);
    store->setFloat("GiftBar", 2.5f);
    EXPECT_EQ(store->getFloat("Level"), 0.0f);
    EXPECT_EQ(store->getInt("GiftBar"), 0);
    EXPECT_EQ(store->getInt("Level"), 4);
    EXPECT_EQ(store->getFloat("GiftBar"), 2.5f);
}

TEST(Prefs, AWriteSetsTheTypeTheKeyHolds) {
    const auto store = rt::makeMemoryPrefs();
    store->setInt("GiftBar", 7);
    store->setFloat("GiftBar", 7.5f);
    EXPECT_EQ(store->getInt("GiftBar"), 0);
    EXPECT_EQ(store->getFloat("GiftBar"), 7.5f);
    // Writing 0 does not remove the key; it turns it back into an int.
    store->setInt("GiftBar", 0);
    EXPECT_TRUE(store->hasKey("GiftBar"));
    EXPECT_EQ(store->entries().at("GiftBar").type, PrefType::Int);
}

TEST(Prefs, ZeroIsStillAKeyAndEntriesAreSorted) {
    const auto store = rt::makeMemoryPrefs();
    store->setInt("useKey_0", 0);
    store->setInt("buttonKey_12", 1);
    store->setInt("Control", 0);
    EXPECT_TRUE(store->hasKey("useKey_0"));
    std::vector<std::string> keys;
    for (const auto& entry : store->entries()) keys.push_back(entry.first);
    // Keys sort by character code, so the capital C of Control (67) comes before the small b of
    // buttonKey_12 (98).
    EXPECT_EQ(keys, (std::vector<std::string>{"Control", "buttonKey_12", "useKey_0"}));
    EXPECT_TRUE(store->flush());
}

// Five writes give four changes, since only the repeated int 5 is dropped. The float 5 changes the
// type, and -0.0f counts as a change although it compares equal to 0.0f, so a plain == on the
// values would fail here.
TEST(Prefs, OnlyRealChangesReachTheStorage) {
    std::vector<std::string> changes;
    rt::Prefs store({}, std::make_unique<RecordingStorage>(changes));
    store.setInt("totalCoinKey", 5);
    store.setInt("totalCoinKey", 5);
    store.setFloat("totalCoinKey", 5.0f);
    store.setFloat("GiftBar", 0.0f);
    store.setFloat("GiftBar", -0.0f);
    EXPECT_EQ(changes, (std::vector<std::string>{"totalCoinKey", "totalCoinKey", "GiftBar", "GiftBar"}));
}

TEST(Prefs, InstallingAStoreKeepsWhatTheOldOneHeld) {
    rt::setLogEcho(false);
    const rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    rt::setPrefs(rt::makeFilePrefs(path));
    rt::prefs().setInt("Level", 6);
    // Nothing was flushed, so replacing the file store must itself save Level; the reopened store
    // below reads 6.
    rt::setPrefs(rt::makeMemoryPrefs());
    EXPECT_EQ(rt::prefs().getInt("Level"), 0);

    rt::setPrefs(rt::makeFilePrefs(path));
    EXPECT_EQ(rt::prefs().getInt("Level"), 6);

    rt::takeKeptLog();
    // A null store is refused with one log line and the current one stays. The log is emptied just
    // before so that only this line is counted.
    rt::setPrefs(nullptr);
    EXPECT_EQ(rt::prefs().getInt("Level"), 6);
    EXPECT_EQ(rt::takeKeptLog().size(), 1u);
    // Closes the file store while its temporary folder still exists.
    rt::setPrefs(rt::makeMemoryPrefs());
}

// Only an absolute XDG_DATA_HOME is used; unset, empty or relative, it gives way to HOME. With
// neither, the path is a bare file name.
TEST(Prefs, DefaultPathFollowsTheDesktopRules) {
    const struct {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/data", "/home/ann", "/data/runtoss/prefs.txt"},
        {nullptr, "/home/ann", "/home/ann/.local/share/runtoss/prefs.txt"},
        {"", "/home/ann", "/home/ann/.local/share/runtoss/prefs.txt"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/runtoss/prefs.txt"},
        {nullptr, nullptr, "prefs.txt"},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate what getenv returned. The old pointers are
    // later only compared with null, to tell an unset variable from an empty one.
    const std::string xdgBefore = savedXdg ? savedXdg : "";
    const std::string homeBefore = savedHome ? savedHome : "";
    rt::setLogEcho(false);
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(rt::defaultPrefsPath(), c.path);
    }
    if (savedXdg)
        setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome)
        setenv("HOME", homeBefore.c_str(), 1);
    else
        unsetenv("HOME");
    rt::takeKeptLog();
}

} // namespace
