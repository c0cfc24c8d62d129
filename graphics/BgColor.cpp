// BgColor*: colours, the colour mask, blending and the clear colour of the GL layer.
#include "graphics/BgColor.h"

#include <algorithm>
#include <cmath>

#include "graphics/BgGLHeaders.h"

namespace {

// Packs and unpacks colour words for OpenGL and keeps one mask pair for the whole process. Drawing
// colours pass through that pair on their way to glColor4ub; the clear colour and the colour-index
// calls bypass it. Blend factors are chosen by small indexes into a table.
unsigned int colorClearMask = 0;
// Applied after the clear mask, so a bit in both masks ends up set.
unsigned int colorSetBits = 0;

// The position in this table is the index callers pass to BgBlendFunc, so the order must not
// change.
const GLenum kBlendFactors[] = {
    GL_ZERO,      GL_ONE,           GL_DST_COLOR,          GL_SRC_COLOR,
    GL_ONE_MINUS_DST_COLOR,         GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,         GL_DST_ALPHA,          GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_ALPHA_SATURATE,          GL_CONSTANT_COLOR,
};
constexpr int kBlendFactorCount = sizeof kBlendFactors / sizeof kBlendFactors[0];

GLubyte byteAt(unsigned int word, int shift) {
    return static_cast<GLubyte>((word >> shift) & 0xFFu);
}

}  // namespace

void BgSetColorAlpha(unsigned int colour, unsigned int alpha) {
    // Alpha is merged before masking, so the mask can change it too. The top byte of colour should
    // be 0, as its bits would mix with alpha: 0x0000FF with alpha 255 becomes 0xFF0000FF.
    const unsigned int c = BgApplyColorMask(colour | alpha << 24);
    // With lighting on, OpenGL would compute the colour from lights and material instead. It stays
    // off afterwards.
    glDisable(GL_LIGHTING);
    glColor4ub(byteAt(c, 0), byteAt(c, 8), byteAt(c, 16), byteAt(c, 24));
}

void BgSetColor(unsigned int colour) {
    BgSetColorAlpha(colour, 255);
}

void BgSetColorMask(unsigned int clearMask, unsigned int setBits) {
    colorClearMask = clearMask;
    colorSetBits = setBits;
}

void BgGetColorMask(unsigned int* clearMask, unsigned int* setBits) {
    *clearMask = colorClearMask;
    *setBits = colorSetBits;
}

unsigned int BgApplyColorMask(unsigned int colour) {
    return (colour & ~colorClearMask) | colorSetBits;
}

void BgSetClearColor(unsigned int colour) {
    glClearColor(byteAt(colour, 0) / 255.0f, byteAt(colour, 8) / 255.0f,
                 byteAt(colour, 16) / 255.0f, byteAt(colour, 24) / 255.0f);
}

unsigned int BgGetClearColor() {
    GLfloat rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, rgba);
    unsigned int packed = 0;
    for (int k = 0; k < 4; ++k)
        packed |= static_cast<unsigned int>(std::lround(std::min(1.0f, std::max(0.0f, rgba[k])) * 255.0f)) << (8 * k);
    return packed;
}

void BgBlendFunc(int source, int destination) {
    if (source < 0 || source >= kBlendFactorCount || destination < 0 ||
        destination >= kBlendFactorCount)
        return;
    glBlendFunc(kBlendFactors[source], kBlendFactors[destination]);
    // Source times one plus destination times zero is a plain overwrite, so blending can be off.
    if (source == 1 && destination == 0)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
}

void BgColorMask(bool red, bool green, bool blue, bool alpha) {
    glColorMask(red, green, blue, alpha);
}

void BgSetColorIndex(int index) {
    glIndexi(index);
}

void BgSetClearIndex(int index) {
    glClearIndex(static_cast<GLfloat>(index));
}
