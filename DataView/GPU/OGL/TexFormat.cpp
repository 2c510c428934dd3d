// The texel format table.
#include "DataView/GPU/OGL/TexFormat.h"

#include <QtGlobal>
#include <qopengl.h>

namespace Qorva {
namespace GPU {

namespace {

// Keeps the GL description of each texel format in one table indexed by eTexFormat, so the rows
// must stay in the order of that enum. The size and alpha queries accept a bad index and answer 0
// or false, while glGetColorFormat ends the program.
struct sFormatInfo
{
    int bytes;
    bool alpha;
    unsigned internalFormat;
    unsigned pixelFormat;
    unsigned dataType;
};

// The last two rows differ only in the alpha flag and upload alike. GL_BGRA with a _REV type puts
// blue in the low bits of each packed word.
const sFormatInfo kFormats[8] = {
    {1, true, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {1, false, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {2, true, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {2, false, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {2, true, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {2, true, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {4, false, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {4, true, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
};

} // namespace

int TexPixelSize(int format)
{
    // TexFmt_None is 8, one past the table, and so has size 0.
    return format >= 0 && format < 8 ? kFormats[format].bytes : 0;
}

bool HasTextureAlpha(int format)
{
    return format >= 0 && format < 8 && kFormats[format].alpha;
}

namespace OGL {

void glGetColorFormat(int format, unsigned& internalFormat, unsigned& pixelFormat, unsigned& dataType,
                      unsigned& bytesPerTexel)
{
    if (format < 0 || format >= 8) qFatal("unknown the texture format: %d\n", format);
    const sFormatInfo& info = kFormats[format];
    internalFormat = info.internalFormat;
    pixelFormat = info.pixelFormat;
    dataType = info.dataType;
    bytesPerTexel = unsigned(info.bytes);
}

} // namespace OGL
} // namespace GPU
} // namespace Qorva
