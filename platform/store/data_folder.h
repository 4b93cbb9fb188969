// The application's data folder: where the store and the save files live.
#pragma once

#include <filesystem>
#include <optional>

struct DataFolder {
    /// The data folder to use: `overrideDir` when given (the --data-dir option), else
    /// $XDG_DATA_HOME/quibbet, else ~/.local/share/quibbet. Only computes the path.
    static std::filesystem::path Resolve(std::optional<std::filesystem::path> overrideDir);
    /// The data folder of the running game. Until SetCurrent is called (a test that never sets
    /// one) this is a fresh temporary folder private to the process, removed when it exits.
    static const std::filesystem::path& Current();
    static void SetCurrent(std::filesystem::path folder);
    /// Records that the player was told (one line) that `folder` cannot be written, so that
    /// every later writer into it fails quietly instead of saying it again.
    static void MarkUnwritable(const std::filesystem::path& folder);
    /// Whether `folder` was marked unwritable.
    static bool IsMarkedUnwritable(const std::filesystem::path& folder);
};
