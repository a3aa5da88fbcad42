// Starting from a preference file that is damaged, cut short, binary, huge or not a file at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/file_prefs.h"
#include "platform/prefs/prefs_text.h"

#include "fake_file_system.h"
#include "temp_dir.h"

namespace {

using rt::PrefMap;
using rt::PrefType;
using rt::PrefValue;
using rt::test::FakeFileSystem;
using rt::test::Op;

const std::string kPath = "data/prefs.txt";
const rt::FilePrefsOptions kOptions{std::chrono::milliseconds(0), std::chrono::hours(1)};

PrefValue intValue(int i) { return {PrefType::Int, i, 0.0f}; }

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

const std::string kGood = "runtoss-prefs 1\nint\tLevel\t4\nint\ttotalCoinKey\t250\n";

struct BadFile {
    const char* name;
    std::string bytes;
    PrefMap kept;
};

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

std::size_t warningsLogged() {
    std::size_t n = 0;
    for (const rt::LogLine& line : rt::takeKeptLog()) n += line.level != rt::LogLevel::Info;
    return n;
}

TEST(PrefsBadFile, IsKeptAsideWhileTheGoodValuesPlayOnAndAreSaved) {
    rt::setLogEcho(false);
    for (const BadFile& bad : badFiles()) {
        FakeFileSystem fs;
        fs.put(kPath, bad.bytes);
        rt::takeKeptLog();
        auto store = rt::makeFilePrefs(kPath, fs, kOptions);
        EXPECT_EQ(warningsLogged(), 1u) << bad.name;
        EXPECT_EQ(store->entries(), bad.kept) << bad.name;
        // The damaged file is kept byte for byte for whoever wants to look at it.
        EXPECT_EQ(fs.contents(kPath + ".damaged-1"), bad.bytes) << bad.name;

        store->setInt("totalCoinKey", 300);
        EXPECT_TRUE(store->flush()) << bad.name;
        PrefMap expected = bad.kept;
        expected["totalCoinKey"] = intValue(300);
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
    auto store = rt::makeFilePrefs(kPath, fs, kOptions);
    EXPECT_EQ(fs.contents(kPath + ".damaged-1"), "first");
    EXPECT_EQ(fs.contents(kPath + ".damaged-2"), "second");
    rt::takeKeptLog();
}

TEST(PrefsBadFile, AnUnreadableFileIsKeptAside) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    fs.put(kPath, kGood);
    fs.fail(Op::Read, EIO, false);
    auto store = rt::makeFilePrefs(kPath, fs, kOptions);
    EXPECT_EQ(warningsLogged(), 1u);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(fs.contents(kPath + ".damaged-1"), kGood);
}

TEST(PrefsBadFile, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    const std::string bytes = kGood.substr(0, kGood.size() - 2);
    fs.put(kPath, bytes);
    fs.fail(Op::Rename, EACCES, true);
    auto store = rt::makeFilePrefs(kPath, fs, kOptions);
    const std::vector<rt::LogLine> log = rt::takeKeptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, rt::LogLevel::Error);
    EXPECT_NE(log[0].text.find("progress will not be saved"), std::string::npos) << log[0].text;

    EXPECT_EQ(store->getInt("Level"), 4);
    store->setInt("totalCoinKey", 300);
    EXPECT_EQ(store->getInt("totalCoinKey"), 300);
    EXPECT_FALSE(store->flush());
    fs.clearFaults();
    store.reset();
    EXPECT_EQ(fs.contents(kPath), bytes);
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same on the real file system, where the file can also be a folder.
TEST(PrefsBadFile, OnDiskTheGameStartsAndSavesWhateverIsAtThePath) {
    rt::setLogEcho(false);
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a link to a folder",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directory_symlink(p.parent_path(), p);
         }},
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
            auto store = rt::makeFilePrefs(path.string());
            EXPECT_EQ(warningsLogged(), 1u) << c.name;
            store->setInt("totalCoinKey", 300);
            EXPECT_TRUE(store->flush()) << c.name;
        }
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".damaged-1")) << c.name;
        const rt::ParsedPrefs onDisk = rt::parsePrefsText(slurp(path));
        EXPECT_EQ(onDisk.badLines, 0u) << c.name;
        EXPECT_EQ(onDisk.entries, (PrefMap{{"totalCoinKey", intValue(300)}})) << c.name;
        EXPECT_EQ(warningsLogged(), 0u) << c.name;
    }
}

} // namespace
