// The program as a user runs it, on a virtual display with the software GL
// driver: a photograph with a magenta scratch opened from the command line,
// the scratch marked with the brush and filled by Run, the result on screen
// compared with the CPU rendering, undone and redone, and Quit without
// saving. A grab of the window after every step goes to the artefact folder.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/LarkfenStartup.h"
#include "app/startup/tests/WholeProgramTestSupport.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "gui/controls/PowerParam.h"
#include "pixels/planes/PixelPlane.h"
#include "retouch/filter/Larkfen.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libxcb\nleak:libX11\nleak:libGLX\nleak:swrast_dri\nleak:libgallium\n"
           "leak:libLLVM\nleak:libdbus\n";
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
            image.setPixel(x, y, qRgb(r->getElementT<unsigned char>(p), g->getElementT<unsigned char>(p),
                                      b->getElementT<unsigned char>(p)));
        }
    return image;
}

QImage resultImage(PluginUI& w)
{
    return planeImage(DataStorage::PixelPlane(*w.workSpace().SG_DataPyramid()));
}

// The frame once two in a row agree.
QImage settledFrame(GPU::FastViewport& viewport)
{
    QImage last = viewport.grabFramebuffer();
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(30);
        QImage next = viewport.grabFramebuffer();
        if (next == last && viewport.Scheduler().Pending() == 0) return next;
        last = next;
    }
    return last;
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
            worst = std::max(worst, GPU::Test::MaxDifference(frame.pixel(x, y),
                                                             GPU::Test::MainPlaneOracle(viewport, colour, x, y)));
        }
    return worst;
}

double psnr(const QImage& a, const QImage& b, const std::vector<QPoint>& pixels)
{
    double sum = 0;
    for (const QPoint& p : pixels)
        for (int k = 0; k < 3; ++k) {
            const double d = GPU::Test::Component(a.pixel(p), k) * 255 - GPU::Test::Component(b.pixel(p), k) * 255;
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
    const auto at = [&](double x) {
        const PointT<double> p = viewport->Image2Viewport(PointT<double>(x, row));
        return QPointF(p.x, p.y);
    };
    const auto send = [&](QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, p, viewport->mapToGlobal(p.toPoint()), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    const double from = kScratchLeft - 8, to = damaged.width() - kScratchLeft + 8;
    send(QEvent::MouseMove, at(from), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at(from), Qt::LeftButton, Qt::LeftButton);
    for (double x = from; x <= to; x += 3) {
        send(QEvent::MouseMove, at(x), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, at(to), Qt::LeftButton, Qt::NoButton);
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
    EXPECT_EQ(differenceToOracle(settledFrame(*viewport), *viewport, after), 0);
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
    EXPECT_GE(retouchedPsnr, damagedPsnr + 10.0) << damagedPsnr << " dB before, " << retouchedPsnr << " after";

    // Undo shows the scratch again, redo the fill.
    QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    WAIT_FOR(w.btnRedo->isEnabled() && w.workSpace().BusyMode() == Document::BusyIdle);
    EXPECT_EQ(differenceToOracle(settledFrame(*viewport), *viewport, before), 0);
    keep(w, "undone");
    QTest::keyClick(w.windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    WAIT_FOR(!w.btnRedo->isEnabled() && w.workSpace().BusyMode() == Document::BusyIdle);
    EXPECT_EQ(differenceToOracle(settledFrame(*viewport), *viewport, after), 0);
    keep(w, "redone");

    // Quit: the question about the changes is answered "Don't save".
    auto* answer = new QTimer(&w);
    const QString question = QStringLiteral("Do you want to save the changes to %1?").arg(name);
    QObject::connect(answer, &QTimer::timeout, answer, [answer, question] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        bool asked = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            asked = asked || label->text() == question;
        if (!asked) return;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            // The translation may put the shortcut on another letter.
            if (QString(button->text()).remove(QLatin1Char('&')) == QStringLiteral("Don't save")) {
                answer->stop();
                button->click();
                return;
            }
    });
    answer->start(100);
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
        painter.fillRect(QRect(kScratchLeft, kScratchTop, test.damaged.width() - 2 * kScratchLeft, 4), kMagenta);
    }
    test.fixture = home.path() + QStringLiteral("/scratched.png");
    ASSERT_TRUE(test.damaged.save(test.fixture, "PNG"));
    test.artefacts = qEnvironmentVariable("LARKFEN_ARTIFACTS", QDir::currentPath() + QStringLiteral("/artifacts"));
    QDir().mkpath(test.artefacts);

    QByteArray program("larkfen"), file = test.fixture.toLocal8Bit();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    bool driven = false;
    const int code = runLarkfen(argc, argv, [&](PluginUI& w) {
        driven = true;
        test.drive(w);
        if (testing::Test::HasFatalFailure()) {
            // Nothing is left to answer a question: leave without one.
            w.workSpace().ClearChangedStatus(w.workSpace().Title());
            QCoreApplication::exit(1);
        }
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(code, 0);

    QSettings settings(home.path() + QStringLiteral("/XDG_CONFIG_HOME/QORVA/Larkfen.conf"), QSettings::IniFormat);
    for (const char* key : {"geometry", "isExpress", "Topbar/isExpanded"})
        EXPECT_TRUE(settings.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(settings.childGroups().contains(QStringLiteral("Filter")));
    EXPECT_TRUE(settings.childGroups().contains(QStringLiteral("Tools")));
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
