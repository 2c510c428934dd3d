// The named-profile registry, the transform cache and the converter factory
// working together, with the display profile taken from the settings.
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cDefCMMProcessing.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/bridge/tDefCMMProcessing.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Qorva {
namespace DataStorage {
namespace {

using CMM::cProfile;
using CMM::cXForm;
using TestSupport::MessageCapture;

// Profiles are looked up by name in the registry, handed to the transform cache together with
// pixel-format codes, intents and flags, and used by the factory to decide whether a converter is
// needed. Replacing a registered profile or the default intent travels on to the cached
// transforms, which the tests watch through the two change signals. Registry and cache are shared
// by the tests, so what one leaves behind is seen by the next. Temporary names are therefore
// unregistered, the default intent is set back to 0, and entry counts are compared with an earlier
// count.
const CMM::eXForm_Flags kNoPrecalc = CMM::XForm_NoPrecalculation;

// Gives a null pointer for a name that cannot be resolved, so callers assert on the result before
// they use it.
cProfile::ptr_t Named(const char* name)
{
    return ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

// With 8-bit samples this layout has the code 0x60019 (393241), the one the factory test looks
// for.
PixelFormat Rgb(ChannelType t)
{
    return PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), t);
}
PixelFormat Gray(ChannelType t)
{
    return PixelFormat(ChannelSet::standardChannels(ColorSpaceGray, false), t);
}

// A copy of the built-in sRGB profile as a file in a scratch folder.
QString SavedSRGB(const QTemporaryDir& dir, const char* name = "srgb.icc")
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // ASSERT_TRUE needs a function that returns void, so a failed save is only recorded here and
    // the path is returned all the same.
    EXPECT_TRUE(cProfile::Create_sRGB()->Save(path));
    return path;
}

TEST(ProfileRegistry, BuiltInNamesGiveOneObjectEach)
{
    for (const char* name : {"*sRGB", "*XYZ", "*CMYK", "*Lab", "*LabD65", "*Gray22", "*SCREEN0"}) {
        // The first pointer is held while the name is looked up again, so equal addresses really
        // mean one object and not reused memory.
        const cProfile::ptr_t a = Named(name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a, Named(name)) << name;
    }
    // Screen numbers share one display profile.
    EXPECT_EQ(Named("*SCREEN3"), Named("*SCREEN0"));
    // Indexed pixels have no profile of their own and take the RGB one, while no colour space at
    // all gives an empty name.
    EXPECT_EQ(ManagerCMM_Profile()->ProfileName(ColorSpaceIndexed), QStringLiteral("*sRGB"));
    EXPECT_TRUE(ManagerCMM_Profile()->ProfileName(ColorSpaceNone).isEmpty());
    EXPECT_EQ(cManagerCMM_Profile::ScreenProfileName(-1), QStringLiteral("*SCREEN0"));
    // methodOffset() counts the inherited methods, so equality means that the signal exists and is
    // the first method the class itself declares. The types in the text must be fully qualified,
    // because Qt compares signatures as strings.
    EXPECT_EQ(ManagerCMM_Profile()->metaObject()->indexOfSignal(
                  "ProfileChanged(Qorva::CMM::cProfile::ptr_t,Qorva::CMM::cProfile::ptr_t)"),
              ManagerCMM_Profile()->metaObject()->methodOffset());
}

TEST(ProfileRegistry, NamesAreCaseSensitiveAndMissingOnesReported)
{
    MessageCapture messages;
    EXPECT_FALSE(Named("*srgb"));
    EXPECT_TRUE(messages.containsCritical("Constant profile *srgb not found\n"));
    EXPECT_FALSE(Named(""));
    // Still one message: the empty name was refused silently. The count is taken before the file
    // lookup, so it says nothing about what a missing file reports.
    EXPECT_EQ(messages.critical().size(), 1);
    EXPECT_FALSE(Named("/nonexistent/profile.icc"));
}

TEST(ProfileRegistry, FilesAreCachedAndUnusedOnesCleanedUp)
{
    QTemporaryDir dir;
    const QString path = SavedSRGB(dir);
    cProfile::ptr_t a = ManagerCMM_Profile()->Get(path);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, ManagerCMM_Profile()->Get(path));
    // The file has the content of the built-in profile, but it is an object of its own.
    EXPECT_NE(a, Named("*sRGB"));
    cProfile* const raw = a.get();
    a.reset();
    // Held by nobody else now: a cleanup drops it and the next Get loads anew.
    ManagerCMM_Profile()->Cleanup();
    const cProfile::ptr_t b = ManagerCMM_Profile()->Get(path);
    ASSERT_TRUE(b);
    // One reference is b, the other is the registry's own entry.
    EXPECT_EQ(b->refCount(), 2);
    (void)raw;
}

TEST(ProfileRegistry, RegisterSignalsOnlyARealReplacement)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    QSignalSpy spy(registry, &cManagerCMM_Profile::ProfileChanged);
    const cProfile::ptr_t first = cProfile::Create_sRGB();
    // Neither a new name nor the same object registered again counts as a replacement, so the spy
    // stays empty after both calls.
    registry->Register("*TestRegister", first);
    registry->Register("*TestRegister", first);
    EXPECT_EQ(spy.count(), 0);
    const cProfile::ptr_t second = cProfile::Create_sRGB();
    registry->Register("*TestRegister", second);
    ASSERT_EQ(spy.count(), 1);
    // The new profile comes first in the signal and the replaced one second.
    EXPECT_EQ(spy.at(0).at(0).value<cProfile::ptr_t>(), second);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), first);
    registry->Unregister("*TestRegister");
    ASSERT_EQ(spy.count(), 2);
    // Removal is signalled as a replacement by null. Removing the name once more finds nothing and
    // stays silent.
    EXPECT_FALSE(spy.at(1).at(0).value<cProfile::ptr_t>());
    registry->Unregister("*TestRegister");
    EXPECT_EQ(spy.count(), 2);
}

TEST(ProfileRegistry, DisplayProfileComesFromTheSetting)
{
    QTemporaryDir dir;
    // setPath affects only QSettings objects created later, so it has to come before the first
    // one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString path = SavedSRGB(dir, "display.icc");
    {
        // The inner scope matters: the destructor writes the value out before the registry is told
        // to look at the setting again.
        QSettings settings(QSettings::UserScope, QStringLiteral("QORVA"), QStringLiteral("Larkfen"));
        settings.setValue(QStringLiteral("Color/DisplayProfile"), path);
    }
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    QSignalSpy spy(registry, &cManagerCMM_Profile::ProfileChanged);
    registry->NotifyDisplayChanged();
    const cProfile::ptr_t screen = Named("*SCREEN0");
    ASSERT_TRUE(screen);
    EXPECT_NE(screen, Named("*sRGB"));
    // The count is read after both the notification and the lookup, and together they may signal
    // the change only once.
    EXPECT_EQ(spy.count(), 1);
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("QORVA"), QStringLiteral("Larkfen"));
        settings.setValue(QStringLiteral("Color/DisplayProfile"),
                          dir.filePath(QStringLiteral("missing.icc")));
    }
    registry->NotifyDisplayChanged();
    // A display profile that cannot be loaded falls back to the built-in sRGB object. This also
    // leaves *SCREEN0 in that state for later tests.
    EXPECT_EQ(Named("*SCREEN0"), Named("*sRGB"));
}

TEST(TransformCache, SameArgumentsShareOneTransform)
{
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    const cProfile::ptr_t srgb = Named("*sRGB"), lab = Named("*Lab"), none;
    // The codes stand for 8-bit RGB in and 16-bit Lab out. The null profile is the proof profile,
    // and -1 asks for the default intent.
    const cXForm::ptr_t a = cache->Get(srgb, 0x60019, lab, 0x4001A, none, -1, -1, kNoPrecalc);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, cache->Get(srgb, 0x60019, lab, 0x4001A, none, -1, -1, kNoPrecalc));
    // Only the proof intent differs. Without a proof profile it has no effect, so it must not lead
    // to a second entry.
    EXPECT_EQ(a, cache->Get(srgb, 0x60019, lab, 0x4001A, none, -1, 1, kNoPrecalc)) << "no proof profile";
    // Intent 0 and "default" stay separate entries even while the default is 0, because a later
    // change of the default may rebuild only the second kind.
    const cXForm::ptr_t explicitIntent = cache->Get(srgb, 0x60019, lab, 0x4001A, none, 0, -1, kNoPrecalc);
    ASSERT_TRUE(explicitIntent);
    EXPECT_NE(a, explicitIntent);
    EXPECT_EQ(cache->metaObject()->indexOfSignal(
                  "XFormChanged(Qorva::CMM::cXForm::ptr_t,Qorva::CMM::cXForm::ptr_t)"),
              cache->metaObject()->methodOffset());
}

TEST(TransformCache, ReplacedProfileRebuildsOrDropsTransforms)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    registry->Register("*TestInput", cProfile::Create_sRGB());
    const cProfile::ptr_t old = registry->Get(QStringLiteral("*TestInput"));
    const cXForm::ptr_t before =
        cache->Get(old, 0x60019, Named("*Lab"), 0x4001A, cProfile::ptr_t(), -1, -1, kNoPrecalc);
    ASSERT_TRUE(before);
    // The spy is set up after the first build and before the replacement, so it sees only what the
    // replacement causes.
    QSignalSpy spy(cache, &cManagerCMM_XForm::XFormChanged);
    registry->Register("*TestInput", cProfile::Create_sRGB());
    // Just one cached transform uses this profile, hence exactly one signal.
    ASSERT_EQ(spy.count(), 1);
    const cXForm::ptr_t rebuilt = spy.at(0).at(0).value<cXForm::ptr_t>();
    EXPECT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, before);
    EXPECT_EQ(spy.at(0).at(1).value<cXForm::ptr_t>(), before);
    // A lookup with the new profile must find the rebuilt transform and not build a third one.
    EXPECT_EQ(rebuilt, cache->Get(registry->Get(QStringLiteral("*TestInput")), 0x60019, Named("*Lab"),
                                  0x4001A, cProfile::ptr_t(), -1, -1, kNoPrecalc));

    // Another colour space in its place: the transform is dropped.
    spy.clear();
    // The input code 0x60019 describes RGB pixels, which a gray profile cannot read, so no rebuild
    // is possible.
    registry->Register("*TestInput", Named("*Gray22"));
    ASSERT_GE(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).value<cXForm::ptr_t>());
    EXPECT_EQ(spy.at(0).at(1).value<cXForm::ptr_t>(), rebuilt);
    registry->Unregister("*TestInput");
}

TEST(TransformCache, DefaultIntentRebuildsInPlace)
{
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    const cProfile::ptr_t srgb = Named("*sRGB"), lab = Named("*Lab");
    // The 16-bit RGB input code 0x6001A is used by no other test here, so both entries are new
    // ones.
    const cXForm::ptr_t byDefault =
        cache->Get(srgb, 0x6001A, lab, 0x4001A, cProfile::ptr_t(), -1, -1, kNoPrecalc);
    const cXForm::ptr_t byValue =
        cache->Get(srgb, 0x6001A, lab, 0x4001A, cProfile::ptr_t(), 0, -1, kNoPrecalc);
    ASSERT_TRUE(byDefault && byValue);
    QSignalSpy spy(cache, &cManagerCMM_XForm::XFormChanged);
    cache->SetDefaultIntent(1);
    // The caller's pointer is the same as before, yet its intent has changed: the object is
    // rebuilt in place, and holders need not fetch it again.
    EXPECT_EQ(byDefault->intent, 1);
    EXPECT_EQ(byValue->intent, 0);
    // Not exactly one, since entries of earlier tests with the default intent may be rebuilt as
    // well.
    EXPECT_GE(spy.count(), 1);
    const int emitted = spy.count();
    cache->SetDefaultIntent(1);
    EXPECT_EQ(spy.count(), emitted);
    cache->SetDefaultIntent(0);
    EXPECT_EQ(byDefault->intent, 0);
}

TEST(TransformCache, UnusedEntriesAreRemovedBeyondFifty)
{
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    cache->Cleanup();
    const cProfile::ptr_t srgb = Named("*sRGB"), gray = Named("*Gray22");
    std::vector<cXForm::ptr_t> held;
    // The counter goes into the flags from bit 16 up, for example 0x30040 for i = 3, so each round
    // makes a different entry. Holding all 51 keeps them from being removed.
    for (int i = 0; i < 51; ++i)
        held.push_back(cache->Get(srgb, 0x60019, gray, 0x50009, cProfile::ptr_t(), -1, -1,
                                  CMM::eXForm_Flags(QFlag(0x40 | (i << 16)))));
    const int full = cache->EntryCount();
    EXPECT_GE(full, 51);
    held.resize(10);
    // This output code matches none of the held entries, so a new transform is built, and building
    // is what triggers the removal.
    cache->Get(srgb, 0x60019, gray, 0x5000A, cProfile::ptr_t(), -1, -1, kNoPrecalc);
    // Of 51 held transforms 41 were released. Starting from 51 entries, at most 51 - 41 + 1 = 11
    // may remain.
    EXPECT_LE(cache->EntryCount(), full - 41 + 1);
}

// An entry made for a profile object nobody else holds (a file's embedded
// profile, once its picture is gone) can never be found again: the next
// build lets it go, while an unused entry of a registered profile stays.
TEST(TransformCache, AnUnusedEntryOfAProfileNobodyHoldsGoesAtTheNextBuild)
{
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    cache->Cleanup();
    const int before = cache->EntryCount();
    const cProfile::ptr_t srgb = Named("*sRGB"), gray = Named("*Gray22");
    ASSERT_TRUE(cache->Get(srgb, 0x60019, gray, 0x50009, cProfile::ptr_t(), -1, -1, kNoPrecalc));
    {
        // Never registered, so after this scope the cache entry alone keeps the profile alive.
        const cProfile::ptr_t embedded = cProfile::Create_sRGB();
        ASSERT_TRUE(cache->Get(embedded, 0x60019, gray, 0x50009, cProfile::ptr_t(), -1, -1, kNoPrecalc));
    }
    EXPECT_EQ(before + 2, cache->EntryCount());
    const cXForm::ptr_t held =
        cache->Get(srgb, 0x60019, gray, 0x5000A, cProfile::ptr_t(), -1, -1, kNoPrecalc);
    ASSERT_TRUE(held);
    // One entry was added and the one of the embedded profile went, so the sum is unchanged.
    EXPECT_EQ(before + 2, cache->EntryCount());
    EXPECT_EQ(held, cache->Get(srgb, 0x60019, gray, 0x5000A, cProfile::ptr_t(), -1, -1, kNoPrecalc));
}

TEST(ConverterFactory, DecidesWhetherToConvert)
{
    const cProfile::ptr_t srgb = Named("*sRGB");
    // Null here means that no colour conversion is needed. One profile on both sides is enough for
    // that, even when the sample type changes.
    EXPECT_FALSE(
        GetProcessingCMM(Rgb(ChannelTypeUInt8), srgb, Rgb(ChannelTypeUInt16), srgb, -1, -1, kNoPrecalc));
    EXPECT_FALSE(GetProcessingCMM(Gray(ChannelTypeUInt8), nullptr, Gray(ChannelTypeUInt16), nullptr, -1, -1,
                                  kNoPrecalc));
    EXPECT_FALSE(
        GetProcessingCMM(Rgb(ChannelTypeUInt8), nullptr, Rgb(ChannelTypeUInt8), srgb, -1, -1, kNoPrecalc));
    // Profiles are compared as objects, not by content: an equal sRGB profile made separately
    // still gets a converter.
    const CMM::cProcessing::ptr_t twins = GetProcessingCMM(Rgb(ChannelTypeUInt8), cProfile::Create_sRGB(),
                                                           Rgb(ChannelTypeUInt8), srgb, -1, -1, kNoPrecalc);
    ASSERT_TRUE(twins);
    // The extra parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_NE((dynamic_cast<tDefCMMProcessing<393241, 393241>*>(twins.get())), nullptr);
    cProfile::ptr_t in, out;
    const CMM::cProcessing::ptr_t toGray =
        GetProcessingCMM(Rgb(ChannelTypeUInt8), in, Gray(ChannelTypeUInt8), out, -1, -1, kNoPrecalc);
    ASSERT_TRUE(toGray);
    // The factory picks defaults for missing profiles without writing them back to the caller's
    // variables.
    EXPECT_FALSE(in);
    EXPECT_FALSE(out);
    const unsigned char white[3] = {255, 255, 255};
    unsigned char g = 0;
    toGray->Do(white, &g, 1);
    // One step of rounding is allowed below full white.
    EXPECT_GE(g, 254);
    // A layout without colour channels has no pixel-format code, so null means refusal here.
    const int maskOnly[] = {ChannelMask, ChannelListEnd};
    EXPECT_FALSE(GetProcessingCMM(PixelFormat(maskOnly, ChannelTypeUInt8), nullptr, Rgb(ChannelTypeUInt8),
                                  srgb, -1, -1, kNoPrecalc));
    // This pair of layouts is served by the class that is not fixed to two codes at compile time.
    const CMM::cProcessing::ptr_t dynamic =
        GetProcessingCMM(PixelFormat(ChannelSet::standardChannels(ColorSpaceCMYK, true), ChannelTypeUInt16),
                         nullptr, Gray(ChannelTypeFloat), nullptr, -1, -1, kNoPrecalc);
    ASSERT_TRUE(dynamic);
    EXPECT_NE(dynamic_cast<cDefCMMProcessing*>(dynamic.get()), nullptr);
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
