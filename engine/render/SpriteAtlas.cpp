/*
 * Packs painted pictures into one texture and keeps, by name, the region each one occupies. The
 * shared atlas comes into being on the first call to Default; before that, Provide only queues a
 * name with its paint function. Default paints the icon set first and the queue after it, and from
 * then on Provide paints straight into the atlas. SpriteSets stands apart and only turns a set
 * name and an index into a sprite name.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/IconSet.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Four texels between pictures: the atlas is drawn from its smaller mipmaps too, where two texels of
// gap would blend neighbours into each other's edges.
SpriteAtlas::SpriteAtlas(int width, int height)
    : texture_(Texture::Create(width, height)), packer_(width, height, 4) {
    texture_->name = "Sprites";
    // The white block: 6x6 texels so that filtering at its middle never reaches a neighbour.
    PackedRect r;
    packer_.Pack(6, 6, r);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) texture_->SetPixel(r.x + x, r.y + y, Color(1.0f));
    whiteUv_ = Vec2((float(r.x) + 3.0f) / float(width), (float(r.y) + 3.0f) / float(height));
    texture_->MarkChanged();
}

bool SpriteAtlas::Add(const std::string& name, const Painter& picture, Vec4 border) {
    // Checked before packing, so a repeated name takes up no room.
    if (regions_.count(name)) return false;
    PackedRect r;
    if (!packer_.Pack(picture.Width(), picture.Height(), r)) {
        Log::Error("SpriteAtlas: no room for sprite " + name);
        return false;
    }
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) texture_->SetPixel(r.x + x, r.y + y, picture.At(x, y));
    texture_->MarkChanged();
    const float tw = float(texture_->Width()), th = float(texture_->Height());
    SpriteRegion region;
    // The coordinates run to the picture's outer edges: 64 texels from x = 512 in a 2048 wide
    // atlas give 0.25 to 0.28125.
    region.uv = Vec4(float(r.x) / tw, float(r.y) / th, float(r.x + r.w) / tw, float(r.y + r.h) / th);
    region.size = Vec2(float(r.w), float(r.h));
    region.border = border;
    regions_.emplace(name, region);
    ui::Sprites::Define(ui::Sprite{name, region.size, border});
    return true;
}

// The pointer stays good while the atlas lives, since regions are never erased and later additions
// do not move map entries.
const SpriteRegion* SpriteAtlas::Find(std::string_view name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [n, r] : regions_) out.push_back(n);
    return out;
}

namespace {
struct Pending {
    std::string name;
    std::function<Painter()> paint;
    Vec4 border;
};
std::vector<Pending>& PendingPictures() {
    static std::vector<Pending> pending;
    return pending;
}
// Lets Provide and Provided ask whether the atlas exists without creating it.
SpriteAtlas*& DefaultAtlas() {
    static SpriteAtlas* atlas = nullptr;
    return atlas;
}
}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
    SpriteAtlas*& atlas = DefaultAtlas();
    if (!atlas) {
        atlas = new SpriteAtlas(2048, 1024);
        // The pointer is already set here, so a Provide call made during painting goes to the
        // atlas and not into the queue.
        PaintIconSet(*atlas);
        // A queued picture whose name the icon set has taken is dropped unpainted.
        for (Pending& p : PendingPictures())
            if (!atlas->Has(p.name)) atlas->Add(p.name, p.paint(), p.border);
        PendingPictures().clear();
    }
    return *atlas;
}

void SpriteAtlas::Provide(const std::string& name, std::function<Painter()> paint, Vec4 border) {
    if (Provided(name) || !paint) return;
    if (SpriteAtlas* atlas = DefaultAtlas()) {
        atlas->Add(name, paint(), border);
        return;
    }
    PendingPictures().push_back(Pending{name, std::move(paint), border});
}

bool SpriteAtlas::Provided(std::string_view name) {
    if (const SpriteAtlas* atlas = DefaultAtlas()) return atlas->Has(name);
    for (const Pending& p : PendingPictures())
        if (p.name == name) return true;
    return false;
}

namespace {
std::map<std::string, std::vector<std::string>, std::less<>>& Sets() {
    static std::map<std::string, std::vector<std::string>, std::less<>> sets{
        {"", {"coin", "tyre", "flag_chequered", "lock", "portrait", "trophy", "bolt", "wrench", "fuel"}}};
    return sets;
}
}  // namespace

// Replaces the whole list of an existing set, so its old indices no longer count.
void SpriteSets::Define(const std::string& set, std::vector<std::string> names) { Sets()[set] = std::move(names); }

std::string SpriteSets::Lookup(std::string_view set, int index) {
    auto it = Sets().find(set);
    if (it == Sets().end() || index < 0 || index >= int(it->second.size())) return "";
    return it->second[size_t(index)];
}

}  // namespace engine
