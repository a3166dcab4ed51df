#pragma once
// FileDataSource: the save store's text in one file at
//   <persistent data path><path-list separator><file name>
// so that the file lies beside the persistent data directory, named after it.
//
// A write never leaves a damaged or empty file behind: the text goes to a temporary file of its own
// in the same directory ("<file>.tmp-<process>-<n>", so two copies of the game never write through one
// name), is flushed to the disk, and only then renamed over the file, so a crash, a power cut or a
// full disk in the middle leaves the previous save as it was. After every write that succeeded the
// same text is also kept as the last good copy, "<file>.bak", written the same way.
//
// Only a regular file of at most kMaxSaveBytes is read (a link to one is followed); anything else in
// its place (a directory, a pipe, a device, an empty or unreadable file) is reported as a fault, never
// read from.

#include <functional>
#include <string>

#include "game/Vorlo/Data/IDataSource.h"

namespace Vorlo::Data {

class FileDataSource : public IDataSource {
public:
    // `fileName` is placed as described above, with the persistent data path of this moment.
    explicit FileDataSource(const std::string& fileName);
    // The full path of the file, as it is.
    static FileDataSource AtPath(std::string filePath);

    // The file's text without a UTF-8 byte-order mark; "" when there is no file or it cannot be used.
    std::string Read() override;
    StoredText Load() override;
    std::optional<std::string> LoadLastGood() override;
    bool Write(const std::string& content) override;
    // Deletes the file and its last good copy (and temporary files left by this process).
    void Clear() override;
    // False while another copy of the game holds the save's lock (see SaveLock).
    bool MayWrite() const override;
    // Renames the file to "<file>.corrupt-<UTC time>" (with "-2", "-3", ... if that name is taken).
    std::string KeepAside() override;
    std::string Describe() const override { return _filePath; }

    const std::string& FilePath() const { return _filePath; }
    // "<file>.bak".
    std::string LastGoodPath() const { return _filePath + ".bak"; }
    // The path of "<persistent data path><separator><fileName>".
    static std::string PathFor(const std::string& fileName);
    // Is `name` (a file name, no directory) a temporary file of a write to the save named `saveName`?
    static bool IsTemporaryOf(const std::string& name, const std::string& saveName);

    // Called after every successful write and delete, for platforms whose files reach lasting storage
    // only when asked (the web build syncs its browser storage here). None by default.
    static void SetAfterChange(std::function<void()> fn);

private:
    struct ExactPath {};
    FileDataSource(ExactPath, std::string filePath) : _filePath(std::move(filePath)) {}

    // Writes `content` to `path` through a temporary file and a rename; logs and returns false on a
    // fault, `path` then unchanged.
    bool Replace(const std::string& path, const std::string& content, const char* what, const char* kept);

    std::string _filePath;
};

}  // namespace Vorlo::Data
