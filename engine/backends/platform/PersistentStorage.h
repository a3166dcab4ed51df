#pragma once
// Persistent storage for the save file. On the web the files under the mounted folder live in the
// browser's IndexedDB: MountPersistentStorage reads them in (asynchronously; the main loop waits for
// PersistentStorageReady before the app starts) and every write reported through
// engine::Application::PersistentDataWritten() is copied back (one copy at a time; writes during a
// copy are folded into one more; hiding or leaving the page flushes what is pending: web/glue.js).
// Natively files are on disk already: everything here is immediate.

#include <string>

namespace engine::platform {

// Mounts the browser storage at `dir` and installs the Application write hook.
void MountPersistentStorage(const std::string& dir);
bool PersistentStorageReady();
// Copies the mounted folder into the browser's storage now.
void SyncPersistentStorage();

}  // namespace engine::platform
