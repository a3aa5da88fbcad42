/*
 * Registers the component type with no fields or operations.
 */
#include "flow/SliderControl.h"

#include "platform/core/registry.h"

RT_CLASS(SliderControl) {}
