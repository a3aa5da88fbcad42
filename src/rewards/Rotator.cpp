/*
 * Scales each turn by the frame time, so at 20 a full turn takes 18 seconds.
 */
#include "rewards/Rotator.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

RT_CLASS(Rotator) { cls.field("rotationSpeed", &Rotator::rotationSpeed); }

void Rotator::update() { gameObject().rotate({0, rotationSpeed * rt::deltaTime(), 0}, rt::Space::Self); }
