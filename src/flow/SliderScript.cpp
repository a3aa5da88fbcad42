/*
 * Registers two object references for the scene to fill.
 */
#include "flow/SliderScript.h"

#include "platform/core/registry.h"

RT_CLASS(SliderScript) {
    cls.field("playerModel", &SliderScript::playerModel);
    cls.field("finishControl", &SliderScript::finishControl);
}
