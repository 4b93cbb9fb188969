/*
 * Keeps numbered backup folders beside the data files and puts damaged files back from them.
 * Making one copies the files that pass their checks into an unfinished folder, writes a manifest
 * of sizes and checksums last, and renames the folder to its final name, after which old backups
 * are pruned. Restoring looks for damaged files first and only then verifies the backups against
 * their manifests, newest first. The damaged file is moved aside before the good copy is written
 * in its place. The folder names are the only index: they give the order, the next number and what
 * may be deleted.
 */
#include "platform/store/backups.h"

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/crc32.h"
#include "platform/store/prefs.h"
#include "platform/store/store_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifest = "manifest.json";
constexpr std::string_view kManifestFormat = "quibbet-backup";
constexpr int kManifestVersion = 1;
constexpr std::string_view kPrefix = "backup-";
// Lacks the finished prefix, so a folder still being filled is never counted or restored from.
constexpr std::string_view kUnfinished = ".unfinished-";

/// The number of a backup's folder name ("backup-000012" is 12), or nothing for other names.
std::optional<long long> NumberOf(const fs::path& folder) {
    const std::string name = folder.filename().string();
    if (!name.starts_with(kPrefix)) return std::nullopt;
    long long number = 0;
    const char* begin = name.data() + kPrefix.size();
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    // Everything after the prefix must be one number: "backup-" has none, "backup-12x" stops
    // early, "backup--3" is negative, and a number too big for long long sets the error.
    if (error != std::errc() || stop != end || begin == end || number < 0) return std::nullopt;
    return number;
}

/// The numbered backup folders, oldest first.
std::vector<std::pair<long long, fs::path>> Numbered(const fs::path& backups) {
    std::vector<std::pair<long long, fs::path>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups, error)) {
        if (!entry.is_directory(error)) continue;
        if (std::optional<long long> number = NumberOf(entry.path()))
            found.emplace_back(*number, entry.path());
    }
    // Pairs compare by number first. By name alone, "backup-1000000" would sort before
    // "backup-999999".
    std::sort(found.begin(), found.end());
    return found;
}

// For clean-up that must not stop the caller: a path that is missing or cannot be deleted is
// passed over in silence.
void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

/// Drops the oldest backups beyond the kept number, and whatever an interrupted one left.
void Prune(const fs::path& backups) {
    std::vector<std::pair<long long, fs::path>> all = Numbered(backups);
    // Adding on the left avoids an unsigned wrap when there are fewer backups than the kept
    // number. With 7 backups and 5 kept, indexes 0 and 1, the oldest, go.
    for (size_t i = 0; i + Backups::kKept < all.size(); ++i)
        RemoveQuietly(all[i].second);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups, error)) {
        if (entry.path().filename().string().starts_with(kUnfinished)) RemoveQuietly(entry.path());
    }
}

/// The member `name` of a JSON object; null when absent (or when `object` is not one). Reading
/// it never throws, whatever the manifest holds.
nlohmann::json Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found != object.end() ? *found : nlohmann::json();
}

/// What a backup's manifest lists: file name to (size, CRC-32); nothing when it is not one.
std::optional<BackupInfo> ReadManifest(const fs::path& folder, nlohmann::json& files) {
    const std::optional<std::string> text = ReadFile(folder / kManifest);
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which is not an object. Member then
    // returns null for every name and the format test below turns it down.
    const nlohmann::json manifest = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json made = Member(manifest, "made_unix_ms");
    files = Member(manifest, "files");
    if (Member(manifest, "format") != std::string(kManifestFormat) ||
        Member(manifest, "version") != kManifestVersion || !made.is_number_integer() ||
        !files.is_object())
        return std::nullopt;
    // The list of names starts empty; Verify fills it as each copy passes. `files` is meaningful
    // to the caller only when this returns a value.
    BackupInfo info{folder, made.get<int64_t>(), {}};
    return info;
}

/// Whether every copy of a backup matches its manifest.
std::optional<BackupInfo> Verify(const fs::path& folder) {
    nlohmann::json files;
    std::optional<BackupInfo> info = ReadManifest(folder, files);
    if (!info) return std::nullopt;
    // One bad entry rejects the whole backup, not just that file. A backup with an empty list
    // passes, and RestoreFrom then finds nothing in it to use.
    for (const auto& [name, entry] : files.items()) {
        // Only plain names: a manifest never points outside its own folder.
        if (name.empty() || fs::path(name).filename() != name || name == kManifest)
            return std::nullopt;
        const std::optional<std::string> bytes = ReadFile(folder / name);
        // A missing or mistyped size or checksum compares unequal, so a malformed entry fails like
        // a changed copy.
        if (!bytes || Member(entry, "size") != bytes->size() ||
            Member(entry, "crc32") != Crc32Hex(*bytes))
            return std::nullopt;
        info->files.push_back(name);
    }
    return info;
}

// Describes a backup for the log by folder name, time made and age, so that a reader can tell how
// much progress a restore may have lost.
std::string MadeText(const BackupInfo& backup) {
    const DateTime made =
        DateTime::FromTimePoint(DateTime::TimePoint(std::chrono::milliseconds(backup.madeUnixMs)));
    const std::chrono::milliseconds age = Clock::UtcNow() - made;
    return fmt::format("{}, made {} UTC ({} ago)", backup.folder.filename().string(),
                       made.ToString(), DescribeSpan(age));
}

/// Moves a damaged store aside with its journal files; the new name of the main file.
std::optional<fs::path> MoveStoreAside(const fs::path& file, std::string& why) {
    // The main file goes first: if it cannot be moved, its journals stay where they are and the
    // set remains together.
    std::optional<fs::path> aside = MoveFileAside(file, why);
    if (!aside) return std::nullopt;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = file, to = *aside;
        // The suffix goes after the whole new name, so the moved journals still match the moved
        // main file.
        from += suffix;
        to += suffix;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(from, error))) continue;
        fs::rename(from, to, error);
        // A journal left behind would be read into the restored file.
        if (error) RemoveQuietly(from);
    }
    return aside;
}

/// Puts `name` back from the newest good backup holding a copy that `check` finds whole.
bool RestoreFrom(const std::vector<BackupInfo>& good, const fs::path& dataFolder,
                 const std::string& name, const std::string& damage,
                 const std::function<bool(const fs::path&)>& check) {
    const fs::path target = dataFolder / name;
    for (const BackupInfo& backup : good) {
        if (std::find(backup.files.begin(), backup.files.end(), name) == backup.files.end())
            continue;
        // Matching the manifest only shows that the copy is unchanged since it was made; this asks
        // whether its contents are good. A copy that fails sends the search on to the next older
        // backup.
        if (!check(backup.folder / name)) continue;
        // Read before the damaged file is touched, so an unreadable copy costs nothing and the
        // next backup can be tried.
        const std::optional<std::string> bytes = ReadFile(backup.folder / name);
        if (!bytes) continue;
        std::string why;
        const std::optional<fs::path> aside =
            name == Backups::kStoreFile ? MoveStoreAside(target, why) : MoveFileAside(target, why);
        if (!aside) {
            Log::Error("{} is damaged ({}) and cannot be moved aside ({}); not restored",
                       target.string(), damage, why);
            return false;
        }
        if (!WriteFileAtomically(target, *bytes)) return false;
        Log::Error(
            "{} was damaged ({}); restored it from backup {}; the damaged file is kept as {}", name,
            damage, MadeText(backup), aside->filename().string());
        return true;
    }
    Log::Error("{} is damaged ({}) and no backup holds a good copy of it", name, damage);
    return false;
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] Making
// -----------------------------------------------------------------------------------------------

fs::path Backups::FolderOf(const fs::path& dataFolder) {
    return dataFolder / "backups";
}

std::optional<fs::path> Backups::Make(const fs::path& dataFolder,
                                      const std::vector<SavedFile>& files) {
    const fs::path backups = FolderOf(dataFolder);
    std::error_code error;
    fs::create_directories(backups, error);
    if (error) {
        Log::Error("Backup: cannot create {} ({})", backups.string(), error.message());
        return std::nullopt;
    }
    const std::vector<std::pair<long long, fs::path>> existing = Numbered(backups);
    // One more than the highest finished number, so after 3 and 12 comes 13, in "backup-000013".
    // Gaps are not reused, which keeps number order the same as age order.
    const long long number = existing.empty() ? 1 : existing.back().first + 1;
    const fs::path unfinished = backups / fmt::format("{}{:06}", kUnfinished, number);
    const fs::path finished = backups / fmt::format("{}{:06}", kPrefix, number);
    // An interrupted run never got its final name, so the same number comes up again and its
    // leftovers must go before the folder is created.
    RemoveQuietly(unfinished);
    fs::create_directory(unfinished, error);
    // Every failure from here on ends through this, which logs the reason and removes the partial
    // folder. Earlier backups are untouched, since pruning comes only after success.
    const auto fail = [&](const std::string& why) -> std::optional<fs::path> {
        Log::Error("Backup: cannot make {} ({})", finished.filename().string(), why);
        RemoveQuietly(unfinished);
        return std::nullopt;
    };
    if (error) return fail(error.message());

    nlohmann::json listed = nlohmann::json::object();
    const auto list = [&](const std::string& name, const std::string& bytes) {
        listed[name] = {{"size", bytes.size()}, {"crc32", Crc32Hex(bytes)}};
    };
    // Comes before any file is read, so that what it writes can be part of this backup.
    Prefs::Save();
    const fs::path store = dataFolder / kStoreFile;
    std::string why;
    // A missing or damaged store is left out and the backup goes on with the other files; a whole
    // one that cannot be copied fails the backup.
    if (fs::exists(store, error) && StoreFile::Check(store, why) == StoreFileState::Whole) {
        if (!StoreFile::Copy(store, unfinished / kStoreFile, why)) return fail(why);
        // The checksum is taken from the copy, since that is the file Verify will read later.
        const std::optional<std::string> copy = ReadFile(unfinished / kStoreFile);
        if (!copy) return fail("the store's copy cannot be read back");
        list(std::string(kStoreFile), *copy);
    }
    for (const SavedFile& file : files) {
        const std::optional<std::string> bytes = ReadFile(dataFolder / file.name);
        if (!bytes || (file.check && !file.check(*bytes, why))) continue;  // nothing good to keep
        // Not flushed to the disk one by one. If a power cut spoils a copy, its size or checksum
        // no longer matches and Verify rejects the backup.
        if (!WriteFileAtomically(unfinished / file.name, *bytes, FileDurability::System))
            return fail("cannot write " + file.name);
        list(file.name, *bytes);
    }
    const nlohmann::json manifest = {
        {"format", kManifestFormat},
        {"version", kManifestVersion},
        {"made_unix_ms", Clock::UtcNow().ToTimePoint().time_since_epoch().count()},
        {"files", listed}};
    // Written after all the copies it lists, and with the default durability, so it is flushed to
    // the disk.
    if (!WriteFileAtomically(unfinished / kManifest, manifest.dump(2)))
        return fail("cannot write the manifest");
    // The rename publishes the backup in one step: before it, Numbered does not see the folder;
    // after it, the folder is complete.
    fs::rename(unfinished, finished, error);
    if (error) return fail(error.message());
    Prune(backups);
    Log::Info("Backup: made {} ({} files)", finished.filename().string(), listed.size());
    return finished;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Reading
// -----------------------------------------------------------------------------------------------

std::vector<BackupInfo> Backups::Good(const fs::path& dataFolder) {
    std::vector<BackupInfo> good;
    std::vector<std::pair<long long, fs::path>> all = Numbered(FolderOf(dataFolder));
    // Walks from the highest number down, because RestoreFrom takes the first usable copy and
    // should meet the newest one first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (std::optional<BackupInfo> info = Verify(it->second)) good.push_back(std::move(*info));
    }
    return good;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Restoring
// -----------------------------------------------------------------------------------------------

int Backups::RestoreDamaged(const fs::path& dataFolder, const std::vector<SavedFile>& files) {
    std::optional<std::vector<BackupInfo>> good;  // read only when something is damaged
    // Verifying reads every file of every backup, so it happens at the first damaged file and the
    // result is shared by the later ones. When nothing is damaged, no backup is opened.
    const auto backups = [&]() -> const std::vector<BackupInfo>& {
        if (!good) good = Good(dataFolder);
        return *good;
    };
    int restored = 0;
    std::error_code error;
    const fs::path store = dataFolder / kStoreFile;
    std::string why;
    // Only a store reported as damaged is replaced. A missing one, or one in another state, is
    // left as it is.
    if (fs::exists(store, error) && StoreFile::Check(store, why) == StoreFileState::Damaged) {
        const auto whole = [](const fs::path& copy) {
            std::string ignored;
            return StoreFile::Check(copy, ignored) == StoreFileState::Whole;
        };
        if (RestoreFrom(backups(), dataFolder, std::string(kStoreFile), why, whole)) ++restored;
    }
    for (const SavedFile& file : files) {
        const fs::path path = dataFolder / file.name;
        // A missing file is not damage, so it is not brought back from a backup.
        if (!fs::exists(path, error)) continue;
        const std::optional<std::string> bytes = ReadFile(path);
        why.clear();
        // Without a check, a file counts as good if it can be read at all.
        if (bytes && (!file.check || file.check(*bytes, why))) continue;
        if (!bytes) why = "cannot be read";
        // Puts the backup's copy through the same test the live file just failed, so one bad file
        // is not swapped for another.
        const auto whole = [&file](const fs::path& copy) {
            const std::optional<std::string> copied = ReadFile(copy);
            std::string ignored;
            return copied && (!file.check || file.check(*copied, ignored));
        };
        // Counts only files actually put back; a failed restore is logged by RestoreFrom and the
        // loop goes on to the next file.
        if (RestoreFrom(backups(), dataFolder, file.name, why, whole)) ++restored;
    }
    return restored;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Removing
// -----------------------------------------------------------------------------------------------

void Backups::RemoveAll(const fs::path& dataFolder) {
    const fs::path backups = FolderOf(dataFolder);
    std::error_code error;
    // A link in place of the folder is not followed, so nothing it points to is deleted.
    if (!fs::is_directory(fs::symlink_status(backups, error))) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups, error)) {
        const fs::path& path = entry.path();
        const bool made = NumberOf(path) || path.filename().string().starts_with(kUnfinished);
        // Only real folders with a backup's or an unfinished backup's name are deleted; other
        // files, and links, stay.
        if (!made || !fs::is_directory(entry.symlink_status(error))) continue;
        std::error_code removeError;
        fs::remove_all(path, removeError);
        if (removeError)
            Log::Error("Backup: cannot delete {} ({})", path.string(), removeError.message());
    }
    // If anything is left inside, the folder itself stays too.
    if (fs::is_empty(backups, error)) fs::remove(backups, error);
}
