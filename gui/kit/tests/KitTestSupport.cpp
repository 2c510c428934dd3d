// The kit tests' application: offscreen, Fusion with a fixed palette so that
// pictures are stable, and the application's English translation installed.
#include "gui/kit/tests/KitTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

int qInitResources_Larkfen();

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace KitTest {

int answerModal(const std::function<int()>& ask, const std::function<void(QDialog*)>& act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        act(dialog);
    });
    poll->start();
    const int result = ask();
    delete poll;
    return result;
}

int compareImages(const QImage& actual, const QImage& expected, const QString& name, int tolerance)
{
    int worst = 0;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != e.size()) {
        worst = 256;
    } else {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
    }
    if (worst > tolerance) {
        a.save(name + QStringLiteral("-actual.png"));
        e.save(name + QStringLiteral("-expected.png"));
    }
    return worst;
}

double differingShare(const QImage& actual, const QImage& expected, const QString& name, int channelTolerance,
                      double maxShare)
{
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    double share = 1.0;
    if (a.size() == e.size() && !a.isNull()) {
        long differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                if (d > channelTolerance) ++differing;
            }
        share = double(differing) / (double(a.width()) * a.height());
    }
    if (share > maxShare) {
        a.save(name + QStringLiteral("-actual.png"));
        e.save(name + QStringLiteral("-expected.png"));
    }
    return share;
}

QImage reviewedPicture(const QString& name, const QImage& actual)
{
    const QString path = QString::fromLocal8Bit(qgetenv("LARKFEN_TEST_DATA")) + QLatin1Char('/') + name +
                         QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("LARKFEN_UPDATE_PICTURES")) actual.save(path);
    return QImage(path);
}

} // namespace KitTest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // The English texts of the hints and the save question come from the
    // application's own translation file.
    qInitResources_Larkfen();
    QTranslator english;
    if (!english.load(QStringLiteral(":/translate/Translations/larkfen_en.qm"))) {
        fprintf(stderr, "The English translation file is missing\n");
        return 1;
    }
    QApplication::installTranslator(&english);
    return RUN_ALL_TESTS();
}
