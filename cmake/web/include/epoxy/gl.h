#pragma once
// The web build's stand-in for libepoxy: WebGL2 is GLES 3.0, whose functions emscripten links
// directly (no loader is needed).
#include <GLES3/gl3.h>

#include <cstring>

// GLES 3.0 offers what the renderer needs of desktop GL 3.3: report a WebGL2 context as 33 and
// anything less (a WebGL 1 context) as what it is.
inline int epoxy_gl_version() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v && std::strncmp(v, "OpenGL ES 3", 11) == 0 ? 33 : 20;
}
