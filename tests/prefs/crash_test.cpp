// The real file store in a child process that is killed outright while the wallet counts up.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_text.h"

#include "temp_dir.h"

namespace {

constexpr int kStep = 5;

// The coin count-up: every frame the wallet grows by a step and is saved at once, with the gift bar
// written in the same frame so a file mixing two frames shows. Each save that reports success is
// told to the parent through `report`. Runs until killed, or for `frames` frames when that is positive
// and then closes the store as a quitting game does.
[[noreturn]] void countUp(const std::string& path, int report, int frames, bool flushEachFrame) {
    rt::setLogEcho(false);
    {
        auto store = rt::makeFilePrefs(path);
        int coins = store->getInt("totalCoinKey");
        for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
            coins += kStep;
            store->setInt("totalCoinKey", coins);
            store->setFloat("GiftBar", static_cast<float>(coins / kStep));
            if (flushEachFrame && store->flush() && ::write(report, &coins, sizeof coins) != sizeof coins)
                ::_exit(3);
        }
    }
    ::_exit(0);
}

struct Child {
    pid_t pid = -1;
    int report = -1;
};

Child start(const std::string& path, int frames, bool flushEachFrame) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        countUp(path, fds[1], frames, flushEachFrame);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads one reported wallet; false at the end of the pipe.
bool nextReport(int fd, int& coins) {
    for (;;) {
        const ssize_t got = ::read(fd, &coins, sizeof coins);
        if (got < 0 && errno == EINTR) continue;
        return got == sizeof coins;
    }
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PrefsCrash, EveryKillLeavesAWellFormedFileAtLeastAsNewAsTheLastSuccessfulFlush) {
    const rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    std::mt19937 random(11);
    // The wallet on disk before the run: the child starts its count-up from it.
    int committed = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const Child child = start(path, 0, true);
        ASSERT_GT(child.pid, 0);
        // Sometimes before the first save, sometimes in the middle of one.
        const int reportsBeforeKill = static_cast<int>(random() % 6);
        int reported = committed, coins = 0;
        for (int i = 0; i < reportsBeforeKill; ++i) {
            ASSERT_TRUE(nextReport(child.report, coins)) << "the child ended on its own";
            reported = coins;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        ::kill(child.pid, SIGKILL);
        // Saves reported just before the kill are still in the pipe.
        while (nextReport(child.report, coins)) reported = coins;
        ::close(child.report);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        // Killed before the first save ever made a file.
        if (!std::filesystem::exists(path) && reported == 0) continue;
        const rt::ParsedPrefs parsed = rt::parsePrefsText(slurp(path));
        ASSERT_EQ(parsed.badLines, 0u) << "kill " << kill << ": " << rt::describeDamage(parsed);
        ASSERT_EQ(parsed.entries.size(), 2u) << "kill " << kill;
        const int wallet = parsed.entries.at("totalCoinKey").i;
        // One frame may have been saved but not yet reported.
        EXPECT_GE(wallet, reported) << "kill " << kill;
        EXPECT_LE(wallet, reported + kStep) << "kill " << kill;
        EXPECT_EQ(wallet % kStep, 0) << "kill " << kill;
        EXPECT_EQ(parsed.entries.at("GiftBar").f, static_cast<float>(wallet / kStep)) << "kill " << kill;
        committed = wallet;
    }
    EXPECT_GT(committed, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
}

TEST(PrefsCrash, AGracefulExitLosesNothingThatWasNeverFlushed) {
    const rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const Child child = start(path, 300, false);
    ASSERT_GT(child.pid, 0);
    int coins = 0;
    EXPECT_FALSE(nextReport(child.report, coins));
    ::close(child.report);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const rt::ParsedPrefs parsed = rt::parsePrefsText(slurp(path));
    EXPECT_EQ(parsed.badLines, 0u);
    EXPECT_EQ(parsed.entries.at("totalCoinKey").i, 300 * kStep);
    EXPECT_EQ(parsed.entries.at("GiftBar").f, 300.0f);
}

// A game that counts its own key up, saving each step, as a second window of the game would; each
// saved count is told to the parent.
[[noreturn]] void countOwnKey(const std::string& path, const std::string& key, int report) {
    rt::setLogEcho(false);
    auto store = rt::makeFilePrefs(path);
    for (int count = store->getInt(key);;) {
        store->setInt(key, ++count);
        if (store->flush() && ::write(report, &count, sizeof count) != sizeof count) ::_exit(3);
    }
}

// Two games on one file, both killed over and over while the file is read: each keeps what the
// other saved, and a reader only ever finds a whole file.
TEST(PrefsCrash, TwoGamesOnOneFileNeverLoseEachOthersSavesOrShowAPartialFile) {
    const rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const std::string keys[] = {"first window", "second window"};
    std::mt19937 random(23);
    int saved[2] = {0, 0};
    int reads = 0;
    for (int round = 0; round < 40; ++round) {
        Child children[2];
        for (int i = 0; i < 2; ++i) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            children[i].pid = ::fork();
            if (children[i].pid == 0) {
                ::close(fds[0]);
                countOwnKey(path, keys[i], fds[1]);
            }
            ::close(fds[1]);
            children[i].report = fds[0];
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 20000);
        while (std::chrono::steady_clock::now() < until) {
            if (!std::filesystem::exists(path)) continue;
            const std::string text = slurp(path);
            // Renamed away between the check and the read.
            if (text.empty() && !std::filesystem::exists(path)) continue;
            const rt::ParsedPrefs parsed = rt::parsePrefsText(text);
            ++reads;
            ASSERT_FALSE(text.empty()) << "round " << round;
            ASSERT_EQ(parsed.badLines, 0u) << "round " << round << ": " << rt::describeDamage(parsed);
        }
        const int first = static_cast<int>(random() % 2);
        for (const int i : {first, 1 - first}) {
            ::kill(children[i].pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
        for (int i = 0; i < 2; ++i) {
            for (int coins = 0; nextReport(children[i].report, coins);) saved[i] = coins;
            ::close(children[i].report);
            int status = 0;
            ::waitpid(children[i].pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": a game ended on its own";
        }
        if (!std::filesystem::exists(path)) continue;
        const rt::ParsedPrefs parsed = rt::parsePrefsText(slurp(path));
        ASSERT_EQ(parsed.badLines, 0u) << "round " << round;
        for (int i = 0; i < 2; ++i) {
            const auto it = parsed.entries.find(keys[i]);
            const int onDisk = it == parsed.entries.end() ? 0 : it->second.i;
            // One count may have been saved but not yet reported.
            EXPECT_GE(onDisk, saved[i]) << "round " << round << ": " << keys[i] << " lost a save";
            EXPECT_LE(onDisk, saved[i] + 1) << "round " << round << ": " << keys[i];
            saved[i] = onDisk;
        }
    }
    EXPECT_GT(saved[0] + saved[1], 0);
    EXPECT_GT(reads, 0);
    // A game that starts cleans up after writers killed half way, and nothing was ever damaged.
    rt::setLogEcho(false);
    rt::makeFilePrefs(path).reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prefs.txt" || name == "prefs.txt.lock") << name;
    }
}

// A game starting on a damaged file repairs it; killed at any moment of that, the next start still
// finds every good line, and the damaged bytes are kept.
TEST(PrefsCrash, AKillDuringTheRepairOfADamagedFileNeverLosesItsGoodLines) {
    const rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const std::string damaged = "runtoss-prefs 1\nint\tLevel\t9\nint\ttotalCoinKey\t4321\n\x01\x02 cut sh";
    std::mt19937 random(31);
    int killedEarly = 0;
    for (int kill = 0; kill < 100; ++kill) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(entry);
        std::ofstream(path, std::ios::binary) << damaged;
        const pid_t pid = ::fork();
        if (pid == 0) {
            rt::setLogEcho(false);
            rt::makeFilePrefs(path).reset();
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        killedEarly += WIFSIGNALED(status);

        const rt::ParsedPrefs parsed = rt::parsePrefsText(slurp(path));
        EXPECT_EQ(parsed.entries.count("Level") ? parsed.entries.at("Level").i : 0, 9) << "kill " << kill;
        EXPECT_EQ(parsed.entries.count("totalCoinKey") ? parsed.entries.at("totalCoinKey").i : 0, 4321)
            << "kill " << kill;
        bool kept = parsed.badLines != 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            kept |= entry.path().filename().string().find(".damaged-") != std::string::npos &&
                    slurp(entry.path().string()) == damaged;
        EXPECT_TRUE(kept) << "kill " << kill << ": the damaged bytes are gone";
    }
    EXPECT_GT(killedEarly, 0);
    std::printf("repair kills: %d of 100 games killed before they ended\n", killedEarly);
}

} // namespace
