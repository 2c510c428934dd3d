// The fixed-function OpenGL state that the viewport's tile passes and its
// primitives both set: texture units, the texture-environment combiner,
// blending and the pattern textures. Every call assumes the viewport's
// context is current.
#pragma once

#include <qopengl.h>

#include <initializer_list>

namespace Qorva {
namespace GPU {

class cTexture2D;

namespace FixedFunction {

void activeUnit(int unit);
void texCoord(int unit, float s, float t);

// One combiner stage: rgb and alpha functions with up to three and two
// (source, operand) arguments.
struct Arg
{
    GLenum source;
    GLenum operand;
};

void combine(GLenum rgbMode, std::initializer_list<Arg> rgb, GLenum alphaMode,
             std::initializer_list<Arg> alpha);
void envColor(float r, float g, float b, float a);
void resetUnit(int unit);
void blendOff();
void blendOn();
void bindPattern(const cTexture2D& pattern);

// The strip order top-left, top-right, bottom-left, bottom-right of a quad
// given top-left, top-right, bottom-right, bottom-left.
inline constexpr int kStrip[4] = {0, 1, 3, 2};

} // namespace FixedFunction
} // namespace GPU
} // namespace Qorva
