// The capability probe: on the real driver, and against injected driver
// strings, limits and entry points.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"

#include "DataView/GPU/OGL/OGLEntryPoints.h"
#include "DataView/GPU/OGL/TexFormat.h"

#include <qopengl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

using Ext = OGL::eExtensions;
// Casting through the enum lets a test pass either a raw mask such as 0x2000000 or several
// enumerators joined with | as one request.
GPUCaps::Extensions Flags(unsigned bits)
{
    return GPUCaps::Extensions(Ext(bits));
}

// Exercises the real driver instead of FakeSource, so it needs a working software GL on the X
// server. The limits are checked as lower bounds, because their exact values belong to the driver.
TEST(GPUCapsProbe, SoftwareDriverUnderXvfbPassesTheViewportRequest)
{
    GPUCaps::ptr_t caps = GPUCaps::Get(-1);
    // State 0 means the record has not been probed yet. The record is shared across the process,
    // so a widget test may already have run Init; TestWidget asks for the same
    // kViewportExtensions, which keeps the checks below valid either way.
    if (caps->state == 0) {
        ASSERT_TRUE(caps->Init(Flags(kViewportExtensions)));
    }
    EXPECT_EQ(caps->state, 1);
    EXPECT_GE(caps->textureUnits, 2);
    EXPECT_GE(caps->maxTextureSize, 128);
    for (int format = 0; format < 8; ++format)
        EXPECT_EQ(caps->formatSupported[format], format != TexFmt_BGRX8) << "format " << format;
    // Every requested bit survives, the storage hint passing through unchanged.
    EXPECT_EQ(unsigned(caps->extensions), kViewportExtensions);
    EXPECT_FALSE(caps->renderer.isEmpty());
    EXPECT_FLOAT_EQ(caps->pixelOffset[0], 0.375f);
    EXPECT_NE(OGL::glActiveTextureARB, nullptr);
}

// A driver whose strings, limits and entry points the test chooses; entry
// points resolve for real (through a context of its own) unless listed as missing.
class FakeSource : public OGL::cProbeSource
{
public:
    const char* String(unsigned name) override
    {
        // The extension list may be set to nullptr by a test to imitate a driver that returns no
        // string; names outside these four also give nullptr.
        switch (name) {
        case GL_EXTENSIONS:
            return extensions;
        case GL_RENDERER:
            return renderer;
        case GL_VENDOR:
            return "Test vendor";
        case GL_VERSION:
            return "1.5 test";
        default:
            return nullptr;
        }
    }
    int Integer(unsigned name) override
    {
        // 64 and 4 are distinct from the fallback of 1, so a test can tell that a limit really
        // came from this source. 64 is also below the 128 that the real driver has to reach.
        if (name == GL_MAX_TEXTURE_SIZE) return 64;
        if (name == GL_MAX_TEXTURE_UNITS_ARB) return 4;
        return 1;
    }
    void Floats(unsigned, float* out) override { out[0] = 1, out[1] = 1; }
    // Accepts every format, so a format that ends up unsupported was ruled out by the probe itself
    // and not by this answer.
    bool ProxyTexture(unsigned, unsigned, unsigned) override { return true; }
    void* ProcAddress(const char* name) override
    {
        // The missing list wins over the real lookup. Names that are not listed go to the driver,
        // which needs a current context; the fixture's context member provides it.
        if (missing.count(name)) return nullptr;
        return OGL::oglGetProcAddress(name);
    }

    const char* extensions = "";
    const char* renderer = "Test renderer";
    std::set<std::string> missing;
};

class GPUCapsInjected : public ::testing::Test
{
protected:
    // Declared first, so it is built before the source and the record and destroyed after them.
    // The fixture is rebuilt for each test, so changes to the source or the record do not carry
    // over.
    OGL::cTempContext context{-1};
    FakeSource source;
    GPUCaps caps;
};

TEST_F(GPUCapsInjected, ExtensionsMatchWholeTokensOnly)
{
    // The wanted name is a prefix of a listed one, so a plain substring search would wrongly find
    // it.
    EXPECT_FALSE(OGL::HasExtention("GL_EXT_texture_env", "GL_EXT_texture_env_add GL_ARB_multitexture", true));
    EXPECT_TRUE(
        OGL::HasExtention("GL_EXT_texture_env_add", "GL_EXT_texture_env_add GL_ARB_multitexture", true));
    // Leading and repeated spaces must not hide a later token.
    EXPECT_TRUE(
        OGL::HasExtention("GL_ARB_multitexture", "  GL_EXT_texture_env_add   GL_ARB_multitexture", true));
    EXPECT_FALSE(OGL::HasExtention("gl_arb_multitexture", "GL_ARB_multitexture", true));
    // A 600-character name is reported absent even though the list consists of exactly that name.
    const std::string longName(600, 'X');
    EXPECT_FALSE(OGL::HasExtention(longName.c_str(), longName.c_str(), true));

    MessageCapture capture;
    source.extensions = "GL_EXT_texture_env_add";
    // A missing extension does not fail the probe: its bit is dropped from the result and one
    // critical message names it.
    ASSERT_TRUE(caps.Probe(Flags(OGL::Ext_EXT_texture_env_add | OGL::Ext_EXT_texture_env_dot3), source));
    EXPECT_EQ(unsigned(caps.extensions), unsigned(OGL::Ext_EXT_texture_env_add));
    EXPECT_EQ(capture.critical(), QStringList{"OGL extention 'GL_EXT_texture_env_dot3' not found\n"});
}

TEST_F(GPUCapsInjected, CombineExtensionsBothRequestedOnlyArbPresentLogsNothing)
{
    source.extensions = "GL_ARB_texture_env_combine";
    MessageCapture capture;
    ASSERT_TRUE(
        caps.Probe(Flags(OGL::Ext_ARB_texture_env_combine | OGL::Ext_EXT_texture_env_combine), source));
    // The ARB variant satisfies a request for the pair, so the absent EXT one is not reported, and
    // a single bit of the two remains.
    EXPECT_TRUE(capture.critical().isEmpty());
    EXPECT_EQ(unsigned(caps.extensions), 0x8000u);
}

TEST_F(GPUCapsInjected, CombineExtensionExtAloneIsReportedMissing)
{
    source.extensions = "GL_ARB_texture_env_combine";
    MessageCapture capture;
    // Same driver string as in the test before, but EXT is requested alone. ARB then does not
    // stand in for it: the message appears and no bit is left.
    ASSERT_TRUE(caps.Probe(Flags(OGL::Ext_EXT_texture_env_combine), source));
    EXPECT_EQ(capture.critical(), QStringList{"OGL extention 'GL_EXT_texture_env_combine' not found\n"});
    EXPECT_EQ(unsigned(caps.extensions), 0u);
}

TEST_F(GPUCapsInjected, CombineExtensionsBothMissingLogOneMessage)
{
    source.extensions = "GL_NV_blend_square";
    MessageCapture capture;
    ASSERT_TRUE(
        caps.Probe(Flags(OGL::Ext_ARB_texture_env_combine | OGL::Ext_EXT_texture_env_combine), source));
    // With both variants requested and neither listed, the pair is reported once, with XXX in
    // place of the vendor prefix.
    EXPECT_EQ(capture.critical(), QStringList{"OGL extention XXX_texture_env_combine not found\n"});
}

TEST_F(GPUCapsInjected, GenericRendererInAnyCaseLosesTheSingleByteFormats)
{
    // The same record is probed repeatedly, so each Probe has to work out the format table afresh.
    // Formats 0 to 2 are lost to the renderer name, while BGRX8 is unsupported under the ordinary
    // renderer too.
    for (const char* renderer : {"Generic", "GENERIC", "generic"}) {
        source.renderer = renderer;
        ASSERT_TRUE(caps.Probe(Flags(0), source));
        for (int format = 0; format < 8; ++format)
            EXPECT_EQ(caps.formatSupported[format], format > 2 && format != TexFmt_BGRX8)
                << renderer << " format " << format;
    }
    // The renderer must equal the word as a whole; a longer name that merely starts with it keeps
    // Luminance8.
    source.renderer = "Generic Renderer";
    ASSERT_TRUE(caps.Probe(Flags(0), source));
    EXPECT_TRUE(caps.formatSupported[TexFmt_Luminance8]);
}

TEST_F(GPUCapsInjected, MultitextureWithAnUnresolvableEntryPointCountsAsMissing)
{
    source.extensions = "GL_ARB_multitexture";
    ASSERT_TRUE(caps.Probe(Flags(OGL::Ext_ARB_multitexture), source));
    EXPECT_EQ(caps.textureUnits, 4);
    EXPECT_EQ(caps.maxTextureSize, 64);

    // The extension is still listed, but one of its functions no longer resolves. The units fall
    // from 4 to 1 and the multitexture bit goes, while 0x2000000 passes through without being in
    // the list.
    source.missing = {"glMultiTexCoord3fvARB"};
    ASSERT_TRUE(caps.Probe(Flags(OGL::Ext_ARB_multitexture | 0x2000000), source));
    EXPECT_EQ(caps.textureUnits, 1);
    EXPECT_EQ(unsigned(caps.extensions), 0x2000000u);
}

TEST_F(GPUCapsInjected, MissingExtensionStringFailsTheProbe)
{
    source.extensions = nullptr;
    MessageCapture capture;
    EXPECT_FALSE(caps.Probe(Flags(0), source));
    // A failed probe leaves -1, which differs from the 0 of a record never probed, so code testing
    // for state 0 will not probe it again.
    EXPECT_EQ(caps.state, -1);
    EXPECT_EQ(capture.critical(), QStringList{"Problems getting GL extension string using glGetString\n"});
}

TEST(GPUCapsRecord, OutOfRangeScreenWarnsAndSharesThePrimaryRecord)
{
    MessageCapture capture;
    GPUCaps::ptr_t primary = GPUCaps::Get(-1);
    EXPECT_TRUE(capture.warnings().isEmpty());
    // Index -1 gives the primary record silently, whereas 5 is out of range as long as the X
    // server has fewer than six screens.
    GPUCaps::ptr_t other = GPUCaps::Get(5);
    EXPECT_EQ(other.get(), primary.get());
    EXPECT_EQ(capture.warnings(), QStringList{"Invalid screen index: 5, switch to parimary screen\n"});
    EXPECT_EQ(GPUCaps::Get(0).get(), primary.get());
}

// These numbers describe the virtual X server, which must be started at 1280x1024 with 24-bit
// colour; on another display the test fails.
TEST(GPUCapsRecord, VideoModeOfTheVirtualScreen)
{
    const sDisplayMode mode = GPUCaps::VideoMode(-1);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.colorBits, 24);
    EXPECT_EQ(mode.redBits, 8);
    EXPECT_EQ(mode.alphaBits, 0);
}

TEST(GPUCapsRecord, CheckDepthStencilRules)
{
    struct Case
    {
        int color, depth, stencil, wantDepth, wantStencil;
    };
    // A value of -1 means unspecified: depth then follows the colour bits (24 gives 24) and
    // stencil becomes 0. With 16-bit colour a depth of 24 is cut to 16, and a stencil of 16 is cut
    // to 8, while depth 32 with 24-bit colour stays.
    for (const Case& c : {Case{16, 24, -1, 16, 0}, Case{16, -1, -1, 16, 0}, Case{24, -1, -1, 24, 0},
                          Case{32, 24, 16, 24, 8}, Case{24, 32, 0, 32, 0}}) {
        sDisplayMode mode;
        mode.colorBits = c.color, mode.depthBits = c.depth, mode.stencilBits = c.stencil;
        MessageCapture capture;
        GPUCaps::CheckDepthStencil(mode);
        EXPECT_EQ(mode.depthBits, c.wantDepth) << c.color << "/" << c.depth;
        EXPECT_EQ(mode.stencilBits, c.wantStencil) << c.color << "/" << c.stencil;
        if (c.color == 16 && c.depth == 24) {
            EXPECT_EQ(capture.warnings(), QStringList{"Change Z-Buffer from 24 to 16 depth\n"});
        }
    }
}

TEST(GPUCapsRecord, ErrorTextOnlyStoredOnceProbed)
{
    GPUCaps caps;
    MessageCapture capture;
    // On an unprobed record the message is only logged. After state and card strings are filled in
    // by hand, the same call also stores it with a card line; "boom" appears once there, so the
    // first call left nothing behind.
    OGL::SetAndPrintError(caps, "boom", true);
    EXPECT_EQ(capture.critical(), QStringList{"ERROR: boom\n"});
    EXPECT_TRUE(caps.InitsErrorText().isEmpty());
    caps.state = 1, caps.vendor = "V", caps.renderer = "R", caps.version = "1.0";
    OGL::SetAndPrintError(caps, "boom", true);
    EXPECT_EQ(caps.InitsErrorText(), "ERROR: boom\nVideocard: V ( R : 1.0 )\n");
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
