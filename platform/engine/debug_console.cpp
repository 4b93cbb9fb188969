/*
 * Keeps named commands in a list held by the running world and finds them by a normalised key.
 * Access goes through List(), which is null outside a world: registering and removing then do
 * nothing, Run and Has return false, and Names is empty.
 */
#include "platform/engine/debug_console.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <cctype>

namespace {

// name keeps the spelling given for display, while key is the form that lookups compare.
struct Registered {
    const void* owner;
    std::string name;
    std::string key;
    DebugConsole::Command command;
};

struct Commands {
    std::vector<Registered> list;
};

/// The running world's commands; none outside a world.
std::vector<Registered>* List() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<Commands>().list : nullptr;
}

// The result points into the list, so it holds only until a command is added or removed.
const Registered* Find(std::string_view line) {
    std::vector<Registered>* list = List();
    if (list == nullptr) return nullptr;
    const std::string key = DebugConsole::Normalised(line);
    const auto found = std::find_if(list->begin(), list->end(),
                                    [&key](const Registered& r) { return r.key == key; });
    return found != list->end() ? &*found : nullptr;
}

}  // namespace

std::string DebugConsole::Normalised(std::string_view name) {
    std::string key;
    for (const char c : name) {
        // The casts are needed because the character functions are undefined for negative char
        // values, such as bytes of UTF-8 text.
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

void DebugConsole::Register(const void* owner, std::string name, Command command) {
    std::vector<Registered>* list = List();
    if (list == nullptr) return;
    // Must come before name is moved into the entry.
    std::string key = Normalised(name);
    // Removes the old entry whoever owns it, and the new one goes to the end: registering
    // "toggleui" after "Toggle UI" leaves only "toggleui", last in Names().
    std::erase_if(*list, [&key](const Registered& r) { return r.key == key; });
    list->push_back({owner, std::move(name), std::move(key), std::move(command)});
}

void DebugConsole::UnregisterAll(const void* owner) {
    if (std::vector<Registered>* list = List())
        std::erase_if(*list, [owner](const Registered& r) { return r.owner == owner; });
}

bool DebugConsole::Run(std::string_view line) {
    const Registered* found = Find(line);
    if (found == nullptr) return false;
    // A copy: the command may change the list (a scene load removes its owner's commands).
    const Command command = found->command;
    command();
    return true;
}

bool DebugConsole::Has(std::string_view line) {
    return Find(line) != nullptr;
}

std::vector<std::string> DebugConsole::Names() {
    std::vector<std::string> names;
    if (const std::vector<Registered>* list = List()) {
        for (const Registered& r : *list)
            names.push_back(r.name);
    }
    return names;
}
