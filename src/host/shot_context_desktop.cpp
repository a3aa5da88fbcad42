// Offscreen GL through EGL: Mesa's surfaceless platform needs no display server at all; the default
// display (X, Wayland) is the fallback.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "host/shot_context.h"
#include "render/gl.h"

namespace rt::host {
namespace {

// Owns the display, the context and the framebuffer with its two renderbuffers. The members start
// at their "none" values and open() fills them step by step, so the destructor can tell how far it
// got and also clean up after a failed open.
class EglContext : public OffscreenContext {
public:
    ~EglContext() override {
        if (display_ == EGL_NO_DISPLAY) return;
        // GL calls need a current context, so the GL objects are deleted first and just when
        // eglMakeCurrent had succeeded. Names still at 0 are ignored by the delete calls.
        if (context_ != EGL_NO_CONTEXT && current_) {
            glDeleteFramebuffers(1, &fbo_);
            const GLuint rbs[] = {color_, depth_};
            glDeleteRenderbuffers(2, rbs);
        }
        // Unbinds the context before destroying it, since EGL puts off the destruction of a
        // context that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }

    // Call once on a fresh object. On false, `why` says which step failed, and what was made until
    // then is left to the destructor.
    bool open(int width, int height, std::string& why) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The entry point is an extension and may be absent; display_ then stays EGL_NO_DISPLAY
        // and the default display is tried.
        if (getPlatformDisplay)
            display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display can be returned and still fail to initialize, so both are tested before
        // falling back.
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
                // Tells the destructor that there is no initialized display to terminate.
                display_ = EGL_NO_DISPLAY;
                why = "no EGL display";
                return false;
            }
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        // The call can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &found) || found < 1) {
            why = "no EGL configuration for OpenGL ES 3";
            return false;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            why = "no OpenGL ES 3 context";
            return false;
        }
        // Works without any EGL surface, which the driver has to support; drawing goes to the
        // framebuffer made below.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            why = "the OpenGL ES 3 context cannot be made current without a surface";
            return false;
        }
        current_ = true;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &fbo_);
        // Stays bound after open() returns, so reads and draws go to it until something else is
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            why = "the offscreen framebuffer is incomplete";
            return false;
        }
        return true;
    }

    unsigned framebuffer() const override { return fbo_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool current_ = false;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

} // namespace

std::unique_ptr<OffscreenContext> makeOffscreenContext(int width, int height, std::string& why) {
    auto c = std::make_unique<EglContext>();
    // Returning null destroys the half-open object, which releases what it had acquired.
    if (!c->open(width, height, why)) return nullptr;
    return c;
}

} // namespace rt::host
