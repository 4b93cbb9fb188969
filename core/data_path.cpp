/*
 * Forwards to DesignFolder::Get on each call and keeps no copy here.
 */
#include "core/data_path.h"

#include "platform/store/design_folder.h"

std::filesystem::path GameDataFolder() {
    return DesignFolder::Get();
}
