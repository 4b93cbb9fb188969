// Whole-file reads and crash-safe whole-file writes for the save files in the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// How far a write has reached when WriteFileAtomically returns.
enum class FileDurability {
    /// On the disk: it survives a power cut (the file and its folder entry are flushed, which
    /// takes milliseconds).
    OnDisk,
    /// With the system: it survives the game crashing or being killed, not a power cut.
    System,
};

/// Replaces the file at `path` with `contents` so that a crash leaves either the old or the new
/// file, never a mix: writes a temporary file beside it, renames it over the old one and, for
/// OnDisk, flushes both to the disk. Creates a missing parent folder. On failure logs one error
/// line, leaves the old file and no temporary file behind, and returns false.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         FileDurability durability = FileDurability::OnDisk);

/// Renames a damaged file to "<file>.damaged-<UTC time>" (with a number added when that name is
/// taken), so that it is kept for a look but no longer read. Returns the new path, or nothing
/// with the reason when it cannot be renamed.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::string& reason);

/// The whole contents of a regular file, or nothing when it is missing or cannot be read (no log
/// line: the caller knows what a missing file means).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
