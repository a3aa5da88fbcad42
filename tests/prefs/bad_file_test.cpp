// Starting from a preference file that is damaged, cut short, binary, huge or not a file at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/log.h"
#include "platform/prefs/file_prefs.h"
#include "platform/prefs/prefs_text.h"

#include "fake_file_system.h"
#include "store_values.h"
#include "temp_dir.h"

namespace {

using rt::PrefMap;
using rt::PrefType;
using rt::PrefValue;
using rt::test::FakeFileSystem;
using rt::test::intValue;
using rt::test::kSaveAtOnce;
using rt::test::Op;

const std::string kPath = "data/prefs.txt";

// Keeps the low byte of each generated number. The generator's sequence is fixed by the standard,
// so a size and seed give the same bytes on each run and a failure can be repeated.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A header line, then one line per value with type, key and value split by tabs. badFiles() cuts
// this text by byte counts from either end, so a change to its last line changes what those cases
// test.
const std::string kGood = "runtoss-prefs 1\nint\tLevel\t4\nint\ttotalCoinKey\t250\n";

struct BadFile {
    const char* name;
    std::string bytes;
    // The values that must survive loading, which is what the store holds before anything is set.
    PrefMap kept;
};

// A last line without its newline is not believed, even if it reads well: cutting two bytes turns
// 250 into 25, a valid number but the wrong one. Damage in the middle costs only its own line, so
// the coins after the zeros are kept. The huge file passes the size limit by the length of kGood
// and yields nothing, although it begins with good lines. An empty file counts as damaged too.
std::vector<BadFile> badFiles() {
    return {
        {"empty", "", {}},
        {"cut in the header", kGood.substr(0, 7), {}},
        {"cut in the last value", kGood.substr(0, kGood.size() - 2), {{"Level", intValue(4)}}},
        {"without its last newline", kGood.substr(0, kGood.size() - 1), {{"Level", intValue(4)}}},
        {"a line overwritten with zeros",
         "runtoss-prefs 1\nint\tLevel\t4\n" + std::string(20, '\0') + "\nint\ttotalCoinKey\t250\n",
         {{"Level", intValue(4)}, {"totalCoinKey", intValue(250)}}},
        {"binary", randomBytes(3000, 5), {}},
        {"another program's file", "\x89PNG\r\n\x1a\n" + randomBytes(500, 6), {}},
        {"huge", kGood + std::string(rt::kMaxPrefsBytes, '#'), {}},
    };
}

// Counts warnings and errors alike. Taking the log also empties it, so each call covers only what
// was logged since the last one, and a second call shows whether later steps stayed quiet.
std::size_t warningsLogged() {
    std::size_t n = 0;
    for (const rt::LogLine& line : rt::takeKeptLog()) n += line.level != rt::LogLevel::Info;
    return n;
}

TEST(PrefsBadFile, IsKeptAsideWhileTheGoodValuesPlayOnAndAreSaved) {
    rt::setLogEcho(false);
    for (const BadFile& bad : badFiles()) {
        // A new file system for each case leaves the name ending in .damaged-1 free.
        FakeFileSystem fs;
        fs.put(kPath, bad.bytes);
        rt::takeKeptLog();
        auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
        EXPECT_EQ(warningsLogged(), 1u) << bad.name;
        EXPECT_EQ(store->entries(), bad.kept) << bad.name;
        // The damaged file is kept byte for byte for whoever wants to look at it.
        EXPECT_EQ(fs.contents(kPath + ".damaged-1"), bad.bytes) << bad.name;

        store->setInt("totalCoinKey", 300);
        EXPECT_TRUE(store->flush()) << bad.name;
        // Setting the coins adds the key where damage had lost it and replaces 250 where it had
        // survived.
        PrefMap expected = bad.kept;
        expected["totalCoinKey"] = intValue(300);
        // A missing file becomes empty text here, so it fails the comparison of entries instead of
        // throwing.
        const rt::ParsedPrefs onDisk = rt::parsePrefsText(fs.contents(kPath).value_or(""));
        EXPECT_EQ(onDisk.badLines, 0u) << bad.name;
        EXPECT_EQ(onDisk.entries, expected) << bad.name;
        EXPECT_EQ(warningsLogged(), 0u) << bad.name;
    }
}

TEST(PrefsBadFile, EarlierDamagedCopiesAreNeverOverwritten) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    fs.put(kPath + ".damaged-1", "first");
    fs.put(kPath, "second");
    auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
    // With number 1 taken, the new copy gets number 2 and the older one keeps its bytes.
    EXPECT_EQ(fs.contents(kPath + ".damaged-1"), "first");
    EXPECT_EQ(fs.contents(kPath + ".damaged-2"), "second");
    rt::takeKeptLog();
}

// A file that could not be read is not known to be damaged: it is neither moved nor replaced.
TEST(PrefsBadFile, AFileThatCannotBeReadIsLeftAloneAndTheGamePlaysOnFromMemory) {
    rt::setLogEcho(false);
    for (const int error : {EACCES, EIO, EISDIR, ENAMETOOLONG, ENOTDIR}) {
        FakeFileSystem fs;
        fs.put(kPath, kGood);
        fs.fail(Op::Read, error, false);
        rt::takeKeptLog();
        auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
        const std::vector<rt::LogLine> log = rt::takeKeptLog();
        // An ASSERT, because log[0] is read next and must exist.
        ASSERT_EQ(log.size(), 1u) << std::strerror(error);
        EXPECT_NE(log[0].text.find("can't read or save progress"), std::string::npos) << log[0].text;
        EXPECT_NE(log[0].text.find(std::strerror(error)), std::string::npos) << log[0].text;
        EXPECT_EQ(log[0].text.find("damaged"), std::string::npos) << log[0].text;

        store->setInt("totalCoinKey", 300);
        EXPECT_EQ(store->getInt("totalCoinKey"), 300) << std::strerror(error);
        // The value lives on in memory, but flush() has to admit that it did not reach the file.
        EXPECT_FALSE(store->flush()) << std::strerror(error);
        // Closing a store also saves what was never flushed, so the file is checked only after
        // that last chance to write has passed.
        store.reset();
        // Only the original name may remain: no damaged copy and no helper file.
        EXPECT_EQ(fs.names(), (std::set<std::string>{kPath})) << std::strerror(error);
        EXPECT_EQ(fs.contents(kPath), kGood) << std::strerror(error);
    }
}

TEST(PrefsBadFile, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    // Ends in "25" without a newline, so Level is good and the coin line is damaged.
    const std::string bytes = kGood.substr(0, kGood.size() - 2);
    fs.put(kPath, bytes);
    // Neither a second name nor a copy can be made.
    fs.fail(Op::Link, EPERM, true);
    fs.fail(Op::Rename, EACCES, true);
    rt::takeKeptLog();
    auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
    const std::vector<rt::LogLine> log = rt::takeKeptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, rt::LogLevel::Error);
    EXPECT_NE(log[0].text.find("progress will not be saved"), std::string::npos) << log[0].text;

    EXPECT_EQ(store->getInt("Level"), 4);
    store->setInt("totalCoinKey", 300);
    EXPECT_EQ(store->getInt("totalCoinKey"), 300);
    // Saving now would destroy the only copy of the damaged bytes, so the store must refuse.
    EXPECT_FALSE(store->flush());
    // The faults are lifted before the store closes, so a save on closing would now succeed. The
    // unchanged file then proves that the store itself holds back, not that the fake stopped it.
    fs.clearFaults();
    store.reset();
    EXPECT_EQ(fs.contents(kPath), bytes);
    EXPECT_EQ(fs.names(), (std::set<std::string>{kPath}));
}

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, the
// same as an empty file.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same on the real file system.
TEST(PrefsBadFile, OnDiskTheGameStartsAndSavesWhateverIsAtThePath) {
    rt::setLogEcho(false);
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. Each one writes through
        // a temporary stream that closes at the end of its statement, so the file is complete
        // before a store opens it.
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"huge",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary) << kGood << std::string(rt::kMaxPrefsBytes, '#');
         }},
        {"binary",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << randomBytes(999, 8); }},
    };
    for (const auto& c : cases) {
        const rt::test::TempDir dir;
        const std::filesystem::path path = dir.path() / "prefs.txt";
        c.make(path);
        rt::takeKeptLog();
        {
            // The store lives in an inner scope so that it is closed, with any last save done,
            // before the disk is examined.
            auto store = rt::makeFilePrefs(path.string());
            EXPECT_EQ(warningsLogged(), 1u) << c.name;
            store->setInt("totalCoinKey", 300);
            EXPECT_TRUE(store->flush()) << c.name;
        }
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".damaged-1")) << c.name;
        const rt::ParsedPrefs onDisk = rt::parsePrefsText(slurp(path));
        EXPECT_EQ(onDisk.badLines, 0u) << c.name;
        // Neither file yields a value, so only the key set above is saved; the huge one loses its
        // Level as well.
        EXPECT_EQ(onDisk.entries, (PrefMap{{"totalCoinKey", intValue(300)}})) << c.name;
        EXPECT_EQ(warningsLogged(), 0u) << c.name;
    }
}

// Whatever is at the path that is no normal file is refused at once (a pipe would block a reader that
// opened it) and never renamed or replaced: run as root, a game told to save to /dev/null would
// otherwise put a file in its place.
TEST(PrefsBadFile, WhatIsNotANormalFileIsLeftAloneAndNothingIsSaved) {
    rt::setLogEcho(false);
    const rt::test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "folder", fifo = dir.path() / "fifo",
                                socket = dir.path() / "socket", toFolder = dir.path() / "to-folder",
                                toDevice = dir.path() / "to-null";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // mknod makes the socket's entry in the folder directly, with no process having to bind or
    // listen on it.
    ASSERT_EQ(::mknod(socket.c_str(), S_IFSOCK | 0644, 0), 0);
    // The two links check that the kind is judged by what a link leads to: each must give the same
    // reason as its target.
    std::filesystem::create_directory_symlink(folder, toFolder);
    std::filesystem::create_symlink("/dev/null", toDevice);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {folder.string(), "is a folder"},     {toFolder.string(), "is a folder"},
        {fifo.string(), "not a normal file"}, {socket.string(), "not a normal file"},
        {"/dev/null", "not a normal file"},   {toDevice.string(), "not a normal file"},
    };
    for (const auto& c : cases) {
        rt::takeKeptLog();
        {
            auto store = rt::makeFilePrefs(c.path);
            const std::vector<rt::LogLine> log = rt::takeKeptLog();
            ASSERT_EQ(log.size(), 1u) << c.path;
            EXPECT_NE(log[0].text.find(c.why), std::string::npos) << log[0].text;
            store->setInt("totalCoinKey", 300);
            EXPECT_FALSE(store->flush()) << c.path;
        }
        EXPECT_FALSE(std::filesystem::exists(c.path + ".damaged-1")) << c.path;
    }
    // A replaced entry would now be a normal file, so each is checked for its original kind.
    // is_symlink looks at the link itself, while the checks above it look at the entry a path
    // leads to.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_socket(socket));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_TRUE(std::filesystem::is_symlink(toFolder));
    EXPECT_TRUE(std::filesystem::is_symlink(toDevice));
    // Nor may a refused save leave a helper file inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    rt::takeKeptLog();
}

// A path under a file, or too long a name, names no file: it is not damage, and nothing is made.
TEST(PrefsBadFile, APathThatCanNameNoFileIsReportedAsUnreadable) {
    rt::setLogEcho(false);
    const rt::test::TempDir dir;
    std::ofstream(dir.path() / "a-file") << kGood;
    // The first path uses a normal file as if it were a folder; the second has a name of 300
    // characters, over the usual limit of 255 for one name.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {(dir.path() / "a-file" / "prefs.txt").string(), std::strerror(ENOTDIR)},
        {(dir.path() / std::string(300, 'x')).string(), std::strerror(ENAMETOOLONG)},
    };
    for (const auto& c : cases) {
        rt::takeKeptLog();
        {
            auto store = rt::makeFilePrefs(c.path);
            const std::vector<rt::LogLine> log = rt::takeKeptLog();
            ASSERT_EQ(log.size(), 1u) << c.why;
            EXPECT_NE(log[0].text.find("can't read or save progress"), std::string::npos) << log[0].text;
            EXPECT_NE(log[0].text.find(c.why), std::string::npos) << log[0].text;
            EXPECT_EQ(log[0].text.find("damaged"), std::string::npos) << log[0].text;
            store->setInt("totalCoinKey", 300);
            EXPECT_FALSE(store->flush()) << c.why;
        }
        EXPECT_EQ(slurp(dir.path() / "a-file"), kGood);
        // The braces stand for the end iterator, so this counts the entries: only a-file may be
        // there, with no lock, copy or half-written file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.why;
    }
    // Leaves the log empty, since the next test counts warnings without clearing it first.
    rt::takeKeptLog();
}

// A link is followed: the file it points to is updated and the link stays a link, also when it
// points to a file still to be made, or through a second link.
TEST(PrefsBadFile, ALinkedFileIsUpdatedWhereItLies) {
    rt::setLogEcho(false);
    for (const bool exists : {true, false}) {
        const rt::test::TempDir dir;
        std::filesystem::create_directory(dir.path() / "real");
        const std::filesystem::path target = dir.path() / "real" / "prefs.txt", first = dir.path() / "first",
                                    link = dir.path() / "prefs.txt";
        if (exists) std::ofstream(target, std::ios::binary) << kGood;
        // A relative link target is resolved from the folder that holds the link, not from the
        // working directory. The chain runs from prefs.txt to first to real/prefs.txt.
        std::filesystem::create_symlink("real/prefs.txt", first);
        std::filesystem::create_symlink(first, link);
        {
            auto store = rt::makeFilePrefs(link.string());
            // A target still to be made is an ordinary first start: Level reads as 0 and no
            // warning is logged.
            EXPECT_EQ(store->getInt("Level"), exists ? 4 : 0);
            store->setInt("totalCoinKey", 300);
            EXPECT_TRUE(store->flush());
        }
        // Renaming a new file onto the link's own path would have turned the link into a normal
        // file and left the target stale.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_symlink(first));
        PrefMap expected{{"totalCoinKey", intValue(300)}};
        // The Level already in the target must survive a save that set only the coins.
        if (exists) expected["Level"] = intValue(4);
        EXPECT_EQ(rt::parsePrefsText(slurp(target)).entries, expected);
        EXPECT_TRUE(warningsLogged() == 0);
    }
}

} // namespace
