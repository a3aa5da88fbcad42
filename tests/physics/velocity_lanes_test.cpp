#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/physics/solver.h"
#include "platform/physics/velocity_lanes.h"

namespace {

rt::SolverBody moving(rt::Vec3 at, rt::Vec3 v, rt::Vec3 w) {
    rt::SolverBody b;
    b.com = at;
    b.rotation = rt::Quat::euler(at.x * 10, at.y * 20, at.z * 30);
    b.v = v;
    b.w = w;
    b.invMass = 1 / (1 + at.x * at.x);
    b.invInertia = {2.5f, 3, 4};
    b.updateInertia();
    return b;
}

// A contact of `count` points between bodies a and b, pressed together and partly warm.
rt::ContactConstraint contact(const std::vector<rt::SolverBody>& bodies, int a, int b, int count) {
    rt::Manifold m;
    m.normal = rt::Vec3{0.1f, 1, -0.2f}.normalized();
    rt::Vec3 mid = (bodies[a].com + bodies[b].com) * 0.5f;
    rt::PointImpulse warm[4];
    for (int i = 0; i < count; ++i) {
        rt::Vec3 at = mid + rt::Vec3{i & 1 ? 0.4f : -0.4f, 0, i & 2 ? 0.4f : -0.4f};
        float separation = i == 3 ? 0.01f : -0.002f * (i + 1);
        m.points[m.count++] = {at, at + m.normal * separation, separation};
        warm[i] = {0.05f * i, 0.01f, -0.02f};
    }
    rt::ContactConstraint c;
    rt::makeConstraint(bodies, a, b, m, 0.02f, c);
    for (int i = 0; i < count; ++i) c.points[i].impulse = warm[i];
    return c;
}

struct Solved {
    std::vector<rt::SolverBody> bodies;
    std::vector<rt::ContactConstraint> contacts;
    std::vector<int> order; // the passes'
};

Solved solve(std::vector<rt::SolverBody> bodies, const std::vector<std::pair<int, int>>& pairs,
             const std::vector<int>& counts) {
    Solved s{std::move(bodies), {}, {}};
    for (size_t i = 0; i < pairs.size(); ++i)
        s.contacts.push_back(contact(s.bodies, pairs[i].first, pairs[i].second, counts[i]));
    rt::VelocityLanes lanes;
    rt::solveContacts(s.bodies, s.contacts, 0.02f, lanes);
    s.order = lanes.solveOrder();
    return s;
}

template <typename T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The velocity passes written plainly: down the list in `order`, one contact and one point at a time.
void referencePasses(std::vector<rt::SolverBody>& bodies, std::vector<rt::ContactConstraint>& contacts,
                     const std::vector<int>& order) {
    constexpr int kPasses = 10; // as the solver makes
    auto push = [&](const rt::ContactConstraint& c, const rt::ContactConstraint::Point& p, rt::Vec3 d, int k,
                    float l) {
        rt::SolverBody &a = bodies[c.a], &b = bodies[c.b];
        a.v -= d * (l * a.invMass);
        a.w -= p.spinA[k] * l;
        b.v += d * (l * b.invMass);
        b.w += p.spinB[k] * l;
    };
    auto relative = [&](const rt::ContactConstraint& c, const rt::ContactConstraint::Point& p) {
        const rt::SolverBody &a = bodies[c.a], &b = bodies[c.b];
        return b.v + cross(b.w, p.rB) - a.v - cross(a.w, p.rA);
    };
    for (auto& c : contacts)
        for (int i = 0; i < c.count; ++i) {
            auto& p = c.points[i];
            push(c, p, c.normal, 0, p.impulse.normal);
            push(c, p, c.t1, 1, p.impulse.tangent1);
            push(c, p, c.t2, 2, p.impulse.tangent2);
        }
    for (int pass = 0; pass < kPasses; ++pass)
        for (int index : order) {
            auto& c = contacts[index];
            for (int i = 0; i < c.count; ++i) {
                auto& p = c.points[i];
                float limit = c.friction * p.impulse.normal;
                float n1 = std::clamp(p.impulse.tangent1 - dot(relative(c, p), c.t1) * p.tangentMass1, -limit,
                                      limit);
                push(c, p, c.t1, 1, n1 - p.impulse.tangent1);
                p.impulse.tangent1 = n1;
                float n2 = std::clamp(p.impulse.tangent2 - dot(relative(c, p), c.t2) * p.tangentMass2, -limit,
                                      limit);
                push(c, p, c.t2, 2, n2 - p.impulse.tangent2);
                p.impulse.tangent2 = n2;
            }
            for (int i = 0; i < c.count; ++i) {
                auto& p = c.points[i];
                float vn = dot(relative(c, p), c.normal);
                float total = std::max(p.impulse.normal - (vn - p.allowed) * p.normalMass, 0.0f);
                push(c, p, c.normal, 0, total - p.impulse.normal);
                p.impulse.normal = total;
            }
        }
}

struct Scene {
    const char* name;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> counts;
};

// Side by side or not, in lanes beside contacts of other point counts or alone in a group, every
// velocity and impulse is the one of going down the solve order one contact at a time, to the bit.
TEST(VelocityLanes, GiveTheVelocitiesOfGoingDownTheSolveOrder) {
    std::vector<rt::SolverBody> bodies(1); // the ground
    for (int i = 1; i <= 9; ++i)
        bodies.push_back(
            moving({0.3f * i, 0.1f * i, -0.2f * i}, {0.5f, -1.0f * i, 0.25f}, {0.1f * i, 0, -0.3f}));
    const Scene scenes[] = {
        {"independent contacts, chains through shared bodies, the ground and repeats of a pair",
         {{1, 2}, {3, 4}, {3, 9}, {0, 5}, {6, 7}, {2, 3}, {0, 1}, {8, 9}, {5, 6}, {4, 8}, {1, 2}, {0, 9}},
         {4, 2, 3, 1, 3, 4, 4, 1, 2, 3, 4, 2}},
        // Contacts late in the list that wait for nothing go beside the links of the long chain.
        {"a long chain beside contacts free from the start",
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {0, 7}, {0, 8}, {7, 8}, {0, 9}, {9, 0}, {6, 1}, {8, 9}},
         {4, 3, 4, 2, 4, 1, 4, 3, 2, 4, 1, 3}},
        {"the same pair over and over, and the ground alone",
         {{2, 1}, {1, 2}, {0, 3}, {1, 2}, {3, 0}, {0, 4}, {2, 1}},
         {1, 4, 4, 2, 3, 4, 4}},
        // More contacts on one body than there are colours: the last colour holds several of them.
        {"one body in contact with everything, again and again",
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
          {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9},
          {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 2}, {3, 4}, {0, 1}},
         {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3,
          2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 2, 3}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        Solved lanes = solve(bodies, scene.pairs, scene.counts);
        Solved plain{bodies, {}};
        for (size_t i = 0; i < scene.pairs.size(); ++i)
            plain.contacts.push_back(
                contact(plain.bodies, scene.pairs[i].first, scene.pairs[i].second, scene.counts[i]));
        std::vector<int> sorted = lanes.order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int>(i));
        referencePasses(plain.bodies, plain.contacts, lanes.order);
        for (size_t b = 0; b < bodies.size(); ++b) {
            SCOPED_TRACE(b);
            EXPECT_TRUE(sameBits(lanes.bodies[b].v, plain.bodies[b].v));
            EXPECT_TRUE(sameBits(lanes.bodies[b].w, plain.bodies[b].w));
        }
        for (size_t i = 0; i < scene.pairs.size(); ++i)
            for (int p = 0; p < scene.counts[i]; ++p)
                EXPECT_TRUE(
                    sameBits(lanes.contacts[i].points[p].impulse, plain.contacts[i].points[p].impulse));
    }
}

// Each contact takes the first colour its moving bodies' earlier contacts left free, and the passes
// go colour by colour: up a stack, every other contact goes first. The ground (body 0) takes no
// colour, and the second contact of a pair comes a colour after the first.
TEST(VelocityLanes, TakeTheContactsColourByColour) {
    std::vector<rt::SolverBody> bodies(1);
    for (int i = 1; i <= 5; ++i) bodies.push_back(moving({0, 1.0f * i, 0}, {}, {}));
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5}, {2, 3}};
    Solved s = solve(bodies, pairs, std::vector<int>(pairs.size(), 1));
    // Colours 0, 1, 0, 1, 0, 1, 2.
    EXPECT_EQ(s.order, (std::vector<int>{0, 2, 4, 1, 3, 5, 6}));
}

} // namespace
