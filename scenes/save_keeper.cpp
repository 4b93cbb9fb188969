/*
 * Moves the player's progress, the store behind Prefs plus the mission files, between the data
 * folder, the backups and one JSON file. Export gathers both parts under a checksum; ReadExport
 * checks such a file and turns it into an Imported value, and each way of importing goes through
 * it before replacing anything. The settings window only stages an import, which Attach applies at
 * the next start, while the command forms open the store themselves and work at once. Attach also
 * hooks Tick and Backup into the world; both use playedSinceBackup.
 */
#include "scenes/save_keeper.h"

#include "core/fair_clock.h"
#include "goals/mission_file.h"
#include "goals/mission_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/crc32.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "ui/settings_manager.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

/// An import larger than this is not one of ours (the store and the missions are kilobytes).
constexpr std::uintmax_t kMaxImportBytes = 64u << 20;

// Fits MissionFile::Read to the check of a SavedFile: the parsed missions are dropped and only
// whether there were any to return counts.
bool MissionFileWhole(std::string_view bytes, std::string& why) {
    return MissionFile::Read(bytes, why).has_value();
}

// Writes each entry as [key, type, value]. The type name lets ReadEntry bring back the same kind
// of value, for example a float 2 and not an int 2.
Json StoreJson() {
    Json store = Json::array();
    for (const PrefsEntry& entry : Prefs::Entries()) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            store.push_back({entry.key, "int", *number});
        } else if (const float* real = std::get_if<float>(&entry.value)) {
            // JSON has no NaN: it is kept as null.
            store.push_back({entry.key, "float",
                             std::isnan(*real) ? Json() : Json(static_cast<double>(*real))});
        } else {
            store.push_back({entry.key, "string", std::get<std::string>(entry.value)});
        }
    }
    return store;
}

/// One entry of an imported store; false with the reason.
bool ReadEntry(const Json& row, PrefsEntry& entry, std::string& why) {
    // The shape is tested first because get throws on a value of another type.
    if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string()) {
        why = "a store entry is not [key, type, value]";
        return false;
    }
    entry.key = row[0].get<std::string>();
    const std::string type = row[1].get<std::string>();
    const Json& value = row[2];
    if (type == "int" && value.is_number_integer()) {
        const long long number = value.get<long long>();
        // Compared as long long, so 3000000000, beyond the int maximum of 2147483647, is refused
        // instead of being cut down by the cast.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            why = "the store entry " + entry.key + " is out of the integer range";
            return false;
        }
        entry.value = static_cast<int>(number);
        return true;
    }
    if (type == "float" && (value.is_null() || value.is_number())) {
        const double real =
            value.is_null() ? std::numeric_limits<double>::quiet_NaN() : value.get<double>();
        // Converting a finite double beyond the float range is undefined, so 1e300 stops here. The
        // NaN made from null is not finite and passes on to the cast.
        if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
            why = "the store entry " + entry.key + " is out of the float range";
            return false;
        }
        entry.value = static_cast<float>(real);
        return true;
    }
    if (type == "string" && value.is_string()) {
        entry.value = value.get<std::string>();
        return true;
    }
    // Reached by an unknown type name and also by a value that does not fit a known one, such as
    // type "int" with 1.5.
    why = "the store entry " + entry.key + " has a wrong type or value";
    return false;
}

/// What a checked import replaces the progress with.
struct Imported {
    std::vector<PrefsEntry> store;
    std::map<std::string, std::string> files;  // name -> bytes
};

/// Reads and checks a whole exported file; nothing, with the reason, when any of it is wrong.
std::optional<Imported> ReadExport(const fs::path& file, std::string& why) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        why = "cannot read it (" + error.message() + ")";
        return std::nullopt;
    }
    // Tested before the read, so an oversized file is never loaded into memory. The limit is 64 *
    // 1048576 = 67108864 bytes, and a file of exactly that size still passes.
    if (size > kMaxImportBytes) {
        why = "it is too large to be a save";
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        why = "cannot read it";
        return std::nullopt;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value. On a const Json
    // operator[] needs the key to exist, which is why a contains test comes before each use below.
    const Json whole = Json::parse(*text, nullptr, false);
    if (whole.is_discarded() || !whole.is_object() || !whole.contains("format")) {
        why = "it is not a Quibbet save (not the save format)";
        return std::nullopt;
    }
    if (whole["format"] != SaveKeeper::kFormat) {
        why = "it is not a Quibbet save (format " + whole["format"].dump() + ")";
        return std::nullopt;
    }
    if (!whole.contains("version") || !whole["version"].is_number_integer()) {
        why = "it is damaged (no version)";
        return std::nullopt;
    }
    const long long version = whole["version"].get<long long>();
    // Judged before the payload and the checksum, so that a save with a later layout is reported
    // as newer and not as damaged.
    if (version > SaveKeeper::kVersion) {
        why = fmt::format(
            "it was made by a newer version of the game (save version {}; this one "
            "reads up to {})",
            version, SaveKeeper::kVersion);
        return std::nullopt;
    }
    if (version < 1 || !whole.contains("payload") || !whole["payload"].is_object() ||
        !whole.contains("crc32") || !whole["crc32"].is_string()) {
        why = "it is damaged (no payload or checksum)";
        return std::nullopt;
    }
    const Json& payload = whole["payload"];
    // The checksum covers the payload's compact text, so the indentation of the file does not
    // matter. Dumping it again gives the text Export summed because Json keeps object keys sorted,
    // and characters replaced on export are already valid UTF-8 once parsed.
    if (Crc32Hex(payload.dump()) != whole["crc32"].get<std::string>()) {
        why = "it is damaged (its checksum does not match)";
        return std::nullopt;
    }
    if (!payload.contains("store") || !payload["store"].is_array() || !payload.contains("files") ||
        !payload["files"].is_object()) {
        why = "it is damaged (no store or files)";
        return std::nullopt;
    }
    Imported imported;
    std::set<std::string> keys;
    for (const Json& row : payload["store"]) {
        PrefsEntry entry;
        if (!ReadEntry(row, entry, why)) return std::nullopt;
        // The second member is false when the key was already in the set. Two values for one key
        // would leave open which one counts, so the whole save is refused.
        if (!keys.insert(entry.key).second) {
            why = "the store entry " + entry.key + " is there twice";
            return std::nullopt;
        }
        imported.store.push_back(std::move(entry));
    }
    const std::vector<SavedFile> known = SaveKeeper::Files();
    for (const auto& item : payload["files"].items()) {
        const std::string& name = item.key();
        const Json& encoded = item.value();
        // Import goes only through the names in Files(), so a file with another name would be
        // dropped silently if it were not refused here. The reverse is allowed: a save may lack a
        // known file.
        const auto file = std::find_if(known.begin(), known.end(),
                                       [&name](const SavedFile& f) { return f.name == name; });
        if (file == known.end()) {
            why = "it holds an unknown file " + name;
            return std::nullopt;
        }
        std::optional<std::string> bytes;
        // A value that is not a string leaves bytes empty and ends in the same refusal as bad
        // Base64. The check is not run then, so fileWhy stays empty and the message has no reason
        // in brackets.
        if (encoded.is_string()) bytes = MissionFile::FromBase64(encoded.get<std::string>());
        std::string fileWhy;
        if (!bytes || (file->check && !file->check(*bytes, fileWhy))) {
            why = "its " + name + " is damaged" + (fileWhy.empty() ? "" : " (" + fileWhy + ")");
            return std::nullopt;
        }
        imported.files.emplace(name, std::move(*bytes));
    }
    return imported;
}

/// The stored latest time of the game's clock as a number, or nothing.
std::optional<long long> ClockMillis(const std::string& text) {
    long long value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12x" stops before the end, and an empty text or one
    // beyond the long long range gives an error.
    if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The game's clock keeps the latest time either side has seen: an older save brings back its
/// progress, not the days since then to be taken again.
void KeepLatestClock(std::vector<PrefsEntry>& store) {
    const std::string seen = Prefs::GetString(FairClock::FAIR_CLOCK_LATEST);
    const std::optional<long long> here = ClockMillis(seen);
    // Without a readable time on this side there is nothing to keep, and the imported store stays
    // as it is.
    if (!here) return;
    const auto entry = std::find_if(store.begin(), store.end(), [](const PrefsEntry& e) {
        return e.key == FairClock::FAIR_CLOCK_LATEST;
    });
    if (entry == store.end()) {
        store.push_back({std::string(FairClock::FAIR_CLOCK_LATEST), seen});
        return;
    }
    const std::string* text = std::get_if<std::string>(&entry->value);
    const std::optional<long long> there = text != nullptr ? ClockMillis(*text) : std::nullopt;
    // The time only moves forward: 2000 here against 1500 in the save writes 2000, while 2500 in
    // the save stays. An imported value that is not text or not a number is replaced too.
    if (!there || *there < *here) entry->value = seen;
}

// False when the store is empty and none of the known files is there; Import then goes ahead
// without asking for a backup.
bool AnythingToBackUp(const fs::path& dataFolder) {
    std::error_code error;
    if (!Prefs::Entries().empty()) return true;
    for (const SavedFile& file : SaveKeeper::Files()) {
        if (fs::exists(dataFolder / file.name, error)) return true;
    }
    return false;
}

}  // namespace

// The one list that backup, restore, export and import work from, so a file added here joins all
// of them. Only the last part of each path is kept, because callers join it to the data folder
// they were given.
std::vector<SavedFile> SaveKeeper::Files() {
    return {
        {MissionManager::MissionSave::MissionsPath().filename().string(), &MissionFileWhole},
        {MissionManager::MissionSave::AdMissionsPath().filename().string(), &MissionFileWhole},
    };
}

int SaveKeeper::RestoreAtStart(const fs::path& dataFolder) {
    return Backups::RestoreDamaged(dataFolder, Files());
}

void SaveKeeper::Attach(World& world, const fs::path& dataFolder) {
    const fs::path staged = dataFolder / kStagedImport;
    std::error_code error;
    if (fs::exists(staged, error)) {
        std::string why;
        if (Import(dataFolder, staged, why)) {
            Log::Info("Loaded the save imported in the last run");
        } else {
            Log::Error(
                "The save imported in the last run cannot be loaded ({}); the progress is "
                "kept",
                why);
        }
        // Removed whether or not the import worked, so a refused file is reported once and not at
        // each start.
        fs::remove(staged, error);
    }
    // The hooks below capture this service by reference, so it has to stay in place for as long as
    // the world may call them.
    SaveKeeper& keeper = world.Service<SaveKeeper>();
    keeper.folder = dataFolder;
    // Unscaled time keeps the hour of play independent of the game's time scale.
    world.AddInputHook([&keeper] { keeper.Tick(Time::unscaledDeltaTime()); });
    world.AddQuitHook([&keeper] { keeper.Backup(); });
}

void SaveKeeper::Tick(double seconds) {
    playedSinceBackup += seconds;
    // Backup sets the count back itself. With 3599.99 seconds counted, a frame of 0.02 passes 3600
    // and starts one.
    if (playedSinceBackup >= kBackupEverySeconds) Backup();
}

void SaveKeeper::Backup() {
    // Set back before the tests below, so a backup that is skipped or fails is tried again after
    // another hour and not on the next frame.
    playedSinceBackup = 0.0;
    if (DataFolder::IsMarkedUnwritable(folder)) return;
    if (Backups::Make(folder, Files())) ++made;
}

bool SaveKeeper::Export(const fs::path& dataFolder, const fs::path& file, std::string& why) {
    // An explicit object, because a default Json is null: with no file to add, ReadExport would
    // refuse the result for having no files object.
    Json files = Json::object();
    for (const SavedFile& saved : Files()) {
        const std::optional<std::string> bytes = ReadFile(dataFolder / saved.name);
        std::string damage;
        // A mission file that is not there yet is no error. It is left out, and importing the save
        // then removes the file of that name.
        if (!bytes) continue;
        // ReadExport runs the same check and refuses the whole save for one damaged file, so such
        // a file must not get in.
        if (saved.check && !saved.check(*bytes, damage)) {
            Log::Error("Export: {} is damaged ({}); left out", saved.name, damage);
            continue;
        }
        // Base64 because a JSON string has to be valid UTF-8, which the raw bytes of a file need
        // not be.
        files[saved.name] = MissionFile::ToBase64(*bytes);
    }
    const Json payload = {{"store", StoreJson()}, {"files", std::move(files)}};
    // A stored text that is not UTF-8 (a damaged value) is written with replacement characters
    // rather than failing the whole export.
    constexpr auto kReplace = Json::error_handler_t::replace;
    // The checksum is taken with the same replacement of bad characters as the final dump, or the
    // file would fail its own check. The indent of -1 gives the compact form that ReadExport
    // rebuilds. The "made" time lies outside the payload and is not read on import.
    const Json whole = {{"format", kFormat},
                        {"version", kVersion},
                        {"made", Clock::UtcNow().ToString()},
                        {"crc32", Crc32Hex(payload.dump(-1, ' ', false, kReplace))},
                        {"payload", payload}};
    if (!WriteFileAtomically(file, whole.dump(1, ' ', false, kReplace))) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

// A bad file or a failed backup returns before anything is touched. After that the store is
// replaced and saved first, then the files one by one; if a write fails there, the reason points
// to the backup.
bool SaveKeeper::Import(const fs::path& dataFolder, const fs::path& file, std::string& why) {
    std::optional<Imported> imported = ReadExport(file, why);
    if (!imported) return false;
    if (AnythingToBackUp(dataFolder) && !Backups::Make(dataFolder, Files())) {
        why = "what it would replace cannot be backed up first";
        return false;
    }
    // Has to come before ReplaceAll, since it reads the clock from the store that is about to be
    // replaced.
    KeepLatestClock(imported->store);
    Prefs::ReplaceAll(imported->store);
    Prefs::Save();
    for (const SavedFile& saved : Files()) {
        const fs::path path = dataFolder / saved.name;
        const auto bytes = imported->files.find(saved.name);
        std::error_code error;
        // A known file that the save lacks is removed, so that old missions do not stay beside the
        // new store.
        if (bytes == imported->files.end()) {
            fs::remove(path, error);
        } else if (!WriteFileAtomically(path, bytes->second)) {
            why = "cannot write " + path.string() + "; the backup made before holds the old one";
            return false;
        }
    }
    return true;
}

namespace {

/// Runs `work` on the store of `dataFolder`, opened (after a restore of damage) and closed.
template <class Work>
bool WithStore(const fs::path& dataFolder, Work work) {
    // The restore has to come before Open, so that the store is read only after a damaged one was
    // put back. False means either that the store did not open or that the work failed; callers
    // tell the two apart by a reason that is still empty. After an opened store, Close runs
    // whatever the work returned.
    DataFolder::SetCurrent(dataFolder);
    SaveKeeper::RestoreAtStart(dataFolder);
    if (!Prefs::Open(dataFolder)) {
        Log::Error("Cannot open the store in {}", dataFolder.string());
        return false;
    }
    const bool done = work();
    Prefs::Close();
    return done;
}

}  // namespace

bool SaveKeeper::StageImport(const fs::path& dataFolder, const fs::path& file, std::string& why) {
    // Checked now so that the player hears of a bad file at once; Import checks the copy again at
    // the next start.
    if (!CheckImport(file, why)) return false;
    const std::optional<std::string> bytes = ReadFile(file);
    // The bytes are copied under the name Attach looks for, so changing or deleting the original
    // afterwards does not affect the import.
    if (!bytes || !WriteFileAtomically(dataFolder / kStagedImport, *bytes)) {
        why = "it cannot be kept for the next start";
        return false;
    }
    return true;
}

bool SaveKeeper::CheckImport(const fs::path& file, std::string& why) {
    return ReadExport(file, why).has_value();
}

int SaveKeeper::ExportCommand(const fs::path& dataFolder, const fs::path& file) {
    std::string why;
    const bool done = WithStore(dataFolder, [&] { return Export(dataFolder, file, why); });
    if (!done) {
        Log::Error("Export refused: {}", why.empty() ? "the store cannot be read" : why);
        return 2;
    }
    fmt::print("Exported the progress to {}\n", file.string());
    return 0;
}

int SaveKeeper::ImportCommand(const fs::path& dataFolder, const fs::path& file) {
    std::string why;
    // Checked before the store is even opened: a refused file changes nothing.
    if (!CheckImport(file, why)) {
        Log::Error("Import refused: {}: {}; nothing was changed", file.string(), why);
        return 2;
    }
    const bool done = WithStore(dataFolder, [&] { return Import(dataFolder, file, why); });
    if (!done) {
        Log::Error("Import failed: {}", why.empty() ? "the store cannot be opened" : why);
        return 2;
    }
    fmt::print("Imported the progress from {}; what it replaced is backed up in {}\n",
               file.string(), Backups::FolderOf(dataFolder).string());
    return 0;
}

namespace {

// The row names tie AddSettingsRows to Say, which finds the caption to write by the same name.
constexpr std::string_view kExportRow = "export_save";
constexpr std::string_view kImportRow = "import_save";

/// The window's file, with the home folder written "~" so that the caption stays short.
std::string WindowFileText() {
    const std::string path = (DataFolder::Current() / SaveKeeper::kWindowFile).string();
    const char* home = std::getenv("HOME");
    // The slash belongs to the prefix, so with a home of /home/a the path /home/ab/x stays whole.
    // For /home/a/x the cut starts at the slash and gives ~/x.
    if (home != nullptr && *home != '\0' && path.starts_with(std::string(home) + "/"))
        return "~" + path.substr(std::strlen(home));
    return path;
}

/// Writes `message` in the caption of the settings row `row`, and in the log.
void Say(std::string_view row, const std::string& message) {
    Log::Info("{}", message);
    const SettingsManager* settings = SettingsManager::Active();
    Object* found = settings != nullptr ? settings->Row(row) : nullptr;
    // With no settings window or no such row the message goes to the log alone.
    if (found == nullptr) return;
    for (int i = 0; i < found->transform().ChildCount(); ++i) {
        Object* child = found->transform().Child(i)->gameObject();
        if (child->name != "Caption") continue;
        if (Text* caption = child->GetComponent<Text>()) caption->text = message;
    }
}

}  // namespace

void SaveKeeper::AddSettingsRows() {
    SettingsManager* settings = SettingsManager::Active();
    // The rows can only join a window that is already there, so call this after the settings
    // window is built.
    if (settings == nullptr) return;
    settings->AddButton(std::string(kExportRow),
                        Localization::Get("settings_export_save", "Export save"),
                        Localization::Get("settings_export", "Export"), &ExportFromWindow);
    settings->AddButton(std::string(kImportRow),
                        Localization::Get("settings_import_save", "Import save"),
                        Localization::Get("settings_import", "Import"), &ImportFromWindow);
}

void SaveKeeper::ExportFromWindow() {
    // The missions' pending delayed save first, so the file holds the latest counts.
    MissionManager::MissionSave::SaveProgress();
    const fs::path folder = DataFolder::Current();
    std::string why;
    if (Export(folder, folder / kWindowFile, why)) {
        Say(kExportRow,
            FormatPhrase(Localization::Get("save_exported", "Saved to {0}"), WindowFileText()));
    } else {
        Log::Error("Export failed: {}", why);
        Say(kExportRow,
            FormatPhrase(Localization::Get("save_export_failed", "Not saved: {0}"), why));
    }
}

// The running game keeps its progress: the file is only checked and copied, and Attach applies the
// copy later.
void SaveKeeper::ImportFromWindow() {
    const fs::path folder = DataFolder::Current();
    std::error_code error;
    // A missing file gets its own message, which tells the player where to put one, instead of a
    // read error.
    if (!fs::exists(folder / kWindowFile, error)) {
        Say(kImportRow,
            FormatPhrase(Localization::Get("save_import_missing", "Put a save at {0} to import it"),
                         WindowFileText()));
        return;
    }
    std::string why;
    if (StageImport(folder, folder / kWindowFile, why)) {
        Say(kImportRow, FormatPhrase(Localization::Get("save_import_staged",
                                                       "{0} is good: it loads at the next start"),
                                     WindowFileText()));
    } else {
        Log::Error("Import refused: {}: {}; nothing was changed", WindowFileText(), why);
        Say(kImportRow,
            FormatPhrase(Localization::Get("save_import_refused", "Not imported: {0}"), why));
    }
}
