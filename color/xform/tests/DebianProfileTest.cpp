// Profiles from Debian's profile packages: they read without error, survive a
// round trip through the engine, and agree with an independent dump tool,
// which must also read the profiles the engine writes.
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qorva::CMM;
using Qorva::TestSupport::MessageCapture;

namespace {

// Where the Debian packages install their profiles (icc-profiles-free,
// colord-data, Ghostscript's libgs-common).
QStringList InstalledProfiles()
{
    // Each directory is listed without its subdirectories, which is why the nested ones are named
    // separately. A missing directory yields no entries, so with no packages installed the list is
    // empty and the tests skip.
    QStringList files;
    for (const char* dir :
         {"/usr/share/color/icc", "/usr/share/color/icc/colord", "/usr/share/color/icc/ghostscript"}) {
        const QDir d(QString::fromLatin1(dir));
        for (const QString& name : d.entryList({QStringLiteral("*.icc")}, QDir::Files, QDir::Name))
            files << d.filePath(name);
    }
    return files;
}

// Profiles the packages ship malformed. colord's two named-colour profiles
// (Crayons.icc, x11-colors.icc) carry a 'B2A0' lutBtoA element that declares
// three M curves but holds one, with the matrix overlapping the rest: the
// reader refuses that element.
bool KnownMalformed(const QString& file)
{
    // The directory is part of the match, so a file of the same name elsewhere is still expected
    // to load.
    return file.endsWith(QLatin1String("/colord/Crayons.icc")) ||
           file.endsWith(QLatin1String("/colord/x11-colors.icc"));
}

// Returns an empty array when saving fails, which callers must check for.
QByteArray SaveBytes(const cProfile& p)
{
    QBuffer buffer;
    return p.Save(buffer) ? buffer.data() : QByteArray();
}

// Takes the highest byte first, so 0x77747074 becomes "wtpt". Trailing spaces are kept, because
// the tool's signatures are captured as exactly four characters.
QString SigText(std::uint32_t s)
{
    QString t;
    for (int shift = 24; shift >= 0; shift -= 8)
        t.append(QChar(char((s >> shift) & 0xFF)));
    return t;
}

// What one run of the dump tool printed, both raw and parsed. An exit code of -1 means that the
// tool did not start or did not finish in time.
struct Dump
{
    int exitCode = -1;
    QString text;
    QMap<QString, QString> header;
    QStringList tags;
};

Dump RunDump(const QString& tool, const QStringList& args)
{
    Dump d;
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000)) return d;
    d.exitCode = process.exitCode();
    // Error output is appended so that a failed check can show the tool's complaint along with its
    // normal text.
    d.text = QString::fromLatin1(process.readAllStandardOutput() + process.readAllStandardError());
    // Matches header lines indented by exactly two spaces. The name is captured without its
    // padding, so "  Version      = 2.1.0" gives "Version" and "2.1.0".
    const QRegularExpression field(QStringLiteral("^  ([A-Za-z. ]+?)\\s*= (.*)$"));
    const QRegularExpression sig(QStringLiteral("^  sig\\s+'(.{4})'"));
    for (const QString& line : d.text.split('\n')) {
        const auto f = field.match(line);
        // The first match wins, so later lines that happen to look like a header field cannot
        // replace the real one.
        if (f.hasMatch() && !d.header.contains(f.captured(1)))
            d.header[f.captured(1)] = f.captured(2).trimmed();
        const auto s = sig.match(line);
        if (s.hasMatch()) d.tags << s.captured(1);
    }
    return d;
}

// Translates a class signature into the tool's wording. An empty string means there is no known
// wording, and the caller then leaves out that comparison.
QString ClassName(std::uint32_t c)
{
    static const std::map<std::uint32_t, const char*> names = {
        {Sig('m', 'n', 't', 'r'), "Display"},  {Sig('p', 'r', 't', 'r'), "Output"},
        {Sig('s', 'c', 'n', 'r'), "Input"},    {Sig('s', 'p', 'a', 'c'), "Color Space"},
        {Sig('a', 'b', 's', 't'), "Abstract"}, {Sig('l', 'i', 'n', 'k'), "Link"}};
    const auto it = names.find(c);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

QString SpaceName(std::uint32_t c)
{
    static const std::map<std::uint32_t, const char*> names = {{Sig('R', 'G', 'B', ' '), "RGB"},
                                                               {Sig('G', 'R', 'A', 'Y'), "Gray"},
                                                               {Sig('C', 'M', 'Y', 'K'), "CMYK"},
                                                               {Sig('L', 'a', 'b', ' '), "Lab"},
                                                               {Sig('X', 'Y', 'Z', ' '), "XYZ"}};
    const auto it = names.find(c);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

// The first XYZ triple the tool prints for a tag.
bool DumpXYZ(const QString& tool, const QString& file, const char* tag, float xyz[3])
{
    // Asks for the one tag at a higher verbosity, since the values are read from the printed
    // triple. If no triple is found the function returns false and leaves xyz unset, so the result
    // must be checked first.
    const Dump d =
        RunDump(tool, {QStringLiteral("-v3"), QStringLiteral("-t"), QString::fromLatin1(tag), file});
    const QRegularExpression triple(QStringLiteral("0:\\s+([-0-9.]+), ([-0-9.]+), ([-0-9.]+)"));
    const auto m = triple.match(d.text);
    if (!m.hasMatch()) return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = m.captured(i + 1).toFloat();
    return true;
}

// Searches the PATH. An empty result makes the tests that depend on the tool skip instead of fail.
QString DumpTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("iccdump"));
}

// Compares the header, tag list and white point of a loaded profile with what the tool prints for
// a file. A failed ASSERT leaves only this helper, so the calling test goes on with its next
// profile.
void ExpectAgreesWithDump(const QString& tool, const QString& file, const cProfile& p)
{
    const Dump d = RunDump(tool, {QStringLiteral("-v1"), file});
    ASSERT_EQ(d.exitCode, 0) << file.toStdString() << "\n" << d.text.toStdString();
    // The top byte is the major version and the next two half-bytes are the minor and bug-fix
    // numbers: 0x02400000 becomes "2.4.0".
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(p.FormatVersion() >> 24)
                                .arg((p.FormatVersion() >> 20) & 0xF)
                                .arg((p.FormatVersion() >> 16) & 0xF);
    EXPECT_EQ(d.header.value(QStringLiteral("Version")), version) << file.toStdString();
    if (!ClassName(p.DeviceClass()).isEmpty()) {
        EXPECT_EQ(d.header.value(QStringLiteral("Device Class")), ClassName(p.DeviceClass()))
            << file.toStdString();
    }
    if (!SpaceName(p.ColorSpace()).isEmpty()) {
        EXPECT_EQ(d.header.value(QStringLiteral("Color Space")), SpaceName(p.ColorSpace()))
            << file.toStdString();
    }
    if (!SpaceName(p.PCS()).isEmpty()) {
        EXPECT_EQ(d.header.value(QStringLiteral("Conn. Space")), SpaceName(p.PCS())) << file.toStdString();
    }
    // Splitting at runs of spaces and commas turns the printed triple into X, Y and Z. The size is
    // asserted before indexing, as a missing field would give a list too short to read.
    const QStringList illuminant =
        d.header.value(QStringLiteral("Illuminant")).split(QRegularExpression(QStringLiteral("[ ,]+")));
    ASSERT_GE(illuminant.size(), 3);
    // The tolerance absorbs the rounding of the printed decimals; one step of the profile's 16-bit
    // fraction is about 0.000015, well below it.
    EXPECT_NEAR(illuminant[0].toFloat(), p.Illuminant().X, 1e-4) << file.toStdString();
    EXPECT_NEAR(illuminant[2].toFloat(), p.Illuminant().Z, 1e-4) << file.toStdString();
    QStringList ours;
    for (const auto& [sig, object] : p.Tags())
        ours << SigText(sig);
    // The two sides may list tags in different orders, so both are sorted, and a signature the
    // tool prints more than once counts once.
    QStringList theirs = d.tags;
    theirs.removeDuplicates();
    ours.sort();
    theirs.sort();
    EXPECT_EQ(ours, theirs) << file.toStdString();
    // The white point is compared only if the profile has one. The tool must then print it too, or
    // the values in xyz would be unset.
    if (const sCIEXYZ* w = p.Tag<sCIEXYZ>(Tags::wtpt)) {
        float xyz[3];
        ASSERT_TRUE(DumpXYZ(tool, file, "wtpt", xyz)) << file.toStdString();
        EXPECT_NEAR(xyz[0], w->X, 1e-4) << file.toStdString();
        EXPECT_NEAR(xyz[1], w->Y, 1e-4) << file.toStdString();
        EXPECT_NEAR(xyz[2], w->Z, 1e-4) << file.toStdString();
    }
}

} // namespace

// Loads each installed profile, saves it, loads the saved bytes and saves again.
TEST(DebianProfiles, ReadWithoutErrorAndRoundTrip)
{
    const QStringList files = InstalledProfiles();
    if (files.isEmpty()) GTEST_SKIP() << "no Debian profile packages installed";
    for (const QString& file : files) {
        // A new capture for each file keeps the messages of one profile from being counted against
        // the next.
        MessageCapture messages;
        cProfile p;
        if (KnownMalformed(file)) {
            // A known malformed profile must be refused with this exact message, so the test also
            // notices if the reader starts to accept it or fails for another reason.
            EXPECT_FALSE(p.Load(file));
            EXPECT_TRUE(messages.containsCritical("Bad tag signature 10000 found\n"));
            continue;
        }
        ASSERT_TRUE(p.Load(file)) << file.toStdString() << messages.critical().join("|").toStdString();
        // Load can succeed and still have logged a critical message, so the log is checked
        // separately.
        EXPECT_TRUE(messages.critical().isEmpty())
            << file.toStdString() << messages.critical().join("|").toStdString();
        EXPECT_FALSE(p.Tags().empty()) << file.toStdString();
        const QByteArray saved = SaveBytes(p);
        ASSERT_FALSE(saved.isEmpty()) << file.toStdString();
        cProfile back;
        ASSERT_TRUE(back.Load(reinterpret_cast<const unsigned char*>(saved.constData()),
                              (unsigned long)saved.size()));
        EXPECT_EQ(back.Tags().size(), p.Tags().size()) << file.toStdString();
        // lut8 tables of Lab profiles are adjusted to the 8-bit Lab encoding when
        // read and written back as they are, so only other profiles are stable.
        bool lut8Lab = false;
        for (const auto& [sig, object] : p.Tags()) {
            if (const cLUT* lut = p.Tag<cLUT>(sig))
                lut8Lab |= lut->elementType == Sig('m', 'f', 't', '1') && p.PCS() == Sig('L', 'a', 'b', ' ');
        }
        // The second save is compared byte for byte with the first, not with the installed file,
        // whose layout the engine need not reproduce.
        if (!lut8Lab) {
            EXPECT_EQ(SaveBytes(back), saved) << file.toStdString();
        }
    }
}

// Checks the reader: the profile as loaded must match the tool's view of the same installed file.
TEST(DebianProfiles, Version2ProfilesAgreeWithIndependentDump)
{
    const QString tool = DumpTool();
    if (tool.isEmpty()) GTEST_SKIP() << "iccdump not installed";
    // Counts the profiles actually compared, so that a system with none of version 2 reports a
    // skip and not an empty pass.
    int checked = 0;
    for (const QString& file : InstalledProfiles()) {
        cProfile p;
        if (KnownMalformed(file)) continue;
        ASSERT_TRUE(p.Load(file));
        if (p.FormatVersion() >= 0x04000000) continue; // the dump tool reads version 2 only
        ExpectAgreesWithDump(tool, file, p);
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no version 2 profiles installed";
}

// Checks the writer: the tool reads the saved copy, but its output is compared with the profile
// loaded from the original, so anything lost or altered in saving shows as a difference.
TEST(DebianProfiles, IndependentDumpReadsProfilesTheEngineWrote)
{
    const QString tool = DumpTool();
    if (tool.isEmpty()) GTEST_SKIP() << "iccdump not installed";
    // The directory and the copies in it are removed when the test ends, including when an ASSERT
    // ends it early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int checked = 0;
    for (const QString& file : InstalledProfiles()) {
        cProfile p;
        if (KnownMalformed(file)) continue;
        ASSERT_TRUE(p.Load(file));
        if (p.FormatVersion() >= 0x04000000) continue;
        // The counter goes up after each comparison, so every copy gets its own name:
        // written-0.icc, written-1.icc and so on.
        const QString written = dir.filePath(QStringLiteral("written-%1.icc").arg(checked));
        ASSERT_TRUE(p.Save(written));
        ExpectAgreesWithDump(tool, written, p);
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no version 2 profiles installed";
}
