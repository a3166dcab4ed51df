#pragma once
// Where the game's files (fonts, sounds) are found at run time. Roots are searched in order: those
// added with AddAssetRoot, $UNDERCUT_ASSETS, then a folder named "assets" beside the executable or in
// one of the four folders above it (so a build tree finds what its build generated), and on the web
// the preloaded "/assets". Fonts fall back to the system's copy of the font we ship.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The full path of `relative` (such as "fonts/Roboto-Regular.ttf"), or "" when no root has it.
std::string FindAsset(std::string_view relative);
// Searched before the others, most recently added first.
void AddAssetRoot(std::string dir);
// The file's bytes; empty when it is missing or unreadable.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// The folder of the running executable ("" when unknown).
std::string ExecutableDir();

}  // namespace engine
