/*
 * Runs the game in a GLFW window with an OpenGL ES 3 context. The options are read first, then the
 * window, the preferences, the engine and the renderer are made in that order, and the display
 * loop calls back through a DisplayWindow to poll, wait and present. Mouse and focus callbacks
 * reach the engine through a WindowState kept in the window's user pointer, whose pressed flag
 * makes the left button behave as one finger. The engine is released while the window and its
 * context still exist.
 */
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/arguments.h"
#include "host/display_loop.h"
#include "host/game_setup.h"
#include "host/window_main.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "render/ad_overlay.h"
#include "render/png_file.h"
#include "render/render_system.h"
#include "render/viewport.h"

namespace rt::host {
namespace {

// Gives back the exit status for a bad option, so the parser can print the reason and leave in one
// statement.
int usage(const std::string& why) {
    std::fprintf(stderr, "runtoss: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: runtoss [--content DIR] [--prefs FILE] [--scene NAME] [--seed N] [--frames N]\n"
                 "               [--screenshot FILE.png]\n");
    return 2;
}

struct WindowState {
    Engine* engine = nullptr;
    render::RenderSystem* renderer = nullptr;
    // True from a press the game accepted until its release or the loss of focus; moves and
    // releases outside that span are dropped.
    bool pressed = false;
};

// Window coordinates are in screen units; the framebuffer may have more pixels (a high-density
// screen), so positions scale to framebuffer pixels before they map to the interface canvas.
Vec2 canvasPoint(GLFWwindow* window, const Engine& engine, double x, double y) {
    // A 540x960 window with a 1080x1920 framebuffer turns the cursor position (270, 480) into
    // pixel (540, 960). The test for a size of 0 below keeps the division valid when the window
    // has no area.
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    Vec2 pixels{static_cast<float>(x * fw / (ww > 0 ? ww : 1)),
                static_cast<float>(y * fh / (wh > 0 ? wh : 1))};
    return render::surfaceToCanvas(pixels, engine.screen());
}

void onButton(GLFWwindow* window, int button, int action, int) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    Vec2 p = canvasPoint(window, *s->engine, x, y);
    if (action == GLFW_PRESS && !s->pressed) {
        // The advert gets the tap before the game does. Returning with pressed still false means
        // the moves and the release that follow are ignored too.
        if (render::handleAdvertTap(p, s->engine->screen())) return;
        s->pressed = true;
        s->engine->input().pointerDown(p.x, p.y);
    } else if (action == GLFW_RELEASE && s->pressed) {
        s->pressed = false;
        // The finger is first brought to where the button was let go, so the release does not
        // count at an older cursor position.
        s->engine->input().pointerMove(p.x, p.y);
        s->engine->input().pointerUp();
    }
}

void onCursor(GLFWwindow* window, double x, double y) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
    // A mouse moves without a button held, but a finger exists only while it touches, so hovering
    // is not passed on.
    if (!s->pressed) return;
    Vec2 p = canvasPoint(window, *s->engine, x, y);
    s->engine->input().pointerMove(p.x, p.y);
}

void onFocus(GLFWwindow* window, int focused) {
    // A finger held when the window loses focus would never be released.
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
    if (!focused && s->pressed) {
        // Clearing the flag makes a later button release do nothing, so a cancelled touch is not
        // ended a second time.
        s->pressed = false;
        s->engine->input().pointerCancel();
    }
}

GLFWwindow* openWindow() {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The height is 960 or 85% of the monitor's, whichever is less, but at least 320, and the
    // width follows at 9:16. A 1080-line monitor gives 918 and a width of 516; a 1440-line one
    // would allow 1224, so the height stays 960 and the width is 540.
    int height = 960;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor); mode && mode->height * 85 / 100 < height)
            height = mode->height * 85 / 100;
    if (height < 320) height = 320;
    int width = height * 9 / 16;
    GLFWwindow* w = glfwCreateWindow(width, height, "Runtoss", nullptr, nullptr);
    if (!w) {
        // Some drivers give GL ES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        // GLFW keeps its hints between calls, so the second try still asks for ES 3.0. If it fails
        // as well, null goes back to the caller.
        w = glfwCreateWindow(width, height, "Runtoss", nullptr, nullptr);
    }
    return w;
}

} // namespace

int runWindow(int argc, char** argv) {
    GameOptions options;
    options.audioDevice = true;
    // The clock gives each run its own seed unless --seed replaces it below.
    options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string prefsPath = defaultPrefsPath(), screenshot;
    long long frameLimit = -1;
    Arguments args(argc, argv);
    // Parsing ends before GLFW starts, so a bad option can return at once with nothing to undo.
    for (std::string arg; args.next(arg);) {
        int n = 0;
        if (arg == "--content") {
            if (!args.value(options.contentDir)) return usage("--content needs a folder");
        } else if (arg == "--prefs") {
            if (!args.value(prefsPath)) return usage("--prefs needs a file");
        } else if (arg == "--scene") {
            if (!args.value(options.firstScene)) return usage("--scene needs a name");
        } else if (arg == "--seed") {
            if (!args.number(n, 0)) return usage("--seed needs a whole number");
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--frames") {
            if (!args.number(n, 1)) return usage("--frames needs a whole number from 1");
            frameLimit = n;
        } else if (arg == "--screenshot") {
            if (!args.value(screenshot)) return usage("--screenshot needs a file");
        } else {
            return usage("unknown option " + arg);
        }
    }

    if (!glfwInit()) {
        std::fprintf(stderr, "runtoss: no window system\n");
        return 1;
    }
    GLFWwindow* window = openWindow();
    if (!window) {
        std::fprintf(stderr, "runtoss: no window with OpenGL ES 3\n");
        glfwTerminate();
        return 1;
    }
    // GL calls need a current context on this thread, so this comes before the renderer is
    // installed.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    // Set before the engine is made, so preferences read while the game starts come from the
    // chosen file.
    setPrefs(makeFilePrefs(prefsPath));
    int status = 0;
    {
        std::unique_ptr<Engine> engine = makeGameEngine(options);
        // A missing engine gives a missing renderer, so the one test below covers both failures.
        render::RenderSystem* renderer = engine ? render::installRenderer(*engine) : nullptr;
        if (!renderer) {
            std::fprintf(stderr, "runtoss: the game cannot start (see the log)\n");
            status = 1;
        } else {
            // The callbacks read this object through the user pointer, so the pointer is set
            // before they are registered and cleared before the object goes out of scope.
            WindowState state{engine.get(), renderer};
            glfwSetWindowUserPointer(window, &state);
            glfwSetMouseButtonCallback(window, onButton);
            glfwSetCursorPosCallback(window, onCursor);
            glfwSetWindowFocusCallback(window, onFocus);
            DisplayWindow display;
            display.now = [] { return glfwGetTime(); };
            display.open = [window] { return !glfwWindowShouldClose(window); };
            display.minimised = [window] { return glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0; };
            // Events come first, so a resize handled in this poll is already in the sizes read
            // after it. The renderer gets each size with its pixel ratio (1080 over 540 gives 2),
            // while the engine's screen changes only for a new size that is not empty, and so
            // keeps its last real size while the window has no area.
            display.pollEvents = [window, renderer, &engine] {
                glfwPollEvents();
                int fw = 0, fh = 0, ww = 0, wh = 0;
                glfwGetFramebufferSize(window, &fw, &fh);
                glfwGetWindowSize(window, &ww, &wh);
                renderer->setSurfaceSize(fw, fh,
                                         ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f);
                if (fw > 0 && fh > 0 && (engine->screen().width != fw || engine->screen().height != fh))
                    engine->setScreen({fw, fh});
            };
            display.waitEvents = [] { glfwWaitEvents(); };
            display.present = [&](long long frame) {
                if (frame == frameLimit && !screenshot.empty()) {
                    // The picture is read before the swap, because the back buffer's contents are
                    // undefined after it. A failed write sets the exit status but does not stop
                    // the loop here.
                    const int fw = renderer->surfaceWidth(), fh = renderer->surfaceHeight();
                    std::string why;
                    if (!render::writePng(screenshot, fw, fh, render::readPixels(fw, fh), why)) {
                        std::fprintf(stderr, "runtoss: %s\n", why.c_str());
                        status = 1;
                    }
                }
                glfwSwapBuffers(window);
            };
            runDisplayLoop(*engine, display, frameLimit);
            glfwSetWindowUserPointer(window, nullptr);
        }
        // Released here, ahead of the preference swap and the end of the window, so the engine's
        // teardown still has the file preferences and a live GL context.
        engine.reset();
    }
    setPrefs(makeMemoryPrefs());
    glfwDestroyWindow(window);
    glfwTerminate();
    return status;
}

} // namespace rt::host
