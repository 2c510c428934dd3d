// The texel formats of the view's textures: bytes per texel, alpha, and the
// OpenGL values used to upload them.
#pragma once

namespace Qorva {
namespace GPU {

enum eTexFormat : int
{
    TexFmt_Alpha8 = 0,
    TexFmt_Luminance8 = 1,
    // Luminance byte, then alpha byte.
    TexFmt_LuminanceAlpha8 = 2,
    TexFmt_RGB565 = 3,
    TexFmt_RGB5A1 = 4,
    TexFmt_RGBA4 = 5,
    // Blue, green, red, unused: a QRgb word whose alpha is ignored.
    TexFmt_BGRX8 = 6,
    // Blue, green, red, alpha: a QRgb word.
    TexFmt_BGRA8 = 7,
    TexFmt_None = 8,
};

enum eTexAddr : int
{
    TexAddr_Repeat = 0,
    TexAddr_Clamp = 1,
};

enum eTexFilter : int
{
    TexFilter_Nearest = 0,
    TexFilter_Linear = 1,
    TexFilter_Trilinear = 2,
    // The texture grid's starting value; maps like Nearest.
    TexFilter_Unset = 3,
};

// 0 / false for values outside 0-7.
int TexPixelSize(int format);
bool HasTextureAlpha(int format);

namespace OGL {
// Internal format, pixel format, data type and bytes per texel; a format
// outside 0-7 is a fatal error.
void glGetColorFormat(int format, unsigned& internalFormat, unsigned& pixelFormat, unsigned& dataType,
                      unsigned& bytesPerTexel);
} // namespace OGL

} // namespace GPU
} // namespace Qorva
