// Placed in the scene; has no behaviour of its own.
#pragma once

#include "platform/core/component.h"

class CoinMovement : public rt::Component {};
