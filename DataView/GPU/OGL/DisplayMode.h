// The frame-buffer layout a GL widget asks for, and what it obtained.
#pragma once

namespace Qorva {
namespace GPU {

// -1 in width, height or colour bits: take the screen's value; -1 in depth or
// stencil bits: choose automatically (GPUCaps::CheckDepthStencil).
struct sDisplayMode
{
    int width = -1;
    int height = -1;
    int colorBits = -1;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    bool fitToWidget = true;
    bool doubleBuffer = true;
    // Takes effect only when fitToWidget is false.
    bool vSync = true;
    int depthBits = 0;
    int stencilBits = 0;
};

} // namespace GPU
} // namespace Qorva
