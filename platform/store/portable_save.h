// Where the portable save (the whole progress in one file) lies in the data folder when the
// game itself puts it there: the settings window's export, and an import waiting for the next
// start. Low enough that whatever cleans the data folder knows these names too.
#pragma once

#include <string_view>

struct PortableSave {
    /// The file the settings window exports to and imports from, in the data folder.
    static constexpr std::string_view kWindowFile = "quibbet-save.json";
    /// An import checked while the game ran, applied at the next start before anything reads
    /// the store (the running game would write its own progress over it).
    static constexpr std::string_view kStagedImport = "import-pending.json";
};
