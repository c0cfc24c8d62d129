// BgGLError: the one format in which GL errors are reported.
#include "graphics/BgGLError.h"

#include <cstdio>

#include "graphics/BgGLHeaders.h"

// Drains GL's error queue to stderr or probes it for one entry; both consume what they read, so a
// probe keeps that error out of a later report.
bool BgCheckGLError(const char* where) {
    bool reported = false;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        const GLubyte* text = gluErrorString(code);
        std::fprintf(stderr, "%s: (%d) %s\n", where, static_cast<int>(code),
                     text != nullptr ? reinterpret_cast<const char*>(text) : "");
        reported = true;
    }
    return reported;
}

bool BgHasGLError() {
    return glGetError() != GL_NO_ERROR;
}
