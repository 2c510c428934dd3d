// Texture upload through the lock protocol, texel conversions, the
// uniformity test, mipmaps and the pattern textures.
#include "DataView/GPU/OGL/Texture2D.h"

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/GPUCaps.h"
#include "DataView/GPU/OGL/GPUWidget.h"
#include "DataView/GPU/OGL/MonotoneCache.h"
#include "DataView/GPU/OGL/TmpBufferHeap.h"

#include <qopengl.h>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace GPU {

namespace {

// Carries texels from a caller's buffer into GL textures. Init settles size, levels and format but
// creates no GL texture; Lock lends a temporary buffer, the caller fills it, and Unlock tests,
// converts and uploads it, adds mipmaps and gives the buffer back, so each successful Lock needs
// its Unlock. A uniform image goes to the active context's cache instead and shares a counted
// name, which is deleted with its last holder. Limits and supported formats come from this helper,
// using the active context's screen or the record for -1.
GPUCaps::ptr_t CurrentCaps()
{
    if (OGL::cContext* context = OGL::GetActiveContext()) return context->Owner()->getGPUCaps();
    return GPUCaps::Get(-1);
}

// Rounds down: 100 gives 64, because 32 is still within 100 / 2 and 64 is not. Comparing with half
// the value keeps the doubling from overflowing. Zero and negative values give 1.
int FloorPowerOfTwo(int value)
{
    int result = 1;
    while (result <= value / 2)
        result *= 2;
    return result;
}

// Rounds down as well: 64 gives 6, and anything below 2 gives 0.
int Log2(int value)
{
    int result = 0;
    while ((1 << (result + 1)) <= value)
        ++result;
    return result;
}

// Packs a texel as a QRgb word with blue in the low byte, the layout of TexFmt_BGRA8, so cache
// keys from different formats have one form.
std::uint32_t Texel(unsigned b, unsigned g, unsigned r, unsigned a)
{
    return b | g << 8 | r << 16 | a << 24;
}

// Whether all `count` units of `unit` bytes equal the first: the buffer
// compared with itself one unit on answers it in one vectorised pass.
bool SameAsShifted(const unsigned char* bytes, size_t unit, size_t count)
{
    // With three units of 4 bytes, bytes 0 to 7 are compared with bytes 4 to 11, which proves
    // first equals second and second equals third. A single unit is equal to itself.
    return count <= 1 || std::memcmp(bytes, bytes + unit, unit * (count - 1)) == 0;
}

} // namespace

cTexture2D::~cTexture2D()
{
    // Deleting the name needs its context current. While another texture or the cache holds the
    // name, only the count goes down.
    if (m_name && --m_name->count <= 0) {
        glDeleteTextures(1, &m_name->name);
        delete m_name;
    }
    m_name = nullptr;
}

unsigned int cTexture2D::MinFilterGL(eTexFilter filter) const
{
    // With one level there is nothing to choose between, so the plain filters serve.
    // TexFilter_Unset falls through to nearest in both cases.
    if (m_levels <= 1)
        return filter == TexFilter_Linear || filter == TexFilter_Trilinear ? GL_LINEAR : GL_NEAREST;
    if (filter == TexFilter_Linear) return GL_LINEAR_MIPMAP_NEAREST;
    if (filter == TexFilter_Trilinear) return GL_LINEAR_MIPMAP_LINEAR;
    return GL_NEAREST_MIPMAP_NEAREST;
}

bool cTexture2D::Init(int width, int height, eTexFormat format, eTexAddr addressing, bool mipmaps,
                      eTexFilter minFilter, eTexFilter magFilter)
{
    // An unprobed record (no limit known yet) clamps nothing.
    const int limit = CurrentCaps()->maxTextureSize;
    const int maxSize = limit > 0 ? limit : (1 << 30);
    // Both sides are cut to a power of two, so a request for 100 x 50 becomes 64 x 32. Callers
    // must fill a locked buffer by the resulting size, not the one they asked for.
    const int w = FloorPowerOfTwo(qMin(width, maxSize));
    const int h = FloorPowerOfTwo(qMin(height, maxSize));
    // The longer side sets the chain: 64 x 16 gives 6 + 1 = 7 levels, down to 1 x 1.
    const int levels = mipmaps ? qMax(Log2(w), Log2(h)) + 1 : 1;
    // With the same shape and a name already present, the GL texture and its contents stay, and
    // the filter arguments are not applied.
    if (m_name && m_size.width == w && m_size.height == h && m_format == format && m_levels == levels &&
        m_addressing == addressing)
        return true;
    Release();
    m_size = SizeT<int>(w, h);
    m_levels = levels;
    m_format = format;
    m_addressing = addressing;
    m_filterMin = minFilter;
    m_filterMag = magFilter;
    m_uniformity = 0;
    m_alphaKnown = false;
    return true;
}

int cTexture2D::Release()
{
    // Returns how many holders the name still has, or 0 if there was none. Size, levels and format
    // survive, so the texture can be locked again without Init.
    int count = 0;
    if (m_name) {
        count = --m_name->count;
        if (count <= 0) {
            glDeleteTextures(1, &m_name->name);
            delete m_name;
        }
    }
    m_name = nullptr;
    m_uniformity = 0;
    m_alphaKnown = false;
    return count;
}

void cTexture2D::ShareName(GLTextureName* name, int uniformity, std::uint32_t key)
{
    // The new name is counted before the old one is dropped. If both are the same name, the other
    // order could delete it while it is being taken over.
    ++name->count;
    if (m_name && --m_name->count <= 0) {
        glDeleteTextures(1, &m_name->name);
        delete m_name;
    }
    m_name = name;
    m_uniformity = uniformity;
    m_uniformKey = key;
    m_alphaKnown = false;
}

RectT<int> cTexture2D::AlphaBox(bool belowOpaque) const
{
    // When the boxes are not known the whole texture is returned, so a caller never leaves out
    // texels that matter.
    return m_alphaKnown ? m_alphaBoxes[belowOpaque ? 1 : 0] : RectT<int>(0, 0, m_size.width, m_size.height);
}

void cTexture2D::FindAlphaBoxes(const unsigned char* data, int pitch)
{
    // Stride of a texel and place of its alpha byte within it. Formats not listed have no whole
    // alpha byte to scan, and their boxes stay unknown.
    int bytes = 0, offset = 0;
    switch (m_format) {
    case TexFmt_Alpha8:
        bytes = 1, offset = 0;
        break;
    case TexFmt_LuminanceAlpha8:
        bytes = 2, offset = 1;
        break;
    case TexFmt_BGRA8:
        bytes = 4, offset = 3;
        break;
    default:
        m_alphaKnown = false;
        return;
    }
    // Column and row spans of each kind; empty spans stay inverted.
    int left[2] = {m_size.width, m_size.width}, right[2] = {0, 0};
    int top[2] = {m_size.height, m_size.height}, bottom[2] = {0, 0};
    for (int y = 0; y < m_size.height; ++y) {
        const unsigned char* a = data + size_t(y) * size_t(pitch) + offset;
        for (int k = 0; k < 2; ++k) {
            // Kind 0 skips fully transparent texels and so finds the box of visible ones; kind 1
            // skips fully opaque ones and finds the box of those below opaque.
            const unsigned char skip = k ? 255 : 0;
            int x = 0;
            while (x < m_size.width && a[size_t(x) * size_t(bytes)] == skip)
                ++x;
            if (x == m_size.width) continue;
            // The scan from the right needs no bound, since the scan from the left has already
            // found a texel to stop at. Alphas 0 0 5 9 0 0 give x = 2 and last = 3, so the visible
            // span is 2 to 4 with the right edge exclusive.
            int last = m_size.width - 1;
            while (a[size_t(last) * size_t(bytes)] == skip)
                --last;
            left[k] = std::min(left[k], x), right[k] = std::max(right[k], last + 1);
            top[k] = std::min(top[k], y), bottom[k] = y + 1;
        }
    }
    for (int k = 0; k < 2; ++k)
        m_alphaBoxes[k] =
            left[k] < right[k] ? RectT<int>(left[k], top[k], right[k], bottom[k]) : RectT<int>();
    m_alphaKnown = true;
}

bool cTexture2D::Lock(sTexLockInfo& info, bool uniformityTest)
{
    info.clear();
    if (m_size.width <= 0 || m_size.height <= 0 || m_levels == 0) {
        qCritical("Texture not initialized\n");
        return false;
    }
    // A shared uniform texture is never written into.
    if (m_name && (m_uniformity != 0 || uniformityTest)) Release();
    info.rows = m_size.height;
    // Rows are packed without padding; the uniformity test, the conversion and the upload all rely
    // on that.
    info.pitch = m_size.width * TexPixelSize(m_format);
    info.rect = nullptr;
    info.texture = this;
    info.uploadFormat = m_format;
    // Until Unlock this says only whether a test is wanted; Unlock then replaces it with the
    // result of CheckMonotone.
    info.uniformity = uniformityTest ? 1 : 0;
    return implLock(info);
}

bool cTexture2D::Lock(sTexLockInfo& info, const RectT<int>& rect, bool uniformityTest)
{
    info.clear();
    // A partial update needs a GL texture to write into, so a whole lock must have been uploaded
    // first.
    if (!m_name) {
        qCritical("Updated texture don't created\n");
        return false;
    }
    const RectT<int> clipped = rect & RectT<int>(0, 0, m_size.width, m_size.height);
    // A rectangle that is empty or reaches outside the texture is refused rather than clipped,
    // because the caller would fill the buffer by the size it asked for.
    if (clipped != rect || rect.isEmpty()) {
        qCritical("Invalid locked rectange\n");
        return false;
    }
    // Uniform texels in one part say nothing about the rest, so only a rectangle covering the
    // whole texture keeps the test.
    if (rect != RectT<int>(0, 0, m_size.width, m_size.height)) uniformityTest = false;
    info.rows = rect.height();
    info.pitch = rect.width() * TexPixelSize(m_format);
    // Keeps the address of the caller's rectangle, which must therefore stay alive and unchanged
    // until Unlock has read it.
    info.rect = &rect;
    info.texture = this;
    info.uploadFormat = m_format;
    info.uniformity = uniformityTest ? 1 : 0;
    return implLock(info);
}

bool cTexture2D::implLock(sTexLockInfo& info)
{
    const GPUCaps::ptr_t caps = CurrentCaps();
    // Chooses only the format for the upload. The buffer keeps the layout of m_format, so the
    // caller writes the same bytes whatever the hardware supports.
    if (m_format < 0 || m_format >= GPUCaps::FormatCount || !caps->formatSupported[m_format]) {
        switch (m_format) {
        case TexFmt_Alpha8:
        case TexFmt_Luminance8:
            info.uploadFormat =
                caps->formatSupported[TexFmt_LuminanceAlpha8] ? TexFmt_LuminanceAlpha8 : TexFmt_BGRA8;
            break;
        case TexFmt_LuminanceAlpha8:
        case TexFmt_BGRX8:
            info.uploadFormat = TexFmt_BGRA8;
            break;
        default:
            qCritical("Convertion not found for texture format: %d\n", int(m_format));
            info.uploadFormat = TexFmt_BGRA8;
            // The lock still succeeds and the caller may write as usual; Unlock then ignores the
            // texels and takes a zero-filled texture from the cache.
            info.uniformity = UnsupportedTexture;
            break;
        }
    }
    info.data = LockTmpBuffer(unsigned(qMax(1, info.rows * info.pitch)));
    return true;
}

void cTexture2D::Unlock(sTexLockInfo& info)
{
    OGL::cContext* context = OGL::GetActiveContext();
    if (info.uniformity == UnsupportedTexture) {
        if (context) context->MonotoneCache().Get(0, info);
        UnlockTmpBuffer(info.data);
        info.clear();
        return;
    }
    const RectT<int> area = info.rect ? *info.rect : RectT<int>(0, 0, m_size.width, m_size.height);
    const bool whole = info.rect == nullptr;
    // Both formats have 4 bytes per texel, so this fallback needs no second buffer: setting the
    // top byte to 255 in place makes each texel opaque. That is why the conversion further down
    // leaves TexFmt_BGRX8 out.
    if (m_format == TexFmt_BGRX8 && info.uploadFormat == TexFmt_BGRA8) {
        for (int y = 0; y < info.rows; ++y) {
            unsigned char* row = info.data + size_t(y) * size_t(info.pitch);
            for (int x = 0; x < area.width(); ++x) {
                std::uint32_t texel;
                std::memcpy(&texel, row + 4 * x, 4);
                texel |= 0xFF000000u;
                std::memcpy(row + 4 * x, &texel, 4);
            }
        }
    }
    m_alphaKnown = false;
    if (info.uniformity != 0) {
        std::uint32_t key = 0;
        info.uniformity = CheckMonotone(key, info.data, m_size, m_format);
        // Sharing needs the active context's cache. Without a context, a uniform image is uploaded
        // like any other.
        if (info.uniformity != 0 && context) {
            context->MonotoneCache().Get(key, info);
            UnlockTmpBuffer(info.data);
            info.clear();
            return;
        }
        // The boxes are found only for tested, single-level textures that were locked whole; any
        // other upload leaves them unknown.
        if (whole && m_levels == 1) FindAlphaBoxes(info.data, info.pitch);
    }
    const GPUCaps::ptr_t caps = CurrentCaps();
    const bool softwareMipmaps = m_levels > 1 && !caps->extensions.testFlag(OGL::Ext_SGIS_generate_mipmap);

    unsigned char* data = info.data;
    int pitch = info.pitch;
    if (info.uploadFormat != m_format && m_format != TexFmt_BGRX8) {
        const int converted = area.width() * TexPixelSize(info.uploadFormat);
        // Widening needs a larger buffer of its own. The caller's buffer is returned once
        // converted, so from here on data is the one buffer still held.
        unsigned char* buffer = LockTmpBuffer(unsigned(qMax(1, converted * info.rows)));
        ConvertTexture(buffer, info.uploadFormat, converted, data, SizeT<int>(area.width(), info.rows),
                       m_format);
        UnlockTmpBuffer(data);
        data = buffer;
        pitch = converted;
    }

    unsigned internalFormat, pixelFormat, dataType, bytes;
    OGL::glGetColorFormat(info.uploadFormat, internalFormat, pixelFormat, dataType, bytes);
    // The name is created at the first upload; later uploads reuse it.
    if (!m_name) {
        m_name = new GLTextureName;
        glGenTextures(1, &m_name->name);
    }
    glBindTexture(GL_TEXTURE_2D, m_name->name);
    const GLclampf priority = 0.9f;
    glPrioritizeTextures(1, &m_name->name, &priority);
    // The cached texture-storage hint (Ext_TextureStorageHint) has no
    // counterpart here and is not acted on.
    const GLint wrap = m_addressing == TexAddr_Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Must be set before the image is specified, as GL builds the smaller levels when the base
    // level changes.
    if (m_levels > 1 && !softwareMipmaps) {
        glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    }
    // Wanted and applied are set together, so the next Bind has nothing to resend.
    m_wantedMin = m_appliedMin = MinFilterGL(m_filterMin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(m_appliedMin));
    m_wantedMag = m_appliedMag =
        m_filterMag == TexFilter_Linear || m_filterMag == TexFilter_Trilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(m_appliedMag));
    // Matches GL's row alignment to the packed rows. One-byte texels in a row 2 wide take 2 bytes,
    // where GL's default alignment of 4 would expect 2 bytes of padding and skew the image.
    const GLint alignment = (bytes & 1) ? 1 : GLint(bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    const int texel = TexPixelSize(info.uploadFormat);
    if (whole) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(m_appliedMag));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Tells GL where the chain ends; a mipmapping filter would otherwise find the texture
        // incomplete if smaller levels were missing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, m_levels - 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), m_size.width, m_size.height, 0, pixelFormat,
                     dataType, data);
        if (softwareMipmaps) {
            SizeT<int> size = m_size;
            // Each level is made from the one before, whose buffer can then be returned. An 8 x 2
            // texture has four levels and goes through 4 x 1 and 2 x 1 to 1 x 1, with the shorter
            // side held at 1.
            for (int level = 1; level < m_levels; ++level) {
                const SizeT<int> next(qMax(1, size.width / 2), qMax(1, size.height / 2));
                unsigned char* buffer = LockTmpBuffer(unsigned(next.width * next.height * texel));
                GenMipMap(buffer, next.width * texel, data, size, info.uploadFormat);
                UnlockTmpBuffer(data);
                data = buffer;
                size = next;
                glTexImage2D(GL_TEXTURE_2D, level, GLint(internalFormat), size.width, size.height, 0,
                             pixelFormat, dataType, data);
            }
        }
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.width(), area.height(), pixelFormat,
                        dataType, data);
        if (softwareMipmaps) {
            RectT<int> r = area;
            SizeT<int> size = area.size();
            for (int level = 1; level < m_levels; ++level) {
                // The rectangle shrinks with the level: 4,4 to 12,12 becomes 2,2 to 6,6, a block
                // of 4 x 4 texels. The far edges stay at 1 or more so that the last levels still
                // get a texel.
                r = RectT<int>(r.left / 2, r.top / 2, qMax(1, r.right / 2), qMax(1, r.bottom / 2));
                const SizeT<int> next(qMax(1, r.width()), qMax(1, r.height()));
                unsigned char* buffer = LockTmpBuffer(unsigned(next.width * next.height * texel));
                GenMipMap(buffer, next.width * texel, data, size, info.uploadFormat);
                UnlockTmpBuffer(data);
                data = buffer;
                size = next;
                glTexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, size.width, size.height, pixelFormat,
                                dataType, data);
            }
        }
    }
    (void)pitch;
    UnlockTmpBuffer(data);
    info.clear();
}

void cTexture2D::Bind(OGL::cContext*, int)
{
    // A texture not uploaded yet leaves the previous binding in place.
    if (!m_name) return;
    glBindTexture(GL_TEXTURE_2D, m_name->name);
    // Filter settings belong to the bound GL texture, so the setters only record what is wanted
    // and the difference is sent here.
    if (m_wantedMin != m_appliedMin) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(m_wantedMin));
        m_appliedMin = m_wantedMin;
    }
    if (m_wantedMag != m_appliedMag) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(m_wantedMag));
        m_appliedMag = m_wantedMag;
    }
}

void cTexture2D::SetFilterMin(eTexFilter filter)
{
    if (filter == m_filterMin) return;
    m_filterMin = filter;
    m_wantedMin = MinFilterGL(filter);
}

void cTexture2D::SetFilterMag(eTexFilter filter)
{
    if (filter == m_filterMag) return;
    m_filterMag = filter;
    m_wantedMag = filter == TexFilter_Linear || filter == TexFilter_Trilinear ? GL_LINEAR : GL_NEAREST;
}

void ConvertTexture(void* dst, eTexFormat dstFormat, int dstPitch, const void* src, const SizeT<int>& size,
                    eTexFormat srcFormat)
{
    const int srcTexel = TexPixelSize(srcFormat);
    // The source has no pitch argument and must be packed without gaps, as locked buffers are; the
    // destination may have padding.
    const int srcPitch = size.width * srcTexel;
    auto rows = [&](auto perTexel) {
        // Backwards within a row keeps an in-place widening correct.
        for (int y = 0; y < size.height; ++y) {
            const unsigned char* s = static_cast<const unsigned char*>(src) + size_t(y) * size_t(srcPitch);
            unsigned char* d = static_cast<unsigned char*>(dst) + size_t(y) * size_t(dstPitch);
            for (int x = size.width - 1; x >= 0; --x)
                perTexel(d, s, x);
        }
    };
    if (dstFormat == TexFmt_LuminanceAlpha8 && srcFormat == TexFmt_Alpha8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            // Read before anything is written, because in an in-place conversion texel 0 lies
            // under its own output. The other widening cases do the same.
            const unsigned char a = s[x];
            d[2 * x] = 255, d[2 * x + 1] = a;
        });
    } else if (dstFormat == TexFmt_LuminanceAlpha8 && srcFormat == TexFmt_Luminance8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            const unsigned char l = s[x];
            d[2 * x] = l, d[2 * x + 1] = 255;
        });
    } else if (dstFormat == TexFmt_BGRA8 && srcFormat == TexFmt_BGRX8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            // The two pointers may be equal, which memmove allows.
            std::memmove(d + 4 * x, s + 4 * x, 3);
            d[4 * x + 3] = 255;
        });
    } else if (dstFormat == TexFmt_BGRA8 && srcFormat == TexFmt_Alpha8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            const unsigned char a = s[x];
            // An alpha-only texel becomes white with that alpha, and in the case below a luminance
            // texel becomes an opaque grey.
            d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = 255, d[4 * x + 3] = a;
        });
    } else if (dstFormat == TexFmt_BGRA8 && srcFormat == TexFmt_Luminance8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            const unsigned char l = s[x];
            d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = l, d[4 * x + 3] = 255;
        });
    } else if (dstFormat == TexFmt_BGRA8 && srcFormat == TexFmt_LuminanceAlpha8) {
        rows([](unsigned char* d, const unsigned char* s, int x) {
            const unsigned char l = s[2 * x], a = s[2 * x + 1];
            d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = l, d[4 * x + 3] = a;
        });
    } else {
        // Ends the program; implLock must choose only pairs that have a branch above.
        qFatal("Unsupported convertion texture format (source: %d, destination: %d)\n", int(srcFormat),
               int(dstFormat));
    }
}

// Returns 0 for an image that is not uniform, 1 for a single value with non-zero alpha, -1 for a
// single value with zero alpha, and -2 when alpha is zero throughout but the colours differ. The
// key stands for the content in the cache. The data must be packed without row padding.
int CheckMonotone(std::uint32_t& key, const void* buffer, const SizeT<int>& size, eTexFormat format)
{
    key = 0;
    const long n = long(size.width) * size.height;
    if (n <= 0) return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    auto word = [&](long i) {
        std::uint32_t w;
        std::memcpy(&w, bytes + 4 * i, 4);
        return w;
    };
    switch (format) {
    case TexFmt_Alpha8:
    case TexFmt_Luminance8: {
        // The test works in groups of four texels, so smaller images count as not uniform. Init
        // makes both sides powers of two, so from four texels up the groups cover the whole
        // buffer.
        if (n < 4) return 0;
        const unsigned char v = bytes[0];
        if (bytes[1] != v || bytes[2] != v || bytes[3] != v) return 0;
        // Every group of four equals the first: the buffer equals itself one group on.
        if (!SameAsShifted(bytes, 4, size_t(n / 4))) return 0;
        if (format == TexFmt_Luminance8) {
            key = Texel(v, v, v, 255);
            return 1;
        }
        key = Texel(0, 0, 0, v);
        return v == 0 ? -1 : 1;
    }
    case TexFmt_LuminanceAlpha8: {
        if (n < 2) return 0;
        const std::uint32_t first = word(0);
        const unsigned char l0 = bytes[0], a0 = bytes[1], l1 = bytes[2], a1 = bytes[3];
        const bool texelsEqual = l0 == l1 && a0 == a1;
        // Two different texels can still pass if both have zero alpha, since the image may yet
        // turn out to be transparent throughout.
        if (!texelsEqual && (a0 != 0 || a1 != 0)) return 0;
        if (a0 != 0) {
            if (!SameAsShifted(bytes, 4, size_t(n / 2))) return 0;
            key = Texel(l0, l0, l0, a0);
            return 1;
        }
        bool allEqual = true;
        for (long i = 1; i < n / 2; ++i) {
            const std::uint32_t w = word(i);
            if (w == first) continue;
            // A word holds two texels, and the mask picks out their two alpha bytes. Any non-zero
            // alpha ends the search, while differing luminance only clears allEqual.
            if ((w & 0xFF00FF00u) != 0) return 0;
            allEqual = false;
        }
        key = Texel(l0, l1, l1, a0);
        return allEqual && texelsEqual ? -1 : -2;
    }
    case TexFmt_BGRX8:
    case TexFmt_BGRA8: {
        const std::uint32_t first = word(0);
        // With non-zero alpha every texel must match exactly, so one memory comparison decides.
        // With zero alpha the loop below also accepts differing colours.
        if ((first >> 24) != 0) {
            if (!SameAsShifted(bytes, 4, size_t(n))) return 0;
            key = first;
            return 1;
        }
        bool allEqual = true;
        for (long i = 1; i < n; ++i) {
            const std::uint32_t w = word(i);
            if (w == first) continue;
            allEqual = false;
            if ((w >> 24) != 0) return 0;
        }
        if (allEqual) {
            key = first;
            return -1;
        }
        // All images of this kind get the same key, 0x00FFFFFF, whatever their hidden colours are.
        key = Texel(255, 255, 255, 0);
        return -2;
    }
    default:
        return 0;
    }
}

// Halves an image into dst and leaves a side of length 1 as it is. The source must be packed
// without row padding. Images with both sides of at least 2 average four texels, the others two.
void GenMipMap(void* dst, int dstPitch, const void* src, const SizeT<int>& srcSize, eTexFormat format)
{
    const int texel = TexPixelSize(format);
    const int srcPitch = srcSize.width * texel;
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    if (srcSize.width >= 2 && srcSize.height >= 2) {
        const int w = srcSize.width / 2, h = srcSize.height / 2;
        for (int y = 0; y < h; ++y) {
            const unsigned char* r0 = s + size_t(2 * y) * size_t(srcPitch);
            const unsigned char* r1 = r0 + srcPitch;
            unsigned char* out = d + size_t(y) * size_t(dstPitch);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < texel; ++c) {
                    const int i = 2 * x * texel + c;
                    // The sum of four is cut, not rounded: 10, 11, 12 and 13 add up to 46 and give
                    // 11.
                    out[x * texel + c] =
                        static_cast<unsigned char>((r0[i] + r0[i + texel] + r1[i] + r1[i + texel]) >> 2);
                }
        }
    } else if (srcSize.width == 1) {
        const int h = qMax(1, srcSize.height / 2);
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < texel; ++c) {
                const int upper = s[size_t(2 * y) * size_t(srcPitch) + c];
                // For a 1 x 1 source there is no second row; the upper value stands in for it and
                // comes out unchanged.
                const int lower = srcSize.height > 1 ? s[size_t(2 * y + 1) * size_t(srcPitch) + c] : upper;
                d[size_t(y) * size_t(dstPitch) + c] = static_cast<unsigned char>((upper + lower + 1) >> 1);
            }
    } else {
        // Only a height of 1 with a width of at least 2 gets here, so each texel has a right
        // neighbour. The added 1 rounds halves up: 10 and 11 give 11.
        const int w = qMax(1, srcSize.width / 2);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < texel; ++c) {
                const int left = s[2 * x * texel + c], right = s[(2 * x + 1) * texel + c];
                d[x * texel + c] = static_cast<unsigned char>((left + right + 1) >> 1);
            }
    }
}

namespace {

// The patterns test a single bit of a coordinate, so the step must be a power of two: 5 becomes 4,
// and 100 becomes 64 and is then held to the limit.
int PatternStep(int size, int limit)
{
    if (size < 2) return 1;
    return qMin(FloorPowerOfTwo(size), limit);
}

// Fills a repeating 64 x 64 texture, asking the picker for the colour of each texel. If the lock
// fails the texture stays without an image.
template <class Pick>
void GeneratePattern(cTexture2D& texture, const QColor& color1, const QColor& color2, Pick useColor2)
{
    texture.Init(64, 64, TexFmt_BGRA8, TexAddr_Repeat, false, TexFilter_Nearest, TexFilter_Nearest);
    sTexLockInfo info;
    if (!texture.Lock(info, false)) return;
    // QColor gives QRgb words, which can be copied into a TexFmt_BGRA8 buffer as they are.
    const std::uint32_t c1 = color1.rgba(), c2 = color2.rgba();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t value = useColor2(x, y) ? c2 : c1;
            std::memcpy(info.data + size_t(y) * size_t(info.pitch) + 4 * x, &value, 4);
        }
    texture.Unlock(info);
}

} // namespace

void GenerateChess(cTexture2D& texture, int cellSize, const QColor& color1, const QColor& color2)
{
    // Two cells make one period, so 32 is the largest that fits in 64 texels and still tiles
    // without a seam. With a step of 4, texel 0,0 gets the second colour and 4,0 the first.
    const int s = PatternStep(cellSize, 32);
    GeneratePattern(texture, color1, color2, [s](int x, int y) { return ((x & s) == 0) == ((y & s) == 0); });
}

void GenerateDiagonal(cTexture2D& texture, int stripeSize, const QColor& color1, const QColor& color2)
{
    // Adding 63 keeps y - x from going negative and leaves a range of 0 to 126. With a step of 4,
    // row 0 has the second colour at x = 0 to 3 and the first at 4 to 7; each row below moves the
    // stripes one texel to the right.
    const int s = PatternStep(stripeSize, 16);
    GeneratePattern(texture, color1, color2, [s](int x, int y) { return ((y - x + 63) & s) != 0; });
}

} // namespace GPU
} // namespace Qorva
