#include "game/Vorlo/Data/FileDataSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Vorlo::Data {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Writes all of `content` to `fd`; false with errno set on a failure or a short write.
bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Makes a rename durable: the directory entry itself is flushed. Best effort; some file systems do not
// allow it and keep their entries safe on their own.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::function<void()>& AfterChange() {
    static std::function<void()> fn;
    return fn;
}

void NotifyChange() {
    if (auto& fn = AfterChange()) fn();
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::string FileDataSource::PathFor(const std::string& fileName) {
    return engine::Application::PersistentDataPath() + engine::Application::PathListSeparator() + fileName;
}

FileDataSource::FileDataSource(const std::string& fileName) : _filePath(PathFor(fileName)) {}

FileDataSource FileDataSource::AtPath(std::string filePath) {
    return FileDataSource(ExactPath{}, std::move(filePath));
}

std::string FileDataSource::Read() {
    std::error_code ec;
    if (!fs::exists(_filePath, ec)) return "";

    std::ifstream in(_filePath, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        int err = errno;
        std::string kept = KeepAside();
        engine::Log::Error(
            "Could not read the save file " + Quoted(_filePath) + ": " + ErrnoText(err) +
            (kept.empty() ? std::string("; starting with an empty save")
                          : "; it was kept as " + Quoted(kept) + " and the game starts with an empty save"));
        return "";
    }
    std::string content = std::move(text).str();
    if (content.size() >= 3 && (unsigned char)content[0] == 0xEF && (unsigned char)content[1] == 0xBB &&
        (unsigned char)content[2] == 0xBF)
        content.erase(0, 3);
    return content;
}

bool FileDataSource::Write(const std::string& content) {
    const fs::path target(_filePath);
    const std::string temp = _filePath + ".tmp";
    auto fail = [&](const std::string& what, int err) {
        engine::Log::Error("Could not write the save file " + Quoted(_filePath) + " (" + what +
                           "): " + ErrnoText(err) + "; the previous save is unchanged.");
        ::unlink(temp.c_str());
        return false;
    };

    std::error_code ec;
    if (target.has_parent_path() && !fs::exists(target.parent_path(), ec))
        fs::create_directories(target.parent_path(), ec);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating " + temp, errno);
    if (!WriteAll(fd, content)) {
        int err = errno;
        ::close(fd);
        return fail("writing " + temp, err);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flushing " + temp, err);
    }
    if (::close(fd) != 0) return fail("closing " + temp, errno);
    if (std::rename(temp.c_str(), _filePath.c_str()) != 0) return fail("replacing it", errno);
    SyncDirectory(target.parent_path());
    NotifyChange();
    return true;
}

void FileDataSource::SetAfterChange(std::function<void()> fn) {
    AfterChange() = std::move(fn);
}

void FileDataSource::Clear() {
    std::error_code ec;
    fs::remove(_filePath, ec);
    if (ec) engine::Log::Error("Could not delete the save file " + Quoted(_filePath) + ": " + ec.message());
    fs::remove(_filePath + ".tmp", ec);
    NotifyChange();
}

std::string FileDataSource::KeepAside() {
    const std::string base = _filePath + ".corrupt-" + UtcStamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    if (std::rename(_filePath.c_str(), name.c_str()) != 0) {
        engine::Log::Error("Could not move the damaged save file " + Quoted(_filePath) +
                           " aside: " + ErrnoText(errno));
        return "";
    }
    SyncDirectory(fs::path(_filePath).parent_path());
    return name;
}

}  // namespace Vorlo::Data
