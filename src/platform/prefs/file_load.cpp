/*
 * Turns whatever lies at the asked path into starting preferences and a verdict on whether they
 * may be saved. loadPrefsFile follows links and sorts out missing or unusual files, then takes the
 * file lock, clears leftovers, reads and parses. A clean parse is returned directly, while a
 * damaged or oversized file goes through repair. The lock is a local of loadPrefsFile, so it is
 * held for the whole of repair, which must not take it again. The last two values of each returned
 * LoadedPrefs are canSave and rewrite, in that order.
 */
#include "platform/prefs/file_load.h"

#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/prefs/file_commit.h"
#include "platform/prefs/prefs_text.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace rt {
namespace {

// Enough for years of crashes; past it something is wrong and the file is better left alone.
constexpr int kMaxDamagedCopies = 1000;

// Counts up from 1 and takes the first gap: with copies 1 and 3 present, the answer is copy 2. An
// empty result means every number up to the limit is taken.
std::optional<std::string> freeDamagedName(FileOps& ops, const std::string& path) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::string name = damagedName(path, n);
        if (!ops.exists(name)) return name;
    }
    return std::nullopt;
}

// The result has no entries and canSave false, so makeFilePrefs picks the storage that drops
// changes and the file is not written to.
LoadedPrefs leftAlone(const std::string& path, const std::string& why) {
    logError("preferences: can't read or save progress: " + path + " " + why +
             "; it is left as it is and the game plays on without saving");
    return {{}, path, false, false};
}

// The damaged bytes under a second name. `bytes` is null when they were too many to read: the file
// is then renamed when it cannot be linked, as none of it was kept.
CommitResult keepAside(FileOps& ops, const std::string& path, const std::string& aside,
                       const std::string* bytes) {
    // Linking copies no data and fails if `aside` is taken. When the repaired file is later
    // renamed over `path`, the damaged bytes live on under `aside`.
    const int linked = ops.link(path, aside);
    if (linked == 0) return {};
    if (bytes) {
        // A commit nested inside the one that repair has started. It uses a temporary name of its
        // own, so the repaired text waiting in the outer temporary file is not disturbed.
        const CommitResult copied = commitFile(ops, aside, *bytes);
        return copied.error == 0 ? copied : CommitResult{copied.error, "keep a copy"};
    }
    const int renamed = ops.rename(path, aside);
    return {renamed, renamed == 0 ? "" : "move aside"};
}

// `kept` becomes the content of the repaired file and is returned on every path, so the game has
// those values even when nothing could be written.
LoadedPrefs repair(FileOps& ops, const std::string& path, const std::string& why, PrefMap kept,
                   const std::string* bytes) {
    const std::string damaged = path + " is damaged (" + why + ")";
    postNotice(kept.empty() ? Notice::SaveReset : Notice::SaveRepaired);
    const std::optional<std::string> aside = freeDamagedName(ops, path);
    if (!aside) {
        logError("preferences: " + damaged + " and " + std::to_string(kMaxDamagedCopies) +
                 " damaged copies are kept already; it is left as it is and progress will not be saved");
        return {std::move(kept), path, false, false};
    }
    bool keptAside = false;
    // The callback runs once the repaired text is written and synced but before it replaces
    // `path`. If keeping the damaged bytes fails, commitFile stops there and removes its temporary
    // file.
    const CommitResult result = commitFile(ops, path, formatPrefsText(kept), [&] {
        const CommitResult r = keepAside(ops, path, *aside, bytes);
        keptAside = r.error == 0;
        return r;
    });
    const std::string failed =
        result.error ? std::string(" (") + result.step + ": " + std::strerror(result.error) + ")" : "";
    // Also reached when the commit failed before the callback ran, for example because the
    // temporary file could not be created. No second copy exists then, so saving stays off.
    if (!keptAside) {
        logError("preferences: " + damaged + " and could not be repaired safely" + failed +
                 "; it is left as it is and progress will not be saved");
        return {std::move(kept), path, false, false};
    }
    const std::string values = std::to_string(kept.size()) + " values that could be read";
    // The damaged bytes have a second name by now, so overwriting `path` loses nothing. With
    // rewrite set, makeFilePrefs counts the entries as an unsaved change and flushes them at once.
    if (result.error != 0) {
        logError("preferences: " + damaged + "; kept it as " + *aside +
                 " but could not write the repaired copy" + failed + "; playing on with the " + values +
                 " and saving will be retried");
        return {std::move(kept), path, true, true};
    }
    // A disk that does not give back what was just written is no place to save to.
    std::string text;
    const int read = ops.read(path, kMaxPrefsBytes, text);
    const ParsedPrefs back = parsePrefsText(text);
    if (read != 0 || back.badLines != 0 || back.entries != kept) {
        logError("preferences: " + damaged + "; kept it as " + *aside +
                 " but the repaired copy does not read back" +
                 (read ? std::string(" (") + std::strerror(read) + ")" : "") +
                 "; progress will not be saved");
        return {std::move(kept), path, false, false};
    }
    logWarning("preferences: " + damaged + "; kept it as " + *aside + " and repaired it with the " + values);
    return {std::move(kept), path, true, false};
}

} // namespace

LoadedPrefs loadPrefsFile(FileOps& ops, const std::string& asked) {
    std::string path;
    // The message names `asked`, as after a failure `path` may hold just a step along the chain of
    // links.
    if (const int error = ops.resolveLinks(asked, path))
        return leftAlone(asked, std::string("cannot be followed (") + std::strerror(error) + ")");
    FileKind kind = FileKind::Regular;
    int error = ops.kind(path, kind);
    // Saving stays allowed even if the folder could not be made; a later save then reports its own
    // error.
    if (error == ENOENT) {
        if (const int made = ops.makeDirectories(parentDirectory(path)))
            logError("preferences: cannot create the folder for " + path + ": " + std::strerror(made));
        return {{}, path, true, false};
    }
    if (error != 0) return leftAlone(path, std::string("cannot be read (") + std::strerror(error) + ")");
    if (kind == FileKind::Directory) return leftAlone(path, "is a folder, not a file");
    if (kind != FileKind::Regular)
        return leftAlone(path, "is not a normal file (a device, a pipe or a socket)");

    // Held through a repair, so that a second game starting now neither repairs it too nor saves
    // between the two.
    const FileLock lock(ops, path);
    removeLeftoverTemporaries(ops, path);
    std::string text;
    error = ops.read(path, kMaxPrefsBytes, text);
    // The file can vanish between the kind check and this read, and then counts as a fresh store
    // too.
    if (error == ENOENT) return {{}, path, true, false};
    if (error == EFBIG)
        return repair(ops, path, "larger than " + std::to_string(kMaxPrefsBytes) + " bytes", {}, nullptr);
    if (error != 0) return leftAlone(path, std::string("cannot be read (") + std::strerror(error) + ")");

    ParsedPrefs parsed = parsePrefsText(text);
    if (parsed.badLines == 0) return {std::move(parsed.entries), path, true, false};
    return repair(ops, path, describeDamage(parsed), std::move(parsed.entries), &text);
}

} // namespace rt
