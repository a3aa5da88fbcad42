// The row of opponent icons on the play panel: one icon shown per opponent, ticked off one at a time.
// Scene events call its two operations.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

class EnemyUIController : public rt::Component {
public:
    // The tally of the level scene; unset until its component wakes.
    static rt::Ref<EnemyUIController> enemyUIControl;

    rt::Sprite baseIcon; // an unticked icon
    rt::Sprite airIcon;
    rt::Sprite tickIcon;                          // marks a ticked-off opponent
    std::vector<rt::Ref<rt::Image>> enemysIcon;   // shown one per opponent
    std::vector<rt::Ref<rt::Image>> enemysSprite; // take tickIcon, in ticking order
    int k = 0;
    int x = 0; // the next image to tick

    void awake() override;

    // Shows the first `count` icons and hides the rest; ticked images go back to `baseIcon` and
    // ticking starts again at the first image.
    void SetTotalCount(int count);
    void TickEnemy();
};
