#pragma once
// Process-wide settings of the running game: where persistent data lives and the screen size.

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
};

// The screen in pixels. Headless runs use the canvas reference size.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine
