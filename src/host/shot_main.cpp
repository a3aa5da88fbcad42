/*
 * Draws a single picture of the state a simulator script ends in. It takes --size and the output
 * file for itself, hands the remaining arguments to runSim, and joins the run through two hooks:
 * one installs the renderer before the script, the other draws and writes the file after it. The
 * GL context is made first and outlives runSim, so the engine is destroyed while the context still
 * exists.
 */
#include "host/shot_main.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/shot_context.h"
#include "host/sim_main.h"
#include "platform/core/screen.h"
#include "platform/core/text.h"
#include "render/png_file.h"
#include "render/render_system.h"

namespace rt::host {
namespace {

constexpr int kMaxSide = 8192;

int usage(const std::string& why) {
    std::fprintf(stderr, "runtoss shot: %s\n", why.c_str());
    std::fprintf(stderr, "usage: runtoss shot [--size WxH] [--screen WxH] [sim options] SCRIPT OUT.png\n"
                         "  --size: the picture's pixels (default: half the screen's)\n");
    return 2;
}

// Needs both sides from 1 to kMaxSide; a text without an x fails before either number is parsed.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    return x != std::string::npos && tryParseInt(text.substr(0, x), width) &&
           tryParseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= kMaxSide &&
           height <= kMaxSide;
}

} // namespace

int runShot(int argc, char** argv) {
    int width = 0, height = 0;
    Screen screen;
    std::vector<char*> simArgs;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--size") {
            if (i + 1 >= argc || !parseSize(argv[i + 1], width, height))
                return usage("--size needs WIDTHxHEIGHT, each 1 to 8192");
            ++i;
        } else if (arg == "--screen") {
            // The simulator takes the screen too; the picture follows its shape.
            if (i + 1 >= argc || !parseScreenSize(argv[i + 1], screen))
                return usage("--screen needs WIDTHxHEIGHT in pixels, each 1 to 16384");
            // Both the option and its value are passed on, because runSim parses them again for
            // the engine.
            simArgs.push_back(argv[i]);
            simArgs.push_back(argv[++i]);
        } else {
            simArgs.push_back(argv[i]);
        }
    }
    // The last argument is the output file, so one that begins with a dash means the file was left
    // out. The count is checked first, which keeps back() valid.
    if (simArgs.size() < 2 || simArgs.back()[0] == '-') return usage("needs a script and the picture's file");
    std::string out = simArgs.back();
    simArgs.pop_back();
    // Still 0 just when --size was not given, as parseSize refuses zero. A 1080x1920 screen gives
    // a 540x960 picture; the clamp keeps a side of 1 from halving to 0.
    if (width == 0) {
        width = std::clamp(screen.width / 2, 1, kMaxSide);
        height = std::clamp(screen.height / 2, 1, kMaxSide);
    }

    std::string why;
    std::unique_ptr<OffscreenContext> context = makeOffscreenContext(width, height, why);
    if (!context) {
        std::fprintf(stderr, "runtoss shot: %s\n", why.c_str());
        return 1;
    }
    // Set by the started hook and used by the finished one, which runSim calls only if the start
    // succeeded.
    render::RenderSystem* renderer = nullptr;
    SimHooks hooks;
    hooks.started = [&](Engine& engine) {
        renderer = render::installRenderer(engine);
        if (!renderer) {
            std::fprintf(stderr, "runtoss shot: the renderer cannot be made (see the log)\n");
            return false;
        }
        // Only the last frame is pictured; drawing the others would only cost time.
        renderer->setDrawEveryFrame(false);
        renderer->setSurfaceSize(width, height);
        return true;
    };
    hooks.finished = [&](Engine& engine) {
        // The engine is still alive here; runSim destroys it after this hook returns.
        renderer->drawNow(engine.world());
        std::string failure;
        if (!render::writePng(out, width, height, render::readPixels(width, height), failure)) {
            std::fprintf(stderr, "runtoss shot: %s\n", failure.c_str());
            return false;
        }
        return true;
    };
    return runSim(static_cast<int>(simArgs.size()), simArgs.data(), hooks);
}

} // namespace rt::host
