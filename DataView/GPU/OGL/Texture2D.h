// One two-dimensional OpenGL texture, filled only through Lock / write /
// Unlock: the unlock decides how the texels reach the card (converted to a
// supported format, shared as a uniform texture, mipmapped). Also the texel
// conversions, the uniformity test, mipmap halving and the pattern textures.
#pragma once

#include "DataView/GPU/OGL/TexFormat.h"
#include "pixels/base/Geometry.h"

#include <QColor>

#include <cstdint>

namespace Qorva {
namespace GPU {

namespace OGL {
class cContext;
}
class cTexture2D;

// Lock result standing for a format the card cannot take: the texture shares
// an all-zero texture.
constexpr int UnsupportedTexture = -666;

// Shared by every cTexture2D showing the same GL texture. The count is plain:
// GUI thread only.
struct GLTextureName
{
    int count = 1;
    unsigned int name = 0;
};

struct sTexLockInfo
{
    int rows = 0;
    int pitch = 0;
    unsigned char* data = nullptr;
    const RectT<int>* rect = nullptr;
    cTexture2D* texture = nullptr;
    eTexFormat uploadFormat = TexFmt_None;
    // On entry to Unlock: nonzero asks for the uniformity test (or holds
    // UnsupportedTexture); Unlock stores the test's result here.
    int uniformity = 0;

    void clear() { *this = sTexLockInfo(); }
};

class cTexture2D
{
public:
    cTexture2D() = default;
    // Drops the GL texture reference, leaving the uniformity code alone.
    ~cTexture2D();
    cTexture2D(const cTexture2D&) = delete;
    cTexture2D& operator=(const cTexture2D&) = delete;

    // Sizes become powers of two within the card's limit. Unchanged shape:
    // the GL texture, uniformity and filters stay. Always true.
    bool Init(int width, int height, eTexFormat format, eTexAddr addressing, bool mipmaps,
              eTexFilter minFilter, eTexFilter magFilter);
    bool Lock(sTexLockInfo& info, bool uniformityTest);
    // A sub-rectangle of a texture uploaded earlier.
    bool Lock(sTexLockInfo& info, const RectT<int>& rect, bool uniformityTest);
    void Unlock(sTexLockInfo& info);
    // The remaining count of the dropped name (0 when there was none).
    int Release();
    void Bind(OGL::cContext* context, int unit);
    void SetFilterMin(eTexFilter filter);
    void SetFilterMag(eTexFilter filter);

    int Width() const { return m_size.width; }
    int Height() const { return m_size.height; }
    SizeT<int> Size() const { return m_size; }
    int Levels() const { return m_levels; }
    int Uniformity() const { return m_uniformity; }
    // The shared uniform texel as a QRgb word; meaningful while Uniformity() is nonzero.
    std::uint32_t UniformKey() const { return m_uniformKey; }
    // The smallest box of the texels whose alpha is above 0 (below 255 when
    // belowOpaque is set), as the last whole upload under the uniformity test
    // found it for a format with an 8-bit alpha; the whole texture otherwise.
    RectT<int> AlphaBox(bool belowOpaque) const;
    eTexFormat Format() const { return m_format; }
    eTexAddr Addressing() const { return m_addressing; }
    eTexFilter FilterMin() const { return m_filterMin; }
    eTexFilter FilterMag() const { return m_filterMag; }
    GLTextureName* Name() const { return m_name; }
    // The GL texture name, 0 without one.
    unsigned int GLName() const { return m_name ? m_name->name : 0; }
    bool HasGLTexture() const { return m_name != nullptr; }

private:
    friend class cMonotoneCache;

    bool implLock(sTexLockInfo& info);
    void ShareName(GLTextureName* name, int uniformity, std::uint32_t key);
    void FindAlphaBoxes(const unsigned char* data, int pitch);
    unsigned int MinFilterGL(eTexFilter filter) const;

    SizeT<int> m_size;
    int m_levels = 0;
    int m_uniformity = 0;
    std::uint32_t m_uniformKey = 0;
    // Whether m_alphaBoxes hold what AlphaBox answers (above 0, below 255).
    bool m_alphaKnown = false;
    RectT<int> m_alphaBoxes[2];
    GLTextureName* m_name = nullptr;
    eTexFormat m_format = TexFmt_None;
    eTexAddr m_addressing = TexAddr_Clamp;
    eTexFilter m_filterMin = TexFilter_Nearest;
    eTexFilter m_filterMag = TexFilter_Nearest;
    unsigned int m_wantedMin = 0;
    unsigned int m_appliedMin = 0;
    unsigned int m_wantedMag = 0;
    unsigned int m_appliedMag = 0;
};

// Source rows are packed; only the pairs the substitutions produce are
// supported, any other pair is fatal.
void ConvertTexture(void* dst, eTexFormat dstFormat, int dstPitch, const void* src, const SizeT<int>& size,
                    eTexFormat srcFormat);
// 1 uniform, -1 uniform and fully transparent, -2 fully transparent with
// differing colour, 0 not uniform; key is the uniform texel as a QRgb word.
int CheckMonotone(std::uint32_t& key, const void* buffer, const SizeT<int>& size, eTexFormat format);
// Halves a level per byte component.
void GenMipMap(void* dst, int dstPitch, const void* src, const SizeT<int>& srcSize, eTexFormat format);

void GenerateChess(cTexture2D& texture, int cellSize, const QColor& color1, const QColor& color2);
void GenerateDiagonal(cTexture2D& texture, int stripeSize, const QColor& color1, const QColor& color2);

} // namespace GPU
} // namespace Qorva
