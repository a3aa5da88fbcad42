/*
 * Draws the sprite entries that show a figure or a model into the squares of one texture. An entry
 * is turned into instances and a camera, and the caller's callback draws them into the square
 * given by the entry's place among the pictures. The GL objects are made when there is first
 * something to draw, and the entries drawn last are remembered so that an unchanged sheet costs
 * only a comparison.
 */
#include "render/picture_atlas.h"

#include "platform/core/log.h"
#include "render/character.h"
#include "render/gl_program.h"
#include "render/mat4.h"
#include "render/materials.h"

namespace rt::render {
namespace {

constexpr float kFieldOfView = 30; // degrees; narrow, so the picture is nearly flat
constexpr float kFigureDistance = 4.3f;
constexpr float kFigureEyeHeight = 0.95f; // half the figure's height: it fills the square
constexpr float kModelDistance = 2.4f;

// The camera stands on +z looking back at the origin, where the subject faces it.
CameraView frontCamera(Vec3 position) {
    CameraView v;
    v.found = true;
    v.position = position;
    v.view = Mat4::view(position, Quat::euler(0, 180, 0));
    v.projection = Mat4::perspective(kFieldOfView, 1, 0.1f, 20);
    return v;
}

} // namespace

// The list is emptied first because prepare reuses one PictureScene; on false it stays empty and
// the camera keeps its old value.
bool pictureScene(const SpriteEntry& entry, PictureScene& out) {
    out.instances.clear();
    const Look look = lookFor(entry.material, entry.tint);
    if (entry.draw == SpriteDraw::Figure) {
        // Turned a little off square, so arms and legs stand apart from the body.
        const Mat4 root = Mat4::trs({}, Quat::euler(0, -25, 0), Vec3::one());
        addCharacter(root, look, poseFor(entry.pose, 0, 0), out.instances);
        out.camera = frontCamera({0, kFigureEyeHeight, kFigureDistance});
        return true;
    }
    MeshKind kind;
    if (entry.draw != SpriteDraw::Model || !meshKindFromName(entry.mesh, kind)) return false;
    MeshInstance m;
    m.mesh = kind;
    m.model = Mat4::trs({}, Quat::euler(20, 30, 0), Vec3::one());
    m.color = look.color;
    m.shading = look.shading;
    out.instances.push_back(m);
    out.camera = frontCamera({0, 0, kModelDistance});
    return true;
}

// Index 5 is column 1, row 1: u from 0.25 to 0.5 and v from 0.25 to 0.5. prepare places its
// viewports by the same division, so the two must change together.
bool PictureAtlas::tileUv(int index, float& u0, float& vTop, float& u1, float& vBottom) {
    if (index < 0 || index >= kCapacity) return false;
    const float column = static_cast<float>(index % kColumns), row = static_cast<float>(index / kColumns);
    u0 = column / kColumns;
    u1 = (column + 1) / kColumns;
    vBottom = row / kRows;
    vTop = (row + 1) / kRows;
    return true;
}

bool PictureAtlas::create() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kColumns * kTile, kRows * kTile, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter wants mipmaps, which this texture lacks, and it would then
    // sample as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kColumns * kTile, kRows * kTile);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("renderer: the sprite pictures' framebuffer cannot be made; they are left out");
        return false;
    }
    return true;
}

void PictureAtlas::prepare(const SpriteSheet* sheet, DrawInstances draw, void* context) {
    if (!sheet) return;
    // Compared in place, so a steady sheet costs no copy a frame.
    size_t same = 0, count = 0;
    // An entry counts as the same only at the place it was drawn in, so a reordered sheet is drawn
    // again. With three drawn and the first two left, same and count are both 2 but drawn_ holds
    // 3: also a change.
    for (const SpriteEntry& e : sheet->sprites) {
        if (!e.picture()) continue;
        if (count < drawn_.size() && drawn_[count] == e) ++same;
        ++count;
    }
    if (count == 0 || (framebuffer_ && same == count && count == drawn_.size())) return;
    std::vector<SpriteEntry> wanted;
    for (const SpriteEntry& e : sheet->sprites)
        if (e.picture()) wanted.push_back(e);
    if (wanted.size() > static_cast<size_t>(kCapacity))
        logWarning("renderer: " + std::to_string(wanted.size()) + " sprite pictures, room for " +
                   std::to_string(kCapacity) + "; the rest are left out");

    // Read before create, which binds a framebuffer of its own.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const bool made = framebuffer_ || create();
    // Kept whole, past the capacity too, since the comparison above counts every picture; a
    // shortened list would differ on each frame.
    drawn_ = wanted;
    if (made) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        // glClear obeys the scissor box, so a leftover one would keep old pictures in part of the
        // texture.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kColumns * kTile, kRows * kTile);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        useSolidState();
        PictureScene picture;
        for (size_t i = 0; i < wanted.size() && i < static_cast<size_t>(kCapacity); ++i) {
            // A skipped entry leaves its square clear and still uses up its index, so later
            // pictures stay where tileUv puts them.
            if (!pictureScene(wanted[i], picture)) continue;
            const auto index = static_cast<int>(i);
            glViewport((index % kColumns) * kTile, (index / kColumns) * kTile, kTile, kTile);
            draw(context, picture.instances, picture.camera);
        }
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void PictureAtlas::destroy() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &texture_);
    forget();
}

// Makes no GL call, so it also serves when the context and its objects are already gone.
void PictureAtlas::forget() {
    framebuffer_ = texture_ = depth_ = 0;
    drawn_.clear();
}

} // namespace rt::render
