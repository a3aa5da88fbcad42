/*
 * Compares rt::collide run from scratch with the same call given the boxes' axes and a remembered
 * axis, for a table of box pairs. The remembered axis goes in as a hint and comes back as the
 * result: an index when the boxes are apart, -1 when they meet. Hit, point count, normal and
 * points must not depend on the hint.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "platform/physics/contact.h"

namespace {

// A box has one centre, so a and b are both set to it; half holds half the edge lengths.
rt::Shape box(rt::Vec3 at, rt::Vec3 half, rt::Quat rotation) {
    rt::Shape s;
    s.kind = rt::Shape::Box;
    s.a = s.b = at;
    s.half = half;
    s.rotation = rotation;
    return s;
}

struct BoxPairCase {
    const char* name;
    rt::Shape a, b;
    float margin;
};

// GoogleTest finds this by its name and prints the case's name on a failure instead of the bytes
// of the struct.
void PrintTo(const BoxPairCase& c, std::ostream* os) { *os << c.name; }

class BoxHints : public ::testing::TestWithParam<BoxPairCase> {};

// Whatever axis the last test left behind, right or stale, the answer and the points are the ones
// a test from scratch gives, to the bit: the game replays the same from the same input.
TEST_P(BoxHints, AnyRememberedAxisGivesTheAnswerOfAFreshTest) {
    const BoxPairCase& c = GetParam();
    rt::Manifold fresh;
    bool freshHit = rt::collide(c.a, c.b, c.margin, fresh);
    rt::BoxAxes axesA = rt::boxAxes(c.a), axesB = rt::boxAxes(c.b);
    // -1 means no axis is remembered. 0 to 14 cover the 15 axes on which two boxes can be
    // separated: three face directions of each and nine from pairs of edges.
    for (int remembered = -1; remembered < 15; ++remembered) {
        SCOPED_TRACE(remembered);
        int separating = remembered;
        rt::Manifold hinted;
        bool hit = rt::collide(c.a, c.b, c.margin, hinted, {&axesA, &axesB, &separating});
        ASSERT_EQ(hit, freshHit);
        ASSERT_EQ(hinted.count, fresh.count);
        if (!hit) {
            EXPECT_GE(separating, 0) << "a pair kept apart remembers the axis that did it";
            continue;
        }
        EXPECT_EQ(separating, -1);
        // Comparing bytes is stricter than ==, which takes 0 and -0 as equal. Only the first count
        // points belong to the answer.
        EXPECT_EQ(std::memcmp(&hinted.normal, &fresh.normal, sizeof fresh.normal), 0);
        EXPECT_EQ(std::memcmp(hinted.points, fresh.points, sizeof fresh.points[0] * fresh.count), 0);
    }
}

const rt::Vec3 kUnit{0.5f, 0.5f, 0.5f};

// The first pair overlaps by 0.01 and the second has a gap of 0.01, inside its margin of 0.02. The
// turned pairs bring in axes that boxes lined up with each other would not need.
INSTANTIATE_TEST_SUITE_P(
    Table, BoxHints,
    ::testing::Values(
        BoxPairCase{"RestingOnTop", box({0, 0, 0}, kUnit, {}), box({0, 0.99f, 0}, kUnit, {}), 0.02f},
        BoxPairCase{"SideBySideWithinMargin", box({0, 0, 0}, kUnit, {}), box({1.01f, 0, 0}, kUnit, {}),
                    0.02f},
        BoxPairCase{"ApartAlongTheirOwnFace", box({0, 0, 0}, kUnit, {}), box({0, 0, 3}, kUnit, {}), 0.02f},
        BoxPairCase{"ApartAlongTheSecondsFace", box({0, 0, 0}, kUnit, rt::Quat::euler(0, 45, 0)),
                    box({2, 0.2f, 0}, kUnit, {}), 0.02f},
        BoxPairCase{"ApartAlongTheSecondsOtherFace", box({0, 0, 0}, kUnit, rt::Quat::euler(38, 52, 34)),
                    box({1.1f, 0.9f, 0.4f}, kUnit, rt::Quat::euler(62, 76, 14)), 0.01f},
        BoxPairCase{"ApartAcrossCrossedEdges", box({0, 0, 0}, kUnit, rt::Quat::euler(34, 56, 2)),
                    box({1.1f, 0.7f, 0.2f}, kUnit, rt::Quat::euler(46, 68, 22)), 0.01f},
        BoxPairCase{"ApartAcrossTheLastEdges", box({0, 0, 0}, kUnit, rt::Quat::euler(48, 42, 24)),
                    box({1.1f, 0.9f, 0}, kUnit, rt::Quat::euler(12, 6, 84)), 0.01f},
        BoxPairCase{"TumblingAndOverlapping", box({0, 0, 0}, {0.5f, 0.2f, 0.7f}, rt::Quat::euler(10, 20, 30)),
                    box({0.6f, 0.3f, 0.2f}, kUnit, rt::Quat::euler(-35, 60, 5)), 0.5f},
        BoxPairCase{"FarApartWithAWideMargin", box({0, 0, 0}, kUnit, rt::Quat::euler(5, 5, 5)),
                    box({4, 4, 4}, kUnit, rt::Quat::euler(50, 0, 0)), 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
