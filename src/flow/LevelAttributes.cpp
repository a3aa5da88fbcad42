/*
 * Registers the level number and next-level link as scene-settable fields, without behaviour.
 */
#include "flow/LevelAttributes.h"

#include "platform/core/registry.h"

RT_CLASS(LevelAttributes) {
    cls.field("id", &LevelAttributes::id);
    cls.field("next", &LevelAttributes::next);
}
