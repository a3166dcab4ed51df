/*
 * Keeps one process-wide table of sprites by name, with a counter that moves on at each change so
 * that holders of a copy can tell when to look again.
 */
#include "engine/ui/Sprite.h"

#include <cassert>
#include <functional>
#include <map>

namespace engine::ui {

namespace {
std::map<std::string, Sprite, std::less<>>& Table() {
    // Built on first use, so static initialisers elsewhere may call it; std::less<> allows lookup
    // by string_view.
    static std::map<std::string, Sprite, std::less<>> table;
    return table;
}
uint64_t g_revision = 0;
}  // namespace

void Sprites::Define(Sprite sprite) {
    assert(!sprite.name.empty() && "a sprite needs a name");
    // Copied first because the sprite is moved from below.
    std::string name = sprite.name;
    Table()[std::move(name)] = std::move(sprite);
    ++g_revision;
}

Sprite Sprites::Get(std::string_view name) {
    if (name.empty()) return {};
    auto it = Table().find(name);
    if (it != Table().end()) return it->second;
    return Sprite{std::string(name)};
}

bool Sprites::Has(std::string_view name) { return Table().find(name) != Table().end(); }

void Sprites::Clear() {
    Table().clear();
    ++g_revision;
}

uint64_t Sprites::Revision() {
    return g_revision;
}

}  // namespace engine::ui
