// The renderer: draws a world's scene (meshes, characters, the sky where they leave it showing,
// shadows, line ribbons) and then its interface into the current GL context, the picture filling the
// surface. One pass, instanced draws per shape; the per-frame lists keep their memory, so a steady
// scene allocates nothing. Uniform locations are looked up once, uniforms that never change are set
// once, and buffers upload only what changed since the last frame.
#pragma once

#include <array>
#include <vector>

#include "platform/core/world.h"
#include "render/frame_scene.h"
#include "render/gl.h"
#include "render/kept_buffer.h"
#include "render/mesh_data.h"
#include "render/picture_atlas.h"
#include "render/pose_blend.h"
#include "render/scene_target.h"
#include "render/ui_collect.h"
#include "render/ui_renderer.h"
#include "render/view_volume.h"

namespace rt::render {

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the GL objects in the current context. False (with the reason logged) when a program
    // does not build.
    bool create();
    // Frees the GL objects; the context must still be current.
    void destroy();
    // The context is gone with its objects (a lost WebGL context): forget them without GL calls, so
    // create() can make them again once the context is back.
    void forget();
    bool ready() const { return ready_; }
    // Device pixels to a CSS pixel of the surface drawn into; the 3D view's resolution is capped by it.
    void setPixelRatio(float ratio) { pixelRatio_ = ratio; }

    // Draws the frame into the bound framebuffer of `width` x `height` pixels. `time` in seconds
    // drives characters' cycles and the water; the pointer gives buttons their pressed look.
    void draw(const World& world, int width, int height, double time, const PointerState& pointer = {});
    // Where moving objects are drawn between two game steps; null (the default) draws them as they are.
    void setPoses(const PoseBlend* poses) { poses_ = poses; }

    const FrameScene& lastScene() const { return scene_; }
    const UiBatch& lastInterface() const { return ui_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        float reach = 0; // the farthest vertex from the shape's centre
    };
    // The per-frame uniforms of a program that draws the lit, fogged world.
    struct SceneUniforms {
        GLint viewProjection = -1, eye = -1, fogDensity = -1;
    };
    // A mesh program, one per shading; its camera uniforms are set when it is first used for a camera.
    struct MeshProgram {
        GLuint id = 0;
        SceneUniforms at;
        GLint time = -1;
        unsigned aimedAt = 0; // the camera it last had, by aimMeshes' count
    };
    void drawScene();
    void drawSky(const Mat4& viewProjection);
    void drawInstances(const std::vector<MeshInstance>& list, KeptBuffer& buffer, bool sortedByDepth);
    // The mesh programs draw from scene_.camera from now on.
    void aimMeshes();
    void useMeshProgram(Shading shading);
    void drawShadows(const Mat4& viewProjection);
    void drawRibbons();
    void findUniforms();
    void setSceneUniforms(GLuint program, const SceneUniforms& at, const Mat4& viewProjection);
    // The sprite sheet's pictures, drawn with the scene's own mesh program.
    void preparePictures(const World& world);

    bool ready_ = false;
    const PoseBlend* poses_ = nullptr;
    std::array<MeshProgram, kShadings> meshPrograms_{};
    unsigned aims_ = 0;
    Mat4 meshViewProjection_;
    ViewVolume seen_; // of meshViewProjection_
    GLuint skyProgram_ = 0, blobProgram_ = 0, flatProgram_ = 0;
    SceneUniforms flatAt_;
    GLint skyInverseAt_ = -1, blobViewProjectionAt_ = -1;
    std::array<GpuMesh, kMeshKinds> meshes_{};
    KeptBuffer opaqueInstances_, transparentInstances_, pictureInstances_;
    GLuint emptyVao_ = 0;
    GLuint blobVao_ = 0, blobCorners_ = 0;
    KeptBuffer blobs_;
    GLuint ribbonVao_ = 0;
    KeptBuffer ribbons_;
    SceneTarget sceneTarget_;
    float pixelRatio_ = 1;
    UiRenderer interface_;
    PictureAtlas pictures_;

    FrameScene scene_;
    UiBatch ui_;
    double time_ = 0;
    std::vector<float> packed_;
    std::vector<MeshInstance> sorted_;
};

} // namespace rt::render
