#pragma once
// Process-wide settings of the running game: where persistent data lives and the screen size.

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    // The persistent data path (a directory). Set by the app from its options; by default
    // $XDG_DATA_HOME/undercut or ~/.local/share/undercut.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The separator of the platform's path lists (':' here).
    static char PathListSeparator();
    // Whoever writes a file next to the persistent data path calls this once the write is complete;
    // the platform may then make it durable (the web build copies it into the browser's storage).
    static void PersistentDataWritten();
    // The platform's answer to PersistentDataWritten (none by default).
    static void SetPersistentDataWrittenHook(std::function<void()> hook);
};

// The screen in pixels. Headless runs use the canvas reference size.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine
