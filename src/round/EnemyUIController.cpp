/*
 * Keeps a row of icons in step with a count: SetTotalCount shows as many as asked and restarts the
 * ticking, and each TickEnemy marks the next image. The index x carries the place between calls,
 * so SetTotalCount comes first in a round.
 */
#include "round/EnemyUIController.h"

#include "platform/core/errors.h"
#include "platform/core/registry.h"

rt::Ref<EnemyUIController> EnemyUIController::enemyUIControl;

RT_CLASS(EnemyUIController) {
    cls.field("baseIcon", &EnemyUIController::baseIcon);
    cls.field("airIcon", &EnemyUIController::airIcon);
    cls.field("tickIcon", &EnemyUIController::tickIcon);
    cls.field("enemysIcon", &EnemyUIController::enemysIcon);
    cls.field("enemysSprite", &EnemyUIController::enemysSprite);
    cls.field("k", &EnemyUIController::k);
    cls.field("x", &EnemyUIController::x);
    cls.op("SetTotalCount", &EnemyUIController::SetTotalCount);
    cls.op("TickEnemy", &EnemyUIController::TickEnemy);
    cls.staticInstance(EnemyUIController::enemyUIControl);
}

void EnemyUIController::awake() { enemyUIControl = this; }

void EnemyUIController::SetTotalCount(int count) {
    for (const rt::Ref<rt::Image>& icon : enemysIcon) icon->gameObject().setActive(false);
    // A new count is a new round: the ticks of the last one would show an opponent as done before
    // it has thrown.
    for (const rt::Ref<rt::Image>& icon : enemysSprite)
        if (icon->sprite.name == tickIcon.name) icon->sprite = baseIcon;
    k = 0;
    x = 0;
    // Every icon was hidden above, so a count of 3 leaves just icons 0, 1 and 2 showing, and a
    // count of 0 leaves none.
    for (int i = 0; i < count; ++i) rt::at(enemysIcon, i)->gameObject().setActive(true);
}

// Ticks in list order: the first call after SetTotalCount changes image 0 and leaves x at 1 for
// the next.
void EnemyUIController::TickEnemy() {
    rt::at(enemysSprite, x)->sprite = tickIcon;
    x += 1;
}
