// Feeds arbitrary bytes to the scene loader as a scene file, with the game's own classes registered,
// so component fields of every type and template references are reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (rt::setLogEcho(false), true);
    (void)quiet;
    rt::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::content::loadSceneText(engine.world(), RUNTOSS_FUZZ_DATA, "fuzz.json", text);
    rt::takeKeptLog();
    return 0;
}
