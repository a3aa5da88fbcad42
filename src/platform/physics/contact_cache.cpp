#include "platform/physics/contact_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

constexpr float kMatch = 0.05f; // a contact point this near last step's carries its push over

// distance(a, b) < kMatch, with the root taken only near the edge: well inside or outside it, the
// square alone tells.
bool withinMatch(Vec3 a, Vec3 b) {
    float squared = (a - b).lengthSquared();
    if (squared > kMatch * kMatch * 1.01f) return false;
    return squared < kMatch * kMatch * 0.99f || std::sqrt(squared) < kMatch;
}

} // namespace

const ContactTest& ContactCache::test(const PairKey& key, const StepCollider& a, const StepCollider& b,
                                      float margin, uint64_t step) {
    ContactTest& known = tests_[key];
    if (known.step == 0 || known.madeA != a.made || known.madeB != b.made ||
        std::memcmp(&known.margin, &margin, sizeof margin) != 0) {
        known.madeA = a.made;
        known.madeB = b.made;
        known.margin = margin;
        known.hit = collide(a.shape, b.shape, margin, known.manifold, {a.axes, b.axes, &known.separating});
    }
    known.step = step;
    return known;
}

void ContactCache::warmStart(const PairKey& key, ContactConstraint& c) const {
    auto old = std::lower_bound(pushes_.begin(), pushes_.end(), key,
                                [](const LastPushes& p, const PairKey& k) { return p.key < k; });
    if (old == pushes_.end() || !(old->key == key)) return;
    for (int i = 0; i < c.count; ++i)
        for (int j = 0; j < old->count; ++j)
            if (withinMatch(c.points[i].localA, old->localA[j])) c.points[i].impulse = old->impulse[j];
}

void ContactCache::remember(const std::vector<ContactConstraint>& constraints,
                            const std::vector<PairKey>& keys) {
    pushes_.resize(constraints.size());
    for (size_t i = 0; i < constraints.size(); ++i) {
        const ContactConstraint& c = constraints[i];
        LastPushes& p = pushes_[i];
        p.key = keys[i];
        p.count = c.count;
        for (int j = 0; j < c.count; ++j) {
            p.localA[j] = c.points[j].localA;
            p.impulse[j] = c.points[j].impulse;
        }
    }
    // A pair is met at most once a step, so the keys are distinct.
    std::sort(pushes_.begin(), pushes_.end(),
              [](const LastPushes& x, const LastPushes& y) { return x.key < y.key; });
}

void ContactCache::forgetOthers(uint64_t step) {
    tests_.eraseIf([&](const PairKey&, const ContactTest& t) { return t.step != step; });
}

void ContactCache::clear() {
    pushes_.clear();
    tests_.clear();
}

} // namespace rt
