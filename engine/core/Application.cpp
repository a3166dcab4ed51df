/*
 * Holds the process-wide state behind Application and Screen in file-local statics. Interruptions
 * are kept in two forms: a mask of those that hold now, and a count of beginnings that never goes
 * down when one ends. Screen size is corrected when it is set, the safe area when it is read.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <tuple>
#include <utility>

namespace engine {

namespace {
std::string DefaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/undercut";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/undercut";
    return "./undercut-data";
}
std::string& DataPath() {
    // Built on first use, so the environment is read once; later changes to it do not move the
    // path.
    static std::string path = DefaultDataPath();
    return path;
}
std::function<void()>& WrittenHook() {
    static std::function<void()> hook;
    return hook;
}
int g_width = 1920;
int g_height = 1080;
ScreenInsets g_safe;
unsigned g_interruptions = 0;
uint64_t g_interruptionCount = 0;
}  // namespace

const std::string& Application::PersistentDataPath() { return DataPath(); }
void Application::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }
char Application::PathListSeparator() {
#ifdef _WIN32
    return ';';
#else
    return ':';
#endif
}

void Application::PersistentDataWritten() {
    // An empty std::function would throw when called, so no hook means nothing to do.
    if (WrittenHook()) WrittenHook()();
}
void Application::SetPersistentDataWrittenHook(std::function<void()> hook) { WrittenHook() = std::move(hook); }

void Application::SetInterrupted(Interruption why, bool on) {
    const unsigned bit = unsigned(why);
    const bool was = (g_interruptions & bit) != 0;
    // A repeated report changes nothing; without this the count would rise again for an
    // interruption that already holds.
    if (on == was) return;
    if (on) ++g_interruptionCount;
    g_interruptions = on ? (g_interruptions | bit) : (g_interruptions & ~bit);
}
bool Application::Interrupted() {
    return g_interruptions != 0;
}
bool Application::Interrupted(Interruption why) {
    return (g_interruptions & unsigned(why)) != 0;
}
uint64_t Application::InterruptionCount() {
    return g_interruptionCount;
}

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetSize(int width, int height) {
    // At least one pixel, so the size is never zero or negative.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

ScreenInsets Screen::SafeArea() {
    // Read against the size of the moment: a screen that shrank since never gives the whole of
    // itself away (at least a tenth of each side stays).
    auto fit = [](float a, float b, float side) {
        a = a > 0.0f ? a : 0.0f;  // NaN reads as 0
        b = b > 0.0f ? b : 0.0f;
        const float most = 0.9f * side;
        // Both insets shrink by one factor, which keeps their ratio: 90 and 90 on a side of 100
        // have k = 0.5 and become 45 and 45, leaving 10.
        if (a + b > most) {
            const float k = most / (a + b);
            a *= k;
            b *= k;
        }
        return std::pair{a, b};
    };
    ScreenInsets s;
    std::tie(s.left, s.right) = fit(g_safe.left, g_safe.right, float(g_width));
    std::tie(s.bottom, s.top) = fit(g_safe.bottom, g_safe.top, float(g_height));
    return s;
}
void Screen::SetSafeArea(const ScreenInsets& insets) {
    g_safe = insets;
}

}  // namespace engine
