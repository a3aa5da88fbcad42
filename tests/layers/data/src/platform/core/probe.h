// An engine header that keeps to the engine.
#pragma once

#include "platform/core/probe.h"
