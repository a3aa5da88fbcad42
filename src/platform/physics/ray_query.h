// Inside the physics (game code includes physics.h): the first collider of the scene along a ray.
//
// Colliders without a body stand still in a game, so they are kept in a tree of boxes that a ray
// descends to find the few it may meet (a few dozen are read in turn, which costs less than the
// walk); colliders of bodies, which move every step, are tested one by one, and so are colliders
// that code moves. The tree is built again when a collider is added or
// removed, when an object carrying one of its colliders (or a parent of one) moves, and after a step
// that changed one's own fields.
//
// A moved collider is tried by its exact box where that is known, or else by that box carried to
// where its middle now lies (by the ball of its reach about the middle once it has turned): slid
// along with the one object of its chain that has moved since it was measured, or worked out from
// its object's placement. One that keeps moving along, to and fro (a sliding obstacle, a gate), is
// culled by one box around every place it has been seen at, so its moves inside that box cost a
// look at where it is and nothing more; it is measured where it stands only for a ray whose box
// meets that one. A short ray finds the colliders for the box of every ray of its length from its
// origin, and the rays after it inside that box take them while nothing moves or changes shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/box_rows.h"
#include "platform/physics/collider.h"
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
    void stepped() { stepped_ = true; }
    void clear();

private:
    struct Node {
        Bounds box;
        uint32_t first, count; // a leaf's items; an inner node's children are `first` and `first + 1`
    };
    struct Holder {
        const GameObject* object;
        uint64_t version; // its own transform version when last seen
        // For a loose collider's holder: the loose colliders hanging on it, in links_.
        uint32_t firstLink = 0, links = 0;
    };
    // What a loose collider's holder was found to keep to when every collider hanging on it swayed
    // with it, in sway `epoch`: turned and scaled to these bits and within `span`, it still sways
    // them all.
    struct Guard {
        uint64_t epoch = 0;
        Quat turn{};
        Vec3 scale{};
        Bounds span{};
        bool demoted = false; // one of them has no body
    };
    struct Link {
        uint32_t loose;
        uint32_t level; // of the holder in the loose collider's chain: 0 its own object
    };
    // An object's own position, turn and scale, and the world turn and scale of the axes they are
    // in (its parent's).
    struct Pose {
        Vec3 at{};
        Quat turn{};
        Vec3 scale{};
        Quat aboveTurn{};
        Vec3 aboveScale = Vec3::one();
        bool plain = true; // those axes are the world's
    };
    static constexpr int kNone = -1, kSeveral = -2;
    // A collider of a body, or one moved by code, with the box it had when its holders last stood
    // where they stand.
    struct Loose {
        uint32_t place;
        const GameObject* object;
        // Its object and those above it, in chain_ from `chain` on.
        uint32_t chain = 0, chainSize = 0;
        uint64_t made = 0; // the shape the box belongs to; 0 until it is worked out
        Bounds bounds{};
        // Half the diagonal of its last exact box, whose middle lies `offset` from its object's
        // position while the object is turned by `turn`: at this scale and with these fields the
        // shape stays within that reach of the middle however the object moves and turns.
        float radius = 0;
        // Half the sides of that box: while the shape keeps the turn it had then, it stays within
        // them about the middle. `extent` is them while it does, else the reach on every side.
        Vec3 sides{}, extent{};
        Vec3 offset{};
        Quat turn{};
        Vec3 scale{};
        Collider::ShapeInputs inputs{};
        // Whether its entry in culls_ is `bounds`, or the box of its extent about `at`,
        // where that middle now lies.
        bool exact = false;
        Vec3 at{};
        float room = 0;
        // Where the middle was last worked out (the chain's own poses then are in poses_), the
        // reach with room for rounding at those numbers, and the level in the chain of the one
        // object that has moved since: kNone, or kSeveral when more than one has.
        Vec3 middle{};
        float base = 0;
        float spare = 0; // the room for rounding in `base`
        int moving = kNone;
        bool demoted = false; // without a body
        // Swaying: since the middle was put, that one object has only moved along, to places
        // within `span` (its own positions, in the axes above it), and the cull box holds the ball
        // of its reach about every middle the span gives. A move inside the span changes nothing.
        bool swaying = false;
        Bounds span{};
        // While swaying: the mover's own transform version when `bounds` was last measured, 0 if
        // it was not.
        uint64_t measured = 0;
        // The shape then, when its fields were those the middle was put with (`shaped`), and where
        // its mover stood.
        bool shaped = false;
        Shape shape{};
        Vec3 shapeAt{};
    };
    struct Segment {
        Vec3 origin, direction; // a unit direction
        float length;
        // Whether it passes within `room` of `at`.
        bool near(Vec3 at, float room) const;
    };

    // Whether the tree still holds every standing collider where it stands.
    bool current(const PhysicsScene& scene);
    void build(PhysicsScene& scene);
    void buildNode(uint32_t node, uint32_t first, uint32_t count);
    // Finds the objects each loose collider's placement hangs on.
    void linkHolders();
    // Marks the loose colliders one of whose holders moved since the last look.
    void findMoved();
    // Puts the loose collider on the list of those to follow before the next ray, saying why.
    void mark(uint32_t k, uint8_t why) {
        if (!stale_[k]) moved_.push_back(k);
        stale_[k] |= why;
    }
    // Takes the loose collider's shape and box where it stands, working the shape out when asked to.
    void refresh(PhysicsScene& scene, uint32_t k, bool reshape);
    // Puts the loose collider's cull box where its holders now stand.
    void follow(PhysicsScene& scene, uint32_t k, uint8_t why);
    // Notes where the middle of its reach lies while its chain stands as it now does.
    void anchor(Loose& l, Vec3 middle);
    // Makes its cull box the ball of its reach about `middle`.
    void put(uint32_t k, Vec3 middle);
    // Puts the ball where it has slid to when the one object of its chain that moved since its
    // middle was worked out has only moved along; false when that cannot be told so.
    bool slid(uint32_t k);
    // How far the one object of its chain that moves has carried what it holds since it stood at
    // `from` (its own place then).
    Vec3 carried(const Loose& l, Vec3 from) const;
    // Its cull box about `middle`: its extent, with room for rounding there.
    static Bounds movedBox(const Loose& l, Vec3 middle);
    // Keeps a swaying collider swaying after its mover moved again: false when the mover has turned
    // or been scaled, or has gone too far from its span to grow it.
    bool swayed(uint32_t k);
    // Makes its cull box cover the ball about every middle its span gives; false, the box left as
    // it was, when those middles lie too far apart.
    bool sweep(uint32_t k);
    // Whether every ray from `origins` starts well inside a swaying collider's shape as last
    // measured, slid along with its mover: inside its shape where it now stands, which such a ray
    // never meets.
    bool startsInside(const Loose& l, const Collider& c, const Bounds& origins) const;
    // Makes the loose collider a candidate when its own box meets the ray's.
    // A ray, when given, passes its ball by or not; without one, any ray in `reach` may be cast.
    void take(PhysicsScene& scene, uint32_t k, const Bounds& reach, const Segment* ray);
    // The colliders the ray's box may meet, in the scene's order.
    void collect(PhysicsScene& scene, const Bounds& reach, const Segment* ray);

    // The tree of the standing colliders.
    std::vector<Node> nodes_;
    std::vector<uint32_t> items_; // places in the scene's colliders, leaf by leaf
    std::vector<Bounds> boxes_;   // the items' ray bounds as built, parallel to items_
    std::vector<uint64_t> made_;  // when each standing collider's shape was made, by its place
    std::vector<Holder> holders_; // every object a standing collider's placement hangs on
    uint64_t membership_ = ~uint64_t{0};
    uint64_t attachments_ = 0;
    uint64_t standingMade_ = 0; // the scene's count of new shapes of the standing colliders then
    uint64_t stillAt_ = 0;      // the newest transform version when the holders were last found unmoved
    uint64_t watchedAt_ = 0;    // the count of watched objects' moves then
    bool stepped_ = false;

    std::vector<Loose> loose_;
    // What a ray's box is tried against, parallel to loose_: kept apart so that a ray while nothing
    // moves reads only these. Where the tree is not built, the standing colliders' boxes follow.
    BoxRows culls_;
    std::vector<Holder> looseHolders_; // each object once, however many loose colliders hang on it
    std::vector<Guard> guards_;        // parallel to looseHolders_
    uint64_t swayEpoch_ = 1;           // grows whenever a collider stops swaying
    std::vector<Link> links_;          // holder by holder
    std::vector<const GameObject*> chain_;
    std::vector<Pose> poses_;     // parallel to chain_
    std::vector<uint8_t> stale_;  // parallel to loose_: why it is to be followed, 0 if it is not
    std::vector<uint32_t> moved_; // the stale ones, in the order found
    int demoted_ = 0;             // loose colliders without a body
    bool demotedMoved_ = false;   // one of them has moved since the tree was last tried
    uint64_t collectedAt_ = 0;    // the newest transform version at the last ray
    uint64_t shapesAt_ = 0;       // the scene's next shape stamp then
    int stepsSinceBuild_ = 0;

    std::vector<uint32_t> candidates_;
    // The box candidates_ were found for, for any ray inside it, when they were.
    Bounds around_{};
    bool aroundValid_ = false;
    uint64_t builds_ = 0, builtFor_ = 0; // trees built, and the one candidates_ were found in
};

} // namespace rt
