// Where the rival is during the run, on the play panel: a marker in the opponent's colour rides the
// level progress bar at the opponent's own progress, beside the player's fill, and a sign at the
// bottom of the screen says the rival is behind while the run camera cannot show it (a runner close
// behind the player is under the camera, which looks down from behind and above the player). Both
// are hidden once the player has crossed the finish.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {
class Collider;
class RectTransform;
} // namespace rt

class CharacterControl;

class RivalMarker : public rt::Component {
public:
    rt::Ref<CharacterControl> player; // whose run, bar and camera the marker goes by
    rt::Ref<rt::Collider> rival;      // the opponent's body: its figure is drawn where this is
    rt::Ref<rt::RectTransform> bar;   // the level progress bar
    // Rides the bar: it has the bar's anchors and pivot, so its position is the bar's shifted along.
    rt::Ref<rt::RectTransform> marker;
    rt::ObjectRef behindSign;
    // Canvas pixels at the bottom of the screen where the rival's middle does not count as seen: the
    // advert banner, and a little above it, where the banner still hides half of the figure.
    float bottomMargin = 0;

    void update() override;

private:
    bool inPicture(rt::Vec3 point) const;
};
