/*
 * Lets the 3D view be drawn with fewer pixels than the surface has and then enlarged. After
 * create(), a frame calls begin(), draws the scene, binds its own framebuffer and viewport again
 * and calls present(). When begin() returns false, the caller has to draw into its own framebuffer
 * instead.
 */
#include "render/scene_target.h"

#include "platform/core/log.h"
#include "render/gl_program.h"
#include "render/shaders.h"

namespace rt::render {

float sceneScale(float pixelRatio) {
    // At 3 device pixels per CSS pixel this gives 2 / 3, so a view 1200 pixels wide is drawn 800
    // wide.
    return pixelRatio > kMaxScenePixelRatio ? kMaxScenePixelRatio / pixelRatio : 1.0f;
}

bool SceneTarget::create(std::string& why) {
    program_ = buildProgram(shaders::kStretchVertex, shaders::kStretchFragment, why);
    if (!program_) return false;
    glUseProgram(program_);
    // A sampler uniform is set on the program in use, hence the glUseProgram around it; present()
    // binds the picture to the same unit 0.
    glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    // A new context gets a fresh try; forget() leaves this flag alone.
    failed_ = false;
    return true;
}

void SceneTarget::destroy() {
    if (program_) glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    forget();
}

void SceneTarget::forget() {
    // Zero names and size make the next begin() build its objects again.
    program_ = vao_ = framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool SceneTarget::begin(int width, int height) {
    if (failed_ || !program_) return false;
    // Storage is made again just when the size changes; the names are kept.
    if (!framebuffer_ || width != width_ || height != height_) {
        if (!color_) glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!depth_) glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logWarning(
                "renderer: no offscreen picture for the 3D view; it is drawn at the screen's resolution");
            // Later frames return at the top, so the warning is not repeated until create() runs
            // again.
            failed_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void SceneTarget::present() {
    // The triangle has to cover the viewport whatever depth or winding says. These states stay off
    // afterwards, so the next drawing must set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace rt::render
