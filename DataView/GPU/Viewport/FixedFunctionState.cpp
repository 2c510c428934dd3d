// The fixed-function state shared by the viewport's tile passes and its
// primitives.
#include "DataView/GPU/Viewport/FixedFunctionState.h"

#include "DataView/GPU/OGL/OGLEntryPoints.h"
#include "DataView/GPU/OGL/Texture2D.h"

#include <QOpenGLContext>

namespace Qorva {
namespace GPU {
namespace FixedFunction {

// Sets fixed-function OpenGL state through thin wrappers that store nothing themselves; the result
// lives in the current context. The combiner, environment colour and pattern calls act on
// whichever texture unit is active, so activeUnit has to select it first. The unit calls prefer
// the ARB entry points when those are set and otherwise use the core ones.
void activeUnit(int unit)
{
    if (OGL::glActiveTextureARB)
        OGL::glActiveTextureARB(GLenum(GL_TEXTURE0 + unit));
    else
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
}

void texCoord(int unit, float s, float t)
{
    if (OGL::glMultiTexCoord2fARB)
        OGL::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0 + unit), s, t);
    else
        glMultiTexCoord2f(GLenum(GL_TEXTURE0 + unit), s, t);
}

// Arguments fill consecutive slots: the second rgb Arg goes to GL_SOURCE1_RGB and GL_OPERAND1_RGB.
// Slots without an Arg keep the unit's earlier values, so the lists must cover every argument
// their mode reads.
void combine(GLenum rgbMode, std::initializer_list<Arg> rgb, GLenum alphaMode,
             std::initializer_list<Arg> alpha)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(rgbMode));
    int i = 0;
    for (const Arg& a : rgb) {
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SOURCE0_RGB + i), GLint(a.source));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_RGB + i), GLint(a.operand));
        ++i;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(alphaMode));
    i = 0;
    for (const Arg& a : alpha) {
        // Alpha operands are given as colour operands.
        const GLenum op = a.operand == GL_SRC_COLOR             ? GL_SRC_ALPHA
                          : a.operand == GL_ONE_MINUS_SRC_COLOR ? GL_ONE_MINUS_SRC_ALPHA
                                                                : a.operand;
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SOURCE0_ALPHA + i), GLint(a.source));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_ALPHA + i), GLint(op));
        ++i;
    }
}

void envColor(float r, float g, float b, float a)
{
    const GLfloat c[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

// The unit stays active afterwards, so later texture calls still land on it.
void resetUnit(int unit)
{
    activeUnit(unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void blendOff()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void blendOn()
{
    glEnable(GL_BLEND);
    // Expects colour not premultiplied by alpha: at alpha 0.25 the result is a quarter source and
    // three quarters destination.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void bindPattern(const cTexture2D& pattern)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pattern.GLName());
}

} // namespace FixedFunction
} // namespace GPU
} // namespace Qorva
