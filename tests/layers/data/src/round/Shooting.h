// A game header that may use the engine.
#pragma once

#include "platform/core/probe.h"
