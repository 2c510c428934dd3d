// The publish dialog offscreen: the upload format and file name, the
// reductions and preview levels, the form's defaults, the settings and token
// routing, the local answer to callback addresses and the encoding thread.
#include "publish/dialog/PublishDialog.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "gui/values/QorvaComboBox.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "publish/dialog/PublishNetworkManager.h"
#include "publish/dialog/SaveThread.h"
#include "publish/dialog/Ui_publishui.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <random>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Detail::RectT;
using Qorva::Detail::SizeT;
using Qorva::Publish::PublishDialog;

namespace {

// Opens the protected members to the tests, as a publisher sees them.
class TestDialog : public PublishDialog
{
public:
    TestDialog() : PublishDialog(nullptr) {}
    using PublishDialog::encodedBytes;
    using PublishDialog::fileBaseName;
    using PublishDialog::form;
    using PublishDialog::maxUploadHeight;
    using PublishDialog::maxUploadWidth;
    using PublishDialog::networkManager;
    using PublishDialog::saveThread;
    using PublishDialog::uploadFormat;
};

// The samples are left unwritten, so a test that depends on pixel values has to fill the channels
// itself. The tests that only look at sizes and levels use the pyramid as it comes.
DataPyramid rgbPyramid(int w, int h, int type, bool withAlpha)
{
    ChannelSet channels = withAlpha ? ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha)
                                    : ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
    return DataPyramid(channels, type, SizeT<int>(w, h));
}

// Writes random bytes rather than random values. Every bit pattern is a valid 8 or 16 bit integer
// sample, and those are the types used here; float samples would also receive NaN and infinity.
// The same seed gives the same data on each run.
void fillNoise(DataPyramid& pyramid, int id, unsigned seed)
{
    PyramidLevel& level = pyramid.level(0);
    std::mt19937 rng(seed);
    DataChannel* channel = level.channelWriteOnly(level.bounds(), id);
    const int elementSize = channel->elementSize();
    // Rows are packed without padding, so the row length handed to setData is width times element
    // size. For 3000 x 2000 samples of 16 bits that is 6000 bytes a row and 12,000,000 in all.
    std::vector<unsigned char> data(size_t(level.width()) * level.height() * elementSize);
    for (auto& v : data)
        v = static_cast<unsigned char>(rng() & 0xff);
    setData(*channel, level.bounds(), data.data(), unsigned(level.width() * elementSize));
    level.InvalidateData(level.bounds(), id);
}

} // namespace

// No alpha channel, or one that is at the type's maximum everywhere, gives jpeg. One step below
// the maximum (254 of 255, 65534 of 65535) is already enough for png, since jpeg cannot carry
// transparency.
TEST(PublishDialog, FormatFollowsAlpha)
{
    struct Case
    {
        int type;
        bool alpha;
        double value; // uniform alpha in the type's own scale; < 0: not uniform
        const char* format;
    };
    const Case cases[] = {
        {ChannelTypeUInt8, false, 0, "jpeg"},     {ChannelTypeUInt8, true, 255, "jpeg"},
        {ChannelTypeUInt16, true, 65535, "jpeg"}, {ChannelTypeFloat, true, 1.0, "jpeg"},
        {ChannelTypeUInt8, true, 254, "png"},     {ChannelTypeUInt16, true, 65534, "png"},
        {ChannelTypeFloat, true, 0.5, "png"},     {ChannelTypeUInt8, true, -1, "png"},
    };
    for (const Case& c : cases) {
        DataPyramid image = rgbPyramid(70, 65, c.type, c.alpha);
        if (c.alpha) {
            PyramidLevel& level = image.level(0);
            DataChannel* alpha = level.channelWriteOnly(level.bounds(), ChannelAlpha);
            unsigned char u8 = (unsigned char)c.value;
            unsigned short u16 = (unsigned short)c.value;
            float f = float(c.value);
            // fillRect receives one sample as an untyped pointer, so it must point at the variable
            // whose type matches the channel's.
            const void* value = c.type == ChannelTypeUInt8    ? (const void*)&u8
                                : c.type == ChannelTypeUInt16 ? (const void*)&u16
                                                              : (const void*)&f;
            alpha->fillRect(level.bounds(), value);
            // The one differing pixel is at (64, 64), in the last row of the 70 x 65 image, so a
            // scan that stops after 64 rows or columns would miss it. The literal has four bytes,
            // enough for one sample of any of the three types.
            if (c.value < 0) alpha->fillRect(RectT<int>(64, 64, 65, 65), "\x07\x07\x07\x07");
        }
        TestDialog dialog;
        dialog.SetDataSource(PublishDialog::MetaDataPtr(), image);
        // The format is settled by the time SetDataSource returns; no encode has been started at
        // this point.
        EXPECT_EQ(dialog.uploadFormat, c.format) << "type " << c.type << " alpha " << c.value;
    }
}

// A base name results only when the file name splits at its dots into exactly two parts.
// "IMG_0001.CR2" loses its directory and extension, "scan" has one part and "holiday.2013.tif"
// three, so both give an empty name.
TEST(PublishDialog, FileBaseNameFromOriginalFilename)
{
    struct Case
    {
        const char* original;
        const char* base;
    };
    const Case cases[] = {
        {"/photos/IMG_0001.CR2", "IMG_0001"}, {"scan", ""}, {"holiday.2013.tif", ""}, {".cr2", ""}};
    DataPyramid image = rgbPyramid(64, 64, ChannelTypeUInt8, false);
    for (const Case& c : cases) {
        auto* tree = new Document::MetaData;
        tree->rwGetSection("File/Info").data()->SetValue("OriginalFilename", QString::fromUtf8(c.original));
        PublishDialog::MetaDataPtr metadata(tree);
        TestDialog dialog;
        dialog.SetDataSource(metadata, image);
        EXPECT_EQ(dialog.fileBaseName, c.base) << c.original;
    }
    // ".cr2" splits into two parts, the first empty: a base name that is empty but found.
    auto* tree = new Document::MetaData;
    tree->rwGetSection("File").data()->SetValue("OriginalFilename", QStringLiteral(".cr2"));
    PublishDialog::MetaDataPtr dotted(tree);
    TestDialog dialog;
    dialog.SetDataSource(dotted, image);
    EXPECT_TRUE(dialog.fileBaseName.isEmpty());
}

// Here r is the larger of w / limitW and h / limitH. The expected levels match halving while r is
// above 2: 5.859375 becomes 2.93, then 1.46, hence level 2, while exactly 2 stays on level 0. The
// output size is the source size divided by r and truncated: 4000 / 5.859375 = 682.67 gives 682.
TEST(PublishDialog, ReductionsToTheLimits)
{
    struct Case
    {
        int w, h, limitW, limitH, level, outW, outH;
    };
    const Case cases[] = {
        {6000, 4000, 1024, 2048, 2, 1024, 682},  // r = 5.859375, halving stops at 1500 x 1000
        {800, 3000, 1024, 2048, 0, 546, 2048},   // r = 1.46484375
        {2048, 1536, 1024, 2048, 0, 1024, 768},  // r = 2
        {1024, 2048, 1024, 2048, 0, 1024, 2048}, // at the limits: untouched
        {6000, 4000, 0, 0, 0, 6000, 4000},       // no limits
        {1, 5000, 1024, 2048, 1, 1, 2048},       // a strip: the side that truncates to 0 keeps 1
    };
    for (const Case& c : cases) {
        DataPyramid image = rgbPyramid(c.w, c.h, ChannelTypeUInt8, false);
        // No case expects -1, so a call that leaves the level unset fails the comparison.
        int level = -1;
        const PixelPlane plane = PublishDialog::UploadPlane(image, c.limitW, c.limitH, &level);
        EXPECT_EQ(level, c.level) << c.w << "x" << c.h;
        EXPECT_EQ(plane.width(), c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(plane.height(), c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(plane.channelSet(7), image.level(0).channelSet(7));
    }
}

TEST(PublishDialog, ReducedPlaneHasNoProfileAndKeepsItsContent)
{
    DataPyramid image(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(300, 200),
                      CMM::cProfile::Create_sRGB());
    // A uniform image keeps its value under any averaging, so the reduced sample can be compared
    // exactly.
    const unsigned char grey = 77;
    image.level(0)
        .channelWriteOnly(image.level(0).bounds(), ChannelGray)
        ->fillRect(image.level(0).bounds(), &grey);
    image.level(0).InvalidateData(image.level(0).bounds(), ChannelGray);
    const PixelPlane same = PublishDialog::UploadPlane(image, 300, 200);
    EXPECT_TRUE(same.profile()) << "an image that is not reduced keeps its profile";
    // r is 300 / 100 = 3, so the width becomes 100 and the height 200 / 3, truncated to 66.
    const PixelPlane reduced = PublishDialog::UploadPlane(image, 100, 100);
    EXPECT_EQ(reduced.width(), 100);
    EXPECT_EQ(reduced.height(), 66);
    EXPECT_FALSE(reduced.profile());
    EXPECT_EQ(
        reduced.channelReadOnly(ChannelGray)->getElementT<unsigned char>(Qorva::Detail::PointT<int>(50, 30)),
        grey);
}

// The expected levels fit one rule: go down as long as the halved width, in whole pixels, stays
// above 400. 801 / 2 = 400 remains on level 0 and 802 / 2 = 401 moves to level 1. 6000 passes 3000
// and 1500 and ends at 750 on level 3, because 375 would be too small.
TEST(PublishDialog, PreviewLevels)
{
    struct Case
    {
        int w, h, level;
    };
    const Case cases[] = {{790, 500, 0}, {801, 600, 0}, {802, 600, 1}, {1000, 700, 1}, {6000, 4000, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(PublishDialog::PreviewLevel(rgbPyramid(c.w, c.h, ChannelTypeUInt8, false)), c.level)
            << c.w << "x" << c.h;
}

TEST(PublishDialog, FormDefaultsAndNewAlbum)
{
    TestDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Publishing");
    EXPECT_EQ(dialog.objectName(), "publishui");
    EXPECT_EQ(dialog.form->textEdit->toPlainText(), "Made with  QORVA Larkfen");
    EXPECT_FALSE(dialog.form->btnBack->isEnabled());
    // isHidden reports an explicit hide. The dialog is never shown in this test, so isVisible
    // would be false for every child and prove nothing.
    EXPECT_TRUE(dialog.form->albumCheckBox->isHidden());
    EXPECT_TRUE(dialog.form->comboBox->isHidden());
    EXPECT_FALSE(dialog.form->comboBox->isEditable());

    dialog.form->comboBox->addItems({"Holidays", "Family"});
    dialog.form->albumCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.form->comboBox->isEditable());
    EXPECT_EQ(dialog.form->comboBox->currentText(), "New Album");
    // Picking an existing album has to undo the new-album mode by itself: the box loses its check
    // mark and the list can no longer be edited.
    dialog.form->comboBox->setCurrentIndex(1);
    EXPECT_FALSE(dialog.form->albumCheckBox->isChecked());
    EXPECT_FALSE(dialog.form->comboBox->isEditable());
}

TEST(PublishDialog, TokensGoToTheTokenStoreAndOtherValuesAreScrambled)
{
    {
        // This dialog lives in its own block, so it is destroyed before the second one reads the
        // values back. They must therefore come from storage and not from the memory of the first
        // dialog.
        TestDialog dialog;
        // Without a key the whole service is cleared, which removes anything left by an earlier
        // run.
        dialog.RemoveSettingValue("Facebook", QString());
        dialog.PutSettingValue("Facebook", "auth_token", "EAAB-secret-token");
        dialog.PutSettingValue("Facebook", "album", "Holidays");
        // QSettings writes its changes with a delay. The file is read directly below, so they have
        // to be on disk first.
        dialog.GetSettings()->sync();
        EXPECT_EQ(dialog.GetSettingValue("Facebook", "auth_token"), "EAAB-secret-token");
        EXPECT_EQ(dialog.GetSettingValue("Facebook", "album"), "Holidays");
        EXPECT_EQ(dialog.GetSettingValue("Facebook", "missing"), QString());

        QFile file(dialog.GetSettings()->fileName());
        // This must stop the test: an unreadable file would give an empty array, and the checks
        // for absent text would pass on it.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        EXPECT_FALSE(stored.contains("EAAB")) << "a token must not reach the settings file";
        EXPECT_FALSE(stored.contains("auth_token"));
        EXPECT_FALSE(stored.contains("Holidays")) << "values are stored scrambled";
        // The key name stays readable. Finding it shows that the file was really written, which
        // gives the absence checks above their meaning.
        EXPECT_TRUE(stored.contains("album"));
    }
    TestDialog next;
    EXPECT_EQ(next.GetSettingValue("Facebook", "auth_token"), "EAAB-secret-token");
    next.RemoveSettingValue("Facebook", QString());
    EXPECT_EQ(next.GetSettingValue("Facebook", "auth_token"), QString());
    EXPECT_EQ(next.GetSettingValue("Facebook", "album"), QString());
}

TEST(PublishDialog, CallbackAddressesAreAnsweredLocally)
{
    // A real server listens on the callback's port, so a request that went out to the network
    // would show up as a pending connection.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString callback = QStringLiteral("http://127.0.0.1:%1/callback").arg(listener.serverPort());
    TestDialog dialog;
    auto* manager = static_cast<Publish::PublishNetworkManager*>(dialog.networkManager);
    manager->registerCallback(callback);
    // The spy stores signal arguments as QVariant, so the pointer type must be registered before
    // the reply can be read back from it.
    qRegisterMetaType<QNetworkReply*>();
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);

    const QUrl address(callback + "?code=SECRET");
    QNetworkReply* reply = manager->get(QNetworkRequest(address));
    // wait returns true only for a signal that arrives while it runs, so the reply must finish
    // after get has returned, as a network reply would.
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished.at(0).at(0).value<QNetworkReply*>(), reply);
    // The query stays in the reply's address, which is where a receiver of finished can read the
    // code. The cancelled status is thus the normal outcome for a callback.
    EXPECT_EQ(reply->url(), address);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // Lets the listener notice a connection that may have arrived, before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listener.hasPendingConnections()) << "nothing may reach the callback's port";

    // Other schemes are refused without a request.
    QNetworkReply* file = manager->get(QNetworkRequest(QUrl("file:///etc/passwd")));
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(file->error(), QNetworkReply::ProtocolUnknownError);
    EXPECT_EQ(file->readAll(), QByteArray());
}

TEST(PublishDialog, WaitSavingTwiceGivesTheSameDecodableBytes)
{
    DataPyramid image = rgbPyramid(130, 70, ChannelTypeUInt8, true);
    // Each channel uses its id as seed, so swapped channels would not go unnoticed. The noise in
    // alpha also makes the format png, which is lossless and allows exact comparison.
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha})
        fillNoise(image, id, unsigned(id));
    TestDialog dialog;
    dialog.SetDataSource(PublishDialog::MetaDataPtr(), image);
    ASSERT_EQ(dialog.uploadFormat, "png");
    dialog.StartSaving();
    ASSERT_TRUE(dialog.WaitSaving());
    const QByteArray first = dialog.encodedBytes;
    // A second call has to succeed again and leave the bytes alone, neither appending to them nor
    // replacing them with different ones.
    ASSERT_TRUE(dialog.WaitSaving());
    EXPECT_EQ(dialog.encodedBytes, first);

    QImage decoded = QImage::fromData(first, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), QSize(130, 70));
    std::vector<unsigned char> red(130 * 70), alpha(130 * 70);
    getData(*image.level(0).channelReadOnly(image.level(0).bounds(), ChannelRed), image.level(0).bounds(),
            red.data(), 130);
    getData(*image.level(0).channelReadOnly(image.level(0).bounds(), ChannelAlpha), image.level(0).bounds(),
            alpha.data(), 130);
    for (int y = 0; y < 70; y += 13)
        for (int x = 0; x < 130; x += 7) {
            EXPECT_EQ(qAlpha(decoded.pixel(x, y)), alpha[size_t(y) * 130 + x]) << x << "," << y;
            // Colour is compared only where the pixel is fully opaque; the test makes no demand on
            // the colour of partly transparent pixels.
            if (alpha[size_t(y) * 130 + x] == 255) {
                EXPECT_EQ(qRed(decoded.pixel(x, y)), red[size_t(y) * 130 + x]) << x << "," << y;
            }
        }
    EXPECT_EQ(dialog.form->progressBar->maximum(), 10000);
}

TEST(PublishDialog, ClosingDuringAnEncodeWaitsForTheEncoder)
{
    // Six million 16 bit pixels with noise in two channels keep the encoder busy, so it is still
    // running when the dialog is deleted.
    DataPyramid image = rgbPyramid(3000, 2000, ChannelTypeUInt16, true);
    for (int id : {ChannelRed, ChannelAlpha})
        fillNoise(image, id, 5);
    auto* dialog = new TestDialog;
    dialog->SetDataSource(PublishDialog::MetaDataPtr(), image);
    dialog->StartSaving();
    ASSERT_NE(dialog->saveThread, nullptr);
    // The connection has no context object, so the lambda runs in the thread that emits finished,
    // not in this one. That is why the flag is atomic, and why it can be set while the destructor
    // blocks without an event loop.
    std::atomic<bool> ended{false};
    QObject::connect(dialog->saveThread, &QThread::finished, [&ended] { ended = true; });
    delete dialog;
    EXPECT_TRUE(ended.load()) << "the destructor returned while the encoder still ran";
}

TEST(SaveThread, OnlyACompleteEncodeCountsAsDone)
{
    // A failed or stopped encode must end the upload instead of sending partial bytes.
    DataPyramid image = rgbPyramid(200, 150, ChannelTypeUInt8, false);
    fillNoise(image, ChannelGreen, 9);
    struct Case
    {
        const char* format;
        bool stop, done;
    };
    const Case cases[] = {
        {"jpeg", false, true}, {"png", false, true}, {"png", true, false}, {"bogus", false, false}};
    for (const Case& c : cases) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The thread writes into the buffer, so the buffer and its byte array are declared first
        // and outlive it.
        Publish::SaveThread thread(&buffer, c.format, PixelPlane(image), PublishDialog::MetaDataPtr());
        // Set before start, so the encoder meets the stop request from the beginning and the
        // result does not depend on timing.
        thread.progress.stop = c.stop;
        thread.start();
        // Both the result and the bytes are read only after the thread has ended.
        thread.wait();
        EXPECT_EQ(thread.succeeded(), c.done) << c.format << (c.stop ? " stopped" : "");
        if (c.done) {
            const QImage decoded = QImage::fromData(bytes);
            EXPECT_EQ(decoded.size(), QSize(200, 150)) << c.format;
        }
    }
}
