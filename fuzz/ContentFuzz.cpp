// The content loader with one file of the shipped content replaced by the input (the first byte picks
// which; a track is read on its own, in memory). Every load must end in a catalog or a ContentError;
// any other exception, a crash or a hang is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/Content/ContentLoader.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"tyres.json", "cars.json", "drivers.json", "races.json",
                              "tracks/saltmarsh.json"};

void Put(const fs::path& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
}

// A private copy of the shipped content, on a memory file system where there is one, cut down to the
// one track of kFiles (and the races on it) so that each load reads as little as it must.
const fs::path& Copy() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("undercut-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::copy(fs::path(UNDERCUT_SOURCE_DIR) / "content", d, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(d / "tracks"))
            if (e.path().filename() != "saltmarsh.json") fs::remove(e.path());
        std::ifstream in(d / "races.json", std::ios::binary);
        Content::Json races = Content::Json::parse(in);
        Content::Json kept = Content::Json::array();
        for (const auto& r : races["races"])
            if (r["track"] == "saltmarsh") kept.push_back(r);
        races["races"] = kept;
        const std::string text = races.dump(2);
        Put(d / "races.json", text.data(), text.size());
        std::atexit([] { fs::remove_all(Copy()); });
        return d;
    }();
    return dir;
}

// The file as the copy holds it before an input replaces it.
const std::string& Original(const char* file) {
    static std::map<std::string, std::string> originals;
    auto it = originals.find(file);
    if (it == originals.end()) {
        std::ifstream in(Copy() / file, std::ios::binary);
        it = originals.emplace(file, std::string(std::istreambuf_iterator<char>(in), {})).first;
    }
    return it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t pick = data[0] % (sizeof kFiles / sizeof kFiles[0]);
    const char* file = kFiles[pick];
    if (pick == 4) {
        // A track is checked on its own, without the disk: the same parse and checks the load runs.
        try {
            Content::ContentLoader::ReadTrack(
                Content::ContentLoader::ParseDocument(
                    std::string(reinterpret_cast<const char*>(data + 1), size - 1), file),
                file);
        } catch (const Content::ContentError&) {
        }
        return 0;
    }
    const fs::path dir = Copy();
    const std::string& original = Original(file);
    Put(dir / file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        Content::ContentLoader::LoadFrom(dir);
    } catch (const Content::ContentError&) {
    }
    Put(dir / file, original.data(), original.size());
    return 0;
}
