#include "platform/physics/velocity_lanes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace rt {
namespace {

[[gnu::always_inline]] inline Vec3x4 operator+(const Vec3x4& a, const Vec3x4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[gnu::always_inline]] inline Vec3x4 operator-(const Vec3x4& a, const Vec3x4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[gnu::always_inline]] inline Vec3x4 operator-(const Vec3x4& a) { return {-a.x, -a.y, -a.z}; }
[[gnu::always_inline]] inline Vec3x4 operator*(const Vec3x4& a, Float4 s) {
    return {a.x * s, a.y * s, a.z * s};
}
[[gnu::always_inline]] inline Float4 dot(const Vec3x4& a, const Vec3x4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
[[gnu::always_inline]] inline Vec3x4 cross(const Vec3x4& a, const Vec3x4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

[[gnu::always_inline]] inline Float4 select(Mask4 when, Float4 yes, Float4 no) {
    return reinterpret_cast<Float4>((reinterpret_cast<Mask4>(yes) & when) |
                                    (reinterpret_cast<Mask4>(no) & ~when));
}
// Zero (positive) in the lanes outside `on`: taking it away then leaves any value as it was.
[[gnu::always_inline]] inline Vec3x4 only(const Vec3x4& v, Mask4 on) {
    return {rt::only(v.x, on), rt::only(v.y, on), rt::only(v.z, on)};
}
// As std::clamp: v < lo ? lo : hi < v ? hi : v.
[[gnu::always_inline]] inline Float4 clamp(Float4 v, Float4 lo, Float4 hi) {
    return select(v < lo, lo, select(hi < v, hi, v));
}
// As std::max(v, 0): v < 0 ? 0 : v.
[[gnu::always_inline]] inline Float4 atLeastZero(Float4 v) { return select(v < Float4{}, Float4{}, v); }

void set(Vec3x4& out, int lane, Vec3 v) {
    out.x[lane] = v.x;
    out.y[lane] = v.y;
    out.z[lane] = v.z;
}

// A body's velocities and mass lie side by side, read and written as two runs of four floats.
static_assert(offsetof(SolverBody, w) == offsetof(SolverBody, v) + 3 * sizeof(float));
static_assert(offsetof(SolverBody, invMass) == offsetof(SolverBody, w) + 3 * sizeof(float));
static_assert(offsetof(SolverBody, invInertia) == offsetof(SolverBody, invMass) + sizeof(float));

// Rows of four floats into columns and back.
void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
    Float4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5), t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    Float4 t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7), t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    r0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
    r2 = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
    r3 = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

const float* runOf(const SolverBody& b) { return &b.v.x; }
float* runOf(SolverBody& b) { return &b.v.x; }

// The velocities and masses of the lanes' bodies; `rest` keeps the float after the mass.
void load(const std::vector<SolverBody>& bodies, const int* index, Vec3x4& v, Vec3x4& w, Float4& mass,
          Float4& rest) {
    Float4 first[4], second[4];
    for (int k = 0; k < 4; ++k) {
        const float* run = runOf(bodies[index[k]]);
        std::memcpy(&first[k], run, sizeof(Float4));
        std::memcpy(&second[k], run + 4, sizeof(Float4));
    }
    transpose(first[0], first[1], first[2], first[3]);
    transpose(second[0], second[1], second[2], second[3]);
    v = {first[0], first[1], first[2]};
    w = {first[3], second[0], second[1]};
    mass = second[2];
    rest = second[3];
}

void store(std::vector<SolverBody>& bodies, const int* index, int lanes, const Vec3x4& v, const Vec3x4& w,
           Float4 mass, Float4 rest) {
    Float4 first[4] = {v.x, v.y, v.z, w.x}, second[4] = {w.y, w.z, mass, rest};
    transpose(first[0], first[1], first[2], first[3]);
    transpose(second[0], second[1], second[2], second[3]);
    for (int k = 0; k < lanes; ++k) {
        float* run = runOf(bodies[index[k]]);
        std::memcpy(run, &first[k], sizeof(Float4));
        std::memcpy(run + 4, &second[k], sizeof(Float4));
    }
}

} // namespace

// The velocities of the lanes' two bodies.
struct VelocityLanes::Motion {
    Vec3x4 va, wa, vb, wb;
    Float4 ma, mb;

    [[gnu::always_inline]] Vec3x4 relative(const Vec3x4& rA, const Vec3x4& rB) const {
        return vb + cross(wb, rB) - va - cross(wa, rA);
    }
    // One push along d of size l, in the lanes `on`. The pushes on b are added as taking away their
    // negation, which is the same sum, so that a lane outside `on` takes away a zero and keeps its
    // value, a negative zero included. When every lane is on, the plain sums do.
    template <bool kEveryLane>
    [[gnu::always_inline]] void push(const Vec3x4& d, const Vec3x4& spinA, const Vec3x4& spinB, Float4 l,
                                     Mask4 on) {
        if constexpr (kEveryLane) {
            va = va - d * (l * ma);
            wa = wa - spinA * l;
            vb = vb + d * (l * mb);
            wb = wb + spinB * l;
        } else {
            va = va - only(d * (l * ma), on);
            wa = wa - only(spinA * l, on);
            vb = vb - only(-(d * (l * mb)), on);
            wb = wb - only(-(spinB * l), on);
        }
    }
};

// Friction at one point of each lane's contact, bounded by the normal push of the last pass.
template <bool kEveryLane>
[[gnu::always_inline]] inline void VelocityLanes::friction(Motion& m, const Group& g, Slot& s) {
    Float4 limit = g.friction * s.normal;
    Vec3x4 dv = m.relative(s.rA, s.rB);
    Float4 n1 = clamp(s.tangent1 - dot(dv, g.t1) * s.tangentMass1, -limit, limit);
    m.push<kEveryLane>(g.t1, s.spinA[1], s.spinB[1], n1 - s.tangent1, s.active);
    s.tangent1 = n1;
    dv = m.relative(s.rA, s.rB);
    Float4 n2 = clamp(s.tangent2 - dot(dv, g.t2) * s.tangentMass2, -limit, limit);
    m.push<kEveryLane>(g.t2, s.spinA[2], s.spinB[2], n2 - s.tangent2, s.active);
    s.tangent2 = n2;
}

template <bool kEveryLane>
[[gnu::always_inline]] inline void VelocityLanes::normal(Motion& m, const Group& g, Slot& s) {
    Float4 vn = dot(m.relative(s.rA, s.rB), g.normal);
    Float4 total = atLeastZero(s.normal - (vn - s.allowed) * s.normalMass);
    m.push<kEveryLane>(g.normal, s.spinA[0], s.spinB[0], total - s.normal, s.active);
    s.normal = total;
}

void VelocityLanes::colour(const std::vector<SolverBody>& bodies,
                           const std::vector<ContactConstraint>& contacts) {
    // Bit k of a body's mask: one of its contacts so far has colour k. A body with more contacts
    // than there are colours puts the rest in the last one, where they wait for one another.
    constexpr int kColours = 32;
    coloursOn_.assign(bodies.size(), 0);
    colourOf_.resize(contacts.size());
    int firstOf[kColours + 1] = {};
    for (size_t j = 0; j < contacts.size(); ++j) {
        const ContactConstraint& c = contacts[j];
        uint32_t taken = 0;
        for (int body : {c.a, c.b})
            if (bodies[body].invMass > 0) taken |= coloursOn_[body];
        int k = std::min(std::countr_one(taken), kColours - 1);
        for (int body : {c.a, c.b})
            if (bodies[body].invMass > 0) coloursOn_[body] |= 1u << k;
        colourOf_[j] = k;
        ++firstOf[k + 1];
    }
    for (int k = 0; k < kColours; ++k) firstOf[k + 1] += firstOf[k];
    solveOrder_.resize(contacts.size());
    for (size_t j = 0; j < contacts.size(); ++j) solveOrder_[firstOf[colourOf_[j]]++] = static_cast<int>(j);
}

void VelocityLanes::pack(const std::vector<SolverBody>& bodies,
                         const std::vector<ContactConstraint>& contacts) {
    colour(bodies, contacts);
    // From here on contacts are named by their place in the solve order. Each waits for the one
    // before it on each of its moving bodies; the contacts that wait for none share no moving body,
    // so any four of them may go side by side. The longest chains of contacts still to come are
    // taken first, which fills the lanes best.
    const int count = static_cast<int>(contacts.size());
    auto at = [&](int place) -> const ContactConstraint& { return contacts[solveOrder_[place]]; };
    lastOn_.assign(bodies.size(), -1);
    after_.assign(contacts.size(), {-1, -1});
    waiting_.assign(contacts.size(), 0);
    for (int j = 0; j < count; ++j) {
        const ContactConstraint& c = at(j);
        for (int body : {c.a, c.b}) {
            if (bodies[body].invMass <= 0) continue;
            int before = lastOn_[body];
            lastOn_[body] = j;
            if (before < 0) continue;
            after_[before][at(before).a == body ? 0 : 1] = j;
            ++waiting_[j];
        }
    }
    chain_.assign(contacts.size(), 1);
    for (int j = count - 1; j >= 0; --j)
        for (int next : after_[j])
            if (next >= 0) chain_[j] = std::max(chain_[j], chain_[next] + 1);
    ready_.clear();
    for (int j = 0; j < count; ++j)
        if (waiting_[j] == 0) ready_.push_back(j);
    auto first = [&](int x, int y) { return chain_[x] != chain_[y] ? chain_[x] > chain_[y] : x < y; };
    order_.clear();
    groupEnd_.clear();
    while (!ready_.empty()) {
        size_t take = std::min<size_t>(kLanes, ready_.size());
        std::partial_sort(ready_.begin(), ready_.begin() + take, ready_.end(), first);
        size_t from = order_.size();
        order_.insert(order_.end(), ready_.begin(), ready_.begin() + take);
        ready_.erase(ready_.begin(), ready_.begin() + take);
        groupEnd_.push_back(order_.size());
        for (size_t k = from; k < order_.size(); ++k)
            for (int next : after_[order_[k]])
                if (next >= 0 && --waiting_[next] == 0) ready_.push_back(next);
    }
    for (int& place : order_) place = solveOrder_[place];
    // Every group's slots are laid out and cleared at once, then filled.
    groups_.clear();
    size_t slots = 0, firstOf = 0;
    for (size_t end : groupEnd_) {
        size_t first = std::exchange(firstOf, end);
        Group& g = groups_.emplace_back();
        g.lanes = static_cast<int>(end - first);
        g.firstSlot = slots;
        for (int k = 0; k < g.lanes; ++k) g.points = std::max(g.points, contacts[order_[first + k]].count);
        slots += g.points;
    }
    slots_.assign(slots, Slot{});
    firstOf = 0;
    for (Group& g : groups_) {
        size_t first = firstOf;
        firstOf += g.lanes;
        for (int k = 0; k < g.lanes; ++k) {
            int index = order_[first + k];
            const ContactConstraint& c = contacts[index];
            g.a[k] = c.a;
            g.b[k] = c.b;
            g.contact[k] = index;
            set(g.normal, k, c.normal);
            set(g.t1, k, c.t1);
            set(g.t2, k, c.t2);
            g.friction[k] = c.friction;
            for (int i = 0; i < c.count; ++i) {
                const auto& p = c.points[i];
                Slot& s = slots_[g.firstSlot + i];
                set(s.rA, k, p.rA);
                set(s.rB, k, p.rB);
                for (int d = 0; d < 3; ++d) {
                    set(s.spinA[d], k, p.spinA[d]);
                    set(s.spinB[d], k, p.spinB[d]);
                }
                s.normalMass[k] = p.normalMass;
                s.tangentMass1[k] = p.tangentMass1;
                s.tangentMass2[k] = p.tangentMass2;
                s.allowed[k] = p.allowed;
                s.normal[k] = p.impulse.normal;
                s.tangent1[k] = p.impulse.tangent1;
                s.tangent2[k] = p.impulse.tangent2;
                s.active[k] = -1;
            }
        }
        // A lane without a contact pushes nothing anywhere, so it may count as on.
        for (int i = 0; i < g.points; ++i) {
            Slot& s = slots_[g.firstSlot + i];
            for (int k = g.lanes; k < kLanes; ++k) s.active[k] = -1;
            s.everyLane = s.active[0] && s.active[1] && s.active[2] && s.active[3];
        }
    }
}

void VelocityLanes::pass(std::vector<SolverBody>& bodies) {
    for (const Group& g : groups_) {
        Motion m;
        Float4 restA, restB;
        load(bodies, g.a, m.va, m.wa, m.ma, restA);
        load(bodies, g.b, m.vb, m.wb, m.mb, restB);
        Slot* slots = &slots_[g.firstSlot];
        for (int i = 0; i < g.points; ++i) {
            if (slots[i].everyLane)
                friction<true>(m, g, slots[i]);
            else
                friction<false>(m, g, slots[i]);
        }
        for (int i = 0; i < g.points; ++i) {
            if (slots[i].everyLane)
                normal<true>(m, g, slots[i]);
            else
                normal<false>(m, g, slots[i]);
        }
        store(bodies, g.a, g.lanes, m.va, m.wa, m.ma, restA);
        store(bodies, g.b, g.lanes, m.vb, m.wb, m.mb, restB);
    }
}

void VelocityLanes::unpack(std::vector<ContactConstraint>& contacts) const {
    for (const Group& g : groups_)
        for (int k = 0; k < g.lanes; ++k) {
            ContactConstraint& c = contacts[g.contact[k]];
            for (int i = 0; i < c.count; ++i) {
                const Slot& s = slots_[g.firstSlot + i];
                c.points[i].impulse = {s.normal[k], s.tangent1[k], s.tangent2[k]};
            }
        }
}

} // namespace rt
