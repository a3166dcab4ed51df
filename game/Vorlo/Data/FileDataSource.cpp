/*
 * Reads, replaces, deletes and sets aside one save file and its ".bak" copy through POSIX and
 * filesystem calls. Loading goes through ReadRegular, which turns whatever stands at the path into
 * a StoredText holding its text or its fault. Writing goes through Replace twice, first for the
 * save and then for the copy, and the first result alone decides what Write returns. One change
 * callback is shared by all FileDataSource objects, and Write and Clear call it last. Write does
 * not look at the lock itself, so a caller asks MayWrite first.
 */
#include "game/Vorlo/Data/FileDataSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/SaveLock.h"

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
        // One call may take only part of the text: if 4 of 10 bytes go out, `p` moves on by 4 and
        // the loop comes back for the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of 0 bytes sets no errno, so one is supplied here for the caller's message.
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
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A static inside the function is constructed on first use, so setting the callback does not
// depend on the order in which globals are initialised.
std::function<void()>& AfterChange() {
    static std::function<void()> fn;
    return fn;
}

void NotifyChange() {
    // Calling an empty std::function throws, hence the test.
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

// The tag picks the private constructor; a lone string would pick the public one and be run
// through PathFor.
FileDataSource FileDataSource::AtPath(std::string filePath) {
    return FileDataSource(ExactPath{}, std::move(filePath));
}

namespace {

// A regular file's whole text, read without ever blocking on what stands in its place: a pipe or a
// device is refused before it is opened (and again after, should it have been swapped in between).
StoredText ReadRegular(const std::string& path) {
    StoredText out;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only these two errors mean that nothing is stored, which leaves `exists` false and
        // `fault` empty. Any other stat error counts as something present but unusable.
        if (errno == ENOENT || errno == ENOTDIR) {
            // A dangling link is still something in the save's place.
            struct stat link {};
            if (::lstat(path.c_str(), &link) != 0) return out;
            out.exists = true;
            out.fault = "it is a link to nothing";
            return out;
        }
        out.exists = true;
        out.fault = "it cannot be read: " + ErrnoText(errno);
        return out;
    }
    out.exists = true;
    if (!S_ISREG(st.st_mode)) {
        out.fault = "it is not a regular file";
        return out;
    }
    if (std::uintmax_t(st.st_size) > kMaxSaveBytes) {
        out.fault = "it is larger than " + std::to_string(kMaxSaveBytes / 1024) + " KB";
        return out;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's place
    // since the stat.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.fault = "it cannot be read: " + ErrnoText(errno);
        return out;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.fault = "it is not a regular file";
        return out;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.fault = "it cannot be read: " + ErrnoText(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        // The size is checked again while reading, since the file may have grown after the stat.
        if (text.size() > kMaxSaveBytes) {
            out.fault = "it is larger than " + std::to_string(kMaxSaveBytes / 1024) + " KB";
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    // The casts matter where char is signed: there the byte 0xEF is negative and would never equal
    // 0xEF.
    if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
        (unsigned char)text[2] == 0xBF)
        text.erase(0, 3);
    // Tested after the mark is removed, so a file holding nothing but the mark is also empty.
    if (text.empty()) {
        out.fault = "it is empty";
        return out;
    }
    out.text = std::move(text);
    return out;
}

// A name no other write uses: this process's id and a count.
std::string TemporaryName(const std::string& path) {
    // The count is shared by all paths, so a save and its copy written in turn get, for example,
    // "-1" and "-2" at the end.
    static unsigned long count = 0;
    return path + ".tmp-" + std::to_string(long(::getpid())) + "-" + std::to_string(++count);
}

}  // namespace

StoredText FileDataSource::Load() {
    return ReadRegular(_filePath);
}

std::string FileDataSource::Read() {
    StoredText stored = Load();
    return stored.fault.empty() ? std::move(stored.text) : std::string();
}

std::optional<std::string> FileDataSource::LoadLastGood() {
    StoredText copy = ReadRegular(LastGoodPath());
    if (!copy.exists || !copy.fault.empty()) return std::nullopt;
    return std::move(copy.text);
}

bool FileDataSource::MayWrite() const {
    // NotAsked allows writing too; only a lock known to be held elsewhere forbids it.
    return SaveLock::StateOf(_filePath) != SaveLock::State::Elsewhere;
}

bool FileDataSource::IsTemporaryOf(const std::string& name, const std::string& saveName) {
    // Two prefixes, because the ".bak" copy is also written through Replace: for "a.json" both
    // "a.json.tmp-71-1" and "a.json.bak.tmp-71-2" match. The bare prefix with nothing after it
    // does not.
    for (const std::string& prefix : {saveName + ".tmp-", saveName + ".bak.tmp-"})
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

bool FileDataSource::Replace(const std::string& path, const std::string& content, const char* what,
                             const char* kept) {
    const fs::path target(path);
    const std::string temp = TemporaryName(path);
    // The error number is passed in, since the calls made while cleaning up may overwrite errno.
    auto fail = [&](const std::string& step, int err) {
        engine::Log::Error(std::string("Could not write ") + what + " " + Quoted(path) + " (" + step +
                           "): " + ErrnoText(err) + "; " + kept + ".");
        ::unlink(temp.c_str());
        return false;
    };

    std::error_code ec;
    if (target.has_parent_path() && !fs::exists(target.parent_path(), ec))
        fs::create_directories(target.parent_path(), ec);

    // O_EXCL makes the open fail if the name already exists, so a file already there is never
    // written into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating " + temp, errno);
    if (!WriteAll(fd, content)) {
        // Taken before close, which may set errno itself.
        int err = errno;
        ::close(fd);
        return fail("writing " + temp, err);
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // new name on a file whose text was never stored.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flushing " + temp, err);
    }
    if (::close(fd) != 0) return fail("closing " + temp, errno);
    // The temporary lies in the same directory, so the rename stays within one file system and
    // swaps the file in a single step.
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing it", errno);
    SyncDirectory(target.parent_path());
    return true;
}

bool FileDataSource::Write(const std::string& content) {
    if (!Replace(_filePath, content, "the save file", "the previous save is unchanged")) return false;
    // The save is whole; a copy that fails only leaves the older copy in place.
    Replace(LastGoodPath(), content, "the last good copy of the save", "the older copy is kept");
    NotifyChange();
    return true;
}

void FileDataSource::SetAfterChange(std::function<void()> fn) {
    AfterChange() = std::move(fn);
}

void FileDataSource::Clear() {
    std::error_code ec;
    fs::remove(_filePath, ec);
    // A file that was not there is no error for fs::remove, so clearing an empty store logs
    // nothing.
    if (ec) engine::Log::Error("Could not delete the save file " + Quoted(_filePath) + ": " + ec.message());
    fs::remove(LastGoodPath(), ec);
    fs::remove(_filePath + ".tmp", ec);
    NotifyChange();
}

std::string FileDataSource::KeepAside() {
    const std::string base = _filePath + ".corrupt-" + UtcStamp();
    std::string name = base;
    std::error_code ec;
    // rename would silently replace an earlier file of that name, so a free one is looked for:
    // base, then base-2, base-3 and so on.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    // Only the save moves; its ".bak" copy stays where LoadLastGood finds it.
    if (std::rename(_filePath.c_str(), name.c_str()) != 0) {
        engine::Log::Error("Could not move the damaged save file " + Quoted(_filePath) +
                           " aside: " + ErrnoText(errno));
        return "";
    }
    SyncDirectory(fs::path(_filePath).parent_path());
    return name;
}

}  // namespace Vorlo::Data
