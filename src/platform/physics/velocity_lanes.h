// The velocity passes of the contact solver, four contacts at a time: one contact to each lane of the
// processor's vector registers. Every operation is the plain float one, lane by lane, so each lane
// works out bit for bit what the contact alone would.
//
// The passes take the contacts colour by colour, in the list's order within a colour: each contact
// has the first colour that no earlier contact on one of its moving bodies has. Contacts of one colour
// share no moving body, so a stack's contacts, listed up the stack, do not wait for one another one
// by one and fill the lanes.
//
// Contacts go in groups of up to four that share no moving body, and a contact comes in a later group
// than every contact before it in that order it shares one with. Group after group then gives the
// sums of going down that order, to the bit: a body that cannot move keeps zero velocities whatever
// order the pushes on it come in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/float4.h"
#include "platform/physics/solver.h"

namespace rt {

struct Vec3x4 {
    Float4 x, y, z;
};

class VelocityLanes {
public:
    // Lays out the contacts for the passes, with the impulses they hold now.
    void pack(const std::vector<SolverBody>& bodies, const std::vector<ContactConstraint>& contacts);
    void pass(std::vector<SolverBody>& bodies);
    // Hands the impulses the passes came to back to the contacts.
    void unpack(std::vector<ContactConstraint>& contacts) const;
    // The contacts of the last pack in the order the passes take them.
    const std::vector<int>& solveOrder() const { return solveOrder_; }

private:
    static constexpr int kLanes = 4;
    struct Group {
        int a[kLanes], b[kLanes]; // bodies; a lane without a contact reads the ground and writes nothing
        int contact[kLanes];
        int lanes = 0, points = 0;
        size_t firstSlot = 0;
        Vec3x4 normal, t1, t2;
        Float4 friction;
    };
    // Point i of each lane's contact.
    struct Slot {
        Vec3x4 rA, rB;
        Vec3x4 spinA[3], spinB[3];
        Float4 normalMass, tangentMass1, tangentMass2, allowed;
        Float4 normal, tangent1, tangent2; // accumulated impulses
        Mask4 active;                      // lanes whose contact has this point
        bool everyLane;
    };
    struct Motion;
    template <bool kEveryLane> static void friction(Motion& m, const Group& g, Slot& s);
    template <bool kEveryLane> static void normal(Motion& m, const Group& g, Slot& s);

    void colour(const std::vector<SolverBody>& bodies, const std::vector<ContactConstraint>& contacts);

    std::vector<uint32_t> coloursOn_; // per body: the colours of its contacts so far
    std::vector<int> colourOf_;       // per contact
    std::vector<int> solveOrder_;
    // From here on, a contact's place in the solve order stands for it.
    std::vector<int> lastOn_;               // per body: the last contact so far that moves it
    std::vector<std::array<int, 2>> after_; // per contact: the next contact on its bodies a and b
    std::vector<int> waiting_;              // per contact: how many of those before it are not placed
    std::vector<int> chain_;                // per contact: the longest run of contacts from it on
    std::vector<int> ready_;
    std::vector<int> order_;       // contacts group by group
    std::vector<size_t> groupEnd_; // per group, into order_
    std::vector<Group> groups_;
    std::vector<Slot> slots_;
};

} // namespace rt
