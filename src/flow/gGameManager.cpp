/*
 * Registers gGameManager through the core registry's macro, with an empty body.
 */
#include "flow/gGameManager.h"

#include "platform/core/registry.h"

RT_CLASS(gGameManager) {}
