// An engine file that reaches into the game three ways; the layering check must name each.
#include "platform/core/probe.h"

#include <cmath>
#include <host/driver.h>

#include "../../round/Shooting.h"
#include "round/Shooting.h"
