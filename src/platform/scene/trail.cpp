/*
 * Each update adds the object's position to a bounded list, oldest first, and copies the list into
 * the line renderer; enabling empties both.
 */
#include "platform/scene/trail.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/scene/line_renderer.h"

namespace rt {

RT_CLASS(Trail) {
    cls.field("line", &Trail::line);
    cls.field("length", &Trail::length);
    cls.field("breakDistance", &Trail::breakDistance);
}

void Trail::update() {
    auto* renderer = line ? line->getComponent<LineRenderer>() : nullptr;
    if (!renderer) return;
    const Vec3 here = gameObject().position();
    // Cleared before the new place is added, so no segment ever spans the jump.
    if (!places_.empty() && (here - places_.back()).length() > breakDistance) places_.clear();
    places_.push_back(here);
    // At least two places are needed for the first-to-last comparison below. With `length` 8, the
    // ninth place pushes out the oldest.
    const size_t keep = static_cast<size_t>(std::clamp(length, 2, 64));
    if (places_.size() > keep) places_.erase(places_.begin(), places_.end() - static_cast<long>(keep));
    // Standing still, every place is the same: nothing to draw.
    const bool moving = (places_.back() - places_.front()).length() > 1;
    // Passing the end twice assigns an empty range, which clears the line.
    renderer->positions.assign(moving ? places_.begin() : places_.end(), places_.end());
}

void Trail::onEnable() {
    places_.clear();
    if (auto* renderer = line ? line->getComponent<LineRenderer>() : nullptr) renderer->positions.clear();
}

} // namespace rt
