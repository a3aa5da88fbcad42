// Inside the physics step (game code includes physics.h): which colliders' bounds meet, found by
// sweep and prune along the axis they spread most on, keeping last step's order for the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/step_collider.h"

namespace rt {

class BroadPhase {
public:
    // Places in `colliders` of every two whose bounds meet and that could pair: not two of one body,
    // not two resting colliders. In sweep order, the same on every run.
    const std::vector<std::pair<int, int>>& candidates(const std::vector<StepCollider>& colliders);
    void clear();

private:
    struct SortKey {
        float from;     // where its bounds start along the sweep axis
        uint64_t order; // the collider's
    };
    struct Swept {
        Bounds bounds;
        float from, to; // along the sweep axis
        const Rigidbody* body;
        bool resting;
        int index; // into the colliders
    };
    // Puts `sorted_` in sweep order on `axis`, from last step's when the colliders are the same.
    void sort(const std::vector<StepCollider>& colliders, int axis);

    std::vector<Collider*> sortedFor_; // the colliders when `sorted_` was made
    std::vector<int> sorted_;          // places of the colliders along the sweep axis
    int sortedAxis_ = -1;
    std::vector<SortKey> sortKeys_; // per collider
    std::vector<Swept> swept_;      // the colliders in the order of sorted_
    std::vector<size_t> moving_;    // the places in swept_ of colliders that are not resting
    std::vector<std::pair<int, int>> candidates_;
};

} // namespace rt
