/*
 * Registers the component with no fields and no operations.
 */
#include "rewards/CoinMovement.h"

#include "platform/core/registry.h"

RT_CLASS(CoinMovement) {}
