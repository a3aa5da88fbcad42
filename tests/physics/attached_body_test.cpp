/*
 * Asks one collider for its body after each change around it, and expects the nearest body at or
 * above it in the parent chain, or null where there is none. No frame runs here, so a destroyed
 * body goes only at flushDestroyed.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// The body a collider belongs to follows every change of components and parents, however often it
// was asked for before.
TEST_F(Physics, TheAttachedBodyFollowsAddedRemovedAndReparentedBodies) {
    rt::GameObject& holder = w().createObject("Holder");
    rt::GameObject& part = w().createObject("Part", &holder);
    auto& collider = w().addComponent<rt::BoxCollider>(part);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);

    auto& upper = w().addComponent<rt::Rigidbody>(holder);
    EXPECT_EQ(collider.attachedRigidbody(), &upper);

    // A body on the collider's own object wins over the one on its parent.
    auto& own = w().addComponent<rt::Rigidbody>(part);
    EXPECT_EQ(collider.attachedRigidbody(), &own);

    w().destroy(own);
    EXPECT_EQ(collider.attachedRigidbody(), &own) << "still there until the frame ends";
    w().flushDestroyed();
    EXPECT_EQ(collider.attachedRigidbody(), &upper);

    part.setParent(nullptr);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    part.setParent(&holder);
    EXPECT_EQ(collider.attachedRigidbody(), &upper);

    rt::GameObject& loose = w().createObject("Loose");
    auto& looseCollider = w().addComponent<rt::SphereCollider>(loose);
    auto& looseBody = w().addComponent<rt::Rigidbody>(loose);
    EXPECT_EQ(looseCollider.attachedRigidbody(), &looseBody);
    // The copied collider must answer with the body on its own copy, not with looseBody.
    rt::GameObject& copy = w().instantiate(loose);
    EXPECT_EQ(copy.getComponent<rt::SphereCollider>()->attachedRigidbody(),
              copy.getComponent<rt::Rigidbody>());
}

} // namespace
