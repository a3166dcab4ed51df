/*
 * Finds an asset by trying an ordered list of root folders and reads whole files into memory.
 * FindAsset has Roots rebuild the list on each call, so a newly added root or a changed
 * environment variable counts from the next lookup. A failed lookup or read comes back as an empty
 * string or vector.
 */
#include "engine/render/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Built on first use, so a root can be added even during static initialisation.
std::vector<std::string>& ExtraRoots() {
    static std::vector<std::string> roots;
    return roots;
}

bool IsFile(const fs::path& p) {
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::vector<std::string> Roots() {
    std::vector<std::string> out(ExtraRoots().rbegin(), ExtraRoots().rend());
    if (const char* env = std::getenv("UNDERCUT_ASSETS"); env && *env) out.emplace_back(env);
    std::string exe = ExecutableDir();
    if (!exe.empty()) {
        fs::path dir(exe);
        // For /a/b this adds /a/b/assets, /a/assets and /assets, then stops because the parent of
        // / is / itself.
        for (int up = 0; up < 5 && !dir.empty(); ++up) {
            out.push_back((dir / "assets").string());
            fs::path parent = dir.parent_path();
            if (parent == dir) break;
            dir = parent;
        }
    }
    out.emplace_back("/assets");
    out.emplace_back("assets");
    return out;
}
}  // namespace

void AddAssetRoot(std::string dir) { ExtraRoots().push_back(std::move(dir)); }

std::string ExecutableDir() {
#ifdef __EMSCRIPTEN__
    return "";
#else
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
#endif
}

std::string FindAsset(std::string_view relative) {
    for (const auto& root : Roots()) {
        fs::path p = fs::path(root) / fs::path(std::string(relative));
        if (IsFile(p)) return p.string();
    }
    // The font we ship is also installed system-wide on our development machines.
    const std::string_view fonts = "fonts/";
    if (relative.substr(0, fonts.size()) == fonts) {
        fs::path name = fs::path(std::string(relative.substr(fonts.size())));
        for (const char* dir : {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
                                "/usr/share/fonts/truetype/roboto/unhinted"}) {
            fs::path p = fs::path(dir) / name;
            if (IsFile(p)) return p.string();
        }
    }
    return "";
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    // Opening at the end lets tellg give the size. A failed tellg (-1) counts as empty, and a
    // short read drops the partial data.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

}  // namespace engine
