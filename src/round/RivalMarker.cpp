/*
 * Places a marker along the progress bar from the rival's position on the course, and shows a sign
 * when the rival is behind the player and out of the camera's picture. Everything is worked out
 * anew in each update, and both are hidden once the player's finishControl is set.
 */
#include "round/RivalMarker.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/ui/rect_transform.h"
#include "player/CharacterControl.h"

RT_CLASS(RivalMarker) {
    cls.field("player", &RivalMarker::player);
    cls.field("rival", &RivalMarker::rival);
    cls.field("bar", &RivalMarker::bar);
    cls.field("marker", &RivalMarker::marker);
    cls.field("behindSign", &RivalMarker::behindSign);
    cls.field("bottomMargin", &RivalMarker::bottomMargin);
}

void RivalMarker::update() {
    CharacterControl& runner = *player;
    const bool running = !runner.finishControl;
    marker->gameObject().setActive(running);
    if (!running) {
        behindSign->setActive(false);
        return;
    }
    const rt::Vec3 body = rival->gameObject().transformPoint(rival->center);
    // The same share of the bar as the player's fill would be at the rival's place on the course.
    const float share = std::clamp(runner.runProgress(body.z), 0.0f, 1.0f);
    // Measures from the bar's middle: on a bar 400 wide, a share of 0.75 puts the marker (0.75 -
    // 0.5) * 400 = 100 to the right, and 0 puts it at the left end.
    marker->anchoredPosition = {bar->anchoredPosition.x + (share - 0.5f) * bar->sizeDelta.x,
                                bar->anchoredPosition.y};
    // The runners run toward -z.
    const bool behind = body.z > runner.gameObject().position().z;
    behindSign->setActive(behind && !inPicture(body));
}

bool RivalMarker::inPicture(rt::Vec3 point) const {
    const rt::Screen& screen = gameObject().world().screen();
    const rt::Vec3 at = player->camera->worldToScreenPoint(point, screen);
    // Both parts are scaled to screen pixels: a safe area starting at 20 and a margin of 100 at
    // scale 2 give 240.
    const float bottom = screen.safeArea().y * screen.scale() + bottomMargin * screen.scale();
    // The depth test comes first because a point behind the camera can still project to
    // coordinates within the screen.
    return at.z > 0 && at.x >= 0 && at.x <= static_cast<float>(screen.width) && at.y >= bottom &&
           at.y <= static_cast<float>(screen.height);
}
