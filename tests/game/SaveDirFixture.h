#pragma once
// A fresh persistent data directory per test, and helpers to read and write the save file beside it
// and to compare it with the golden files under tests/golden/.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Application.h"

namespace testsupport {

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("UNDERCUT_SOURCE_DIR"); env && *env) return env;
#ifdef UNDERCUT_SOURCE_DIR
    return UNDERCUT_SOURCE_DIR;
#else
    return ".";
#endif
}

// The text of tests/golden/<name>.
inline std::string Golden(const std::string& name) {
    auto path = SourceDir() / "tests" / "golden" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
    return ReadText(path);
}

// A temporary directory removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "undercut-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points the persistent data path at <temp>/data for the test and restores it after.
class SaveDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDataPath_ = engine::Application::PersistentDataPath();
        dataPath_ = (tmp_.path() / "data").string();
        std::filesystem::create_directories(dataPath_);
        engine::Application::SetPersistentDataPath(dataPath_);
    }
    void TearDown() override { engine::Application::SetPersistentDataPath(oldDataPath_); }

    const std::string& DataPath() const { return dataPath_; }
    // The save file: beside the data directory, named "<data>:VorloDB.json".
    std::filesystem::path SavePath() const { return dataPath_ + ":VorloDB.json"; }
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    std::string ReadSave() const { return ReadText(SavePath()); }
    void WriteSave(const std::string& text) const { WriteText(SavePath(), text); }
    const std::filesystem::path& Dir() const { return tmp_.path(); }

private:
    TempDir tmp_;
    std::string oldDataPath_;
    std::string dataPath_;
};

}  // namespace testsupport
