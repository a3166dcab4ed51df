#pragma once
// FileDataSource: the save store's text in one file at
//   <persistent data path><path-list separator><file name>
// so that the file lies beside the persistent data directory, named after it.
//
// A write never leaves a damaged or empty file behind: the text goes to "<file>.tmp" in the same
// directory, is flushed to the disk, and only then renamed over the file, so a crash, a power cut or a
// full disk in the middle leaves the previous save as it was.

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

    // The file's text without a UTF-8 byte-order mark; "" when there is no file. A file that exists
    // but cannot be read is kept aside (logged) and reads as "".
    std::string Read() override;
    bool Write(const std::string& content) override;
    // Deletes the file (and a temporary file left by an interrupted write).
    void Clear() override;
    // Renames the file to "<file>.corrupt-<UTC time>" (with "-2", "-3", ... if that name is taken).
    std::string KeepAside() override;
    std::string Describe() const override { return _filePath; }

    const std::string& FilePath() const { return _filePath; }
    // The path of "<persistent data path><separator><fileName>".
    static std::string PathFor(const std::string& fileName);

    // Called after every successful write and delete, for platforms whose files reach lasting storage
    // only when asked (the web build syncs its browser storage here). None by default.
    static void SetAfterChange(std::function<void()> fn);

private:
    struct ExactPath {};
    FileDataSource(ExactPath, std::string filePath) : _filePath(std::move(filePath)) {}

    std::string _filePath;
};

}  // namespace Vorlo::Data
