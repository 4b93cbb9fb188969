// The layer check: every #include "folder/..." in the sources names a folder at or below the
// including file's own in layers.txt. Prints one line per upward include,
//     core/spawn_manager.cpp:12: core -> time (time/offline_manager.h)
// and fails when there is any; the ctest layer_order runs it over the repository.
//
// Usage: check_layers SOURCE_DIR  (reads SOURCE_DIR/layers.txt)

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The non-empty lines of `path` that are not comments, trimmed.
std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(" \t\r");
        lines.push_back(line.substr(first, last - first + 1));
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check_layers SOURCE_DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::map<std::string, int> rank;
    for (const std::string& folder : Lines(root / "layers.txt"))
        rank.emplace(folder, static_cast<int>(rank.size()));
    if (rank.empty()) {
        std::cerr << "check_layers: " << (root / "layers.txt").string() << " names no folder\n";
        return 2;
    }

    const std::regex include(R"(^\s*#\s*include\s*"(([^/"]+)/[^"]*)\")");
    int upward = 0;
    int files = 0;
    for (const auto& [folder, ownRank] : rank) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            ++files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const auto target = rank.find(match[2].str());
                if (target == rank.end() || target->second <= ownRank) continue;
                ++upward;
                std::cout << file << ":" << number << ": " << folder << " -> " << target->first
                          << " (" << match[1].str() << ")\n";
            }
        }
    }
    std::cout << files << " files, " << upward << " upward includes\n";
    return upward == 0 ? 0 : 1;
}
