// Repairing a damaged preference file, stopped at every step: by a kill (what was written stays,
// synced or not), by a power cut (only what was synced stays) and on a full disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/file_load.h"
#include "platform/prefs/file_prefs.h"
#include "platform/prefs/prefs_text.h"

#include "fake_file_system.h"
#include "store_values.h"

namespace {

using rt::PrefMap;
using rt::PrefType;
using rt::PrefValue;
using rt::test::FakeFileSystem;
using rt::test::intValue;
using rt::test::kSaveAtOnce;
using rt::test::Op;

const std::string kPath = "data/prefs.txt";

// Three good lines around one that is not.
const std::string kDamaged = "runtoss-prefs 1\nint\tLevel\t7\nint\ttotalCoinKey\t1250\nint\tGi\x01\xff\n"
                             "int\tbutton1\t1\n";
const PrefMap kGoodLines{{"Level", intValue(7)}, {"totalCoinKey", intValue(1250)}, {"button1", intValue(1)}};

// How many of the good lines a restart on `disk` no longer finds, and whether the damaged bytes are
// still on it under some name.
struct Restart {
    std::size_t lost = 0;
    bool damagedKept = false;
};

Restart restartOn(FakeFileSystem& disk) {
    Restart r;
    for (const std::string& name : disk.names()) r.damagedKept |= disk.contents(name) == kDamaged;
    const rt::LoadedPrefs loaded = rt::loadPrefsFile(disk, kPath);
    for (const auto& [key, value] : kGoodLines) {
        const auto it = loaded.entries.find(key);
        r.lost += it == loaded.entries.end() || !(it->second == value);
    }
    return r;
}

TEST(PrefsRepair, AStopAtAnyStepOfARepairLosesNoGoodLineAndKeepsTheDamagedBytes) {
    rt::setLogEcho(false);
    int cuts = 0, steps = 0;
    std::size_t lost = 0;
    for (int after = 0;; ++after) {
        FakeFileSystem fs;
        fs.put(kPath, kDamaged);
        fs.haltAfter(after);
        std::unique_ptr<FakeFileSystem> killed, cut;
        {
            auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
            killed = fs.afterKill();
            cut = fs.afterPowerCut();
        }
        for (FakeFileSystem* disk : {killed.get(), cut.get()}) {
            const Restart r = restartOn(*disk);
            ++cuts;
            lost += r.lost;
            EXPECT_EQ(r.lost, 0u) << "halted after " << after << " steps";
            EXPECT_TRUE(r.damagedKept) << "halted after " << after << " steps";
        }
        if (!fs.halted()) {
            // This run had steps to spare: the whole repair took one fewer.
            steps = after - 1;
            break;
        }
        ASSERT_LT(after, 100) << "the repair never ends";
    }
    rt::takeKeptLog();
    std::printf("repair: %d stops over a repair of %d steps, %zu good lines lost\n", cuts, steps, lost);
}

TEST(PrefsRepair, AFullDiskLeavesTheDamagedFileWithItsGoodLinesAndSavesNothing) {
    rt::setLogEcho(false);
    for (const Op op : {Op::Create, Op::Write, Op::Sync, Op::Close}) {
        FakeFileSystem fs;
        fs.put(kPath, kDamaged);
        fs.fail(op, op == Op::Create || op == Op::Write ? ENOSPC : EIO, true);
        rt::takeKeptLog();
        auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
        EXPECT_EQ(store->entries(), kGoodLines);
        const std::vector<rt::LogLine> log = rt::takeKeptLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].text.find("could not be repaired safely"), std::string::npos) << log[0].text;
        store->setInt("Level", 8);
        EXPECT_FALSE(store->flush());
        store.reset();
        fs.clearFaults();
        EXPECT_EQ(fs.names(), (std::set<std::string>{kPath}));
        EXPECT_EQ(restartOn(*fs.afterPowerCut()).lost, 0u);
        rt::takeKeptLog();
    }
}

// Kept aside, but the repaired copy did not land: the writer saves it as soon as it can.
TEST(PrefsRepair, ARepairThatCouldNotBeRenamedIsSavedLater) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    fs.put(kPath, kDamaged);
    // The first rename is the repaired copy's; the writer's own save goes through.
    fs.fail(Op::Rename, EIO, false);
    auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
    EXPECT_EQ(fs.contents(kPath + ".damaged-1"), kDamaged);
    const rt::ParsedPrefs onDisk = rt::parsePrefsText(fs.contents(kPath).value_or(""));
    EXPECT_EQ(onDisk.badLines, 0u);
    EXPECT_EQ(onDisk.entries, kGoodLines);
    rt::takeKeptLog();
}

// A disk that hands back something else than was written is not trusted with progress.
class Forgetful final : public rt::FileOps {
public:
    explicit Forgetful(FakeFileSystem& fs) : fs_(fs) {}
    int kind(const std::string& p, rt::FileKind& out) override { return fs_.kind(p, out); }
    int resolveLinks(const std::string& p, std::string& out) override { return fs_.resolveLinks(p, out); }
    int read(const std::string& p, std::size_t limit, std::string& out) override {
        const int error = fs_.read(p, limit, out);
        // The first read is the start-up's; every later one finds the file cut short.
        if (++reads_ > 1 && error == 0) out.resize(out.size() / 2);
        return error;
    }
    bool exists(const std::string& p) override { return fs_.exists(p); }
    int list(const std::string& d, std::vector<std::string>& names) override { return fs_.list(d, names); }
    int makeDirectories(const std::string& d) override { return fs_.makeDirectories(d); }
    int create(const std::string& p, int& fd) override { return fs_.create(p, fd); }
    int write(int fd, std::string_view bytes) override { return fs_.write(fd, bytes); }
    int sync(int fd) override { return fs_.sync(fd); }
    int close(int fd) override { return fs_.close(fd); }
    int rename(const std::string& from, const std::string& to) override { return fs_.rename(from, to); }
    int syncDirectory(const std::string& d) override { return fs_.syncDirectory(d); }
    int remove(const std::string& p) override { return fs_.remove(p); }
    int link(const std::string& from, const std::string& to) override { return fs_.link(from, to); }
    int lock(const std::string& p, int& handle) override { return fs_.lock(p, handle); }
    void unlock(int handle) override { fs_.unlock(handle); }

private:
    FakeFileSystem& fs_;
    int reads_ = 0;
};

TEST(PrefsRepair, ARepairedCopyThatDoesNotReadBackStopsSaving) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    fs.put(kPath, kDamaged);
    Forgetful ops(fs);
    rt::takeKeptLog();
    auto store = rt::makeFilePrefs(kPath, ops, kSaveAtOnce);
    const std::vector<rt::LogLine> log = rt::takeKeptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("does not read back"), std::string::npos) << log[0].text;
    EXPECT_EQ(store->entries(), kGoodLines);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(fs.contents(kPath + ".damaged-1"), kDamaged);
}

// Writers killed half way leave temporary files; the next start removes them, and only them.
TEST(PrefsRepair, TemporaryFilesOfStoppedWritersAreRemovedAtTheNextStart) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    const std::set<std::string> kept{kPath, kPath + ".damaged-1", "data/other.txt.tmp-5-1",
                                     "data/prefs.txt2.tmp"};
    for (const std::string& name : kept) fs.put(name, "x");
    fs.put(kPath, rt::formatPrefsText(kGoodLines));
    for (const char* left : {".tmp", ".tmp-123-4", ".damaged-2.tmp-123-5"}) fs.put(kPath + left, "partial");
    auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
    EXPECT_EQ(store->entries(), kGoodLines);
    EXPECT_EQ(fs.names(), kept);
    EXPECT_TRUE(rt::takeKeptLog().empty());
}

} // namespace
