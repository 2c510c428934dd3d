// The draw-capability verdict and its two reports, with the probe replaced by
// records the tests fill in: no driver is needed.
#include "DataView/GPU/Viewport/DrawCapsTest.h"

#include "DataView/GPU/OGL/TexFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace Qorva {
namespace GPU {
namespace {

using Ext = OGL::eExtensions;
// The request constant is a plain number, so it is wrapped in the flag type that the record and
// the judging function use.
const GPUCaps::Extensions kRequested{Ext(kViewportExtensionRequest)};

using TestSupport::MessageCapture;

// What a probe of a capable card leaves in the record.
void FillCapable(GPUCaps& caps)
{
    // State 1 marks an accepted card; a failed probe leaves -1. The tests spoil this record one
    // property at a time.
    caps.state = 1;
    caps.version = QStringLiteral("2.1 Test");
    caps.vendor = QStringLiteral("Vendor");
    caps.renderer = QStringLiteral("Renderer");
    caps.maxTextureSize = 4096;
    caps.textureUnits = 4;
    // The loop variable has to be a reference, or the array in the record would stay unchanged.
    for (bool& f : caps.formatSupported)
        f = true;
    // Holds exactly the requested bits, so clearing one of them makes that extension the only one
    // lacking.
    caps.extensions = kRequested;
}

// Built from the vendor, renderer and version that FillCapable writes; the two have to be changed
// together.
const QString kHeading =
    QStringLiteral("Videocard < Vendor ( Renderer : 2.1 Test ) > not supported required caps:\n");

// GoogleTest creates a new fixture object for each test, so a verdict stored in the record does
// not carry over to the next one.
class DrawCapsTest : public ::testing::Test
{
protected:
    // A QSettings made without arguments finds its storage through the organization and
    // application names, so they have to be set before SetUp creates the first one.
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("LarkfenTests"));
        QCoreApplication::setApplicationName(QStringLiteral("DrawCapsTest"));
    }
    // Settings outlive a test and even a run. Removing the key first makes the default address the
    // one expected unless a test sets its own.
    void SetUp() override { QSettings().remove(QLatin1String(kSupportEMailKey)); }

    GPUCaps::ptr_t caps{new GPUCaps};
};

// One row of the table: a change to a capable card and the verdict and texts it should lead to.
// For accepted rows the last two fields are not looked at.
struct Shortfall
{
    const char* name;
    // Applied after FillCapable, so a row names just what differs from a capable card.
    void (*change)(GPUCaps&);
    bool accepted;
    const char* lines; // after the heading, in both texts
    bool requestLine;  // in the user text only
};

class DrawCapsVerdict : public DrawCapsTest, public ::testing::WithParamInterface<Shortfall>
{
};

TEST_P(DrawCapsVerdict, LinesAndRequest)
{
    // The flag true passed to JudgeDrawCaps stands for a successful probe, so the verdict depends
    // on the record alone.
    const Shortfall c = GetParam();
    FillCapable(*caps);
    c.change(*caps);
    const sDrawCapsReport r = JudgeDrawCaps(*caps, true, kRequested);
    EXPECT_EQ(r.accepted, c.accepted) << c.name;
    if (c.accepted) {
        EXPECT_TRUE(r.logText.isEmpty());
        EXPECT_TRUE(r.userText.isEmpty());
        // Both texts are empty for an accepted card, so the checks on their content below would
        // fail.
        return;
    }
    EXPECT_EQ(r.logText, kHeading + QLatin1String(c.lines)) << c.name;
    // The log text has to match in full, but the user text only has to begin with the same lines,
    // because a request for support may follow.
    EXPECT_TRUE(r.userText.startsWith(kHeading + QLatin1String(c.lines))) << c.name;
    // The log file name and the support address are both part of the request, so they appear
    // together or not at all.
    EXPECT_EQ(r.userText.contains(QLatin1String("\"QORVA.log\"")), c.requestLine) << c.name;
    EXPECT_EQ(r.userText.contains(QLatin1String(kDefaultSupportEMail)), c.requestLine) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawCapsVerdict,
    ::testing::Values(
        Shortfall{"small textures, all extensions", [](GPUCaps& c) { c.maxTextureSize = 64; }, false,
                  " Too small texture size: 64x64\n", false},
        Shortfall{"small textures, no mipmap generation",
                  [](GPUCaps& c) {
                      c.maxTextureSize = 64;
                      // A missing mipmap extension adds no line of its own, yet it turns on the
                      // request. Compared with the row above, the request follows from the
                      // extension and not from the texture size.
                      c.extensions &= ~GPUCaps::Extensions(OGL::Ext_SGIS_generate_mipmap);
                  },
                  false, " Too small texture size: 64x64\n", true},
        Shortfall{"lacking only the blend square",
                  [](GPUCaps& c) { c.extensions &= ~GPUCaps::Extensions(OGL::Ext_NV_blend_square); }, true,
                  "", false},
        Shortfall{"without the storage hint bit",
                  [](GPUCaps& c) { c.extensions &= ~GPUCaps::Extensions(OGL::Ext_TextureStorageHint); }, true,
                  "", false},
        Shortfall{"one combiner is enough",
                  [](GPUCaps& c) { c.extensions &= ~GPUCaps::Extensions(OGL::Ext_ARB_texture_env_combine); },
                  true, "", false},
        Shortfall{
            "a card short of everything, lines in table order",
            [](GPUCaps& c) {
                c.maxTextureSize = 127;
                c.textureUnits = 1;
                c.formatSupported[TexFmt_BGRA8] = false;
                // Replaces the whole set, so mipmap generation and the blend square are missing as
                // well, but the expected text has lines for multitexture and the combiner only.
                // The combiner line appears here because no variant is left; lacking just the ARB
                // one is accepted.
                c.extensions = GPUCaps::Extensions(OGL::Ext_TextureStorageHint);
            },
            false,
            " Too small texture size: 127x127\n Not enough blend stages: 1\n Not supported texture format: "
            "32BGRA\n ARB_multitexture\n XXX_texture_env_combine\n",
            true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(DrawCapsTest, FailedProbeWithAndWithoutADriverVersion)
{
    // A failed probe gives one of two messages, chosen by whether a driver version was read. Both
    // ask the user for the log file.
    caps->version.clear();
    sDrawCapsReport r = JudgeDrawCaps(*caps, false, kRequested);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.logText, QLatin1String("No graphic 3d accelerator has been found.\n"));
    EXPECT_TRUE(r.userText.startsWith(r.logText));
    EXPECT_TRUE(r.userText.contains(QLatin1String("\"QORVA.log\"")));

    FillCapable(*caps);
    r = JudgeDrawCaps(*caps, false, kRequested);
    // The card is named, but no shortfalls are listed. This text ends in a space and has no line
    // break, unlike the other one.
    EXPECT_EQ(r.logText,
              QLatin1String("Can't initialize hardware accelerator:\n Vendor ( Renderer : 2.1 Test ) "));
    EXPECT_TRUE(r.userText.contains(QLatin1String("\"QORVA.log\"")));
}

TEST_F(DrawCapsTest, SupportAddressComesFromTheSetting)
{
    QSettings().setValue(QLatin1String(kSupportEMailKey), QStringLiteral("help@example.test"));
    // A failed probe is used because its user text contains the request, and with it the address.
    const sDrawCapsReport r = JudgeDrawCaps(*caps, false, kRequested);
    EXPECT_TRUE(r.userText.contains(QLatin1String("help@example.test")));
    EXPECT_FALSE(r.userText.contains(QLatin1String(kDefaultSupportEMail)));
    // SetUp would clear the key for the next test, but after the last one nothing else would
    // remove it from the stored settings.
    QSettings().remove(QLatin1String(kSupportEMailKey));
}

TEST_F(DrawCapsTest, RejectionIsStoredAndLoggedOnce)
{
    // No context: the probe fails before reading a version.
    int probes = 0;
    // Stands in for the probe and counts its calls through the captured reference. It also checks
    // that TestDrawCaps passes on the viewport's extension request.
    auto noContext = [&](GPUCaps& c, GPUCaps::Extensions requested) {
        EXPECT_EQ(unsigned(requested), kViewportExtensionRequest);
        ++probes;
        c.state = -1;
        return false;
    };
    // Has to exist before the first call, since the message is logged during that call.
    MessageCapture log;
    EXPECT_FALSE(TestDrawCaps(*caps, noContext));
    EXPECT_EQ(caps->state, -1);
    EXPECT_TRUE(
        caps->InitsErrorText().startsWith(QLatin1String("No graphic 3d accelerator has been found.\n")));
    // The record keeps the user text with its request, while the log receives the shorter text
    // without it.
    EXPECT_TRUE(caps->InitsErrorText().contains(QLatin1String("\"QORVA.log\"")));
    ASSERT_EQ(log.critical().size(), 1);
    EXPECT_EQ(log.critical()[0], QLatin1String("No graphic 3d accelerator has been found.\n"));

    // State -1 from the first call answers this one, so neither the probe nor the logging runs
    // again.
    EXPECT_FALSE(TestDrawCaps(*caps, noContext));
    EXPECT_EQ(probes, 1) << "the verdict is kept";
    EXPECT_EQ(log.critical().size(), 1) << "nothing logged again";
}

TEST_F(DrawCapsTest, AcceptedCardKeepsStateOneAndLogsNothing)
{
    // FillCapable sets state 1 itself, and TestDrawCaps leaves it so.
    auto capable = [](GPUCaps& c, GPUCaps::Extensions) {
        FillCapable(c);
        return true;
    };
    MessageCapture log;
    EXPECT_TRUE(TestDrawCaps(*caps, capable));
    EXPECT_EQ(caps->state, 1);
    EXPECT_TRUE(caps->InitsErrorText().isEmpty());
    EXPECT_TRUE(log.critical().isEmpty());
    // This probe fails the test if it runs at all; the true result can then only come from the
    // stored state.
    EXPECT_TRUE(TestDrawCaps(*caps, [](GPUCaps&, GPUCaps::Extensions) {
        ADD_FAILURE() << "an accepted record is not probed again";
        return false;
    }));
}

} // namespace
} // namespace GPU
} // namespace Qorva
