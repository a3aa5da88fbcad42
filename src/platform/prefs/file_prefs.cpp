#include "platform/prefs/file_prefs.h"

#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/prefs/file_commit.h"
#include "platform/prefs/file_load.h"
#include "platform/prefs/prefs_text.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace rt {
namespace {

// Changes are counted: `saved_ >= n` means the first n changes are on disk.
class FileStorage final : public PrefsStorage {
public:
    // `unsaved`: `onDisk` is not yet what the file holds and counts as one change to save.
    FileStorage(FileOps& ops, std::string path, PrefMap onDisk, bool unsaved, const FilePrefsOptions& options)
        : ops_(ops), path_(std::move(path)), options_(options), onDisk_(unsaved ? PrefMap{} : onDisk),
          unsaved_(unsaved ? std::move(onDisk) : PrefMap{}), written_(unsaved ? 1 : 0),
          writer_([this] { run(); }) {}

    ~FileStorage() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
        if (saved_ < written_) logError("preferences: the last changes could not be saved to " + path_);
    }

    void changed(const std::string& key, const PrefValue& value) override {
        {
            std::lock_guard lock(mutex_);
            pending_[key] = value;
            ++written_;
        }
        wake_.notify_one();
    }

    bool flush() override {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = written_;
        if (saved_ >= target) return true;
        const std::uint64_t ticket = ++flushAsked_;
        wake_.notify_one();
        done_.wait(lock, [&] { return saved_ >= target || flushAnswered_ >= ticket; });
        return saved_ >= target;
    }

private:
    bool flushWanted() const { return flushAsked_ > flushAnswered_; }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto ready = [this] { return stop_ || flushWanted() || written_ > attempted_; };
            if (lastFailed_)
                wake_.wait_for(lock, options_.retry, ready);
            else
                wake_.wait(lock, ready);
            if (stop_ && saved_ == written_) return;
            if (!stop_ && !flushWanted())
                wake_.wait_for(lock, options_.coalesce, [this] { return stop_ || flushWanted(); });

            const bool last = stop_;
            const std::uint64_t answering = flushAsked_;
            const std::uint64_t through = written_;
            PrefMap batch = std::exchange(pending_, {});
            lock.unlock();
            const bool ok = save(batch);
            lock.lock();

            attempted_ = through;
            if (ok) saved_ = through;
            lastFailed_ = !ok;
            flushAnswered_ = answering;
            done_.notify_all();
            if (last) return;
        }
    }

    // Writer thread only. Under the lock the file is read again, so that keys another game saved
    // to it since are kept and only the keys this game changed are written over them.
    bool save(PrefMap& batch) {
        batch.merge(unsaved_);
        unsaved_.swap(batch);
        const FileLock lock(ops_, path_);
        PrefMap next = unsaved_;
        next.merge(current());
        const std::string text = formatPrefsText(next);
        // A file this big would be set aside as damaged at the next start, so it is never written.
        const CommitResult result =
            text.size() > kMaxPrefsBytes ? CommitResult{EFBIG, "size check"} : commitFile(ops_, path_, text);
        if (result.error != 0) {
            if (!failing_) {
                postNotice(Notice::CannotSave);
                logError("preferences: cannot save " + path_ + " (" + result.step + ": " +
                         std::strerror(result.error) + "); changes are kept and saving will be retried");
            }
            failing_ = true;
            return false;
        }
        if (failing_) logInfo("preferences: saving " + path_ + " works again");
        failing_ = false;
        onDisk_ = std::move(next);
        unsaved_.clear();
        return true;
    }

    // What the file holds now; what this game last saw in it when it cannot be read cleanly.
    PrefMap current() {
        std::string text;
        if (ops_.read(path_, kMaxPrefsBytes, text) != 0) return onDisk_;
        ParsedPrefs parsed = parsePrefsText(text);
        return parsed.badLines == 0 ? std::move(parsed.entries) : onDisk_;
    }

    FileOps& ops_;
    const std::string path_;
    const FilePrefsOptions options_;

    // Writer thread only: what the file held after this game's last save, and the values changed
    // since that are not saved yet.
    PrefMap onDisk_;
    PrefMap unsaved_;
    bool failing_ = false;

    std::mutex mutex_;
    std::condition_variable wake_; // the writer waits for work on it
    std::condition_variable done_; // flush waits for a save on it
    PrefMap pending_;
    std::uint64_t written_ = 0;
    std::uint64_t attempted_ = 0;
    std::uint64_t saved_ = 0;
    std::uint64_t flushAsked_ = 0;
    std::uint64_t flushAnswered_ = 0;
    bool lastFailed_ = false;
    bool stop_ = false;
    std::thread writer_; // last, so it starts once everything it reads is built
};

// For a file that must not or cannot be written (see LoadedPrefs::canSave): nothing is saved.
class UnsavedStorage final : public PrefsStorage {
public:
    void changed(const std::string&, const PrefValue&) override {}
    bool flush() override { return false; }
};

} // namespace

std::unique_ptr<Prefs> makeFilePrefs(const std::string& path, FileOps& ops, const FilePrefsOptions& options) {
    LoadedPrefs loaded = loadPrefsFile(ops, path);
    if (!loaded.canSave) {
        postNotice(Notice::CannotSave);
        return std::make_unique<Prefs>(std::move(loaded.entries), std::make_unique<UnsavedStorage>());
    }
    PrefMap onDisk = loaded.entries;
    auto storage =
        std::make_unique<FileStorage>(ops, loaded.path, std::move(onDisk), loaded.rewrite, options);
    auto store = std::make_unique<Prefs>(std::move(loaded.entries), std::move(storage));
    // The repair of a damaged file did not land: until it does the file on disk is still the damaged
    // one. A failure is logged and retried by the writer.
    if (loaded.rewrite) store->flush();
    return store;
}

std::unique_ptr<Prefs> makeFilePrefs(const std::string& path) { return makeFilePrefs(path, posixFileOps()); }

} // namespace rt
