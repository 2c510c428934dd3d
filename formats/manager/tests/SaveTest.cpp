// Saving through a temporary file: a complete save replaces the target in one
// step; a failing, cancelled or short-written save leaves the target
// byte-identical and no file behind; the document being saved never changes.
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/ManagerTestSupport.h"
#include "formats/manager/tests/RawRowsFormat.h"
#include "formats/stream/FileFormatError.h"

#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using Manager = FileFormatManager;
using MetaDataPtr = FileFormatBase::MetaDataPtr;
using test::RawRowsFormat;

const QByteArray kOldTarget = "the picture saved last week";
const QByteArray kUsersTmp = "a file of the user's that happens to be named <target>.tmp";

using Qorva::TestSupport::MessageCapture;

// A folder holding the target and the user's "<target>.tmp"; a manager with
// the raw rows format.
class SaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath("out.rows");
        ASSERT_TRUE(test::writeFile(target, kOldTarget));
        ASSERT_TRUE(test::writeFile(target + ".tmp", kUsersTmp));
        rows = new RawRowsFormat();
        manager.reset(new Manager({rows}));
        manager->SetSilentMode(true);
    }

    void expectTargetUntouched()
    {
        EXPECT_EQ(test::readAll(target), kOldTarget);
        EXPECT_EQ(test::readAll(target + ".tmp"), kUsersTmp);
        EXPECT_EQ(test::entries(dir.path()), (QStringList{"out.rows", "out.rows.tmp"}));
    }

    QTemporaryDir dir;
    QString target;
    RawRowsFormat* rows = nullptr;
    std::unique_ptr<Manager> manager;
};

TEST_F(SaveTest, CompleteSaveReplacesTheTargetAndTheOptionsSaveAgain)
{
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const DataStorage::PixelPlane plane = test::gradientPlane();
    const Manager::OptionsPtr options = manager->GetNativeSaveOptions(target, plane, MetaDataPtr());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->TargetPath(), target);

    ASSERT_TRUE(manager->Save(options, nullptr)) << qPrintable(manager->LastError());
    EXPECT_TRUE(manager->LastError().isEmpty());
    EXPECT_EQ(manager->LastSavedFile(), target);
    EXPECT_EQ(options->TargetDevice(), nullptr);
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"out.rows", "out.rows.tmp"}));
    EXPECT_EQ(test::readAll(target + ".tmp"), kUsersTmp);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replaced file's permissions are kept";

    DataStorage::PixelPlane back;
    MetaDataPtr metadata;
    ASSERT_TRUE(manager->LoadPlane(target, back, metadata, nullptr, nullptr));
    for (int channel : {DataStorage::ChannelRed, DataStorage::ChannelAlpha})
        EXPECT_EQ(test::samples(back, channel), test::samples(plane, channel)) << channel;

    // The same options again, to a new file this time.
    const QString second = dir.filePath("second.rows");
    options->SetTargetPath(second);
    ASSERT_TRUE(manager->Save(options, nullptr));
    EXPECT_EQ(manager->LastSavedFile(), second);
    EXPECT_EQ(test::readAll(second), test::readAll(target));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << "a new file gets the usual permissions";
}

TEST_F(SaveTest, FailedOrCancelledSaveLeavesTheTargetAndNoOtherFile)
{
    struct Case
    {
        const char* name;
        std::function<void(int band, DataStorage::ProgressData&)> afterBand;
        QString error;
        QString logged;
    };
    const Case cases[] = {
        {"fails half-way",
         [](int band, DataStorage::ProgressData&) {
             if (band == 1) throw FileFormatError("Damaged file!");
         },
         "Damaged file!", "RawRowsFormat::Save() : exception caught Damaged file!\n"},
        {"foreign exception",
         [](int band, DataStorage::ProgressData&) {
             if (band == 1) throw std::runtime_error("out of luck");
         },
         "Unknown exception", "RawRowsFormat::Save() : exception caught\n"},
        {"cancelled", [](int band, DataStorage::ProgressData& p) { p.stop = band == 1; }, "Canceled by user",
         "RawRowsFormat::Save() : exception caught Canceled by user\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataStorage::ProgressData progress;
        rows->afterBand = [&](int band) { c.afterBand(band, progress); };
        rows->beforeConvert = nullptr;
        // Three bands of 64 rows: the failure comes after a band is written.
        const DataStorage::PixelPlane plane = test::gradientPlane(100, 150);
        const Manager::OptionsPtr options = manager->GetNativeSaveOptions(target, plane, MetaDataPtr());
        ASSERT_TRUE(options);
        MessageCapture log;
        EXPECT_FALSE(manager->Save(options, &progress));
        EXPECT_EQ(manager->LastError(), c.error);
        EXPECT_EQ(log.critical(), QStringList{c.logged});
        EXPECT_TRUE(manager->LastSavedFile().isEmpty());
        EXPECT_EQ(options->TargetDevice(), nullptr);
        expectTargetUntouched();
    }

    // Memory running out while the data is converted ends the save, not the thread.
    rows->afterBand = nullptr;
    rows->beforeConvert = [] { throw std::bad_alloc(); };
    const Manager::OptionsPtr options =
        manager->GetNativeSaveOptions(target, test::gradientPlane(), MetaDataPtr());
    EXPECT_FALSE(manager->Save(options, nullptr));
    EXPECT_EQ(manager->LastError(), "Unknown exception");
    EXPECT_EQ(options->TargetDevice(), nullptr);
    expectTargetUntouched();
}

// What a child process that ran `work` said and how it ended. The child
// runs under limits the test process must not take on; it writes what
// `work` says into a pipe and exits with what `work` returns.
struct ChildResult
{
    bool exited = false;
    int status = -1;
    QByteArray said;
};

template <typename Work> ChildResult RunInChild(Work work)
{
    ChildResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(pipeFds[0]);
        QByteArray said;
        const int code = work(said);
        if (::write(pipeFds[1], said.constData(), size_t(said.size())) < 0) ::_exit(3);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, int(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return result;
    result.exited = true;
    result.status = WEXITSTATUS(status);
    return result;
}

// The child process writes under a file-size limit (root ignores folder
// permissions, but not this); the parent looks at the folder afterwards.
TEST_F(SaveTest, WriteFailureUnderAFileSizeLimitLeavesTheTarget)
{
    struct Case
    {
        const char* name;
        rlim_t limit;
        int side;
        // The format notices a large write itself; a small one stays in the
        // file's buffer until the manager flushes it before the rename.
        const char* error;
    };
    const Case cases[] = {
        {"large plane, 4 KiB limit", 4096, 200, "Write error!"},
        {"small plane, no byte allowed", 0, 8, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult child = RunInChild([&](QByteArray& said) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const Manager::OptionsPtr options =
                manager->GetNativeSaveOptions(target, test::gradientPlane(c.side, c.side), MetaDataPtr());
            const bool saved = manager->Save(options, nullptr);
            said = manager->LastError().toUtf8();
            return saved ? 1 : 0;
        });
        ASSERT_TRUE(child.exited);
        EXPECT_EQ(child.status, 0) << "the save must fail";
        EXPECT_EQ(QString::fromUtf8(child.said), c.error);
        expectTargetUntouched();
    }
}

// Where the format only says that writing stopped, the file layer's line
// says why; a save that succeeds afterwards leaves none behind.
TEST_F(SaveTest, FailedWriteKeepsTheSystemsLineBesideTheFormatsText)
{
    const ChildResult child = RunInChild([&](QByteArray& said) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Not a byte: the first write fails whole, as on a full disk.
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit{0, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = manager->Save(
            manager->GetNativeSaveOptions(target, test::gradientPlane(200, 200), MetaDataPtr()), nullptr);
        ::setrlimit(RLIMIT_FSIZE, &before);
        said = manager->LastError().toUtf8() + '\n' + manager->LastSystemError().toUtf8();
        const bool again = manager->Save(
            manager->GetNativeSaveOptions(target, test::gradientPlane(8, 8), MetaDataPtr()), nullptr);
        said += '\n' + manager->LastSystemError().toUtf8();
        return !saved && again ? 0 : 1;
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0) << "the first save must fail and the second succeed";
    EXPECT_EQ(QString::fromUtf8(child.said).split('\n'),
              (QStringList{"Write error!", qt_error_string(EFBIG), QString()}));
}

TEST_F(SaveTest, OptionsWithADeviceWriteToItDirectly)
{
    const DataStorage::PixelPlane plane = test::gradientPlane(10, 10);
    ASSERT_TRUE(manager->Save(manager->GetNativeSaveOptions(target, plane, MetaDataPtr()), nullptr));
    ASSERT_EQ(manager->LastSavedFile(), target);

    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    const Manager::OptionsPtr options = manager->GetNativeSaveOptions(&buffer, "rows", plane, MetaDataPtr());
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->TargetPath().isEmpty());
    ASSERT_TRUE(manager->Save(options, nullptr));
    EXPECT_TRUE(buffer.data().startsWith("LRKROWS1"));
    EXPECT_EQ(buffer.data(), test::readAll(target));
    EXPECT_EQ(options->TargetDevice(), &buffer);
    EXPECT_EQ(manager->LastSavedFile(), QString());
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"out.rows", "out.rows.tmp"}));
}

TEST_F(SaveTest, NoFormatForTheExtensionSaysWhy)
{
    const DataStorage::PixelPlane plane = test::gradientPlane(10, 10);
    EXPECT_FALSE(manager->GetNativeSaveOptions(dir.filePath("photo.cr2"), plane, MetaDataPtr()));
    EXPECT_EQ(manager->LastError(), "Bad File Format");
    QBuffer buffer;
    EXPECT_FALSE(manager->GetSaveOptions(&buffer, "cr2", plane, MetaDataPtr()));
    EXPECT_EQ(manager->LastError(), "Bad File Format");
    EXPECT_FALSE(manager->Save(Manager::OptionsPtr(), nullptr));

    // Options without a target and without a device write nothing anywhere.
    const Manager::OptionsPtr options = manager->GetNativeSaveOptions(target, plane, MetaDataPtr());
    ASSERT_TRUE(options);
    options->SetTargetPath(QString());
    EXPECT_FALSE(manager->Save(options, nullptr));
    EXPECT_EQ(manager->LastError(), qt_error_string(ENOENT));
    expectTargetUntouched();
}

// A 16-bit plane with transparency saved in an 8-bit format without
// transparency is converted and composited over white in the options, never
// in the document.
TEST_F(SaveTest, SaveNeverChangesTheDocumentsPlane)
{
    using namespace DataStorage;
    auto* narrow = new RawRowsFormat();
    narrow->caps = CapSave;
    narrow->storedType = ChannelTypeUInt8;
    Manager manager8({narrow});
    manager8.SetSilentMode(true);
    PixelPlane source(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16,
                      SizeT<int>(130, 70));
    const uint16_t red = 50000, opaque = 65535, half = 30000;
    source.channelReadWrite(ChannelRed)->fillRect(source.bounds(), &red);
    source.channelReadWrite(ChannelAlpha)->fillRect(source.bounds(), &opaque);
    source.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 3, 3), &half);
    const PixelPlane before(source);
    const std::vector<uint8_t> alphaBefore = test::samples(source, ChannelAlpha);

    const QString path = dir.filePath("photo.rows");
    const Manager::OptionsPtr options = manager8.GetNativeSaveOptions(path, source, MetaDataPtr());
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->LostFeatures().testFlag(LostTransparency));
    EXPECT_TRUE(options->LostFeatures().testFlag(LostBitDepth));
    ASSERT_TRUE(manager8.Save(options, nullptr)) << qPrintable(manager8.LastError());
    EXPECT_EQ(options->Plane().colorChannelType(), ChannelTypeUInt8);
    EXPECT_FALSE(options->Plane().hasChannel(ChannelAlpha));

    EXPECT_TRUE(source.fastIsClone(before)) << "the document's plane still shares every tile";
    EXPECT_EQ(source.colorChannelType(), ChannelTypeUInt16);
    EXPECT_EQ(test::samples(source, ChannelAlpha), alphaBefore);

    PixelPlane saved;
    MetaDataPtr metadata;
    ASSERT_TRUE(manager8.LoadPlane(path, saved, metadata, nullptr, nullptr));
    EXPECT_EQ(saved.colorChannelType(), ChannelTypeUInt8);
    EXPECT_FALSE(saved.hasChannel(ChannelAlpha));
    // 50000 of 65535 is 194.6 of 255; over white at alpha 30000 (116.7) it
    // is 194.6 x 116.7 / 255 + 138.3 = 227.4.
    EXPECT_NEAR(saved.channelReadOnly(ChannelRed)->getElementT<uint8_t>(PointT<int>(100, 50)), 194.6, 1);
    EXPECT_NEAR(saved.channelReadOnly(ChannelRed)->getElementT<uint8_t>(PointT<int>(1, 1)), 227.4, 2);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
