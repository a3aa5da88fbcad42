/*
 * Registers the probe's methods by name, so that bindings can find them.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "ui_probe.h"

RT_CLASS(UiProbe) {
    cls.op("Ping", &UiProbe::Ping);
    cls.op("Take", &UiProbe::Take);
    cls.op("Name", &UiProbe::Name);
    cls.op("Fail", &UiProbe::Fail);
}
