// Moves an interface element along its waypoints, in the plane z = 0, and stops on the last one.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class RectTransform;
} // namespace rt

class FollowThePath : public rt::Component {
public:
    std::vector<rt::Ref<rt::RectTransform>> waypoints; // in order; their world positions are the path
    float moveSpeed = 2;                               // world units per second
    int waypointIndex = 0;                             // the waypoint headed for; the count once done

    void start() override;
    void update() override;

private:
    void Move();
};
