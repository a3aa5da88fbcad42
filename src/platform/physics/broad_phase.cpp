#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <numeric>

namespace rt {
namespace {

float comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// The axis the colliders' centres spread most on.
int sweepAxis(const std::vector<StepCollider>& colliders) {
    Vec3 lo = Vec3::one() * 1e30f, hi = Vec3::one() * -1e30f;
    for (const StepCollider& e : colliders) {
        Vec3 c = (e.bounds.lo + e.bounds.hi) * 0.5f;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    Vec3 spread = hi - lo;
    return spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
}

} // namespace

void BroadPhase::sort(const std::vector<StepCollider>& colliders, int axis) {
    // What the sweep reads of each collider, side by side.
    sortKeys_.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        sortKeys_[i] = {comp(colliders[i].bounds.lo, axis), colliders[i].order};
    auto before = [&](int i, int j) {
        const SortKey& x = sortKeys_[i];
        const SortKey& y = sortKeys_[j];
        if (x.from != y.from) return x.from < y.from;
        return x.order < y.order;
    };
    // The order is total, so last step's, put right by insertion (few move far), is the same as a
    // fresh sort.
    bool sameColliders = axis == sortedAxis_ && sortedFor_.size() == colliders.size() &&
                         std::equal(colliders.begin(), colliders.end(), sortedFor_.begin(),
                                    [](const StepCollider& e, const Collider* c) { return e.collider == c; });
    std::vector<int>& order = sorted_;
    if (sameColliders) {
        for (size_t i = 1; i < order.size(); ++i) {
            int moving = order[i];
            size_t j = i;
            for (; j > 0 && before(moving, order[j - 1]); --j) order[j] = order[j - 1];
            order[j] = moving;
        }
        return;
    }
    order.resize(colliders.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), before);
    sortedAxis_ = axis;
    sortedFor_.clear();
    for (const StepCollider& e : colliders) sortedFor_.push_back(e.collider);
}

const std::vector<std::pair<int, int>>& BroadPhase::candidates(const std::vector<StepCollider>& colliders) {
    int axis = sweepAxis(colliders);
    sort(colliders, axis);
    // Two resting colliders never pair, so a resting one only looks ahead at the others: long rows of
    // course pieces side by side, and sleeping stacks on them, cost nothing.
    swept_.clear();
    moving_.clear();
    for (size_t i = 0; i < sorted_.size(); ++i) {
        const StepCollider& e = colliders[sorted_[i]];
        swept_.push_back(
            {e.bounds, sortKeys_[sorted_[i]].from, comp(e.bounds.hi, axis), e.body, e.resting, sorted_[i]});
        if (!e.resting) moving_.push_back(i);
    }
    candidates_.clear();
    size_t nextMoving = 0;
    for (size_t i = 0; i < swept_.size(); ++i) {
        const Swept& a = swept_[i];
        while (nextMoving < moving_.size() && moving_[nextMoving] <= i) ++nextMoving;
        if (a.resting) {
            for (size_t k = nextMoving; k < moving_.size(); ++k) {
                const Swept& b = swept_[moving_[k]];
                if (b.from > a.to) break;
                if (a.bounds.overlaps(b.bounds)) candidates_.emplace_back(a.index, b.index);
            }
            continue;
        }
        for (size_t j = i + 1; j < swept_.size(); ++j) {
            const Swept& b = swept_[j];
            if (b.from > a.to) break;
            if (a.body == b.body) continue;
            if (!a.bounds.overlaps(b.bounds)) continue;
            candidates_.emplace_back(a.index, b.index);
        }
    }
    return candidates_;
}

void BroadPhase::clear() {
    sortedFor_.clear();
    sorted_.clear();
}

} // namespace rt
