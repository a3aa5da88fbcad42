// The pictures of a scene's sprite sheet that are drawn from a model or a figure (the skin shop's
// tiles, the shop's wares): made by the renderer itself, each into its square of one texture, with
// the same meshes, materials and poses the scene's own renderers use, so a skin's tile shows exactly
// what the runner wears. They are drawn once and again only when the sheet's pictures change (or the
// context is lost), not every frame; the interface samples them like glyphs.
#pragma once

#include <vector>

#include "platform/ui/sprite_sheet.h"
#include "render/frame_scene.h"
#include "render/gl.h"

namespace rt::render {

// What one picture shows: its instances and the camera that frames them.
struct PictureScene {
    std::vector<MeshInstance> instances;
    CameraView camera;
};

// False for an entry that is not a picture or names a mesh there is none of.
bool pictureScene(const SpriteEntry& entry, PictureScene& out);

class PictureAtlas {
public:
    static constexpr int kColumns = 4, kRows = 4, kTile = 256; // pixels per square
    static constexpr int kCapacity = kColumns * kRows;

    // The square of picture `index` in texture coordinates (rows run bottom-up); false past the room.
    static bool tileUv(int index, float& u0, float& vTop, float& u1, float& vBottom);

    // Draws `list` through `camera` into the bound framebuffer, for the renderer `context`.
    using DrawInstances = void (*)(void* context, const std::vector<MeshInstance>& list,
                                   const CameraView& camera);

    // Draws the sheet's pictures when they differ from those drawn last; leaves the framebuffer that
    // was bound before. Nothing without a sheet.
    void prepare(const SpriteSheet* sheet, DrawInstances draw, void* context);
    GLuint texture() const { return texture_; }

    void destroy();
    void forget();

private:
    bool create();

    GLuint framebuffer_ = 0, texture_ = 0, depth_ = 0;
    std::vector<SpriteEntry> drawn_;
};

} // namespace rt::render
