#pragma once
// SaveLock: one copy of the game at a time writes the save. The running game takes the lock when it
// starts and holds it until it ends; a second copy (a double launch, a second browser tab) finds it
// taken, writes nothing and tells the player that the game is already open.
//
// Natively the lock is an advisory lock on "<save>.lock" beside the save (released by the system when
// the process ends, however it ends). In the browser it is a Web Lock that the page asks for before
// the program starts (web/save-lock.js); a browser without Web Locks counts as holding it.
//
// Stores whose file no lock was asked for (tests, tools) write as before.

#include <memory>
#include <string>

namespace Vorlo::Data {

class SaveLock {
public:
    enum class State { NotAsked, Held, Elsewhere };

    // Asks for the lock of the save at `savePath` and keeps what it found for StateOf until the
    // returned object is destroyed. While it is held, temporary files left by killed writes of this
    // save are removed.
    static std::unique_ptr<SaveLock> Take(const std::string& savePath);
    // What this process knows of the save at `savePath`.
    static State StateOf(const std::string& savePath);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool Held() const { return _state == State::Held; }
    // "<save>.lock".
    static std::string LockPathFor(const std::string& savePath) { return savePath + ".lock"; }

private:
    SaveLock(std::string savePath, int fd, State state)
        : _savePath(std::move(savePath)), _fd(fd), _state(state) {}
    void RemoveStaleTemporaries() const;

    std::string _savePath;
    int _fd = -1;
    State _state = State::NotAsked;
};

}  // namespace Vorlo::Data
