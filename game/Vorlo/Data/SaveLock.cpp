/*
 * Finds out whether this process may write a save and remembers the answer by path. Take asks the
 * page or the lock file, records the state in a map shared by the whole process and returns the
 * object that owns the descriptor. StateOf reads that map, which is how FileDataSource::MayWrite
 * learns the answer. The entry goes when the object does, so the object must outlive the writing.
 */
#include "game/Vorlo/Data/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "game/Vorlo/Data/FileDataSource.h"

namespace Vorlo::Data {

namespace fs = std::filesystem;

namespace {

std::map<std::string, SaveLock::State>& Known() {
    static std::map<std::string, SaveLock::State> known;
    return known;
}

#ifdef __EMSCRIPTEN__
// What the page's Web Lock request found: 1 held, 0 taken by another tab, -1 not known (no Web Locks).
int PageLockState() {
    // clang-format off
    return EM_ASM_INT({
        var s = Module['undercutSaveLock'];
        var state = s == 'held' ? 1 : s == 'taken' ? 0 : -1;
        if (Module['undercutState']) Module['undercutState']['saveReadOnly'] = state == 0 ? 1 : 0;
        return state;
    });
    // clang-format on
}
#endif

}  // namespace

std::unique_ptr<SaveLock> SaveLock::Take(const std::string& savePath) {
    State state = State::Held;
    int fd = -1;
#ifdef __EMSCRIPTEN__
    if (PageLockState() == 0) state = State::Elsewhere;
#else
    const std::string lockPath = LockPathFor(savePath);
    std::error_code ec;
    const fs::path dir = fs::path(lockPath).parent_path();
    // Opening with O_CREAT makes the file but not its directory, which may not exist yet on a
    // first run.
    if (!dir.empty()) fs::create_directories(dir, ec);
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Nothing can be told apart without the lock file; the writes will say what is wrong.
        engine::Log::Warning("Could not open the save's lock file \"" + lockPath +
                             "\": " + std::strerror(errno));
    } else {
        int r;
        // LOCK_NB returns at once with EWOULDBLOCK when another holder has the lock, instead of
        // waiting for it to end.
        do r = ::flock(fd, LOCK_EX | LOCK_NB);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            if (errno == EWOULDBLOCK) state = State::Elsewhere;
            ::close(fd);
            // Keeps the destructor from closing the descriptor a second time.
            fd = -1;
        }
    }
#endif
    if (state == State::Elsewhere)
        engine::Log::Warning("The game is already open: its save \"" + savePath +
                             "\" is in use, so this copy writes nothing.");
    // The key is the exact text of the path, so StateOf must be given the same spelling.
    Known()[savePath] = state;
    std::unique_ptr<SaveLock> lock(new SaveLock(savePath, fd, state));
    // A copy that found the lock taken must not do this: the temporaries may belong to a write the
    // other one has in progress.
    if (state == State::Held) lock->RemoveStaleTemporaries();
    return lock;
}

SaveLock::State SaveLock::StateOf(const std::string& savePath) {
    auto it = Known().find(savePath);
    return it == Known().end() ? State::NotAsked : it->second;
}

SaveLock::~SaveLock() {
    // From here on StateOf answers NotAsked for this path.
    Known().erase(_savePath);
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

void SaveLock::RemoveStaleTemporaries() const {
    const fs::path save(_savePath);
    const std::string name = save.filename().string();
    std::error_code ec;
    const fs::path dir = save.has_parent_path() ? save.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!FileDataSource::IsTemporaryOf(it->path().filename().string(), name)) continue;
        // A separate code, so that one file that cannot be removed does not end the loop through
        // `ec`.
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

}  // namespace Vorlo::Data
