// Inside the physics (game code includes physics.h): the first collider of the scene along a ray.
//
// Colliders without a body stand still in a game, so they are kept in a tree of boxes that a ray
// descends to find the few it may meet; colliders of bodies, which move every step, are tested one
// by one, and so are colliders that code moves. The tree is built again when a collider is added or
// removed, when an object carrying one of its colliders (or a parent of one) moves, and after a step
// that changed one's own fields.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/shape.h"

namespace rt {

class GameObject;
class PhysicsScene;
class World;
struct RaycastHit;

class RayIndex {
public:
    bool cast(PhysicsScene& scene, World& world, Vec3 origin, Vec3 direction, float maxDistance,
              RaycastHit* hit);
    // A step has worked out every collider's shape anew: one whose own fields changed shows here.
    void stepped() { stepped_ = looseStepped_ = true; }
    void clear();

private:
    struct Node {
        Bounds box;
        uint32_t first, count; // a leaf's items; an inner node's children are `first` and `first + 1`
    };
    struct Holder {
        const GameObject* object;
        uint64_t version; // its own transform version when last seen
    };
    // A collider of a body, or one moved by code, with the box it had when its holders last stood
    // where they stand.
    struct Loose {
        uint32_t place;
        uint32_t firstHolder, holders; // in looseHolders_
        uint64_t made = 0;             // the shape the box belongs to; 0 until it is worked out
        Bounds bounds{};
        // How far the shape reaches from its object's position at this scale, however it is turned.
        float radius = 0;
        Vec3 scale{};
        // What a ray's box is tried against: the box itself, or while the box is out of date, a box
        // around the reach.
        Bounds cull{};
        bool exact = false;
    };

    // Whether the tree still holds every standing collider where it stands.
    bool current(const PhysicsScene& scene);
    void build(PhysicsScene& scene);
    void buildNode(uint32_t node, uint32_t first, uint32_t count);
    // Whether the loose collider's box is still its own.
    bool fresh(const PhysicsScene& scene, const Loose& l) const;
    // Takes the loose collider's shape and box where it stands, working the shape out when asked to.
    void refresh(PhysicsScene& scene, Loose& l, bool reshape);
    // The colliders the ray's box may meet, in the scene's order.
    void collect(PhysicsScene& scene, const Bounds& reach);

    // The tree of the standing colliders.
    std::vector<Node> nodes_;
    std::vector<uint32_t> items_; // places in the scene's colliders, leaf by leaf
    std::vector<Bounds> boxes_;   // the items' ray bounds as built, parallel to items_
    std::vector<uint64_t> made_;  // when each standing collider's shape was made, by its place
    std::vector<Holder> holders_; // every object a standing collider's placement hangs on
    uint64_t membership_ = ~uint64_t{0};
    uint64_t attachments_ = 0;
    uint64_t stillAt_ = 0; // the newest transform version when the holders were last found unmoved
    bool stepped_ = false;

    std::vector<Loose> loose_;
    std::vector<Holder> looseHolders_;
    int demoted_ = 0;          // loose colliders without a body
    uint64_t collectedAt_ = 0; // the newest transform version at the last ray
    bool looseStepped_ = false;
    int stepsSinceBuild_ = 0;

    std::vector<uint32_t> candidates_;
    std::vector<uint32_t> stack_;
};

} // namespace rt
