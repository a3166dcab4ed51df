#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {

namespace {
std::string DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/undercut";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/undercut";
    return "./undercut-data";
}
std::string& DataPath() {
    static std::string path = DefaultDataPath();
    return path;
}
std::function<void()>& WrittenHook() {
    static std::function<void()> hook;
    return hook;
}
int g_width = 1920;
int g_height = 1080;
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
    if (WrittenHook()) WrittenHook()();
}
void Application::SetPersistentDataWrittenHook(std::function<void()> hook) { WrittenHook() = std::move(hook); }

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

}  // namespace engine
