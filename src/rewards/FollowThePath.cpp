/*
 * Starts on the current waypoint and heads for one waypoint at a time, moving the index on at each
 * arrival.
 */
#include "rewards/FollowThePath.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

RT_CLASS(FollowThePath) {
    cls.field("waypoints", &FollowThePath::waypoints);
    cls.field("moveSpeed", &FollowThePath::moveSpeed);
    cls.field("waypointIndex", &FollowThePath::waypointIndex);
}

// An empty list or an index out of range leaves the element where the scene put it.
void FollowThePath::start() {
    if (waypointIndex < 0 || static_cast<size_t>(waypointIndex) >= waypoints.size()) return;
    gameObject().setPosition(waypoints[static_cast<size_t>(waypointIndex)]->gameObject().position());
}

void FollowThePath::update() { Move(); }

void FollowThePath::Move() {
    // Also the end of the path: once the index equals the count, the element stays put.
    if (waypointIndex < 0 || static_cast<size_t>(waypointIndex) >= waypoints.size()) return;
    const rt::Vec3 target = waypoints[static_cast<size_t>(waypointIndex)]->gameObject().position();
    const rt::Vec3 here = gameObject().position();
    // The path lies in the screen plane: x and y head for the waypoint, z is held at 0.
    gameObject().setPosition(
        rt::moveTowards({here.x, here.y, 0}, {target.x, target.y, 0}, moveSpeed * rt::deltaTime()));
    // Compares the full position, z included, so it relies on waypoints lying at z = 0.
    if (gameObject().position() == target) ++waypointIndex;
}
