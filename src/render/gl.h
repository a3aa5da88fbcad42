// OpenGL ES 3.0, the one graphics API of every host (Mesa on the desktop, WebGL 2 in the browser).
#pragma once

#include <GLES3/gl3.h>
