/*
 * Registers Replay as an operation, so scene content can trigger the scene change.
 */
#include "flow/ReplayButton.h"

#include "flow/SceneNames.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

RT_CLASS(ReplayButton) { cls.op("Replay", &ReplayButton::Replay); }

void ReplayButton::Replay() { rt::engine().loadScene(scenes::UIFullScene); }
