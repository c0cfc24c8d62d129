// BgGLError: the one format in which GL errors are reported.
#pragma once

/// Writes "<where>: (<code>) <GLU's text for the code>" and a line feed to the error stream for
/// every pending GL error, taking each off the queue; true when there was at least one.
bool BgCheckGLError(const char* where);
/// Takes one error off the GL queue; true when it was not GL_NO_ERROR.
bool BgHasGLError();
