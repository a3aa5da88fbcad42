#include "platform/physics/ray_query.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/object.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace rt {
namespace {

constexpr uint32_t kLeafSize = 4;
constexpr uint32_t kMaxDepth = 70; // twice the levels of a tree of halves over 2^32 items, and more
constexpr int kRetryAfter = 64;    // steps
// So few standing colliders are read one after another faster than the tree is walked.
constexpr size_t kWalkFrom = 32;
// Beyond the rays' own padding of a box, which grows with the distance from the origin.
constexpr float kMovedSlack = 0.05f;
constexpr float kMovedScale = 4e-4f;
// Why a loose collider is followed: an object of its chain moved, a new shape was worked out for it.
constexpr uint8_t kMoved = 1, kReshaped = 2;
// A collider sways while the middles its span gives lie within this many times its reach of each
// other: an obstacle sliding to and fro settles in one box, and something that keeps going one way
// is measured again now and then rather than dragging a box along all the way it went.
constexpr float kSwayReach = 32;
// How far past the side its mover left the span by it is grown, for each step beyond that side: a
// mover keeps going a while, and the span is then grown again only every few moves.
constexpr float kSwayAhead = 8;

Bounds merged(const Bounds& a, const Bounds& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

// Whether the boxes meet, asking first along x: the course's lanes lie side by side along x and most
// rays run along them, so most boxes are told apart by that alone.
bool meets(const Bounds& a, const Bounds& b) { return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.overlaps(b); }

// Whether `inner` lies inside `outer`.
bool within(const Bounds& inner, const Bounds& outer) {
    return outer.lo.x <= inner.lo.x && outer.lo.y <= inner.lo.y && outer.lo.z <= inner.lo.z &&
           inner.hi.x <= outer.hi.x && inner.hi.y <= outer.hi.y && inner.hi.z <= outer.hi.z;
}

// Twice the centre along `axis`.
float centre(const Bounds& b, int axis) {
    return axis == 0 ? b.lo.x + b.hi.x : axis == 1 ? b.lo.y + b.hi.y : b.lo.z + b.hi.z;
}

// Puts a short list in order, which costs next to nothing when it is nearly so.
void inOrder(std::vector<uint32_t>& v) {
    for (size_t i = 1; i < v.size(); ++i) {
        uint32_t x = v[i];
        size_t j = i;
        for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

// Moved only along since `was`: turned and scaled as then, to the bit.
inline bool alongOnly(const GameObject& mover, const Quat& wasTurn, const Vec3& wasScale) {
    Quat turn = mover.localRotation();
    Vec3 size = mover.localScale();
    return std::memcmp(&turn, &wasTurn, sizeof turn) == 0 && std::memcmp(&size, &wasScale, sizeof size) == 0;
}

// Grows [lo, hi] to take in `at`, well beyond it on the side it lies out on.
void growAhead(float& lo, float& hi, float at) {
    if (at < lo) lo = at - kSwayAhead * (lo - at);
    if (at > hi) hi = at + kSwayAhead * (at - hi);
}

} // namespace

void RayIndex::clear() {
    nodes_.clear();
    items_.clear();
    boxes_.clear();
    made_.clear();
    loose_.clear();
    culls_.clear();
    holders_.clear();
    looseHolders_.clear();
    guards_.clear();
    links_.clear();
    stale_.clear();
    moved_.clear();
    chain_.clear();
    poses_.clear();
    shapesAt_ = 0;
    membership_ = ~uint64_t{0};
    demoted_ = 0;
    demotedMoved_ = false;
    stepsSinceBuild_ = 0;
    collectedAt_ = 0;
}

inline bool RayIndex::current(const PhysicsScene& scene) {
    if (membership_ != scene.membership() || attachments_ != GameObject::attachmentEpoch()) return false;
    if (stepped_) {
        stepped_ = false;
        // Colliders moved by code are tried in the tree again now and then.
        if (demoted_ > 0 && ++stepsSinceBuild_ >= kRetryAfter) {
            // Not while one of them keeps moving: one moved every frame would be built in again and again.
            if (!demotedMoved_) return false;
            demotedMoved_ = false;
            stepsSinceBuild_ = 0;
        }
        if (scene.standingShapesMade() != standingMade_) return false;
    }
    uint64_t newest = GameObject::newestTransformVersion();
    if (stillAt_ == newest) return true;
    stillAt_ = newest;
    if (watchedAt_ == GameObject::watchedMoves()) return true;
    for (const Holder& h : holders_)
        if (h.object->ownTransformVersion() != h.version) return false;
    watchedAt_ = GameObject::watchedMoves();
    return true;
}

void RayIndex::build(PhysicsScene& scene) {
    clear();
    ++builds_;
    membership_ = scene.membership();
    attachments_ = GameObject::attachmentEpoch();
    stepped_ = false;
    const std::vector<Ref<Collider>>& colliders = scene.colliders();
    made_.assign(colliders.size(), 0);
    for (uint32_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i].get();
        // Moved since its shape was last worked out: moved by code, and likely to move again.
        const CachedShape& known = scene.cached(i);
        bool moved = known.made != 0 && known.placement != c->gameObject().placementVersion();
        if (c->attachedRigidbody() || moved) {
            scene.keepStanding(i, false);
            loose_.push_back(Loose{i, &c->gameObject()});
            loose_.back().demoted = !c->attachedRigidbody();
            culls_.push(Bounds{});
            demoted_ += !c->attachedRigidbody();
            continue;
        }
        scene.shapeOf(i, *c);
        scene.keepStanding(i, true);
        items_.push_back(i);
        boxes_.push_back(scene.cached(i).bounds);
        made_[i] = scene.cached(i).made;
        for (const GameObject* o = &c->gameObject(); o; o = o->parent()) holders_.push_back({o, 0});
    }
    std::sort(holders_.begin(), holders_.end(),
              [](const Holder& a, const Holder& b) { return a.object < b.object; });
    holders_.erase(std::unique(holders_.begin(), holders_.end(),
                               [](const Holder& a, const Holder& b) { return a.object == b.object; }),
                   holders_.end());
    for (Holder& h : holders_) {
        h.version = h.object->ownTransformVersion();
        h.object->watchTransform();
    }
    watchedAt_ = GameObject::watchedMoves();
    standingMade_ = scene.standingShapesMade();
    linkHolders();
    stillAt_ = GameObject::newestTransformVersion();
    if (items_.size() < kWalkFrom) {
        for (const Bounds& b : boxes_) culls_.push(b);
        return;
    }
    nodes_.reserve(2 * items_.size());
    nodes_.resize(1);
    buildNode(0, 0, static_cast<uint32_t>(items_.size()));
}

// Splits the items at the middle of the widest spread of their centres, until few are left.
void RayIndex::buildNode(uint32_t node, uint32_t first, uint32_t count) {
    Bounds box = boxes_[first];
    Bounds centres{boxes_[first].lo + boxes_[first].hi, boxes_[first].lo + boxes_[first].hi};
    for (uint32_t k = first + 1; k < first + count; ++k) {
        box = merged(box, boxes_[k]);
        Vec3 c = boxes_[k].lo + boxes_[k].hi;
        centres = merged(centres, {c, c});
    }
    nodes_[node].box = box;
    if (count <= kLeafSize) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    Vec3 spread = centres.hi - centres.lo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    // The items and their boxes are put in order together.
    std::vector<uint32_t> order(count);
    for (uint32_t k = 0; k < count; ++k) order[k] = first + k;
    uint32_t half = count / 2;
    std::nth_element(order.begin(), order.begin() + half, order.end(), [&](uint32_t a, uint32_t b) {
        float ca = centre(boxes_[a], axis), cb = centre(boxes_[b], axis);
        return ca != cb ? ca < cb : items_[a] < items_[b];
    });
    std::vector<uint32_t> items(count);
    std::vector<Bounds> boxes(count);
    for (uint32_t k = 0; k < count; ++k) {
        items[k] = items_[order[k]];
        boxes[k] = boxes_[order[k]];
    }
    std::copy(items.begin(), items.end(), items_.begin() + first);
    std::copy(boxes.begin(), boxes.end(), boxes_.begin() + first);
    uint32_t children = static_cast<uint32_t>(nodes_.size());
    nodes_[node].first = children;
    nodes_[node].count = 0;
    nodes_.resize(children + 2);
    buildNode(children, first, half);
    buildNode(children + 1, first + half, count - half);
}

void RayIndex::linkHolders() {
    std::vector<std::pair<const GameObject*, Link>> hanging;
    for (uint32_t k = 0; k < loose_.size(); ++k) {
        Loose& l = loose_[k];
        l.chain = static_cast<uint32_t>(chain_.size());
        for (const GameObject* o = l.object; o; o = o->parent()) {
            hanging.push_back({o, {k, static_cast<uint32_t>(chain_.size()) - l.chain}});
            chain_.push_back(o);
        }
        l.chainSize = static_cast<uint32_t>(chain_.size()) - l.chain;
    }
    poses_.resize(chain_.size());
    std::stable_sort(hanging.begin(), hanging.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [object, link] : hanging) {
        if (looseHolders_.empty() || looseHolders_.back().object != object)
            looseHolders_.push_back(
                {object, object->ownTransformVersion(), static_cast<uint32_t>(links_.size()), 0});
        links_.push_back(link);
        ++looseHolders_.back().links;
    }
    stale_.assign(loose_.size(), 0);
    guards_.assign(looseHolders_.size(), Guard{});
}

void RayIndex::findMoved() {
    // Nothing done for one holder adds or drops another.
    Holder* holders = looseHolders_.data();
    Guard* guards = guards_.data();
    for (size_t j = 0, n = looseHolders_.size(); j < n; ++j) {
        Holder& h = holders[j];
        uint64_t version = h.object->ownTransformVersion();
        if (version == h.version) continue;
        h.version = version;
        // Most often an obstacle or a gate sliding within the span it has been seen to keep to.
        Guard& g = guards[j];
        if (g.epoch == swayEpoch_ && alongOnly(*h.object, g.turn, g.scale)) {
            Vec3 at = h.object->localPosition();
            if ((g.span.lo.x <= at.x) & (at.x <= g.span.hi.x) & (g.span.lo.y <= at.y) &
                (at.y <= g.span.hi.y) & (g.span.lo.z <= at.z) & (at.z <= g.span.hi.z)) {
                demotedMoved_ |= g.demoted;
                continue;
            }
        }
        bool guarded = true, demoted = false;
        Bounds span{Vec3::one() * -std::numeric_limits<float>::infinity(),
                    Vec3::one() * std::numeric_limits<float>::infinity()};
        for (uint32_t i = h.firstLink; i < h.firstLink + h.links; ++i) {
            const Link& link = links_[i];
            Loose& l = loose_[link.loose];
            demotedMoved_ |= l.demoted;
            demoted |= l.demoted;
            if (l.swaying) {
                if (static_cast<int>(link.level) == l.moving && swayed(link.loose)) {
                    span = {{std::max(span.lo.x, l.span.lo.x), std::max(span.lo.y, l.span.lo.y),
                             std::max(span.lo.z, l.span.lo.z)},
                            {std::min(span.hi.x, l.span.hi.x), std::min(span.hi.y, l.span.hi.y),
                             std::min(span.hi.z, l.span.hi.z)}};
                    continue;
                }
                // Turned, carried by another object of its chain, or gone too far: measured again.
                l.swaying = false;
                ++swayEpoch_;
                l.moving = kSeveral;
            }
            guarded = false;
            mark(link.loose, kMoved);
            // Each holder is looked at once a ray: another one of the chain to move is another object.
            l.moving = l.moving == kNone || l.moving == static_cast<int>(link.level)
                           ? static_cast<int>(link.level)
                           : kSeveral;
        }
        // Where each of them passed, they all still sway while it keeps to what they all keep to.
        if (guarded) g = {swayEpoch_, h.object->localRotation(), h.object->localScale(), span, demoted};
    }
}

bool RayIndex::Segment::near(Vec3 at, float room) const {
    Vec3 to = at - origin;
    float along = std::clamp(dot(to, direction), 0.0f, length);
    return (to - direction * along).lengthSquared() <= room * room;
}

// Called for nearly every collider that moved: worth writing in place.
inline void RayIndex::put(uint32_t k, Vec3 middle) {
    Loose& l = loose_[k];
    l.at = middle;
    l.room = l.base + kMovedScale * maxAbs(middle);
    culls_.set(k, movedBox(l, middle));
    l.exact = false;
}

inline Bounds RayIndex::movedBox(const Loose& l, Vec3 middle) {
    Vec3 extent = l.extent + Vec3::one() * (l.spare + kMovedScale * maxAbs(middle));
    return {middle - extent, middle + extent};
}

void RayIndex::refresh(PhysicsScene& scene, uint32_t k, bool reshape) {
    Loose& l = loose_[k];
    const GameObject& o = *l.object;
    if (reshape) scene.shapeOf(l.place, *scene.colliders()[l.place].get());
    const CachedShape& known = scene.cached(l.place);
    l.made = known.made;
    l.bounds = known.bounds;
    culls_.set(k, known.bounds);
    l.exact = true;
    l.scale = o.lossyScale();
    l.inputs = known.inputs;
    l.turn = o.rotation();
    Vec3 middle = (known.box.lo + known.box.hi) * 0.5f;
    l.offset = middle - o.position();
    l.sides = (known.box.hi - known.box.lo) * 0.5f;
    l.extent = l.sides;
    l.radius = l.sides.length();
    anchor(l, middle);
}

void RayIndex::anchor(Loose& l, Vec3 middle) {
    l.middle = middle;
    l.spare = kMovedSlack + kMovedScale * (maxAbs(middle) + maxAbs(l.offset) + l.radius);
    l.base = l.radius + l.spare;
    l.moving = kNone;
    // The chain's world placements were all worked out for the object's own.
    uint32_t end = l.chain + l.chainSize;
    for (uint32_t i = l.chain; i < end; ++i) {
        const GameObject& o = *chain_[i];
        Pose& p = poses_[i];
        p.at = o.localPosition();
        p.turn = o.localRotation();
        p.scale = o.localScale();
        if (i + 1 < end) {
            p.aboveTurn = chain_[i + 1]->rotation();
            p.aboveScale = chain_[i + 1]->lossyScale();
            p.plain = same(p.aboveTurn, Quat{}) && same(p.aboveScale, Vec3::one());
        }
    }
}

inline Vec3 RayIndex::carried(const Loose& l, Vec3 from) const {
    // Only this one object of the chain has moved, and only along: the objects below it, and the
    // shape with them, have moved as far in the axes of the one above.
    uint32_t i = l.chain + static_cast<uint32_t>(l.moving);
    const Pose& was = poses_[i];
    Vec3 along = chain_[i]->localPosition() - from;
    return was.plain ? along : was.aboveTurn * scale(was.aboveScale, along);
}

bool RayIndex::slid(uint32_t k) {
    Loose& l = loose_[k];
    const GameObject& mover = *chain_[l.chain + l.moving];
    const Pose& was = poses_[l.chain + l.moving];
    if (!alongOnly(mover, was.turn, was.scale)) return false;
    Vec3 at = mover.localPosition();
    l.span = {{std::min(at.x, was.at.x), std::min(at.y, was.at.y), std::min(at.z, was.at.z)},
              {std::max(at.x, was.at.x), std::max(at.y, was.at.y), std::max(at.z, was.at.z)}};
    if (!sweep(k)) return false;
    // No guard has it in until it is found swaying: none is ended.
    l.swaying = true;
    l.exact = false;
    l.measured = 0;
    l.shaped = false;
    return true;
}

// Called for nearly every collider that moved: worth writing in place.
inline bool RayIndex::swayed(uint32_t k) {
    Loose& l = loose_[k];
    uint32_t i = l.chain + static_cast<uint32_t>(l.moving);
    const GameObject& mover = *chain_[i];
    const Pose& was = poses_[i];
    if (!alongOnly(mover, was.turn, was.scale)) return false;
    Vec3 at = mover.localPosition();
    const Bounds& s = l.span;
    if ((s.lo.x <= at.x) & (at.x <= s.hi.x) & (s.lo.y <= at.y) & (at.y <= s.hi.y) & (s.lo.z <= at.z) &
        (at.z <= s.hi.z))
        return true;
    growAhead(l.span.lo.x, l.span.hi.x, at.x);
    growAhead(l.span.lo.y, l.span.hi.y, at.y);
    growAhead(l.span.lo.z, l.span.hi.z, at.z);
    return sweep(k);
}

bool RayIndex::sweep(uint32_t k) {
    Loose& l = loose_[k];
    const Pose& was = poses_[l.chain + l.moving];
    Vec3 lo = l.span.lo - was.at, hi = l.span.hi - was.at;
    Bounds middles;
    if (was.plain) {
        // Adding is rounded the same way for every number, so the middles of the span's places
        // keep to its corners' order.
        middles = {l.middle + lo, l.middle + hi};
    } else {
        // Turned into the axes above, the span lies within the ball about its turned middle, with
        // room for the rounding of the turn.
        Vec3 middle = l.middle + was.aboveTurn * scale(was.aboveScale, (lo + hi) * 0.5f);
        float reach = maxAbs(was.aboveScale) * ((hi - lo) * 0.5f).length() + kMovedSlack +
                      kMovedScale * (maxAbs(lo) + maxAbs(hi)) * maxAbs(was.aboveScale);
        middles = {middle - Vec3::one() * reach, middle + Vec3::one() * reach};
    }
    Vec3 sides = middles.hi - middles.lo;
    if (!(maxAbs(sides) <= kSwayReach * l.radius)) return false;
    Vec3 extent =
        l.extent + Vec3::one() * (l.spare + kMovedScale * std::max(maxAbs(middles.lo), maxAbs(middles.hi)));
    culls_.set(k, {middles.lo - extent, middles.hi + extent});
    return true;
}

void RayIndex::follow(PhysicsScene& scene, uint32_t k, uint8_t why) {
    Loose& l = loose_[k];
    const CachedShape& known = scene.cached(l.place);
    bool sameFields =
        l.made != 0 && (known.made == l.made || std::memcmp(&known.inputs, &l.inputs, sizeof l.inputs) == 0);
    if (sameFields && (why & kMoved) && l.moving >= 0 && slid(k)) return;
    const GameObject& o = *l.object;
    if (known.made != 0 && known.placement == o.placementVersion()) {
        // The step, or a ray, has worked out its shape where it now stands.
        refresh(scene, k, false);
        return;
    }
    if (!sameFields || !same(o.lossyScale(), l.scale)) {
        refresh(scene, k, true);
        return;
    }
    // Moved and turned as one piece since its reach was measured (by a ray, or where the step left
    // it): the middle of its box then has moved and turned with it, and the shape is still within
    // half the box's diagonal of it, with room for the rounding of its shape and of its box's padding.
    Quat turn = o.rotation();
    bool turned = !same(turn, l.turn);
    // A collider about its object's own place (a ball) has no offset to turn.
    Vec3 offset = turned && !same(l.offset, Vec3{}) ? turn * (l.turn.conjugate() * l.offset) : l.offset;
    l.extent = turned ? Vec3::one() * l.radius : l.sides;
    Vec3 middle = o.position() + offset;
    anchor(l, middle);
    put(k, middle);
}

bool RayIndex::startsInside(const Loose& l, const Collider& c, const Bounds& origins) const {
    Collider::ShapeInputs inputs = c.shapeInputs();
    if (std::memcmp(&inputs, &l.inputs, sizeof inputs) != 0) return false;
    Vec3 along = carried(l, l.shapeAt);
    const Shape& s = l.shape;
    // Room for the rounding of the shape where it now stands, of the slide and of the test.
    float room =
        kMovedSlack + kMovedScale * (std::max(maxAbs(origins.lo), maxAbs(origins.hi)) + maxAbs(along) +
                                     maxAbs(s.a) + maxAbs(s.b) + maxAbs(s.half) + s.radius);
    // Boxes and capsules are convex: a box of origins inside one at its corners is inside it all over.
    int corners = same(origins.lo, origins.hi) ? 1 : 8;
    for (int corner = 0; corner < corners; ++corner) {
        Vec3 p{corner & 1 ? origins.hi.x : origins.lo.x, corner & 2 ? origins.hi.y : origins.lo.y,
               corner & 4 ? origins.hi.z : origins.lo.z};
        p = p - along;
        if (s.kind == Shape::Box) {
            Vec3 q = geometry::toLocal(s, p);
            if (!(std::abs(q.x) <= s.half.x - room && std::abs(q.y) <= s.half.y - room &&
                  std::abs(q.z) <= s.half.z - room))
                return false;
        } else if (!(distance(geometry::closestOnSegment(s.a, s.b, p), p) <= s.radius - room)) {
            return false;
        }
    }
    return true;
}

void RayIndex::take(PhysicsScene& scene, uint32_t k, const Bounds& reach, const Segment* ray) {
    Loose& l = loose_[k];
    if (l.swaying) {
        // Measured where it now stands only for a ray that passes near it, its sway left as it is.
        Vec3 middle = l.middle + carried(l, poses_[l.chain + static_cast<uint32_t>(l.moving)].at);
        if (!reach.overlaps(movedBox(l, middle))) return;
        if (ray && !ray->near(middle, l.base + kMovedScale * maxAbs(middle))) return;
        // Nothing else of its chain has moved since it began to sway.
        const GameObject& mover = *chain_[l.chain + static_cast<uint32_t>(l.moving)];
        uint64_t version = mover.ownTransformVersion();
        if (l.measured != version) {
            const Collider& c = *scene.colliders()[l.place].get();
            // Most often a ray cast from within the runner that carries the collider.
            if (l.shaped && startsInside(l, c, ray ? Bounds{ray->origin, ray->origin} : reach)) return;
            scene.shapeOf(l.place, c);
            const CachedShape& known = scene.cached(l.place);
            l.bounds = known.bounds;
            l.measured = version;
            l.shaped = std::memcmp(&known.inputs, &l.inputs, sizeof l.inputs) == 0;
            l.shape = known.shape;
            l.shapeAt = mover.localPosition();
        }
        if (l.bounds.overlaps(reach)) candidates_.push_back(l.place);
        return;
    }
    if (!l.exact) {
        // A ray that passes by the ball of its reach cannot meet it: its shape is not worked out.
        if (ray && !ray->near(l.at, l.room)) return;
        refresh(scene, k, true);
    }
    if (l.bounds.overlaps(reach)) candidates_.push_back(l.place);
}

void RayIndex::collect(PhysicsScene& scene, const Bounds& reach, const Segment* ray) {
    candidates_.clear();
    // While nothing has moved since the last ray and no shape was worked out anew, every box found
    // then holds.
    uint64_t newest = GameObject::newestTransformVersion();
    if (collectedAt_ != newest) {
        collectedAt_ = newest;
        findMoved();
    }
    if (shapesAt_ != scene.nextShape()) {
        // Nothing done for one adds or drops another.
        Loose* loose = loose_.data();
        for (uint32_t k = 0, n = static_cast<uint32_t>(loose_.size()); k < n; ++k) {
            Loose& l = loose[k];
            const CachedShape& known = scene.cached(l.place);
            if (l.made != 0 && known.made == l.made) continue;
            if (l.swaying) {
                // Its sway holds wherever the shape was made within it, while its fields stay.
                if (std::memcmp(&known.inputs, &l.inputs, sizeof l.inputs) == 0) {
                    l.made = known.made;
                    continue;
                }
                l.swaying = false;
                ++swayEpoch_;
                l.moving = kSeveral;
            }
            // The step made its shape where it stands, nothing has moved since the last ray and
            // its fields are the same: what was measured then still holds, and so does its part in
            // its chain's slide.
            if (!stale_[k] && l.made != 0 && std::memcmp(&known.inputs, &l.inputs, sizeof l.inputs) == 0 &&
                known.placement == l.object->placementVersion()) {
                l.made = known.made;
                l.bounds = known.bounds;
                culls_.set(k, known.bounds);
                l.exact = true;
                continue;
            }
            mark(k, kReshaped);
        }
    }
    for (uint32_t k : moved_) {
        uint8_t why = stale_[k];
        stale_[k] = 0;
        // Most often one object of its chain has moved along, and nothing else has changed.
        if (why == kMoved && loose_[k].made != 0 && loose_[k].moving >= 0 && slid(k)) continue;
        follow(scene, k, why);
    }
    moved_.clear();
    uint32_t looseCount = static_cast<uint32_t>(loose_.size());
    culls_.meeting(reach, [&](uint32_t k) {
        if (k < looseCount)
            take(scene, k, reach, ray);
        else
            candidates_.push_back(items_[k - looseCount]);
    });
    shapesAt_ = scene.nextShape();
    if (nodes_.empty()) {
        // The moving ones, then the standing ones, each in the scene's order already.
        inOrder(candidates_);
        return;
    }
    const Bounds* boxes = boxes_.data();
    // The tree is split in halves, so a walk holds fewer nodes than kMaxDepth at once.
    uint32_t stack[kMaxDepth];
    uint32_t depth = 1;
    stack[0] = 0;
    const Node* nodes = nodes_.data();
    while (depth > 0) {
        const Node& n = nodes[stack[--depth]];
        if (!meets(n.box, reach)) continue;
        if (n.count == 0) {
            stack[depth++] = n.first;
            stack[depth++] = n.first + 1;
            continue;
        }
        for (uint32_t k = n.first; k < n.first + n.count; ++k)
            if (meets(boxes[k], reach)) candidates_.push_back(items_[k]);
    }
    std::sort(candidates_.begin(), candidates_.end());
}

bool RayIndex::cast(PhysicsScene& scene, World& world, Vec3 origin, Vec3 direction, float maxDistance,
                    RaycastHit* hit) {
    float len = direction.length();
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    scene.refresh(world);
    if (!current(scene)) build(scene);
    Vec3 dir = direction * (1 / len);
    // Whatever the ray can hit lies in the box around its length.
    Vec3 end = origin + dir * maxDistance;
    Bounds reach =
        paddedForRays({{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
                       {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}});
    // The colliders found for the last short ray serve every ray in their box while nothing has
    // moved or changed shape: probes come a few at a time from one place.
    bool unchanged = collectedAt_ == GameObject::newestTransformVersion() && shapesAt_ == scene.nextShape() &&
                     builtFor_ == builds_;
    if (!(aroundValid_ && unchanged && within(reach, around_))) {
        // A ray no longer than the room left about it for rounding: the box of every ray of its
        // length from its origin is hardly larger than its own, so the colliders are found for that.
        aroundValid_ = maxDistance <= 2 * (reach.hi.x - std::max(origin.x, end.x));
        if (aroundValid_) {
            around_ = paddedForRays({origin - Vec3::one() * maxDistance, origin + Vec3::one() * maxDistance});
            collect(scene, around_, nullptr);
        } else {
            Segment ray{origin, dir, maxDistance};
            collect(scene, reach, &ray);
        }
        builtFor_ = builds_;
    }
    float best = -1;
    const std::vector<Ref<Collider>>& colliders = scene.colliders();
    for (uint32_t i : candidates_) {
        Collider* c = colliders[i].get();
        if (c->ignoreRaycast || !inScene(*c) || c->gameObject().destroyed()) continue;
        const Shape& shape = scene.shapeOf(i, *c);
        // A standing collider whose own fields changed is put where it now is before the next ray.
        if (made_[i] != 0 && made_[i] != scene.cached(i).made) membership_ = ~uint64_t{0};
        if (!reach.overlaps(scene.cached(i).bounds)) continue;
        Vec3 normal;
        float t = rayDistance(shape, origin, dir, &normal);
        if (t < 0 || t > maxDistance || (best >= 0 && t >= best)) continue;
        best = t;
        if (hit) {
            Rigidbody* body = c->attachedRigidbody();
            hit->object = ObjectRef(body ? &body->gameObject() : &c->gameObject());
            hit->point = origin + dir * t;
            hit->normal = normal;
            hit->distance = t;
            hit->collider = Ref<Collider>(c);
        }
    }
    return best >= 0;
}

} // namespace rt
