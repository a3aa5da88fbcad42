// The opponent's automatic shot: once the opponent character has run past z -1196, its ball is shown
// and travels down the course to the fourth of the opponent's "BotObstacle" targets.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class BotShooting : public rt::Component {
public:
    rt::ObjectRef botCharacter;
    float speed = 1.2f; // step length of the ball's travel, world units
    rt::ObjectRef ball;
    std::vector<rt::ObjectRef> obstacles;
    int obstacleCount = 0;

    void start() override;
    void update() override;
    void Shoot();
    // Ready for the level just built: its targets gathered afresh, the ball hidden back where it
    // waited, the shot not yet taken. The level build calls it.
    void Rearm();

private:
    friend struct BotShootingRegistration;
    void gatherTargets();
    rt::Routine Travel(rt::ObjectRef target);

    bool control = false;
    rt::Vec3 ballStart{}; // where the ball waits for the shot, taken on the first frame
};
