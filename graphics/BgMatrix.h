// BgMatrix*: the matrix modes, the matrix stack that goes deeper than GL's, and the transforms.
#pragma once

// Matrix modes are the layer's indexes: 0 model-view, 1 projection, 2 texture. The stack
// counters follow the mode only when it is set through BgMatrixMode or BgOrtho2D.

/// glMatrixMode of the mode index; the layer's current mode becomes index. An index outside 0
/// to 2 is ignored.
void BgMatrixMode(int index);
/// The layer's current mode index (0 until set).
int BgCurrentMatrixMode();

/// Pushes the current matrix of the layer's mode and returns that mode's new depth. Model-view
/// pushes beyond the 31st keep the matrix in memory instead of on GL's stack, so the model-view
/// stack is as deep as memory allows; the other modes always use GL's stack.
unsigned short BgPushMatrix();
/// Undoes the matching BgPushMatrix of the layer's mode (the depth argument is not used). An
/// unmatched pop leaves the layer's depth at 0 (GL reports the stack underflow).
void BgPopMatrix(unsigned short depth = 0);
/// GL_MODELVIEW_MATRIX when the layer's mode is 0, else GL_PROJECTION_MATRIX.
void BgGetCurrentMatrix(float matrix[16]);
/// GL's stack depth of mode 0, 1 or 2; any other mode writes "Invalid mode." and aborts.
int BgMatrixStackDepth(int mode);

/// The projection becomes the 2-D orthographic projection (near -1, far 1); the model-view mode
/// is selected afterwards.
void BgOrtho2D(double left, double right, double bottom, double top);
/// Out: projection x model-view as GL computes it; the model-view mode is selected afterwards.
void BgGetProjectionModelviewMatrix(float out[16]);
/// glGetFloatv of GL_MODELVIEW_MATRIX.
void getModelviewMatrix(float matrix[16]);
/// glGetFloatv of GL_PROJECTION_MATRIX.
void getProjectionMatrix(float matrix[16]);
/// matrix := matrix x a translation along z by -64 x units / 2^min(depth bits, 16): a shift of
/// that many steps of the depth buffer of the current drawing area (of the current GL context
/// when no area is current or its depth bits are not known).
void BgApplyDepthOffset(float matrix[16], float units);

/// glRotatef (-roll, 0, 0, 1), then gluLookAt with up (0, 1, 0).
void BgLookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
              float rollDegrees);
/// The viewing transform that BgLookAt loads, computed in memory and laid out as GL's model-view
/// matrix: its columns are s, u and -f of the view, each with the translation -(axis . eye) in
/// the bottom row, and (0, 0, 0, 1), multiplied on the right by BtMatrixRotationZ of -roll.
void BgLookAtMatrix(float out[16], const float eye[3], const float centre[3], float rollDegrees);
/// glRotatef about the x, y or z axis; the angle in radians.
void BgRotateX(float angle);
void BgRotateY(float angle);
void BgRotateZ(float angle);

// One GL call each, arguments passed through.
void BgTranslate(float x, float y, float z);
void BgScale(float x, float y, float z);
void BgMultMatrix(const float matrix[16]);
void BgLoadMatrix(const float matrix[16]);
void BgLoadIdentity();
void BgFrustum(float left, float right, float bottom, float top, float zNear, float zFar);
void BgOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
