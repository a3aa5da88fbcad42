// Where the 3D view is drawn when the screen has more pixels than it needs: an offscreen picture of a
// capped size, stretched over the view's rectangle afterwards with smooth filtering. A phone's screen
// packs three device pixels or more to each CSS pixel; past two, more pixels only cost fill without
// showing, and the game's flat colours and soft fog look the same from fewer. The interface is drawn
// over it at the screen's full sharpness.
#pragma once

#include <string>

#include "render/gl.h"

namespace rt::render {

// Device pixels to a CSS pixel beyond which the 3D view is drawn at a lower resolution.
inline constexpr float kMaxScenePixelRatio = 2;

// The 3D view's share of the screen's resolution at `pixelRatio` device pixels per CSS pixel: 1 up
// to kMaxScenePixelRatio, less beyond it.
float sceneScale(float pixelRatio);

class SceneTarget {
public:
    // Builds the stretching program in the current context; false with `why` when it does not build.
    bool create(std::string& why);
    void destroy();
    void forget();

    // Binds the offscreen picture, made `width` x `height` pixels, as the framebuffer and its whole
    // area as the viewport. False (logged once) when the GL has no such framebuffer to give.
    bool begin(int width, int height);
    // Stretches the picture over the viewport of the framebuffer bound now.
    void present();

private:
    GLuint program_ = 0, vao_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

} // namespace rt::render
