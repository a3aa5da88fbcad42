// The browser host: the game on a full-page portrait canvas through WebGL 2. The page (web/index.html)
// loads runtoss.js, which fetches the content pack (content_web.js) and then runs main(); from then on
// the browser's animation frames drive the engine.
// Touches and the mouse act as one finger (the page's events arrive through page_web.js); preferences
// live in localStorage and are flushed when the page is hidden or closed; the game pauses while the page is
// hidden; a lost WebGL context is waited out and the renderer's objects are made again when it comes back.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/bridge_web.h"
#include "host/driver.h"
#include "host/game_setup.h"
#include "host/json_writer.h"
#include "platform/core/file_pack.h"
#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/rect_transform.h"
#include "render/ad_overlay.h"
#include "render/render_system.h"
#include "render/scene_target.h"
#include "render/viewport.h"

namespace {

using namespace rt;

constexpr const char* kPrefsKey = "runtoss.prefs";

struct Page {
    std::unique_ptr<Engine> engine;
    render::RenderSystem* renderer = nullptr;
    std::unique_ptr<host::Driver> driver; // answers the page's dump questions, runs no frames itself
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0; // canvas pixels
    double lastFrame = -1;     // milliseconds
    bool hidden = false;
    bool contextLost = false;
    int activeTouch = -1; // the finger that acts; others are ignored
    bool mouseDown = false;
    long long frames = 0;
    std::string answer;
};

Page page;

// The page's side of the host (page_web.js): the canvas, its WebGL 2 context and its events.
extern "C" {
// Sizes the canvas's pixels to its CSS box times the device's pixel ratio and writes them to `size`
// (width, height, then the safe-area insets left, bottom, right, top); 0 while the canvas has no area.
int rt_page_fit(int* size);
// The canvas's WebGL 2 context, made current; 0 when the browser has none.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE rt_page_gl(int antialias);
void rt_page_listen();
}

// The content pack's size in bytes; -1 when it did not arrive (content_web.js said why).
EM_JS(int, rt_web_content_size, (), { return rtContent ? rtContent.length : -1; });

// Shows the page's message for `kind` (content_web.js's rtProblem). For the content pack, Retry fetches
// it again (past the browser's cache when it was damaged) and starts the game afresh.
EM_JS(void, rt_web_problem, (const char* kind), {
    var what = UTF8ToString(kind);
    var retry = null;
    if (what == 'download' || what == 'damaged') retry = function() {
            rtFetchContent(what == 'damaged').then(function() { _rt_page_start(); });
        };
    rtProblem(what, retry);
});

// Copies the content pack to `out` and lets the page's copy go.
EM_JS(void, rt_web_content_take, (char* out), {
    HEAPU8.set(rtContent, out);
    rtContent = null;
});

// The game's screen is the canvas: the picture fills it, the interface keeps clear of the insets.
void fitCanvas() {
    int size[6];
    if (!rt_page_fit(size)) return;
    page.width = size[0];
    page.height = size[1];
    Screen screen{size[0],
                  size[1],
                  {static_cast<float>(size[2]), static_cast<float>(size[3]), static_cast<float>(size[4]),
                   static_cast<float>(size[5])}};
    if (!(page.engine->screen() == screen)) page.engine->setScreen(screen);
}

Vec2 toCanvas(double x, double y) {
    return render::surfaceToCanvas({static_cast<float>(x), static_cast<float>(y)}, page.engine->screen());
}

// The game pauses while the page is hidden and while the publishing bridge holds it (its advert, its
// portal's pause).
void followPause() { page.engine->setPaused(page.hidden || host::bridgeHoldsGame(*page.engine)); }

// The kinds of pointer event page_web.js hands on, in its order.
enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

} // namespace

// The page's events, from page_web.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rt_page_touch(int kind, int finger, double x, double y) {
    Input& input = page.engine->input();
    Vec2 p = toCanvas(x, y);
    if (kind == kDown && page.activeTouch < 0) {
        if (render::handleAdvertTap(p, page.engine->screen())) return;
        page.activeTouch = finger;
        input.pointerDown(p.x, p.y);
    } else if (finger == page.activeTouch) {
        if (kind == kMove) {
            input.pointerMove(p.x, p.y);
        } else if (kind == kUp) {
            input.pointerMove(p.x, p.y);
            input.pointerUp();
            page.activeTouch = -1;
        } else if (kind == kCancel) {
            input.pointerCancel();
            page.activeTouch = -1;
        }
    }
}

EMSCRIPTEN_KEEPALIVE void rt_page_mouse(int kind, double x, double y) {
    Input& input = page.engine->input();
    Vec2 p = toCanvas(x, y);
    if (kind == kDown && !page.mouseDown && page.activeTouch < 0) {
        if (render::handleAdvertTap(p, page.engine->screen())) return;
        page.mouseDown = true;
        input.pointerDown(p.x, p.y);
    } else if (kind == kMove && page.mouseDown) {
        input.pointerMove(p.x, p.y);
    } else if (kind == kUp && page.mouseDown) {
        page.mouseDown = false;
        input.pointerMove(p.x, p.y);
        input.pointerUp();
    }
}

EMSCRIPTEN_KEEPALIVE void rt_page_hidden(int hidden) {
    page.hidden = hidden != 0;
    followPause();
    if (page.hidden) {
        // The page may never come back (a phone drops hidden tabs): keep the progress now.
        if (!prefs().flush()) logWarning("the preferences could not be saved when the page was hidden");
        if (page.mouseDown || page.activeTouch >= 0) page.engine->input().pointerCancel();
        page.mouseDown = false;
        page.activeTouch = -1;
    }
    page.lastFrame = -1;
}

EMSCRIPTEN_KEEPALIVE void rt_page_unload() { prefs().flush(); }

// 0 when the WebGL context is lost, 1 when it comes back.
EMSCRIPTEN_KEEPALIVE void rt_page_context(int restored) {
    if (!restored) {
        page.contextLost = true;
        page.renderer->renderer().forget();
        return;
    }
    emscripten_webgl_make_context_current(page.context);
    page.contextLost = !page.renderer->renderer().create();
    if (page.contextLost) {
        logError("the picture could not be rebuilt after the graphics context came back");
        rt_web_problem("lost");
    }
}
}

namespace {

EM_BOOL onAnimationFrame(double now, void*) {
    host::followPortalMute();
    followPause();
    if (page.hidden || page.contextLost || page.engine->paused()) {
        page.lastFrame = -1;
        return EM_TRUE;
    }
    // The first display frame, and the first after the page comes back, is one step.
    double seconds = page.lastFrame < 0 ? StepClock::kStep : (now - page.lastFrame) / 1000.0;
    page.lastFrame = now;
    fitCanvas();
    page.renderer->setSurfaceSize(page.width, page.height,
                                  static_cast<float>(emscripten_get_device_pixel_ratio()));
    page.engine->displayFrame(seconds);
    ++page.frames;
    host::tellBridge(*page.engine);
    return EM_TRUE;
}

bool makeContext() {
    // A screen dense enough for the 3D view to be drawn offscreen (where it has no samples of its own)
    // gains nothing from a multisampled canvas: the interface draws its own smooth edges, so the
    // samples would only multiply the fill of every interface pixel and the stretch.
    bool antialias = render::sceneScale(static_cast<float>(emscripten_get_device_pixel_ratio())) >= 1;
    page.context = rt_page_gl(antialias ? 1 : 0);
    return page.context > 0;
}

} // namespace

// The page's window into the running game, for tests and tools: the driver's dump lines and the name
// of the scene being played.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* runtoss_dump(const char* what) {
    try {
        if (!page.driver) host::Fault::raise("not running");
        page.answer = page.driver->dump(what ? what : "");
    } catch (const host::Fault& f) {
        host::JsonWriter w;
        w.beginObject().key("error").string(f.why).endObject();
        page.answer = w.str();
    }
    return page.answer.c_str();
}

// Runs driver script lines at once (`place`, `pref`, `set` ...; `frames` would run frames here and now).
// Answers "" when they ran, else the driver's "script:LINE: why".
EMSCRIPTEN_KEEPALIVE const char* runtoss_run(const char* script) {
    page.answer.clear();
    if (!page.driver) {
        page.answer = "not running";
        return page.answer.c_str();
    }
    try {
        page.driver->run(host::parseScript(script ? script : ""), page.answer);
    } catch (const host::Fault& bad) {
        page.answer = bad.message();
    }
    return page.answer.c_str();
}

// The canvas pixels and the interface's scale, as "width height scale".
EMSCRIPTEN_KEEPALIVE const char* runtoss_screen() {
    page.answer.clear();
    if (page.engine) {
        const Screen& s = page.engine->screen();
        page.answer =
            std::to_string(s.width) + " " + std::to_string(s.height) + " " + std::to_string(s.scale());
    }
    return page.answer.c_str();
}

// The rectangle of the interface element at `path` on the interface canvas, as "x y width height";
// "" when there is no such element.
EMSCRIPTEN_KEEPALIVE const char* runtoss_rect(const char* path) {
    page.answer.clear();
    GameObject* o = page.engine ? page.engine->world().findPath(path ? path : "") : nullptr;
    if (const RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr) {
        Rect box = r->rect();
        page.answer = std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.width) +
                      " " + std::to_string(box.height);
    }
    return page.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* runtoss_scene() {
    return page.engine ? page.engine->sceneName().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE double runtoss_frames() { return static_cast<double>(page.frames); }

// The notice the player is shown now, "" when none.
EMSCRIPTEN_KEEPALIVE const char* runtoss_notice() {
    page.answer = page.engine ? noticeShowing(page.engine->time().unscaledTime) : "";
    return page.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double runtoss_steps() {
    return page.engine ? static_cast<double>(page.engine->time().frameCount) : 0;
}
}

namespace {

// The page has said why when this fails.
bool mountContent() {
    const int size = rt_web_content_size();
    if (size < 0) {
        rt_web_problem("download");
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    rt_web_content_take(bytes.data());
    FilePack pack;
    std::string why;
    if (!pack.parse(bytes, why)) {
        std::fprintf(stderr, "runtoss: runtoss.data is damaged: %s\n", why.c_str());
        rt_web_problem("damaged");
        return false;
    }
    mountFilePack(std::move(pack));
    return true;
}

bool start() {
    if (!mountContent()) return false;
    // A retry keeps the context made the first time.
    if (page.context <= 0 && !makeContext()) {
        std::fprintf(stderr, "runtoss: this browser has no WebGL 2\n");
        rt_web_problem("webgl");
        return false;
    }
    setPrefs(makeBrowserPrefs(kPrefsKey));
    host::GameOptions options;
    options.audioDevice = true;
    options.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);
    page.engine = host::makeGameEngine(options);
    if (!page.engine) {
        rt_web_problem("damaged");
        return false;
    }
    page.renderer = render::installRenderer(*page.engine);
    if (!page.renderer) {
        page.engine.reset();
        rt_web_problem("webgl");
        return false;
    }
    page.driver =
        std::make_unique<host::Driver>(*page.engine, host::DriverOptions{}, [](const std::string&) {});
    host::connectBridge(*page.engine);

    rt_page_listen();
    fitCanvas();
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return true;
}

} // namespace

// Starts the game: once a publishing bridge's storage has given the save back (at once without one),
// and again from the page's Retry after a content pack that did not arrive. 1 when the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE int rt_page_start() {
    try {
        if (start()) return 1;
        std::fprintf(stderr, "runtoss: the game cannot start\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runtoss: the game cannot start: %s\n", e.what());
        rt_web_problem("crash");
    }
    return 0;
}

// main returns while the bridge waits; the page's loop takes over.
int main() {
    host::beginBridge(kPrefsKey, [] { rt_page_start(); });
    return 0;
}
