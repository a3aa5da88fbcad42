// The file store against power cuts and failing storage, on the fake file system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

const std::string kPath = "data/runtoss/prefs.txt";

// Both waits are an hour, far longer than a test runs, so a save happens only on flush or when the
// store closes.
const rt::FilePrefsOptions kHeldUntilFlushed{std::chrono::hours(1), std::chrono::hours(1)};

// The two maps differ only in totalCoinKey, 40 against 75. Level stays at 3, so a save that lost
// the untouched key would match neither.
const PrefMap kOld{{"Level", intValue(3)}, {"totalCoinKey", intValue(40)}};
const PrefMap kNew{{"Level", intValue(3)}, {"totalCoinKey", intValue(75)}};

// Takes the whole kept log, so lines of other levels are dropped as well and a second call sees
// only what was logged since.
std::vector<rt::LogLine> errorsLogged() {
    std::vector<rt::LogLine> errors;
    for (rt::LogLine& line : rt::takeKeptLog())
        if (line.level == rt::LogLevel::Error) errors.push_back(std::move(line));
    return errors;
}

// What a restart on `disk` would find, with "damaged" when the file was not a clean store.
struct Reopened {
    PrefMap entries;
    bool damaged = false;
};

Reopened reopen(FakeFileSystem& disk) {
    // Old lines are thrown away first so that only what this load logs counts as damage. A test
    // that wants the errors of a save must therefore collect them before it calls reopen.
    rt::takeKeptLog();
    const rt::LoadedPrefs loaded = rt::loadPrefsFile(disk, kPath);
    // Anything the loader logs counts, at whatever level, as does a wish to rewrite the file or a
    // refusal to save to it.
    return {loaded.entries, loaded.rewrite || !loaded.canSave || !rt::takeKeptLog().empty()};
}

// Forwards to the fake file system but leaves out one kind of sync, as a careless writer would.
class DroppingOps final : public rt::FileOps {
public:
    // Only a reference to the file system is kept, so fs must outlive this object, and both must
    // outlive the store that uses them.
    DroppingOps(FakeFileSystem& fs, bool dropSync, bool dropDirectorySync)
        : fs_(fs), dropSync_(dropSync), dropDirectorySync_(dropDirectorySync) {}

    int kind(const std::string& p, rt::FileKind& out) override { return fs_.kind(p, out); }
    int resolveLinks(const std::string& p, std::string& out) override { return fs_.resolveLinks(p, out); }
    int read(const std::string& p, std::size_t limit, std::string& out) override {
        return fs_.read(p, limit, out);
    }
    bool exists(const std::string& p) override { return fs_.exists(p); }
    int list(const std::string& d, std::vector<std::string>& names) override { return fs_.list(d, names); }
    int makeDirectories(const std::string& d) override { return fs_.makeDirectories(d); }
    int create(const std::string& p, int& fd) override { return fs_.create(p, fd); }
    int write(int fd, std::string_view bytes) override { return fs_.write(fd, bytes); }
    // A dropped sync reports success, so the writer carries on as if the data were on disk. It
    // never reaches the fake, so it is not counted as a step either.
    int sync(int fd) override { return dropSync_ ? 0 : fs_.sync(fd); }
    int close(int fd) override { return fs_.close(fd); }
    int rename(const std::string& from, const std::string& to) override { return fs_.rename(from, to); }
    int syncDirectory(const std::string& d) override { return dropDirectorySync_ ? 0 : fs_.syncDirectory(d); }
    int remove(const std::string& p) override { return fs_.remove(p); }
    int link(const std::string& from, const std::string& to) override { return fs_.link(from, to); }
    int lock(const std::string& p, int& handle) override { return fs_.lock(p, handle); }
    void unlock(int handle) override { fs_.unlock(handle); }

private:
    FakeFileSystem& fs_;
    const bool dropSync_, dropDirectorySync_;
};

// Cuts the power after every step of one save in turn; returns what a restart got wrong. A restart
// must find a clean file holding the old values, or the new ones; once the save said it succeeded,
// the new ones.
std::vector<std::string> powerCutProblems(bool dropSync, bool dropDirectorySync) {
    std::vector<std::string> problems;
    // Has no end condition of its own. If a save takes N changing calls, round N cuts the power
    // just after the last one and round N + 1 ends without a halt, which stops the loop.
    for (int steps = 0;; ++steps) {
        FakeFileSystem fs;
        fs.put(kPath, rt::formatPrefsText(kOld));
        DroppingOps ops(fs, dropSync, dropDirectorySync);
        bool saved = false;
        std::unique_ptr<FakeFileSystem> disk;
        {
            auto store = rt::makeFilePrefs(kPath, ops, kSaveAtOnce);
            // Set after the store is open, so loading uses up no steps and the count covers the
            // save alone.
            fs.haltAfter(steps);
            store->setInt("totalCoinKey", 75);
            saved = store->flush();
            // The disk is copied while the store is still open, so nothing done on closing can
            // repair the result.
            disk = fs.afterPowerCut();
        }
        const Reopened after = reopen(*disk);
        const std::string at = "cut after " + std::to_string(steps) + " steps: ";
        if (after.damaged)
            problems.push_back(at + "the file was damaged");
        else if (saved && after.entries != kNew)
            problems.push_back(at + "a save that succeeded was lost");
        else if (after.entries != kOld && after.entries != kNew)
            problems.push_back(at + "neither the old nor the new values");
        if (!fs.halted()) break;
        // A guard against a writer that retries forever, which would use up the steps in each
        // round and never leave the loop.
        if (steps > 100) {
            problems.push_back("the save never ends");
            break;
        }
    }
    // Saves cut short log errors; they are dropped here so the next test does not find them.
    errorsLogged();
    return problems;
}

TEST(FileStore, APowerCutAtAnyStepOfASaveLeavesTheOldOrTheNewFile) {
    rt::setLogEcho(false);
    const std::vector<std::string> problems = powerCutProblems(false, false);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Shows that the power cut test can fail at all. Without the file sync, a renamed new file can
// come back empty after the cut; without the directory sync, the old file comes back although the
// save reported success.
TEST(FileStore, TheCutTestCatchesAWriterThatSkipsASync) {
    rt::setLogEcho(false);
    EXPECT_FALSE(powerCutProblems(true, false).empty()) << "the file's data was never synced";
    EXPECT_FALSE(powerCutProblems(false, true).empty()) << "the rename was never synced";
}

struct Fault {
    Op op;
    int error;
    // The step's name as the log must give it, followed by a colon and the system's text for the
    // error.
    const char* step;
};

// A read-only folder refuses the temporary file: EROFS on a read-only mount, EACCES by permissions.
const Fault kFaults[] = {
    {Op::Create, EROFS, "create"}, {Op::Create, EACCES, "create"},
    {Op::Write, ENOSPC, "write"},  {Op::Write, EIO, "write"},
    {Op::Sync, EIO, "sync"},       {Op::Close, EIO, "close"},
    {Op::Rename, EIO, "rename"},   {Op::SyncDirectory, EIO, "sync directory"},
};

// Runs each fault once as a single failure and once as a lasting one. After the failed flush it
// checks the log, the disk, the leftovers and the values in memory, then lifts the fault and
// expects the next flush to save.
TEST(FileStore, AFailedSaveKeepsTheLastCommittedFileLogsOnceAndRecovers) {
    rt::setLogEcho(false);
    for (const Fault& fault : kFaults) {
        for (const bool persistent : {false, true}) {
            const std::string name = std::string(fault.step) + " " + std::strerror(fault.error) +
                                     (persistent ? " every time" : " once");
            FakeFileSystem fs;
            fs.put(kPath, rt::formatPrefsText(kOld));
            // The writer holds every change until it is flushed, so the save the fault meets is the
            // flush's own: a writer that ran first would have used up a one-time fault, and the flush's
            // retry would then succeed.
            auto store = rt::makeFilePrefs(kPath, fs, kHeldUntilFlushed);
            // Set after the store is open, so the fault cannot be met while the old file is
            // loaded.
            fs.fail(fault.op, fault.error, persistent);
            store->setInt("totalCoinKey", 75);
            EXPECT_FALSE(store->flush()) << name;

            const std::vector<rt::LogLine> errors = errorsLogged();
            ASSERT_EQ(errors.size(), 1u) << name;
            EXPECT_NE(errors[0].text.find(std::string("(") + fault.step + ": " + std::strerror(fault.error)),
                      std::string::npos)
                << name << ": " << errors[0].text;
            // Holds even when only the directory sync fails: the rename is then visible to the
            // running system, but a power cut still brings back the old entry.
            EXPECT_EQ(reopen(*fs.afterPowerCut()).entries, kOld) << name;
            const Reopened live = reopen(fs);
            EXPECT_FALSE(live.damaged) << name;
            // The running system may show either file, because a failure after the rename leaves
            // the new one in place. What it must not show is a half-written one.
            EXPECT_TRUE(live.entries == kOld || live.entries == kNew) << name;
            for (const std::string& left : fs.names())
                EXPECT_EQ(left.find(".tmp"), std::string::npos) << name << ": " << left;
            // The memory copy is what the game plays on.
            EXPECT_EQ(store->getInt("totalCoinKey"), 75) << name;

            if (persistent) {
                // A different value makes a new change to save, so the second flush fails on fresh
                // work and must do so without another log line.
                store->setInt("totalCoinKey", 80);
                EXPECT_FALSE(store->flush()) << name;
                EXPECT_TRUE(errorsLogged().empty()) << name << ": a lasting fault is logged once";
                EXPECT_EQ(reopen(*fs.afterPowerCut()).entries, kOld) << name;
                fs.clearFaults();
            }
            // After a one-time fault nothing has been set again, so this passes only if the store
            // still holds the failed change as unsaved.
            EXPECT_TRUE(store->flush()) << name;
            PrefMap latest = kNew;
            // The lasting case went on to 80 before the fault was cleared; the one-time case is
            // still at 75.
            latest["totalCoinKey"] = intValue(persistent ? 80 : 75);
            EXPECT_EQ(reopen(*fs.afterPowerCut()).entries, latest) << name;
            EXPECT_TRUE(errorsLogged().empty()) << name;
        }
    }
}

TEST(FileStore, ChangesThatCouldNeverBeSavedAreLoggedWhenTheStoreCloses) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    fs.put(kPath, rt::formatPrefsText(kOld));
    {
        auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
        // The fault lasts, so a further attempt while the store closes fails too.
        fs.fail(Op::Write, ENOSPC, true);
        store->setInt("totalCoinKey", 75);
        EXPECT_FALSE(store->flush());
        // Drops the error of the failed flush, so the one counted below comes from closing the
        // store.
        errorsLogged();
    }
    const std::vector<rt::LogLine> errors = errorsLogged();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("could not be saved"), std::string::npos) << errors[0].text;
    // Reads the running file system, not a power-cut copy: the failed writes must not have touched
    // the real file even there.
    EXPECT_EQ(reopen(fs).entries, kOld);
}

TEST(FileStore, ClosingTheStoreSavesWhatWasNeverFlushed) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    {
        auto store = rt::makeFilePrefs(kPath, fs, {std::chrono::hours(1), std::chrono::hours(1)});
        // Makes 100 changes to one key, the last of them 500. The long waits and the missing flush
        // leave the save to the closing of the store.
        for (int coins = 5; coins <= 500; coins += 5) store->setInt("totalCoinKey", coins);
        store->setInt("Level", 3);
    }
    // Read from a power-cut copy, so the closing save must have synced both the data and the
    // directory.
    EXPECT_EQ(reopen(*fs.afterPowerCut()).entries,
              (PrefMap{{"Level", intValue(3)}, {"totalCoinKey", intValue(500)}}));
    EXPECT_TRUE(errorsLogged().empty());
}

TEST(FileStore, SavesHappenOnTheWriterThreadOnly) {
    rt::setLogEcho(false);
    FakeFileSystem fs;
    {
        auto store = rt::makeFilePrefs(kPath, fs, kSaveAtOnce);
        store->setInt("totalCoinKey", 5);
        EXPECT_TRUE(store->flush());
        store->setInt("totalCoinKey", 10);
    }
    // Checked once the store is closed, so the flushed save and any made on closing are both
    // covered. A single id that is not this thread's means one writer thread made all the changes.
    EXPECT_EQ(fs.changingThreads().size(), 1u);
    EXPECT_EQ(fs.changingThreads().count(std::this_thread::get_id()), 0u);
}

} // namespace
