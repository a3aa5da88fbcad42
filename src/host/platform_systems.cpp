#include "host/platform_systems.h"

namespace rt::host {

void installPlatformSystems(Engine& engine, const GameOptions& options) {
    (void)engine;
    (void)options;
}

} // namespace rt::host
