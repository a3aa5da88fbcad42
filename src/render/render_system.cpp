/*
 * Ties the renderer to the engine's frame: the poses before a step are recorded as it begins, and
 * a drawing blends from them to the present.
 */
#include "render/render_system.h"

#include <memory>

namespace rt::render {

RenderSystem::~RenderSystem() {
    if (renderer_.ready()) renderer_.destroy();
}

void RenderSystem::stepBegin(World& world) { poses_.record(world); }

void RenderSystem::render(World& world) {
    if (everyFrame_) drawNow(world);
}

void RenderSystem::drawNow(World& world) {
    poses_.setBlend(engine_.drawBlend());
    renderer_.draw(world, width_, height_, engine_.time().time);
}

RenderSystem* installRenderer(Engine& engine) {
    auto system = std::make_unique<RenderSystem>(engine);
    // A failed create frees the system here, before the engine owns it.
    if (!system->renderer().create()) return nullptr;
    RenderSystem* raw = system.get();
    engine.addSystem(std::move(system));
    return raw;
}

} // namespace rt::render
