#include "host/view_dump.h"

#include <algorithm>

#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace rt::host {
namespace {

// The interface pieces that draw a surface (images, panels, sliders and the advert banner; text does
// not count), as canvas rectangles.
void drawnSurfaces(const GameObject& o, float alpha, std::vector<Rect>& out) {
    if (!o.activeSelf()) return;
    if (auto* group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (auto* layout = o.getComponent<RectTransform>(); layout && alpha > 0) {
        auto* image = o.getComponent<Image>();
        auto* slider = o.getComponent<Slider>();
        bool draws = (image && image->enabled() && image->color.a > 0) ||
                     (slider && slider->enabled() && slider->backgroundColor.a > 0);
        if (draws) out.push_back(layout->rect());
    }
    for (size_t i = 0; i < o.childCount(); ++i) drawnSurfaces(o.child(i), alpha, out);
}

// The share of `r` (screen pixels) under any of `surfaces` (canvas), sampled on a fine grid: the
// surfaces overlap one another, so their areas cannot simply be added.
double coveredShare(const float r[4], const std::vector<Rect>& surfaces, float scale) {
    constexpr int kGrid = 64;
    float w = r[2] - r[0], h = r[3] - r[1];
    if (!(w > 0) || !(h > 0) || surfaces.empty()) return 0;
    int under = 0;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            Vec2 p{(r[0] + w * (static_cast<float>(i) + 0.5f) / kGrid) / scale,
                   (r[1] + h * (static_cast<float>(j) + 0.5f) / kGrid) / scale};
            for (const Rect& s : surfaces)
                if (s.contains(p)) {
                    ++under;
                    break;
                }
        }
    return static_cast<double>(under) / (kGrid * kGrid);
}

} // namespace

void writeView(Engine& engine, const std::vector<GameObject*>& objects, JsonWriter& w) {
    const Screen& screen = engine.screen();
    const Camera* camera = Camera::drawing(engine.world());
    std::vector<Rect> surfaces;
    for (const GameObject* root : engine.world().roots()) drawnSurfaces(*root, 1, surfaces);
    if (auto network = ads::AdNetwork::current())
        if (auto banner = network->banner()) surfaces.push_back(ads::bannerRect(banner->position, screen));
    w.key("view").beginArray();
    for (const GameObject* o : objects) {
        DrawnBox box;
        w.beginObject().key("path").string(o->path());
        if (auto* layout = o->getComponent<RectTransform>()) {
            // An interface element is drawn over everything, where its layout puts it.
            Rect r = layout->rect();
            float k = screen.scale();
            w.key("rect").beginArray();
            for (float v : {r.x * k, r.y * k, (r.x + r.width) * k, (r.y + r.height) * k})
                w.number(static_cast<double>(v));
            w.endArray().key("inFront").boolean(true).key("covered").number(0.0);
            w.endObject();
            continue;
        }
        if (!camera || !drawnBounds(*o, box)) {
            // Nothing is drawn there, or nothing draws at all: no place on the screen.
            w.key("rect").null().key("inFront").boolean(false).key("covered").number(0.0);
            w.endObject();
            continue;
        }
        float r[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        bool inFront = true;
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                   corner & 4 ? box.max.z : box.min.z};
            Vec3 s = camera->worldToScreenPoint(p, screen);
            inFront = inFront && s.z > camera->nearClipPlane;
            r[0] = std::min(r[0], s.x), r[1] = std::min(r[1], s.y);
            r[2] = std::max(r[2], s.x), r[3] = std::max(r[3], s.y);
        }
        w.key("rect").beginArray();
        for (float v : r) w.number(static_cast<double>(v));
        w.endArray();
        w.key("inFront").boolean(inFront);
        w.key("covered").number(inFront ? coveredShare(r, surfaces, screen.scale()) : 0.0);
        w.endObject();
    }
    w.endArray();
}

} // namespace rt::host
