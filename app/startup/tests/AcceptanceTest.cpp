// The program as a user runs it, on a virtual display with the software GL
// driver: a photograph with a magenta scratch opened from the command line,
// the scratch marked with the brush and filled by Run, the result on screen
// compared with the CPU rendering, undone and redone, and Quit without
// saving; and a JPEG saved through the program's own dialog as a PNG over an
// older PNG of the same name while the dialog still has the JPEG selected;
// and the log file that the start names, there from the start. A grab of the
// window after every step goes to the artefact folder.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/LarkfenStartup.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/QorvaFileSystemModel.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "color/planes/PixelPlane.h"
#include "gui/controls/PowerParam.h"
#include "retouch/filter/Larkfen.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libxcb\nleak:libX11\nleak:libGLX\nleak:swrast_dri\nleak:libgallium\n"
           "leak:libLLVM\nleak:libdbus\nleak:libQt5WebKit.so\n";
}
#endif

namespace {

using namespace Qorva;
using Qorva::Document::Filters::Larkfen;

QString photograph()
{
    QString root = qEnvironmentVariable("LARKFEN_BACKGROUNDS");
    if (root.isEmpty()) root = QStringLiteral("/usr/share/backgrounds");
    for (const char* name : {"mate/nature/Wood.jpg", "mate/nature/Storage.jpg", "mate/nature/Dune.jpg"})
        if (QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(name)))
            return root + QLatin1Char('/') + QLatin1String(name);
    return QString();
}

// The scratch: rows kScratchTop to kScratchTop + 3 from kScratchLeft to the
// width less kScratchLeft.
constexpr int kScratchTop = 150;
constexpr int kScratchLeft = 60;
const QRgb kMagenta = qRgb(255, 0, 255);

QImage planeImage(const DataStorage::PixelPlane& plane)
{
    QImage image(plane.width(), plane.height(), QImage::Format_RGB32);
    const DataStorage::DataChannel* r = plane.channelReadOnly(DataStorage::ChannelRed);
    const DataStorage::DataChannel* g = plane.channelReadOnly(DataStorage::ChannelGreen);
    const DataStorage::DataChannel* b = plane.channelReadOnly(DataStorage::ChannelBlue);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const PointT<int> p(x, y);
            image.setPixel(x, y,
                           qRgb(r->getElementT<unsigned char>(p), g->getElementT<unsigned char>(p),
                                b->getElementT<unsigned char>(p)));
        }
    return image;
}

QImage resultImage(PluginUI& w)
{
    return planeImage(DataStorage::PixelPlane(*w.workSpace().SG_DataPyramid()));
}

// The largest difference between the frame and the image drawn by the CPU
// at the viewport's zoom and pivot; only pixels over the image count.
int differenceToOracle(const QImage& frame, GPU::FastViewport& viewport, const QImage& image)
{
    const GPU::Test::ColorFn colour = [&image](int x, int y) { return image.pixel(x, y); };
    int worst = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const PointT<double> p = viewport.Viewport2Image(PointT<double>(x + 0.5, y + 0.5));
            if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height()) continue;
            worst =
                std::max(worst, GPU::Test::MaxDifference(frame.pixel(x, y),
                                                         GPU::Test::MainPlaneOracle(viewport, colour, x, y)));
        }
    return worst;
}

double psnr(const QImage& a, const QImage& b, const std::vector<QPoint>& pixels)
{
    double sum = 0;
    for (const QPoint& p : pixels)
        for (int k = 0; k < 3; ++k) {
            const double d =
                GPU::Test::Component(a.pixel(p), k) * 255 - GPU::Test::Component(b.pixel(p), k) * 255;
            sum += d * d;
        }
    const double mse = sum / (3.0 * double(pixels.size()));
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct Acceptance
{
    QString fixture;
    QImage original;
    QImage damaged;
    QString artefacts;
    int step = 0;

    void keep(PluginUI& w, const char* name)
    {
        w.grab().save(artefacts + QStringLiteral("/%1-%2.png").arg(++step).arg(QLatin1String(name)));
    }

    void drive(PluginUI& w);
};

void Acceptance::drive(PluginUI& w)
{
    const QString name = QFileInfo(fixture).fileName();
    const QString size = QStringLiteral("(RGB/8, %1x%2)").arg(damaged.width()).arg(damaged.height());
    WAIT_FOR(w.windowTitle().contains(name) && w.windowTitle().contains(size));
    WAIT_FOR(w.actionSet()->runAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    keep(w, "opened");

    GPU::FastViewport* viewport = w.imageWindow()->MasterFastViewport();
    ASSERT_NE(viewport, nullptr);
    ASSERT_EQ(viewport->objectName(), QStringLiteral("ImageWindowMasterViewport"));
    // A photograph smaller than the view is shown at 100 %, pixel for pixel.
    ASSERT_DOUBLE_EQ(viewport->ImageZoom(), 1.0);

    // The brush, about 10 pixels wide, along the scratch.
    QTest::keyClick(w.windowHandle(), Qt::Key_B);
    auto* pen = w.filter()->MakePropertyUI()->findChild<PowerParam*>(QStringLiteral("toolsPenSize"));
    ASSERT_NE(pen, nullptr);
    for (int guard = 0; pen->intValue() > 10 && guard < 100; ++guard)
        QTest::keyClick(w.windowHandle(), Qt::Key_BracketLeft);
    ASSERT_GE(pen->intValue(), 8);
    ASSERT_LE(pen->intValue(), 12);

    const double row = kScratchTop + 2.0;
    const auto send = [&](QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons held) {
        WholeProgram::sendMouseAtImage(viewport, type, x, row, button, held);
    };
    const double from = kScratchLeft - 8, to = damaged.width() - kScratchLeft + 8;
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (double x = from; x <= to; x += 3) {
        send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    WAIT_FOR(w.btnUndo->isEnabled());
    WAIT_FOR(w.workSpace().BusyMode() == Document::BusyIdle && !w.workSpace().InTransaction());
    keep(w, "marked");

    const Larkfen::MetaDataHolder* holder = Larkfen::storedHolder(w.workSpace().CurrentDocument().get());
    ASSERT_NE(holder, nullptr);
    const DataStorage::DataChannel strokes = holder->map;
    const QImage before = resultImage(w);

    // Run.
    QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier);
    WAIT_FOR(!w.actionSet()->runAction()->isChecked() && w.workSpace().BusyMode() == Document::BusyIdle &&
             !w.workSpace().InTransaction());
    keep(w, "run");

    if (w.btnShowStroke->isChecked()) w.btnShowStroke->click();
    ASSERT_FALSE(w.btnShowStroke->isChecked());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    const QImage after = resultImage(w);
    EXPECT_EQ(differenceToOracle(GPU::Test::SettledFrame(*viewport), *viewport, after), 0);
    keep(w, "result");

    std::vector<QPoint> marked;
    const auto isMarked = [&strokes](int x, int y) {
        return strokes.bounds().contains(x, y) && strokes.getElementT<unsigned char>(PointT<int>(x, y)) == 1;
    };
    int changedOutside = 0, magentaLeft = 0, scratchPixels = 0;
    QPoint firstOutside;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (isMarked(x, y))
                marked.emplace_back(x, y);
            else if (after.pixel(x, y) != before.pixel(x, y) && ++changedOutside == 1)
                firstOutside = QPoint(x, y);
            if (damaged.pixel(x, y) == kMagenta && original.pixel(x, y) != kMagenta) {
                ++scratchPixels;
                if (after.pixel(x, y) == kMagenta) ++magentaLeft;
            }
        }
    ASSERT_GT(scratchPixels, 0);
    ASSERT_FALSE(marked.empty());
    // The fill's seams stay inside the marks: not even a pixel next to them changes.
    EXPECT_EQ(changedOutside, 0) << "first at " << firstOutside.x() << "," << firstOutside.y() << " of "
                                 << marked.size() << " marked";
    EXPECT_EQ(magentaLeft, 0);
    const double damagedPsnr = psnr(damaged, original, marked);
    const double retouchedPsnr = psnr(after, original, marked);
    EXPECT_GE(retouchedPsnr, damagedPsnr + 10.0)
        << damagedPsnr << " dB before, " << retouchedPsnr << " after";

    // Undo shows the scratch again, redo the fill.
    QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    WAIT_FOR(w.btnRedo->isEnabled() && w.workSpace().BusyMode() == Document::BusyIdle);
    EXPECT_EQ(differenceToOracle(GPU::Test::SettledFrame(*viewport), *viewport, before), 0);
    keep(w, "undone");
    QTest::keyClick(w.windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    WAIT_FOR(!w.btnRedo->isEnabled() && w.workSpace().BusyMode() == Document::BusyIdle);
    EXPECT_EQ(differenceToOracle(GPU::Test::SettledFrame(*viewport), *viewport, after), 0);
    keep(w, "redone");

    // Quit: the question about the changes is answered "Don't save".
    const QString question = QStringLiteral("Do you want to save the changes to %1?").arg(name);
    WholeProgram::watchModal<QDialog>(&w, [question](QDialog* dialog) {
        bool asked = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            asked = asked || label->text() == question;
        if (!asked) return false;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            // The translation may put the shortcut on another letter.
            if (QString(button->text()).remove(QLatin1Char('&')) == QStringLiteral("Don't save")) {
                button->click();
                return true;
            }
        return false;
    });
    w.actionSet()->quitMenuItem()->trigger();
}

TEST(Acceptance, RetouchAPhotographEndToEnd)
{
    const QString source = photograph();
    if (source.isEmpty()) GTEST_SKIP() << "no photograph of the mate-backgrounds package installed";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    WholeProgram::usePrivateHome(home.path());

    Acceptance test;
    // A textured crop small enough to be shown at 100 %.
    QImage photo(source);
    ASSERT_FALSE(photo.isNull());
    test.original = photo.copy(QRect(photo.width() / 2 - 240, photo.height() / 2 - 160, 480, 320))
                        .convertToFormat(QImage::Format_RGB32);
    test.damaged = test.original;
    {
        QPainter painter(&test.damaged);
        painter.fillRect(QRect(kScratchLeft, kScratchTop, test.damaged.width() - 2 * kScratchLeft, 4),
                         kMagenta);
    }
    test.fixture = home.path() + QStringLiteral("/scratched.png");
    ASSERT_TRUE(test.damaged.save(test.fixture, "PNG"));
    test.artefacts =
        qEnvironmentVariable("LARKFEN_ARTIFACTS", QDir::currentPath() + QStringLiteral("/artifacts"));
    QDir().mkpath(test.artefacts);

    EXPECT_EQ(WholeProgram::runProgram(test.fixture, [&test](PluginUI& w) { test.drive(w); }), 0);

    QSettings settings(WholeProgram::settingsFile(home.path()), QSettings::IniFormat);
    for (const char* key : {"geometry", "isExpress", "Topbar/isExpanded"})
        EXPECT_TRUE(settings.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(settings.childGroups().contains(QStringLiteral("Filter")));
    EXPECT_TRUE(settings.childGroups().contains(QStringLiteral("Tools")));
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run that writes no entry still leaves the log the start names: made at
// the start, with the header that says which program and run it belongs to.
TEST(Acceptance, TheLogTheStartNamesIsThereWithItsHeader)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    WholeProgram::usePrivateHome(home.path());
    const QString photo = home.filePath(QStringLiteral("start.png"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 60));
    ASSERT_TRUE(image.save(photo, "PNG"));

    testing::internal::CaptureStderr();
    QString named;
    bool existedWhileRunning = false;
    const int code = WholeProgram::runProgram(photo, [&](PluginUI& w) {
        WAIT_FOR(w.windowTitle().contains(QStringLiteral("start.png")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        named = home.filePath(QStringLiteral("XDG_DATA_HOME/QORVA/Logs/Qorva_1.log"));
        existedWhileRunning = QFileInfo::exists(named);
        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    });
    const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
    EXPECT_EQ(code, 0) << "-1: the window never came up";
    ASSERT_TRUE(err.contains(QStringLiteral("\n* * *\n") + named + QStringLiteral("\n* * *\n")))
        << err.toStdString();
    EXPECT_TRUE(existedWhileRunning) << named.toStdString();
    const QString text = QString::fromUtf8(bytesOf(named));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("\n\n\nAPPLICATION: Larkfen\nREVISION:    7.0.986.10608\nDATE:        ")))
        << text.toStdString();
}

struct SaveAs
{
    QString jpeg, png;
    QImage saved;     // the document as the window held it before the save
    QString asked;    // the question about an existing file
    QString proposed; // the name field when the dialog opened
    QString failure;  // what the dialog's walk could not do

    void drive(PluginUI& w);
    bool walkDialog(Document::FileFormat::QorvaFileDialog* dialog);
};

bool SaveAs::walkDialog(Document::FileFormat::QorvaFileDialog* dialog)
{
    using namespace Document::FileFormat;
    Ui_QorvaFileDialogClass& ui = *dialog->form();
    QorvaFileSystemModel* model = dialog->model();
    // The folder is listed on the dialog's thread: wait for the JPEG's row.
    QElapsedTimer waited;
    waited.start();
    while (!model->index(jpeg).isValid() && waited.elapsed() < WholeProgram::kWait)
        QTest::qWait(20);
    proposed = dialog->lineEdit()->text();
    const QModelIndex row = model->index(jpeg);
    if (!row.isValid()) {
        failure = QStringLiteral("the folder was not listed");
        dialog->reject();
        return true;
    }
    // The proposed file selected in the list, as a click on its row selects it.
    QAbstractItemView* view = dialog->currentView();
    if (!view->selectionModel()->isRowSelected(row.row(), row.parent())) {
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
    }
    if (!view->selectionModel()->isRowSelected(row.row(), row.parent())) {
        failure = QStringLiteral("the JPEG's row could not be selected");
        dialog->reject();
        return true;
    }

    // PNG in the file-type box, by the keys of the focused box.
    QComboBox* types = ui.fileTypeCombo;
    int target = -1;
    for (int k = 0; k < types->count() && target < 0; ++k)
        if (types->itemText(k).contains(QLatin1String("*.png"))) target = k;
    if (target < 0) {
        failure = QStringLiteral("no PNG entry among the file types");
        dialog->reject();
        return true;
    }
    types->setFocus();
    for (int guard = 0; types->currentIndex() != target && guard < 64; ++guard)
        QTest::keyClick(types, types->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    if (dialog->lineEdit()->text() != QFileInfo(png).fileName()) {
        failure = QStringLiteral("the name field shows ") + dialog->lineEdit()->text();
        dialog->reject();
        return true;
    }

    // The older PNG exists: the question must name it, and Yes replaces it.
    WholeProgram::watchModal<QMessageBox>(dialog, [this](QMessageBox* box) {
        asked = box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* no = box->button(QMessageBox::No);
        // Only the PNG may be replaced.
        QAbstractButton* answer = asked.startsWith(QFileInfo(png).fileName()) ? yes : no;
        if (answer) QTest::mouseClick(answer, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(ui.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
    // Options the format's panel asks for come next; the dialog's question was the last.
    if (dialog->isVisible()) {
        failure = QStringLiteral("the dialog stayed open after Save");
        dialog->reject();
    }
    return true;
}

void SaveAs::drive(PluginUI& w)
{
    WAIT_FOR(w.windowTitle().contains(QFileInfo(jpeg).fileName()));
    WAIT_FOR(w.actionSet()->fileSaveAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    saved = resultImage(w);

    WholeProgram::watchModal<Document::FileFormat::QorvaFileDialog>(
        &w, [this](Document::FileFormat::QorvaFileDialog* dialog) { return walkDialog(dialog); });
    // Ctrl+S opens the dialog; its nested loop runs inside this key press.
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    WAIT_FOR(!PluginUI::isSaving());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    WAIT_FOR(w.windowTitle().contains(QFileInfo(png).fileName()));
    w.actionSet()->quitMenuItem()->trigger();
}

TEST(Acceptance, SaveAsAnotherFormatWritesTheNamedFileAndLeavesTheSelectedOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    WholeProgram::usePrivateHome(home.path());

    // A JPEG with texture, and an older, different PNG under the name the
    // new format gives it.
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    SaveAs test;
    test.jpeg = home.path() + QStringLiteral("/imageB.jpg");
    test.png = home.path() + QStringLiteral("/imageB.png");
    ASSERT_TRUE(picture.save(test.jpeg, "JPEG", 90));
    QImage older(40, 30, QImage::Format_RGB32);
    older.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(older.save(test.png, "PNG"));
    const QByteArray jpegBefore = bytesOf(test.jpeg), pngBefore = bytesOf(test.png);
    ASSERT_FALSE(jpegBefore.isEmpty());

    EXPECT_EQ(WholeProgram::runProgram(test.jpeg, [&test](PluginUI& w) { test.drive(w); }), 0);
    EXPECT_EQ(test.proposed, QStringLiteral("imageB.jpg"));
    EXPECT_TRUE(test.asked.startsWith(QStringLiteral("imageB.png already exists.")))
        << test.asked.toStdString();

    // The JPEG is untouched to the byte; the PNG is a new PNG of the document.
    EXPECT_EQ(bytesOf(test.jpeg), jpegBefore);
    const QByteArray pngAfter = bytesOf(test.png);
    EXPECT_NE(pngAfter, pngBefore);
    EXPECT_TRUE(pngAfter.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    QImage written;
    ASSERT_TRUE(written.loadFromData(pngAfter, "PNG"));
    written = written.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), test.saved.size());
    int differing = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            differing += written.pixel(x, y) != test.saved.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the PNG that differ from the document";
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("imageB*")}, QDir::Files),
              (QStringList{QStringLiteral("imageB.jpg"), QStringLiteral("imageB.png")}));
}

} // namespace

int main(int argc, char** argv)
{
    // Mesa unloads its driver at exit while its type tables still hold
    // allocations; kept loaded, they stay reachable.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
