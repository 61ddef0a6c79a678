// The web build's OpenGL: WebGL2 is OpenGL ES 3.0, whose header emscripten ships. The renderer
// asks for nothing outside it (no swizzles, no desktop-only calls).
#pragma once

#include <GLES3/gl3.h>
