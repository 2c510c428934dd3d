// Textures: shapes, the uniformity test, the uniform-texture cache, format
// substitutions at upload, conversions, mipmaps, and the fatal contracts.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"

#include "DataView/GPU/OGL/MonotoneCache.h"
#include "DataView/GPU/OGL/Texture2D.h"
#include "DataView/GPU/OGL/TmpBufferHeap.h"

#include <qopengl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// A shown widget whose context is current for the whole test.
class TextureTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so bodies may rely on
    // a current context. The caps are copied before any test edits them, which is what lets
    // RestoreCaps undo those edits.
    void SetUp() override
    {
        ShowAndWait(widget, 64, 64);
        ASSERT_TRUE(widget.IsValidGPU());
        widget.MakeCurrentGPU();
        caps = widget.getGPUCaps();
        // A copy by value: caps itself points at the live object that the tests change.
        savedCaps = *caps;
    }
    // The cache is cleared before DoneCurrentGPU because deleting GL textures needs their context
    // to be current.
    void TearDown() override
    {
        RestoreCaps();
        widget.Context()->MonotoneCache().Clear();
        widget.DoneCurrentGPU();
    }
    // Only these three fields are put back. A test that edits another field of the caps must add
    // it here, or its change can reach later tests.
    void RestoreCaps()
    {
        caps->maxTextureSize = savedCaps.maxTextureSize;
        std::memcpy(caps->formatSupported, savedCaps.formatSupported, sizeof(caps->formatSupported));
        caps->extensions = savedCaps.extensions;
    }
    // Level 0 read back as BGRA words.
    std::vector<std::uint32_t> ReadBack(const cTexture2D& texture)
    {
        // Sized from Width() and Height(), so the GL level 0 must have just these dimensions: a
        // larger one would be written past the end, a smaller one leaves zeros behind.
        std::vector<std::uint32_t> out(size_t(texture.Width() * texture.Height()));
        glBindTexture(GL_TEXTURE_2D, texture.GLName());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // With the packed REV type each word reads 0xAARRGGBB whatever the byte order of the
        // machine, so results compare directly with hex colours.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
        return out;
    }
    // The format GL holds, which differs from texture.Format() when the upload substituted another
    // one. The texture stays bound afterwards.
    GLint InternalFormat(const cTexture2D& texture)
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.GLName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
        return value;
    }
    // Writes one texel value over the whole locked buffer. The texel size is that of the texture's
    // own format, since the caller fills the buffer in that format even if another is uploaded.
    // For formats under four bytes only the first bytes of texel in memory are used.
    void FillWhole(cTexture2D& texture, std::uint32_t texel, bool test)
    {
        sTexLockInfo info;
        // An ASSERT in a helper leaves the helper alone: the calling test goes on after a failed
        // lock.
        ASSERT_TRUE(texture.Lock(info, test));
        const int bytes = TexPixelSize(texture.Format());
        for (int y = 0; y < info.rows; ++y)
            for (int x = 0; x < info.pitch / bytes; ++x)
                std::memcpy(info.data + y * info.pitch + x * bytes, &texel, size_t(bytes));
        // Unlock does the upload, so GL errors can be looked for only after it.
        texture.Unlock(info);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    TestWidget widget;
    GPUCaps::ptr_t caps;
    GPUCaps savedCaps;
};

TEST_F(TextureTest, InitRoundsDownToPowersOfTwoWithinTheCardLimit)
{
    cTexture2D texture;
    texture.Init(100, 60, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    // 100 goes down to 64 and 60 to 32, each side on its own.
    EXPECT_EQ(texture.Size(), SizeT<int>(64, 32));
    EXPECT_EQ(texture.Levels(), 1);
    texture.Init(100, 60, TexFmt_BGRA8, TexAddr_Clamp, true, TexFilter_Nearest, TexFilter_Nearest);
    // The longer side sets the count: 64, 32, 16, 8, 4, 2, 1 makes seven levels.
    EXPECT_EQ(texture.Levels(), 7);
    // The limit is lowered in the live caps, so the next Init must read it anew; 128 is then cut
    // to 64.
    caps->maxTextureSize = 64;
    texture.Init(128, 128, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    EXPECT_EQ(texture.Size(), SizeT<int>(64, 64));
    // A zero side is raised to 1, so no texture ends up without texels.
    texture.Init(1, 0, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    EXPECT_EQ(texture.Size(), SizeT<int>(1, 1));
}

TEST_F(TextureTest, ReInitWithTheSameShapeKeepsTextureAndFilters)
{
    cTexture2D texture;
    texture.Init(32, 32, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Linear, TexFilter_Linear);
    FillWhole(texture, 0xFF102030u, false);
    const unsigned name = texture.GLName();
    // The same size, format, addressing and mipmap choice make this Init a no-op: the uploaded
    // texture stays and the new Nearest filters are ignored.
    texture.Init(32, 32, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    EXPECT_EQ(texture.GLName(), name);
    EXPECT_EQ(texture.FilterMin(), TexFilter_Linear);
    // Another height is another shape. The old GL texture is dropped at once and none exists until
    // the next upload.
    texture.Init(32, 16, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    EXPECT_FALSE(texture.HasGLTexture());
}

// The results tell four cases apart: 1 for equal texels with some alpha, -1 for equal texels with
// alpha 0, -2 for alpha 0 throughout with differing colours, and 0 for not uniform. The key is the
// common texel as a BGRA word, so the bytes 10, 20, 30, 255 give 0xFF1E140A.
TEST(TextureUniformity, CheckMonotoneCases)
{
    struct Case
    {
        const char* name;
        eTexFormat format;
        std::vector<unsigned char> texels; // one texel's bytes, repeated
        int odd;                           // index of a texel that differs, -1 none
        std::vector<unsigned char> other;
        int result;
        std::uint32_t key;
    };
    // Formats without all four channels are widened for the key: Alpha8 9 becomes 0x09000000 with
    // black colour, Luminance8 9 becomes 0xFF090909 with full alpha, and luminance 40 with alpha
    // 200 becomes 0xC8282828. A single texel of alpha 1 among transparent ones is enough for
    // result 0.
    const std::vector<Case> cases = {
        {"BGRA opaque colour", TexFmt_BGRA8, {10, 20, 30, 255}, -1, {}, 1, 0xFF1E140Au},
        {"BGRA transparent, colours differ",
         TexFmt_BGRA8,
         {10, 20, 30, 0},
         77,
         {1, 2, 3, 0},
         -2,
         0x00FFFFFFu},
        {"BGRA one alpha 1 among transparent", TexFmt_BGRA8, {10, 20, 30, 0}, 77, {10, 20, 30, 1}, 0, 0},
        {"BGRA all transparent equal", TexFmt_BGRA8, {10, 20, 30, 0}, -1, {}, -1, 0x001E140Au},
        {"Alpha8 zeros", TexFmt_Alpha8, {0}, -1, {}, -1, 0},
        {"Alpha8 value", TexFmt_Alpha8, {9}, -1, {}, 1, 0x09000000u},
        {"Luminance8 value", TexFmt_Luminance8, {9}, -1, {}, 1, 0xFF090909u},
        {"Luminance8 differs", TexFmt_Luminance8, {9}, 100, {8}, 0, 0},
        {"LumAlpha opaque", TexFmt_LuminanceAlpha8, {40, 200}, -1, {}, 1, 0xC8282828u},
        {"LumAlpha transparent differing", TexFmt_LuminanceAlpha8, {40, 0}, 9, {41, 0}, -2, 0x00282828u},
        {"RGB565 never", TexFmt_RGB565, {1, 2}, -1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const int n = 128 * 128;
        const size_t bytes = c.texels.size();
        std::vector<unsigned char> buffer(n * bytes);
        // An odd index of -1 matches no texel, so the empty other bytes of those cases are not
        // read.
        for (int i = 0; i < n; ++i)
            std::memcpy(&buffer[i * bytes], (i == c.odd ? c.other : c.texels).data(), bytes);
        // A start value that no case expects, which shows that the key is written even when the
        // result is 0.
        std::uint32_t key = 0xDEADu;
        EXPECT_EQ(CheckMonotone(key, buffer.data(), SizeT<int>(128, 128), c.format), c.result) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
}

TEST_F(TextureTest, UniformTilesShareOneGLTextureUntilLockedAgainWhole)
{
    cTexture2D a, b;
    for (cTexture2D* t : {&a, &b})
        t->Init(128, 128, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    // Locking with the test on is what allows sharing: both tiles hold one colour and so meet in
    // the same cache entry.
    FillWhole(a, 0xFF405060u, true);
    FillWhole(b, 0xFF405060u, true);
    EXPECT_EQ(a.Uniformity(), 1);
    ASSERT_TRUE(a.HasGLTexture());
    EXPECT_EQ(a.GLName(), b.GLName());
    EXPECT_EQ(widget.Context()->MonotoneCache().Size(), 1);
    // Texel 5000 lies in row 39, column 8. A shared texture smaller than the tile would leave it
    // zero in the read-back buffer.
    EXPECT_EQ(ReadBack(a)[5000], 0xFF405060u);

    const unsigned shared = b.GLName();
    // The whole of a is locked again with the test off. It must get a texture of its own, because
    // writing into the shared one would recolour b as well.
    FillWhole(a, 0xFF000000u, false);
    EXPECT_NE(a.GLName(), shared);
    // Untested uploads report 0 even when, as here, every texel is equal.
    EXPECT_EQ(a.Uniformity(), 0);
    EXPECT_EQ(b.GLName(), shared);
    EXPECT_EQ(ReadBack(b)[0], 0xFF405060u);
    EXPECT_EQ(ReadBack(a)[0], 0xFF000000u);
}

// The boxes of the texels above alpha 0 and below 255 that a whole upload under
// the uniformity test finds, per format's alpha byte; anything else answers
// the whole texture.
TEST_F(TextureTest, AlphaBoxesOfAWholeTestedUpload)
{
    struct Case
    {
        const char* name;
        eTexFormat format;
        bool test;
        // Alpha 255 over (2, 3)-(5, 4) and 0 elsewhere, or the reverse.
        bool spot;
        // The expected answers of AlphaBox(false), around the texels above alpha 0, and
        // AlphaBox(true), around those below 255.
        RectT<int> above, below;
    };
    // Right and bottom are exclusive, so the spot is the three texels 2 to 4 of row 3.
    const RectT<int> whole(0, 0, 16, 16), spot(2, 3, 5, 4);
    // For a spot the texels below 255 surround it, and their box is the whole texture; for a hole
    // the two answers change places. Without the test, or without an alpha channel, both stay
    // whole.
    const Case cases[] = {
        {"alpha spot", TexFmt_Alpha8, true, true, spot, whole},
        {"alpha hole", TexFmt_Alpha8, true, false, whole, spot},
        {"luminance-alpha spot", TexFmt_LuminanceAlpha8, true, true, spot, whole},
        {"BGRA hole", TexFmt_BGRA8, true, false, whole, spot},
        {"untested", TexFmt_Alpha8, false, true, whole, whole},
        {"no alpha", TexFmt_Luminance8, true, true, whole, whole},
    };
    for (const Case& c : cases) {
        cTexture2D texture;
        texture.Init(16, 16, c.format, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
        sTexLockInfo info;
        ASSERT_TRUE(texture.Lock(info, c.test));
        const int bytes = TexPixelSize(c.format);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Comparing with c.spot flips the choice for holes: the texels inside the
                // rectangle then get alpha 0 and those outside 255.
                const bool in = spot.contains(x, y) == c.spot;
                unsigned char* texel = info.data + y * info.pitch + x * bytes;
                // The value is different for each texel. In formats with colour bytes this makes
                // the colours vary; the last byte is then overwritten, which is the alpha where
                // the format has one.
                std::memset(texel, x * 16 + y, size_t(bytes));
                texel[bytes - 1] = in ? 255 : 0;
            }
        texture.Unlock(info);
        EXPECT_EQ(texture.Uniformity(), 0) << c.name;
        EXPECT_EQ(texture.AlphaBox(false), c.above) << c.name;
        EXPECT_EQ(texture.AlphaBox(true), c.below) << c.name;
        // A later update of a part forgets what the whole upload found.
        const RectT<int> corner(0, 0, 1, 1);
        // The test is asked for here too, yet a lock of a part cannot answer for the rest, so the
        // box widens to the whole texture.
        ASSERT_TRUE(texture.Lock(info, corner, true));
        std::memset(info.data, 0, size_t(bytes));
        texture.Unlock(info);
        EXPECT_EQ(texture.AlphaBox(true), whole) << c.name;
    }
}

// The caller keeps writing the format it asked for, and the change to a supported one happens on
// the way to GL.
TEST_F(TextureTest, LuminanceFallsBackToLuminanceAlphaWithOpaqueAlpha)
{
    caps->formatSupported[TexFmt_Luminance8] = false;
    cTexture2D texture;
    texture.Init(16, 16, TexFmt_Luminance8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    sTexLockInfo info;
    ASSERT_TRUE(texture.Lock(info, false));
    EXPECT_EQ(info.uploadFormat, TexFmt_LuminanceAlpha8);
    // One byte per texel: the pitch follows the requested Luminance8, not the two-byte upload
    // format.
    EXPECT_EQ(info.pitch, 16);
    for (int i = 0; i < 256; ++i)
        info.data[i] = static_cast<unsigned char>(i);
    texture.Unlock(info);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(InternalFormat(texture), GL_LUMINANCE8_ALPHA8);
    // Read back as RGBA, luminance lands in red only.
    const auto texels = ReadBack(texture);
    // Texel 200 holds luminance 200, 0xC8, in the red byte, and the added alpha reads 0xFF.
    EXPECT_EQ(texels[200], 0xFFC80000u);

    // With Alpha8 and its two-byte substitute both refused, BGRA8 is the next choice. The colour
    // is filled with white, so alpha 7 reads back as 0x07FFFFFF.
    caps->formatSupported[TexFmt_Alpha8] = false;
    caps->formatSupported[TexFmt_LuminanceAlpha8] = false;
    cTexture2D other;
    other.Init(16, 16, TexFmt_Alpha8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    ASSERT_TRUE(other.Lock(info, false));
    EXPECT_EQ(info.uploadFormat, TexFmt_BGRA8);
    // 256 bytes cover 16 x 16 texels of the requested one-byte format, though four bytes each are
    // uploaded.
    std::memset(info.data, 7, 256);
    other.Unlock(info);
    EXPECT_EQ(ReadBack(other)[3], 0x07FFFFFFu);
}

TEST_F(TextureTest, BGRXUploadsAsBGRAWithOpaqueAlpha)
{
    cTexture2D texture;
    texture.Init(8, 8, TexFmt_BGRX8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    sTexLockInfo info;
    ASSERT_TRUE(texture.Lock(info, false));
    EXPECT_EQ(info.uploadFormat, TexFmt_BGRA8);
    for (int i = 0; i < 64; ++i) {
        // The unused top byte is left 0 on purpose: texel 10 is written as 0x0001020D and must
        // come back as 0xFF01020D.
        const std::uint32_t texel = 0x00010203u + std::uint32_t(i);
        // Texels are written as one run, which relies on a pitch of 8 * 4 bytes without padding
        // between rows.
        std::memcpy(info.data + 4 * i, &texel, 4);
    }
    texture.Unlock(info);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const auto texels = ReadBack(texture);
    EXPECT_EQ(texels[10], 0xFF01020Du);
}

// A lock of a part hands out a buffer for that part alone, with its own pitch, and needs a texture
// that was uploaded whole before.
TEST_F(TextureTest, SubRectangleUpdatesInPlace)
{
    cTexture2D texture;
    texture.Init(16, 16, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    FillWhole(texture, 0xFF000000u, false);
    const unsigned name = texture.GLName();
    const RectT<int> rect(4, 2, 6, 3);
    sTexLockInfo info;
    ASSERT_TRUE(texture.Lock(info, rect, true));
    // The rectangle spans x 4 to 5 in row 2: one row of two texels, 8 bytes.
    EXPECT_EQ(info.rows, 1);
    EXPECT_EQ(info.pitch, 8);
    // The uniformity test was requested but is not applied to a part.
    EXPECT_EQ(info.uniformity, 0);
    const std::uint32_t white[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::memcpy(info.data, white, 8);
    texture.Unlock(info);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(texture.GLName(), name);
    const auto texels = ReadBack(texture);
    // Index 36 is the first changed texel; 38 is the first one past the exclusive right edge and
    // must keep the old colour.
    EXPECT_EQ(texels[2 * 16 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(texels[2 * 16 + 6], 0xFF000000u);
}

TEST_F(TextureTest, SoftwareMipmapsWithoutTheDriverExtension)
{
    // Clearing the bit in the caps sends the upload down the path that computes the levels itself,
    // even on a driver that has the extension.
    caps->extensions &= ~GPUCaps::Extensions(OGL::Ext_SGIS_generate_mipmap);
    cTexture2D texture;
    texture.Init(4, 4, TexFmt_BGRA8, TexAddr_Clamp, true, TexFilter_Trilinear, TexFilter_Linear);
    EXPECT_EQ(texture.Levels(), 3);
    FillWhole(texture, 0xFF808080u, false);
    // Level 2 of a 4 x 4 texture is a single texel, so one word is room enough.
    std::uint32_t level2 = 0;
    // No bind precedes this read: it relies on Unlock leaving the texture bound. Averaging equal
    // texels must return the same grey.
    glGetTexImage(GL_TEXTURE_2D, 2, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &level2);
    EXPECT_EQ(level2, 0xFF808080u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TextureConversion, ConvertTextureAndMipMapRules)
{
    const unsigned char alpha[2] = {0, 200};
    unsigned char la[4];
    // Alpha gets a luminance of 255, so the result is white at that alpha. The pitch of 4 is two
    // texels of two bytes.
    ConvertTexture(la, TexFmt_LuminanceAlpha8, 4, alpha, SizeT<int>(2, 1), TexFmt_Alpha8);
    EXPECT_EQ(std::vector<unsigned char>(la, la + 4), (std::vector<unsigned char>{255, 0, 255, 200}));
    unsigned char bgra[8];
    // The output of the first conversion is the input of the second: luminance is copied to blue,
    // green and red, and alpha is kept.
    ConvertTexture(bgra, TexFmt_BGRA8, 8, la, SizeT<int>(2, 1), TexFmt_LuminanceAlpha8);
    EXPECT_EQ(std::vector<unsigned char>(bgra, bgra + 8),
              (std::vector<unsigned char>{255, 255, 255, 0, 255, 255, 255, 200}));

    const unsigned char src[2 * 2] = {1, 2, 3, 5};
    unsigned char out = 0;
    GenMipMap(&out, 1, src, SizeT<int>(2, 2), TexFmt_Luminance8);
    EXPECT_EQ(out, 2); // (1 + 2 + 3 + 5) >> 2
    GenMipMap(&out, 1, src, SizeT<int>(1, 2), TexFmt_Luminance8);
    EXPECT_EQ(out, 2); // one texel wide: (1 + 3 + 1) >> 1 on rows 0 and 1 of a 1-wide source
    // A pair is rounded up at the half, 1.5 to 2, whereas the four-texel average above is cut,
    // 2.75 to 2.
    GenMipMap(&out, 1, src, SizeT<int>(2, 1), TexFmt_Luminance8);
    EXPECT_EQ(out, 2); // (1 + 2 + 1) >> 1
}

TEST_F(TextureTest, ChessboardPattern)
{
    cTexture2D texture;
    // The size 12 comes out as cells of 8 texels.
    GenerateChess(texture, 12, QColor(Qt::white), QColor(Qt::black));
    const auto texels = ReadBack(texture);
    // Cells of 8: (0, 0) both bits clear -> colour 2; (8, 0) differs -> colour 1.
    EXPECT_EQ(texels[0], QColor(Qt::black).rgba());
    EXPECT_EQ(texels[8], QColor(Qt::white).rgba());
    // At (8, 8) both bits are set and so equal again, which gives colour 2. The row stride of 64
    // is the texture's width.
    EXPECT_EQ(texels[8 * 64 + 8], QColor(Qt::black).rgba());
}

// An upload with no possible conversion is not refused: Lock succeeds, reports the case in
// info.uniformity, and Unlock leaves a usable texture that reads as transparent black.
TEST_F(TextureTest, UnsupportedFormatSharesAnAllZeroTexture)
{
    caps->formatSupported[TexFmt_RGB565] = false;
    cTexture2D texture;
    texture.Init(16, 16, TexFmt_RGB565, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    // The capture has to exist before Lock, so that it can catch the message.
    MessageCapture capture;
    sTexLockInfo info;
    ASSERT_TRUE(texture.Lock(info, false));
    EXPECT_EQ(info.uniformity, UnsupportedTexture);
    texture.Unlock(info);
    // Exactly one message for the pair of calls; the number in it is the value of TexFmt_RGB565.
    EXPECT_EQ(capture.critical(), QStringList{"Convertion not found for texture format: 3\n"});
    // The same code as for a texture that is transparent throughout.
    EXPECT_EQ(texture.Uniformity(), -2);
    EXPECT_EQ(ReadBack(texture)[17], 0u);
}

// The critical texts of refused locks, in a child process that stops at the
// first critical message.
TEST(TextureDeathTest, RefusedLocksReportTheirText)
{
    EXPECT_DEATH(
        {
            AbortOnCritical();
            cTexture2D texture;
            sTexLockInfo info;
            texture.Lock(info, false);
        },
        "Texture not initialized\n");
    // Init only records the shape. Updating a part needs a GL texture that an earlier whole upload
    // made.
    EXPECT_DEATH(
        {
            AbortOnCritical();
            cTexture2D texture;
            texture.Init(16, 16, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
            sTexLockInfo info;
            texture.Lock(info, RectT<int>(0, 0, 4, 4), false);
        },
        "Updated texture don't created\n");
    // This case needs a real context, since the whole upload must succeed first. AbortOnCritical
    // comes after it, so only the refused lock can end the child. The right edge 17 is one past
    // the width of 16.
    EXPECT_DEATH(
        {
            TestWidget widget;
            ShowAndWait(widget, 32, 32);
            widget.MakeCurrentGPU();
            cTexture2D texture;
            texture.Init(16, 16, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
            sTexLockInfo info;
            texture.Lock(info, false);
            texture.Unlock(info);
            AbortOnCritical();
            texture.Lock(info, RectT<int>(8, 8, 17, 9), false);
        },
        "Invalid locked rectange\n");
    // The caps are reached without a widget, and the change needs no undoing because it is made in
    // the child process.
    EXPECT_DEATH(
        {
            AbortOnCritical();
            GPUCaps::Get(-1)->formatSupported[TexFmt_RGBA4] = false;
            cTexture2D texture;
            texture.Init(16, 16, TexFmt_RGBA4, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
            sTexLockInfo info;
            texture.Lock(info, false);
        },
        "Convertion not found for texture format: 5\n");
}

// These blocks do not call AbortOnCritical: breaking a heap or conversion contract ends the
// process by itself.
TEST(TextureDeathTest, TemporaryHeapContracts)
{
    // Five buffers are held at once without an unlock, more than the heap can lend.
    EXPECT_DEATH(
        {
            for (int i = 0; i < 5; ++i)
                LockTmpBuffer(64);
        },
        "Heap is full\n");
    EXPECT_DEATH(
        {
            int notFromTheHeap = 0;
            UnlockTmpBuffer(&notFromTheHeap);
        },
        "Invalid heap pointer\n");
    // The expected text is a regular expression, hence the escaped brackets. The numbers are the
    // enum values of BGRA8 and Alpha8, a pair without a conversion.
    EXPECT_DEATH(
        {
            unsigned char buffer[4];
            ConvertTexture(buffer, TexFmt_Alpha8, 1, buffer, SizeT<int>(1, 1), TexFmt_BGRA8);
        },
        "Unsupported convertion texture format \\(source: 7, destination: 0\\)\n");
}

TEST(TextureHeap, BuffersAreReusedAfterUnlock)
{
    unsigned char* a = LockTmpBuffer(1000);
    UnlockTmpBuffer(a);
    // The freed buffer of 1000 bytes has room for 500, so it is handed out again instead of a new
    // one.
    unsigned char* b = LockTmpBuffer(500);
    EXPECT_EQ(a, b);
    // b is still locked and must not be lent twice.
    unsigned char* c = LockTmpBuffer(2000);
    EXPECT_NE(c, b);
    // Both go back, as the heap's few places are shared with whatever runs later in this process.
    UnlockTmpBuffer(b);
    UnlockTmpBuffer(c);
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
