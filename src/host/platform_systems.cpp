#include "host/platform_systems.h"

#include "platform/ui/ui_input.h"

namespace rt::host {

void installPlatformSystems(Engine& engine, const GameOptions& options) {
    (void)options;
    ui::installUi(engine);
}

} // namespace rt::host
