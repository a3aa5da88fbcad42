// The renderer as a part of the engine: at the render step of every frame it draws the world into the
// host's surface. Hosts tell it the surface size and its device pixels to a CSS pixel; a host that draws only
// now and then (the screenshot command) turns the per-frame drawing off and calls drawNow.
#pragma once

#include "platform/core/engine.h"
#include "render/renderer.h"

namespace rt::render {

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) { renderer_.setPoses(&poses_); }
    // Frees the GL objects: hosts destroy the engine while its context is still current.
    ~RenderSystem() override;

    Renderer& renderer() { return renderer_; }
    void setSurfaceSize(int width, int height, float pixelRatio = 1) {
        width_ = width, height_ = height;
        renderer_.setPixelRatio(pixelRatio);
    }
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }
    void setDrawEveryFrame(bool on) { everyFrame_ = on; }

    void stepBegin(World& world) override;
    void render(World& world) override;
    void drawNow(World& world);

private:
    Engine& engine_;
    Renderer renderer_;
    PoseBlend poses_;
    int width_ = 0, height_ = 0;
    bool everyFrame_ = true;
};

// Adds a RenderSystem to `engine` and makes its GL objects in the current context; null (logged) when
// the renderer cannot be made.
RenderSystem* installRenderer(Engine& engine);

} // namespace rt::render
