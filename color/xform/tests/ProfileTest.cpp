/*
 * Checks cProfile as an object and as an ICC file: defaults, copies, derived media points and
 * names, then reading, writing and the messages for damaged input. LoadBytes and SaveBytes keep
 * nearly everything in memory, while Bytes and Profile assemble the input by hand. The absolute
 * offsets used throughout follow the file layout: a 128-byte header, the tag count at 128, then
 * from 132 entries of 12 bytes holding signature, offset and size. With a single entry its offset
 * is therefore at 136, its size at 140 and its element at 144. Numbers in the file are big-endian.
 */
#include "color/cmm/WhitePoint.h"
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "color/xform/tests/IccBytes.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qorva::CMM;
using Qorva::CMM::Test::Bytes;
using Qorva::CMM::Test::Profile;
using Qorva::TestSupport::MessageCapture;

namespace {

// A profile loaded this way is called 'MemoryBlock' in the messages, which the error tests below
// match word for word.
bool LoadBytes(cProfile& p, const QByteArray& bytes)
{
    return p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
}

// A failed save gives an empty array, so tests check the size or emptiness before they trust fixed
// offsets.
QByteArray SaveBytes(const cProfile& p)
{
    QBuffer buffer;
    if (!p.Save(buffer)) return QByteArray();
    return buffer.data();
}

std::uint32_t BE32(const QByteArray& b, int at)
{
    // Each char goes through uint8_t first. Where char is signed, a byte such as 0xD3 would
    // otherwise be sign-extended and spill ones into the higher bytes.
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Builds a version 2 description: 8 bytes of signature and reserve, the count including the
// terminator, the text, its zero, and 78 zero bytes for the empty Unicode and ScriptCode parts.
// For "abcd" that is 8 + 4 + 5 + 78 = 95 bytes.
QByteArray DescElement(const char* text)
{
    const QByteArray t(text);
    return Bytes().base("desc").u32(std::uint32_t(t.size() + 1)).raw(t).u8(0).zeros(78).data();
}

} // namespace

TEST(ProfileObject, Defaults)
{
    const cProfile p;
    // All bits set stands for a device class that has not been chosen.
    EXPECT_EQ(p.DeviceClass(), 0xFFFFFFFFu);
    EXPECT_EQ(p.ColorSpace(), Sig('R', 'G', 'B', ' '));
    EXPECT_EQ(p.PCS(), Sig('X', 'Y', 'Z', ' '));
    EXPECT_EQ(p.FormatVersion(), 0x02300000u);
    EXPECT_EQ(p.Illuminant().X, kD50X);
    EXPECT_EQ(p.MediaWhitePoint().Z, kD50Z);
    EXPECT_EQ(p.MediaBlackPoint().Y, 0);
    EXPECT_TRUE(p.Tags().empty());
    EXPECT_EQ(p.CMM(), int(Sig('Q', 'R', 'V', 'A')));
    EXPECT_EQ(p.Platform(), Sig('A', 'P', 'P', 'L'));
}

TEST(ProfileObject, CopyIsDeepAndIndependent)
{
    cProfile::ptr_t source(new cProfile);
    source->SetTag(Tags::desc, QStringLiteral("Original"));
    source->SetTag(Sig('A', '2', 'B', '0'), cLUT(3, 3, 3, false));
    auto* unknown = sUnknownTag::Create(4ul);
    unknown->bytes = {1, 2, 3, 4};
    source->SetTag(Sig('n', 'c', 'l', '2'), unknown, false);

    cProfile::ptr_t copy(new cProfile(*source));
    ASSERT_EQ(copy->Tags().size(), 3u);
    for (const auto& [sig, object] : copy->Tags())
        EXPECT_NE(object, source->GetTag(sig));
    copy->SetTag(Tags::desc, QStringLiteral("Changed"));
    EXPECT_EQ(*source->Tag<QString>(Tags::desc), QStringLiteral("Original"));
    // The source goes away before the copied tags are read, so a copy that still leaned on its
    // memory would show.
    source.reset();
    EXPECT_EQ(copy->Tag<sUnknownTag>(Sig('n', 'c', 'l', '2'))->bytes,
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // 3 points on 3 inputs with 3 outputs: 27 * 3 = 81.
    EXPECT_EQ(copy->Tag<cLUT>(Sig('A', '2', 'B', '0'))->gridValues.size(), 81u);
    // Asking for a tag as another type gives null, not a cast of the wrong object.
    EXPECT_EQ(copy->Tag<cLUT>(Tags::desc), nullptr);
}

TEST(ProfileObject, MediaPointsOfVersion2)
{
    // A new profile is version 2, where the media points are reported just as the tags hold them.
    cProfile p;
    p.SetTag(Tags::bkpt, sCIEXYZ{0.01f, 0.01f, 0.01f});
    p.SetTag(Tags::wtpt, sCIEXYZ{0.95f, 1.0f, 1.09f});
    EXPECT_EQ(p.MediaWhitePoint().X, 0.95f);
    EXPECT_EQ(p.MediaWhitePoint().Z, 1.09f);
    EXPECT_EQ(p.MediaBlackPoint().X, 0.01f);
}

TEST(ProfileObject, MediaWhiteOfVersion4DisplayIsUnadapted)
{
    cProfile p;
    p.SetFormatVersion(0x04000000);
    p.SetDeviceClass(Sig('m', 'n', 't', 'r'));
    p.SetIlluminant(sCIEXYZ{0.9505f, 1.0f, 1.089f});
    // The tag holds D50, as version 4 displays store it, while the illuminant is that of the
    // display. The reported white must be the D50 value taken back through the inverse of the
    // adaptation between the two.
    const sCIEXYZ d50{kD50X, kD50Y, kD50Z};
    p.SetTag(Tags::wtpt, d50);
    mat33real_t m, inv;
    ASSERT_TRUE(AdaptationMatrix(m, d50, p.Illuminant(), nullptr));
    ASSERT_TRUE(m.Inverse(inv));
    const vec3real_t expect = inv * vec3real_t{{d50.X, d50.Y, d50.Z}};
    EXPECT_NEAR(p.MediaWhitePoint().X, expect[0], 1e-6);
    EXPECT_NEAR(p.MediaWhitePoint().Z, expect[2], 1e-6);
    // Guards the comparison above: had no adaptation happened, the result would still be D50.
    EXPECT_GT(std::fabs(p.MediaWhitePoint().Z - d50.Z), 1e-3);
}

TEST(ProfileObject, Version4ChadRefreshIsStable)
{
    cProfile p;
    p.SetFormatVersion(0x04200000);
    mat33real_t chad = mat33real_t::Identity();
    // A diagonal matrix makes the expected values easy to follow: undoing it divides X by 1.05 and
    // leaves Y and Z alone.
    chad[0][0] = 1.05f;
    p.SetTag(Tags::chad, chad);
    p.SetTag(Tags::bkpt, sCIEXYZ{0.1f, 0.1f, 0.1f});
    const sCIEXYZ black = p.MediaBlackPoint();
    EXPECT_NEAR(black.X, 0.1f / 1.05f, 1e-6);
    p.SetTag(Tags::wtpt, sCIEXYZ{0.9642f, 1, 0.8249f});
    const sCIEXYZ first = p.MediaWhitePoint();
    // Setting the same white again must start from the tag's value. 0.9642 / 1.05 is 0.9183;
    // dividing the derived value once more would give about 0.8746.
    p.SetTag(Tags::wtpt, sCIEXYZ{0.9642f, 1, 0.8249f});
    EXPECT_EQ(p.MediaWhitePoint().X, first.X);
    EXPECT_NEAR(first.X, 0.9642f / 1.05f, 1e-6);
    // Setting the white must not adapt the black a second time either.
    EXPECT_EQ(p.MediaBlackPoint().X, black.X);
}

TEST(ProfileObject, ProductName)
{
    // One profile's texts and the name they should yield; a null text leaves its tag unset.
    struct Case
    {
        const char* desc;
        const char* manufacturer;
        const char* model;
        const char* expected;
    };
    const Case cases[] = {
        {"Copyright 2001", nullptr, nullptr, ""},
        {"Studio RGB", "Acme", nullptr, "Acme - Studio RGB"},
        {"ACME Studio RGB", "acme", nullptr, "ACME Studio RGB"},
        {nullptr, "Acme Corporation", "Acme Corp Monitor", "Acme Corp Monitor"},
        {nullptr, "Acme Corporation", "Monitor 3", "Monitor 3 - Acme Corporation"},
        {nullptr, "Acme Corporation", "A model name of 31 characters!!", "A model name of 31 characters!!"},
        {"Studio RGB", "see HTTP://example", nullptr, "Studio RGB"},
    };
    for (const Case& c : cases) {
        cProfile p;
        if (c.desc) p.SetTag(Tags::desc, QString::fromLatin1(c.desc));
        if (c.manufacturer) p.SetTag(Tags::dmnd, QString::fromLatin1(c.manufacturer));
        if (c.model) p.SetTag(Tags::dmdd, QString::fromLatin1(c.model));
        EXPECT_EQ(p.TakeProductName(), QString::fromLatin1(c.expected)) << c.expected;
    }
    cProfile p;
    EXPECT_EQ(p.TakeCopyright(), QString());
    p.SetTag(Tags::cprt, QStringLiteral("Public domain"));
    EXPECT_EQ(p.TakeCopyright(), QStringLiteral("Public domain"));
}

TEST(ProfileFile, DefaultProfileSavesAs132Bytes)
{
    const QByteArray b = SaveBytes(cProfile());
    // 128 bytes of header and the 4 bytes of a tag count of zero.
    ASSERT_EQ(b.size(), 132);
    EXPECT_EQ(BE32(b, 0), 132u);
    EXPECT_EQ(BE32(b, 4), Sig('Q', 'R', 'V', 'A'));
    EXPECT_EQ(BE32(b, 8), 0x02300000u);
    EXPECT_EQ(BE32(b, 12), 0xFFFFFFFFu);
    // The creation date starts here and stays zero when none was set.
    EXPECT_EQ(BE32(b, 24), 0u);
    EXPECT_EQ(BE32(b, 36), Sig('a', 'c', 's', 'p'));
    EXPECT_EQ(BE32(b, 40), Sig('A', 'P', 'P', 'L'));
    EXPECT_EQ(BE32(b, 48), Sig('Q', 'R', 'V', 'A'));
    // The illuminant is written with 16 fraction bits: 0xF6D6 is 63190, and 63190 / 65536 is about
    // 0.9642.
    EXPECT_EQ(BE32(b, 68), 0x0000F6D6u);
    EXPECT_EQ(BE32(b, 72), 0x00010000u);
    EXPECT_EQ(BE32(b, 76), 0x0000D32Du);
    EXPECT_EQ(BE32(b, 80), Sig('Q', 'R', 'V', 'A'));
    // The profile ID at 84 and the reserved bytes up to the end of the header; a version 2 profile
    // gets no ID.
    EXPECT_EQ(b.mid(84, 44), QByteArray(44, '\0'));
    EXPECT_EQ(BE32(b, 128), 0u);
}

TEST(ProfileFile, Version2DescriptionLayout)
{
    cProfile p;
    p.SetTag(Tags::desc, QStringLiteral("abcd"));
    const QByteArray b = SaveBytes(p);
    // The element ends at 144 + 95 = 239 and is padded to a multiple of four. The header's size
    // counts the pad byte, the entry's size does not.
    ASSERT_EQ(b.size(), 240);
    EXPECT_EQ(BE32(b, 0), 240u);
    EXPECT_EQ(BE32(b, 128), 1u);
    EXPECT_EQ(BE32(b, 132), Tags::desc);
    EXPECT_EQ(BE32(b, 136), 144u);
    EXPECT_EQ(BE32(b, 140), 95u);
    EXPECT_EQ(b.mid(144, 95), DescElement("abcd"));
    EXPECT_EQ(b[239], '\0');
}

TEST(ProfileFile, Version4ProfileIDIsMD5OfZeroedBytes)
{
    cProfile::ptr_t p(new cProfile);
    p->SetFormatVersion(0x04000000);
    // Intent and flags are given nonzero values because the ID must ignore them; with zeros the
    // test could not tell.
    p->SetRenderingIntent(1);
    p->SetHeaderFlags(3);
    p->SetTag(Tags::desc, QStringLiteral("abcd"));
    const QByteArray b = SaveBytes(*p);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(BE32(b, 144), Sig('m', 'l', 'u', 'c'));
    // The record gives the string's length in bytes, 8 for four UTF-16 characters, and its offset
    // from the start of the element: 16 bytes of head and one record of 12.
    EXPECT_EQ(BE32(b, 144 + 20), 8u);
    EXPECT_EQ(BE32(b, 144 + 24), 28u);
    QByteArray zeroed = b;
    // The flags at 44, the intent at 64 and the ID itself at 84 count as zero in the digest.
    // Hashing the saved bytes as they are would give another value, since the ID is already in
    // them.
    zeroed.replace(44, 4, QByteArray(4, '\0'));
    zeroed.replace(64, 4, QByteArray(4, '\0'));
    zeroed.replace(84, 16, QByteArray(16, '\0'));
    EXPECT_EQ(b.mid(84, 16), QCryptographicHash::hash(zeroed, QCryptographicHash::Md5));
    // A second save must find the same ID, so no state from the first may leak into it.
    EXPECT_EQ(SaveBytes(*p).mid(84, 16), b.mid(84, 16));
    // The object may be shared between threads: saving leaves it untouched.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p->ProfileID()), 16), QByteArray(16, '\0'));

    cProfile back;
    ASSERT_TRUE(LoadBytes(back, b));
    EXPECT_EQ(*back.Tag<QString>(Tags::desc), QStringLiteral("abcd"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.ProfileID()), 16), b.mid(84, 16));
}

TEST(ProfileFile, RoundTripOfEveryKind)
{
    cProfile p;
    p.SetDeviceClass(Sig('m', 'n', 't', 'r'));
    p.SetCreated(QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7)));
    p.SetTag(Tags::desc, QStringLiteral("Round trip"));
    p.SetTag(Tags::cprt, QStringLiteral("No copyright"));
    p.SetTag(Tags::wtpt, sCIEXYZ{0.9505f, 1.0f, 1.089f});
    p.SetTag(Tags::chad, mat33real_t{{{{1.0479f, 0.0229f, -0.0502f}},
                                      {{0.0296f, 0.9904f, -0.0171f}},
                                      {{-0.0092f, 0.0151f, 0.7519f}}}});
    p.SetTag(Sig('c', 'h', 'r', 'm'), sCIExyYTriple{{0.64f, 0.33f, 1}, {0.3f, 0.6f, 1}, {0.15f, 0.06f, 1}});
    p.SetTag(Sig('c', 'a', 'l', 't'), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    // The exponent is stored with 8 fraction bits: 2.2 * 256 is 563.2, kept as 563, which reads
    // back as 2.19921875.
    const float g[1] = {2.2f};
    cGammaTable gamma;
    gamma.Build(4096, 1, g);
    p.SetTag(Sig('r', 'T', 'R', 'C'), gamma);
    const QByteArray b = SaveBytes(p);
    cProfile back;
    ASSERT_TRUE(LoadBytes(back, b));
    EXPECT_EQ(back.Created(), p.Created());
    EXPECT_EQ(*back.Tag<QString>(Tags::cprt), QStringLiteral("No copyright"));
    // The tolerance covers the rounding to steps of 1/65536.
    EXPECT_NEAR(back.Tag<sCIEXYZ>(Tags::wtpt)->Z, 1.089f, 1e-4);
    EXPECT_NEAR((*back.Tag<mat33real_t>(Tags::chad))[2][2], 0.7519f, 1e-4);
    EXPECT_NEAR(back.Tag<sCIExyYTriple>(Sig('c', 'h', 'r', 'm'))->Blue.y, 0.06f, 1e-4);
    EXPECT_EQ(*back.Tag<QDateTime>(Sig('c', 'a', 'l', 't')), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    const cGammaTable* curve = back.Tag<cGammaTable>(Sig('r', 'T', 'R', 'C'));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type, 1);
    EXPECT_NEAR(curve->params[0], 2.19921875f, 1e-6);
    // Rounding happens once: the values read back are exact in the file's formats, so a second
    // save gives the same bytes.
    EXPECT_EQ(SaveBytes(back), b);
}

TEST(ProfileFile, XYZNormalisation)
{
    // A media white given in percent is recognised and divided by 100. The other element shows
    // that values somewhat above 1 are not enough to cause scaling.
    const QByteArray percent = Bytes().base("XYZ ").s15(96.42).s15(100.0).s15(82.49).data();
    const QByteArray plain = Bytes().base("XYZ ").s15(2.5).s15(1.0).s15(3.0).data();
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, Profile({{"wtpt", percent}, {"rXYZ", plain}})));
    EXPECT_NEAR(p.Tag<sCIEXYZ>(Tags::wtpt)->X, 0.9642f, 1e-5);
    EXPECT_NEAR(p.Tag<sCIEXYZ>(Tags::wtpt)->Y, 1.0f, 1e-5);
    EXPECT_NEAR(p.MediaWhitePoint().Z, 0.8249f, 1e-5);
    EXPECT_EQ(p.Tag<sCIEXYZ>(Sig('r', 'X', 'Y', 'Z'))->X, 2.5f);
}

TEST(ProfileFile, CurvesReadAndWriteBack)
{
    // A curve count of 1 means that the one entry is an exponent, not a table: 0x0233 / 256 is
    // 2.19921875. The element takes 8 + 4 + 2 = 14 bytes.
    const QByteArray gamma = Bytes().base("curv").u32(1).u16(0x0233).data();
    const QByteArray para3 = Qorva::CMM::Test::SRGBParametricElement();
    for (std::uint32_t version : {0x02300000u, 0x04200000u}) {
        Qorva::CMM::Test::HeaderFields h;
        h.version = version;
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, Profile({{"rTRC", gamma}, {"gTRC", para3}}, h)));
        const cGammaTable* r = p.Tag<cGammaTable>(Sig('r', 'T', 'R', 'C'));
        EXPECT_EQ(r->params[0], 2.19921875f);
        // The exponent is also expanded into a table on reading, yet it is written back below in
        // its short form.
        EXPECT_EQ(r->table.size(), 4096u);
        const QByteArray out = SaveBytes(p);
        cProfile back;
        ASSERT_TRUE(LoadBytes(back, out));
        // Tags are saved in the order of their signatures, so gTRC comes first although rTRC was
        // first in the input. The second entry starts at 144 and has its offset at 148.
        EXPECT_EQ(BE32(out, 132), Sig('g', 'T', 'R', 'C'));
        const int gOffset = int(BE32(out, 136));
        const int rOffset = int(BE32(out, 148));
        EXPECT_EQ(out.mid(rOffset, 14), gamma);
        // Version 2 has no parametric curve type, so the curve is written as a sampled table.
        // Version 4 must give back the parametric element byte for byte.
        if (version < 0x04000000) {
            EXPECT_EQ(BE32(out, gOffset), Sig('c', 'u', 'r', 'v'));
            EXPECT_EQ(BE32(out, gOffset + 8), 4096u);
        } else {
            EXPECT_EQ(out.mid(gOffset, para3.size()), para3);
        }
    }
}

TEST(ProfileFile, MultiLocalizedUnicodeChoice)
{
    // Builds a localized text element from pairs of a four-letter locale and a Latin-1 text. The
    // records come first, then the strings in the same order.
    auto mluc = [](std::vector<std::pair<const char*, const char*>> records) {
        Bytes b;
        b.base("mluc").u32(std::uint32_t(records.size())).u32(12);
        // String offsets count from the start of the element, past 16 bytes of head and the
        // records. With three records the first string is at 52, and after the 14 bytes of
        // "Deutsch" the second is at 66.
        std::uint32_t offset = 16 + 12 * std::uint32_t(records.size());
        QByteArray strings;
        for (const auto& [locale, text] : records) {
            const QString s = QString::fromLatin1(text);
            b.u16((std::uint8_t(locale[0]) << 8) | std::uint8_t(locale[1]))
                .u16((std::uint8_t(locale[2]) << 8) | std::uint8_t(locale[3]));
            b.u32(std::uint32_t(2 * s.size())).u32(offset);
            // The strings are UTF-16 with the high byte first.
            for (QChar c : s) {
                strings.append(char(c.unicode() >> 8));
                strings.append(char(c.unicode() & 0xFF));
            }
            offset += std::uint32_t(2 * s.size());
        }
        return b.raw(strings).data();
    };
    cProfile p;
    ASSERT_TRUE(LoadBytes(
        p, Profile({{"desc", mluc({{"deDE", "Deutsch"}, {"enGB", "British"}, {"enUS", "American"}})}})));
    // American English wins although it comes last and another English text stands before it.
    EXPECT_EQ(*p.Tag<QString>(Tags::desc), QStringLiteral("American"));
    cProfile f;
    ASSERT_TRUE(LoadBytes(f, Profile({{"desc", mluc({{"frFR", "Francais"}})}})));
    // Without an English record the text that is there is used.
    EXPECT_EQ(*f.Tag<QString>(Tags::desc), QStringLiteral("Francais"));
}

TEST(ProfileFile, UnknownTagSurvivesByteForByte)
{
    Bytes element;
    element.sig("ncl2").u32(0);
    // Varying bytes reveal a shift or a swap that a constant fill would hide. With the 8 bytes
    // before them they make 300.
    for (int i = 0; i < 292; ++i)
        element.u8(std::uint32_t(i * 7 + 3));
    ASSERT_EQ(element.size(), 300);
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, Profile({{"ncl2", element.data()}})));
    const QByteArray out = SaveBytes(p);
    EXPECT_EQ(BE32(out, 140), 300u);
    EXPECT_EQ(out.mid(int(BE32(out, 136)), 300), element.data());
}

TEST(ProfileFile, ShortUnknownTagKeepsOnlyItsBytes)
{
    // The table claims 64 bytes, the block ends after 10: only those 10 are kept.
    QByteArray bytes = Profile({{"zzzz", QByteArray(64, 'x')}});
    // Dropping 54 of the 64 bytes leaves the 10 that the block still holds.
    bytes.chop(54);
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, bytes));
    EXPECT_EQ(p.Tag<sUnknownTag>(Sig('z', 'z', 'z', 'z'))->bytes.size(), 10u);
    const QByteArray out = SaveBytes(p);
    // The saved entry states the true size, so the false claim of 64 is not passed on.
    EXPECT_EQ(BE32(out, 140), 10u);
}

TEST(ProfileFile, EntriesSharingTheirElementReadWithinABudget)
{
    using Qorva::CMM::Test::SharedElementProfile;
    const QByteArray curve = Qorva::CMM::Test::CurveElement(4096, [](double x) { return x * x; });
    // Tags sharing one element, as the tone curves or the intents of one
    // table do, read as before, also when the element is most of a large profile.
    {
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, SharedElementProfile({"rTRC", "gTRC", "bTRC"}, 3, curve)));
        EXPECT_TRUE(p.HasTag(Sig('r', 'T', 'R', 'C')));
        EXPECT_TRUE(p.HasTag(Sig('b', 'T', 'R', 'C')));
        // Three entries over 2 MB come to 6 MB when each is charged in full. That stays below the
        // budget of four times the profile's size, a little over 8 MB.
        ASSERT_TRUE(
            LoadBytes(p, SharedElementProfile({"zzz0", "zzz1", "zzz2"}, 3, QByteArray(2 << 20, 'x'))));
        EXPECT_EQ(p.Tag<sUnknownTag>(Sig('z', 'z', 'z', '2'))->bytes.size(), std::size_t(2 << 20));
    }
    // The budget is the larger of 4 MB and four times the profile's size, and the cases meet both
    // sides. The first profile is about 90 KB, so the 4 MB floor applies, which 2000 entries of 64
    // KB far exceed. In the second the entries alone take 1.2 MB, so four times the size is the
    // larger figure.
    struct Case
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"distinct unknown tags naming one block",
         SharedElementProfile({"zzz0", "zzz1", "zzz2", "zzz3"}, 2000, QByteArray(64 << 10, 'x'))},
        {"one curve named again and again", SharedElementProfile({"rTRC"}, 100000, curve)},
    };
    for (const Case& c : cases) {
        // A capture for each case, so that a message from the first cannot satisfy the second.
        MessageCapture messages;
        cProfile p;
        EXPECT_FALSE(LoadBytes(p, c.bytes)) << c.what;
        EXPECT_TRUE(messages.containsCritical(
            QStringLiteral("Tags of 'MemoryBlock' profile read more than %1 bytes\n")
                .arg(std::max<qint64>(4 << 20, 4 * qint64(c.bytes.size())))))
            << c.what << messages.all().join(QLatin1Char('|')).toStdString();
    }
}

// Tags that name one table element and read it alike hold one table, as the
// file holds one: four intents of one 16-bit table cost one grid. An 8-bit
// table of a Lab profile reads differently as an A-to-B and a B-to-A table.
TEST(ProfileFile, TagsNamingOneTableShareItsGrid)
{
    using Qorva::CMM::Test::LutElement;
    using Qorva::CMM::Test::SharedElementProfile;
    const icTagSignature a2b0 = Sig('A', '2', 'B', '0'), a2b1 = Sig('A', '2', 'B', '1');
    const icTagSignature a2b2 = Sig('A', '2', 'B', '2'), b2a0 = Sig('B', '2', 'A', '0');
    {
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, SharedElementProfile({"A2B0", "A2B1", "A2B2", "B2A0"}, 4,
                                                      LutElement(/*wide=*/true, 17, 3, 3))));
        // Equal pointers are the point here: the four tags must give one object, not four with
        // equal contents.
        const cLUT* table = p.Tag<cLUT>(a2b0);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->gridValues.size(), std::size_t(17 * 17 * 17 * 3));
        for (icTagSignature sig : {a2b1, a2b2, b2a0})
            EXPECT_EQ(p.Tag<cLUT>(sig), table) << std::hex << sig;

        // A copy shares among its own tags, apart from the source; a tag set
        // anew leaves the others as they were.
        cProfile copy(p);
        EXPECT_NE(copy.Tag<cLUT>(a2b0), table);
        EXPECT_EQ(copy.Tag<cLUT>(a2b2), copy.Tag<cLUT>(a2b0));
        // Replacing one tag must swap that tag's object and not write into the one the other three
        // share.
        copy.SetTag(a2b1, cLUT(2, 3, 3, false));
        EXPECT_EQ(copy.Tag<cLUT>(a2b1)->gridValues.size(), std::size_t(2 * 2 * 2 * 3));
        // Contents are compared here because the copy has a table object of its own.
        EXPECT_EQ(copy.Tag<cLUT>(a2b0)->gridValues, table->gridValues);
        EXPECT_EQ(copy.Tag<cLUT>(b2a0), copy.Tag<cLUT>(a2b0));
        const QByteArray saved = SaveBytes(copy);
        // Saving and loading keeps the replaced table apart from the shared one: 24 grid values
        // against 14739.
        cProfile back;
        ASSERT_TRUE(LoadBytes(back, saved));
        EXPECT_EQ(back.Tag<cLUT>(b2a0)->gridValues, table->gridValues);
        EXPECT_EQ(back.Tag<cLUT>(a2b1)->gridValues.size(), std::size_t(2 * 2 * 2 * 3));
    }
    {
        QByteArray bytes =
            SharedElementProfile({"A2B0", "A2B1", "B2A0"}, 3, LutElement(/*wide=*/false, 9, 3, 3));
        // The header fields of the hand-made profile: Lab as its connection space.
        bytes.replace(20, 4, QByteArray("Lab ", 4));
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, bytes));
        ASSERT_EQ(p.PCS(), Sig('L', 'a', 'b', ' '));
        // Two tables of the same direction are read alike and may share one object.
        EXPECT_EQ(p.Tag<cLUT>(a2b1), p.Tag<cLUT>(a2b0));
        ASSERT_TRUE(p.Tag<cLUT>(b2a0));
        EXPECT_NE(p.Tag<cLUT>(b2a0), p.Tag<cLUT>(a2b0));
        // Lab is on the output side of an A-to-B table and on the input side of a B-to-A table, so
        // the flags for its encoding differ and one object could not serve both.
        EXPECT_NE(p.Tag<cLUT>(b2a0)->flags, p.Tag<cLUT>(a2b0)->flags);
    }
}

// Tags sharing one offset are legal and common. Five intents naming one
// 16-bit table of 64 points a side (1.5 MB, so that the entries pass four
// copies of the profile, which each of them was once charged) load as one
// table. Four entries that give the table's element four sizes read four
// tables, which hold the one grid decoded from its bytes.
TEST(ProfileFile, EntriesOverOneTableLoadWithOneGrid)
{
    using Qorva::CMM::Test::LutElement;
    using Qorva::CMM::Test::SharedElementProfile;
    const QByteArray element = LutElement(/*wide=*/true, 64, 3, 3);
    const icTagSignature a2b0 = Sig('A', '2', 'B', '0');
    {
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, SharedElementProfile({"A2B0", "A2B1", "A2B2", "B2A0", "B2A1"}, 5, element)));
        const cLUT* table = p.Tag<cLUT>(a2b0);
        ASSERT_TRUE(table && table->IsSetUp());
        EXPECT_EQ(table->gridValues.size(), std::size_t(64 * 64 * 64 * 3));
        for (icTagSignature sig : {Sig('A', '2', 'B', '2'), Sig('B', '2', 'A', '1')})
            EXPECT_EQ(p.Tag<cLUT>(sig), table) << std::hex << sig;
    }
    {
        // The element with 12 bytes to spare, named four times with sizes 4 bytes apart.
        QByteArray bytes =
            SharedElementProfile({"A2B0", "A2B1", "A2B2", "B2A0"}, 4, element + QByteArray(12, '\0'));
        // The size field is 8 bytes into each entry. The four sizes exceed the element by 0, 4, 8
        // and 12 bytes, so the largest just uses up the spare bytes and none reaches past the
        // block.
        for (int k = 0; k < 4; ++k)
            bytes.replace(132 + 12 * k + 8, 4,
                          Qorva::CMM::Test::Bytes().u32(std::uint32_t(element.size() + 4 * k)).data());
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, bytes));
        const cLUT* table = p.Tag<cLUT>(a2b0);
        ASSERT_TRUE(table && table->IsSetUp());
        for (icTagSignature sig :
             {Sig('A', '2', 'B', '1'), Sig('A', '2', 'B', '2'), Sig('B', '2', 'A', '0')}) {
            const cLUT* other = p.Tag<cLUT>(sig);
            ASSERT_TRUE(other && other->IsSetUp()) << std::hex << sig;
            // The table objects differ, because the entries do, but the grid's storage has one
            // address.
            EXPECT_NE(other, table);
            EXPECT_EQ(other->gridValues.data(), table->gridValues.data()) << std::hex << sig;
        }
        // A copy of the profile shares the grid too, and writing one copy leaves the other.
        cProfile copy(p);
        const cLUT* copied = copy.Tag<cLUT>(a2b0);
        EXPECT_EQ(copied->gridValues.data(), table->gridValues.data());
        cLUT patched(*copied);
        // Writing through the copy must first give it a grid of its own; otherwise the loaded
        // table would change too.
        patched.gridValues[0] = 0xFFFF;
        // The const reference selects read-only access, so the comparison cannot itself be what
        // separates the two grids.
        EXPECT_NE(static_cast<const cLUT&>(patched).gridValues.data(), table->gridValues.data());
        EXPECT_EQ(table->gridValues[0], 0);
    }
}

TEST(ProfileFile, LastEntryBeyondTheBlockIsSkipped)
{
    QByteArray bytes =
        Profile({{"desc", DescElement("first")}, {"cprt", Bytes().base("text").raw("c").u8(0).data()}});
    // Point the second entry far past the end of the block.
    Bytes far;
    far.u32(100000);
    // Past the header, the count, the first entry and the second entry's signature: the offset
    // field of the second entry, at 148.
    bytes.replace(128 + 4 + 12 + 4, 4, far.data());
    MessageCapture messages;
    cProfile p;
    // An entry that lies outside the block costs that tag alone; the load succeeds and the tag
    // before it stays readable.
    ASSERT_TRUE(LoadBytes(p, bytes));
    EXPECT_TRUE(p.HasTag(Tags::desc));
    EXPECT_FALSE(p.HasTag(Tags::cprt));
}

// One damaged input and what loading it must report. Without a left-out tag the whole load has to
// fail.
struct ReadErrorCase
{
    const char* name;
    QByteArray bytes;
    // Each of these must appear among the critical messages; further ones are allowed.
    std::vector<const char*> messages;
    // A damaged description, copyright or media white is left out with a
    // message, and the profile loads without it.
    const char* leftOut = nullptr;
};

// The parameter is an index into Cases, which builds its list anew on each call. The order and
// number of cases must therefore be the same every time.
class ProfileReadErrors : public ::testing::TestWithParam<int>
{
public:
    static std::vector<ReadErrorCase> Cases()
    {
        std::vector<ReadErrorCase> c;
        QByteArray badMagic = Profile({});
        badMagic[36] = 'x';
        c.push_back(
            {"not acsp", badMagic, {"Corrupted profile header\n", "Invalid 'MemoryBlock' profile header\n"}});
        c.push_back({"truncated header",
                     Profile({}).left(60),
                     {"Corrupted profile header\n", "Invalid 'MemoryBlock' profile header\n"}});
        // The size field is big-endian, so byte 3 is its lowest: 132 becomes 100, less than the
        // header itself.
        QByteArray small = Profile({});
        small[3] = 100;
        c.push_back({"size below 128", small, {"Invalid 'MemoryBlock' profile header\n"}});
        QByteArray negative = Profile({});
        // This is the highest byte of the tag count, which becomes negative when read as a signed
        // number.
        negative[128] = char(0xFF);
        c.push_back({"negative count", negative, {"Corrupted 'MemoryBlock' profile structure\n"}});
        // Offset 100 lies inside the header. The number in brackets is the signature in hex,
        // 64657363 for "desc", and 92 is 8 + 4 + 2 + 78 bytes for a text of one character.
        QByteArray offset100 = Profile({{"desc", DescElement("x")}});
        offset100.replace(136, 4, Bytes().u32(100).data());
        c.push_back({"offset 100",
                     offset100,
                     {"Invalid icTags1[64657363], offset: 100, size: 92\n",
                      "Damaged tag 64657363 left out of 'MemoryBlock' profile\n"},
                     "desc"});
        // The same damage on a tone curve makes the whole load fail, since colours cannot be
        // computed without it, whereas a description can be spared.
        QByteArray curveOffset100 = Profile({{"rTRC", Bytes().base("curv").u32(0).data()}});
        curveOffset100.replace(136, 4, Bytes().u32(100).data());
        c.push_back({"curve offset 100",
                     curveOffset100,
                     {"Invalid icTags1[72545243], offset: 100, size: 12\n",
                      "Corrupted 'MemoryBlock' profile structure\n"}});
        // The element's own signature has to fit the tag: 63757276 is "curv", where the red
        // primary needs an XYZ element.
        c.push_back({"wrong element",
                     Profile({{"rXYZ", Bytes().base("curv").u32(0).data()}}),
                     {"Bad tag signature 63757276 found\n"}});
        c.push_back({"type zero",
                     Profile({{"rXYZ", Bytes().u32(0).u32(0).s15(1).s15(1).s15(1).data()}}),
                     {"Bad icTagBase\n"}});
        c.push_back({"wrong white element",
                     Profile({{"wtpt", Bytes().base("curv").u32(0).data()}}),
                     {"Bad tag signature 63757276 found\n",
                      "Damaged tag 77747074 left out of 'MemoryBlock' profile\n"},
                     "wtpt"});
        // Cuts the file 10 bytes into the element, leaving 8 bytes of head and two letters without
        // a terminator.
        c.push_back({"short text",
                     Profile({{"cprt", Bytes().base("text").raw("abc").data()}}).left(128 + 16 + 10),
                     {"Invalid plane text structure\n"},
                     "cprt"});
        // The count claims 500 characters where three follow.
        c.push_back({"desc count",
                     Profile({{"desc", Bytes().base("desc").u32(500).raw("abc").data()}}),
                     {"Invalid TextDescriptionType structure\n"},
                     "desc"});
        QByteArray version9 = Profile({});
        // Byte 8 holds the major version.
        version9[8] = 9;
        c.push_back({"version 9", version9, {"Unsupported version 9 of 'MemoryBlock' profile\n"}});
        // A chromatic adaptation matrix needs nine numbers and gets three.
        c.push_back({"sf32 size",
                     Profile({{"chad", Bytes().base("sf32").s15(1).s15(0).s15(0).data()}}),
                     {"Bad array size of 1 entries.\n"}});
        c.push_back({"chrm channels",
                     Profile({{"chrm", Bytes().base("chrm").u16(4).u16(0).zeros(32).data()}}),
                     {"Bad channels count 4.\n"}});
        // No entries follow the count, and the message shows that the count itself is refused,
        // before any attempt to read 70000 items.
        c.push_back({"curve too large",
                     Profile({{"rTRC", Bytes().base("curv").u32(70000).data()}}),
                     {"Too large curve table: 70000 items.\n"}});
        // The parametric function types run from 0 to 4, so 5 is the first unknown one.
        c.push_back({"para type 5",
                     Profile({{"rTRC", Bytes().base("para").u16(5).u16(0).zeros(28).data()}}),
                     {"Unknown parametric curve type '5' found.\n"}});
        // The head takes 32 bytes, 8 + 4 and five offsets of 4, and the grid offset points right
        // behind it. There follow 16 bytes of grid points, the precision, which may be 1 or 2
        // bytes a value, and three pad bytes. The 48 bytes of data would do for 2 * 2 * 2 * 3
        // words, so the precision of 3 is the one thing wrong.
        c.push_back({"clut precision",
                     Profile({{"A2B0", Bytes()
                                           .base("mAB ")
                                           .u8(3)
                                           .u8(3)
                                           .u16(0)
                                           .u32(0)
                                           .u32(0)
                                           .u32(0)
                                           .u32(32)
                                           .u32(0)
                                           .u8(2)
                                           .u8(2)
                                           .u8(2)
                                           .zeros(13)
                                           .u8(3)
                                           .zeros(3)
                                           .zeros(48)
                                           .data()}}),
                     {"Unknow CLUT precission of '3'\n"}});
        // The element ends after the first grid point, so the 20-byte head of the grid is
        // incomplete.
        c.push_back({"clut head",
                     Profile({{"A2B0", Bytes()
                                           .base("mAB ")
                                           .u8(3)
                                           .u8(3)
                                           .u16(0)
                                           .u32(0)
                                           .u32(0)
                                           .u32(0)
                                           .u32(32)
                                           .u32(0)
                                           .u8(2)
                                           .data()}}),
                     {"Invalid CLUT structure\n"}});
        // The last character makes the signature neither of the two table types, mft1 and mft2.
        c.push_back({"lut type",
                     Profile({{"A2B0", Bytes().base("mft3").zeros(40).data()}}),
                     {"Bad tag signature 6d667433 found\n"}});
        return c;
    }
};

TEST_P(ProfileReadErrors, FailWithMessages)
{
    const ReadErrorCase c = Cases()[std::size_t(GetParam())];
    MessageCapture messages;
    cProfile p;
    // The load is expected to succeed exactly when the case names a tag that may be left out.
    EXPECT_EQ(LoadBytes(p, c.bytes), c.leftOut != nullptr) << c.name;
    if (c.leftOut) {
        EXPECT_FALSE(p.HasTag(Sig(c.leftOut[0], c.leftOut[1], c.leftOut[2], c.leftOut[3]))) << c.name;
    }
    for (const char* m : c.messages)
        EXPECT_TRUE(messages.containsCritical(QString::fromLatin1(m)))
            << c.name << ": " << m << "\n got: " << messages.critical().join("|").toStdString();
}

// The range is computed when the tests are registered, so a case added to the list is run without
// a change here.
INSTANTIATE_TEST_SUITE_P(Table, ProfileReadErrors,
                         ::testing::Range(0, int(ProfileReadErrors::Cases().size())));

TEST(ProfileFile, SaveToFileReportsFailures)
{
    MessageCapture messages;
    const cProfile p;
    EXPECT_FALSE(p.Save(QString()));
    EXPECT_TRUE(messages.containsCritical("File name not defined\n"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing parent directory is not created, so opening the file fails.
    EXPECT_FALSE(p.Save(dir.filePath("missing/dir/p.icc")));
    EXPECT_TRUE(messages.critical().last().startsWith("Failed to create file "));
    // On Linux this device opens normally and then refuses each write as if the disk were full,
    // which reaches the write error apart from the open error. Other systems skip it.
    if (QFile::exists("/dev/full")) {
        EXPECT_FALSE(p.Save(QStringLiteral("/dev/full")));
        EXPECT_TRUE(messages.critical().last().startsWith("Failed to write file "));
    }
    const QString good = dir.filePath("p.icc");
    ASSERT_TRUE(p.Save(good));
    cProfile back;
    EXPECT_TRUE(back.Load(good));
    EXPECT_FALSE(back.Load(dir.filePath("absent.icc")));
    EXPECT_TRUE(messages.critical().last().startsWith("Failed to open file "));
}

namespace {

// The built-in sRGB as a file whose three tone-curve entries point at one
// element, as many profile makers write it.
QByteArray SharedCurvesProfile()
{
    QByteArray bytes = SaveBytes(*cProfile::Create_sRGB());
    const std::uint32_t count = BE32(bytes, 128);
    // Stays negative if there is no red curve; the second loop then does nothing and the bytes are
    // returned unchanged.
    int rEntry = -1;
    for (std::uint32_t i = 0; i < count; ++i)
        if (BE32(bytes, 132 + 12 * int(i)) == Sig('r', 'T', 'R', 'C')) rEntry = 132 + 12 * int(i);
    // A second pass is needed because entries are sorted by signature: the blue and green ones
    // come before the red one whose values they take.
    for (std::uint32_t i = 0; rEntry >= 0 && i < count; ++i) {
        const int entry = 132 + 12 * int(i);
        const std::uint32_t sig = BE32(bytes, entry);
        if (sig == Sig('g', 'T', 'R', 'C') || sig == Sig('b', 'T', 'R', 'C'))
            bytes.replace(entry + 4, 8, bytes.mid(rEntry + 4, 8));
    }
    return bytes;
}

} // namespace

TEST(ProfileFile, EmbeddedBytesAreTheBytesReadUntilAnythingChanges)
{
    const QByteArray shared = SharedCurvesProfile();
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, shared));
    // Rebuilt, each curve entry gets an element of its own.
    const QByteArray rebuilt = SaveBytes(p);
    // This difference gives the next check its meaning: bytes equal to the input cannot have come
    // from a rebuild.
    EXPECT_NE(rebuilt, shared);
    EXPECT_EQ(p.EmbeddedBytes(), shared);
    const cProfile copy(p);
    EXPECT_EQ(copy.EmbeddedBytes(), shared);

    // Any change makes the bytes read untrue of the profile.
    const std::vector<std::function<void(cProfile&)>> changes = {
        [](cProfile& q) { q.SetRenderingIntent(1); },
        [](cProfile& q) { q.SetTag(Tags::desc, QStringLiteral("Changed")); },
        [](cProfile& q) { q.SetCreated(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))); },
    };
    for (const auto& change : changes) {
        // Each change is made to a fresh copy that still holds the bytes read, so every one has to
        // discard them by itself.
        cProfile changed(p);
        change(changed);
        EXPECT_EQ(changed.EmbeddedBytes(), SaveBytes(changed));
    }
    // A built profile has no bytes read.
    const cProfile::ptr_t built = cProfile::Create_sRGB();
    EXPECT_EQ(built->EmbeddedBytes(), SaveBytes(*built));

    // Bytes past the profile's stated size are not part of it; a profile whose
    // stated size leaves a tag outside is not kept as read.
    cProfile trailing;
    ASSERT_TRUE(LoadBytes(trailing, shared + QByteArray(40, 'x')));
    EXPECT_EQ(trailing.EmbeddedBytes(), shared);
    QByteArray cut = shared;
    Bytes size;
    // The stated size ends 8 bytes early while the block still holds all the data, so the tags
    // load although the last element reaches past that size.
    size.u32(std::uint32_t(shared.size() - 8));
    cut.replace(0, 4, size.data());
    cProfile short_;
    ASSERT_TRUE(LoadBytes(short_, cut));
    EXPECT_EQ(short_.EmbeddedBytes(), SaveBytes(short_));
}
