#pragma once
// Process-wide settings of the running game: where persistent data lives, the screen's size and
// safe area, and whether the player can be playing at all (the platform's interruptions).

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Why the player cannot be playing at the moment, as the platform reports it.
enum class Interruption : unsigned {
    Hidden = 1u << 0,     // the window is minimised, or the page hidden (another tab, the phone locked)
    Unfocused = 1u << 1,  // the window or the page lost the focus
    Upright = 1u << 2,    // a phone held upright, where the page asks to be turned
};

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

    // The platform reports each interruption as it begins and ends; the game pauses on them.
    static void SetInterrupted(Interruption why, bool on);
    // Any interruption holds now.
    static bool Interrupted();
    static bool Interrupted(Interruption why);
    // How many interruptions have begun so far. One that began and ended between two frames (a page
    // hidden and shown again while no frame ran) still moves this on.
    static uint64_t InterruptionCount();
};

// Distances in from each edge of the screen, in pixels.
struct ScreenInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// The screen in pixels. Headless runs use the canvas reference size.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    // The part of the screen that nothing covers (a camera cut-out, rounded corners, a home bar), as
    // insets from the edges; none by default. The interface's canvases lay their elements out inside
    // it. Insets below 0 read as 0; together they always leave some of the screen.
    static ScreenInsets SafeArea();
    static void SetSafeArea(const ScreenInsets& insets);
};

}  // namespace engine
