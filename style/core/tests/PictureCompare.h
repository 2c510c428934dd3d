// Picture checks that the widget tests of every library share: a widget's
// look is compared with a reviewed picture kept beside its tests, and on a
// difference both pictures are left next to the build for review.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace PictureTest {

namespace detail {

inline int channelDifference(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
}

inline void keepForReview(const QImage& actual, const QImage& expected, const QString& name)
{
    actual.save(name + QStringLiteral("-actual.png"));
    expected.save(name + QStringLiteral("-expected.png"));
}

} // namespace detail

inline int compareImages(const QImage& actual, const QImage& expected, const QString& name, int tolerance)
{
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    if (a.size() != e.size()) {
        worst = 256;
    } else {
        for (int y = 0; y < a.height(); ++y) {
            const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* q = reinterpret_cast<const QRgb*>(e.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                worst = std::max(worst, detail::channelDifference(p[x], q[x]));
        }
    }
    if (worst > tolerance) detail::keepForReview(a, e, name);
    return worst;
}

inline double differingShare(const QImage& actual, const QImage& expected, const QString& name,
                             int channelTolerance, double maxShare)
{
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    double share = 1.0;
    if (a.size() == e.size() && !a.isNull()) {
        long differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* q = reinterpret_cast<const QRgb*>(e.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (detail::channelDifference(p[x], q[x]) > channelTolerance) ++differing;
        }
        share = double(differing) / (double(a.width()) * a.height());
    }
    if (share > maxShare) detail::keepForReview(a, e, name);
    return share;
}

// Where the widget paints otherwise than its ground, the colour most of its
// pixels have, in its own coordinates: a check box's box and its text,
// whatever the style draws them with; empty where it paints nothing.
inline QRect paintedExtent(QWidget* widget)
{
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.empty()) return QRect();
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    QRect painted;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (detail::channelDifference(picture.pixel(x, y), ground) > 24) painted |= QRect(x, y, 1, 1);
    return painted;
}

inline QImage reviewedPicture(const QString& folder, const QString& name, const QImage& actual)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("LARKFEN_UPDATE_PICTURES")) actual.save(path);
    return QImage(path);
}

inline QImage reviewedPicture(const QString& name, const QImage& actual)
{
    return reviewedPicture(QString::fromLocal8Bit(qgetenv("LARKFEN_TEST_DATA")), name, actual);
}

// Whether a button's icon shows something at size: a null icon shows
// nothing, and an image of one flat colour is a blank square.
inline bool drawsAGlyph(const QIcon& icon, const QSize& size)
{
    if (icon.isNull()) return false;
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (detail::channelDifference(image.pixel(x, y), first) > 48) return true;
    return false;
}

// Whether a tool button shows nothing: neither words (text only, text beside
// its image, or text where it has no image at all) nor an image with a glyph.
inline bool isBlankButton(const QToolButton& button)
{
    const bool showsText = button.toolButtonStyle() != Qt::ToolButtonIconOnly || button.icon().isNull();
    if (showsText && !button.text().isEmpty()) return false;
    return button.toolButtonStyle() == Qt::ToolButtonTextOnly ||
           !drawsAGlyph(button.icon(), button.iconSize());
}

} // namespace PictureTest
