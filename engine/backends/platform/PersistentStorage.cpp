#include "engine/backends/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page glue is JavaScript inside C++ (EM_ASM), whose $0 arguments clang would flag.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::platform {

namespace {
// Natively there is nothing to wait for; on the web the page's glue sets this when the read is done.
bool g_ready =
#ifdef __EMSCRIPTEN__
    false;
#else
    true;
#endif
}  // namespace

}  // namespace engine::platform

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void undercut_storage_ready(int ok) {
    engine::platform::g_ready = true;
    if (!ok) engine::Log::Warning("Storage: the browser's storage could not be read; progress will not be kept");
}
#endif

namespace engine::platform {

void MountPersistentStorage(const std::string& dir) {
    Application::SetPersistentDataWrittenHook(SyncPersistentStorage);
#ifdef __EMSCRIPTEN__
    g_ready = false;
    // clang-format off
    EM_ASM({
        var dir = UTF8ToString($0);
        try { FS.mkdir(dir); } catch (e) {}
        try {
            FS.mount(IDBFS, {}, dir);
        } catch (e) {
            console.warn('undercut: IndexedDB storage unavailable', e);
            Module._undercut_storage_ready(0);
            return;
        }
        FS.syncfs(true, function(err) {
            if (err) console.warn('undercut: reading stored data failed', err);
            Module._undercut_storage_ready(err ? 0 : 1);
        });
    }, dir.c_str());
    // clang-format on
#else
    (void)dir;
    g_ready = true;
#endif
}

bool PersistentStorageReady() { return g_ready; }

void SyncPersistentStorage() {
#ifdef __EMSCRIPTEN__
    // The page's glue copies one at a time and folds writes meanwhile into one more (web/glue.js).
    EM_ASM({ Module.undercutSync(); });
#endif
}

}  // namespace engine::platform
