/*
 * Works out texts, colours, sizes and resolutions for a main window, keeping no state but a
 * fallback settings object. windowTitle builds on the two private lookups for colour model and
 * depth, and gives way to productTitle when there is no document. keepReadable uses contrastRatio
 * to choose the text runs it recolours. The remaining functions stand alone, and those for height
 * and resolution answer missing input with a default.
 */
#include "app/mainwindow/MainWindowSupport.h"

#include "app/core/QorvaApplication.h"
#include "document/metadata/MetaData.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/identity/AppVars.h"

#include <QColor>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace MainWindowSupport {

QSettings& settings()
{
    // The cast gives null both without an application object and with one of another class. The
    // fallback is then created on first use and shared by later calls.
    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance())) return app->settings;
    static QSettings fallback(Qorva::AppVars::companyName(), Qorva::AppVars::applicationName());
    return fallback;
}

QString whiteHint(const QString& html)
{
    QString text = html;
    // Only this exact spelling is replaced; the same colour written in lower case stays as it is.
    text.replace(QStringLiteral("<FONT COLOR=\"#18115A\">"), QStringLiteral("<FONT COLOR=\"white\">"),
                 Qt::CaseSensitive);
    return text;
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Colour channels are stored gamma-encoded (sRGB); they must be made linear before they
        // can be weighted and added.
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void keepReadable(QTextDocument* document, const QColor& ground, const QColor& text)
{
    // Collected first: a changed format merges and splits the fragments.
    std::vector<std::pair<int, int>> unreadable;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Text without a colour of its own is left alone, since it follows the colour of
            // whatever shows the document.
            if (format.hasProperty(QTextFormat::ForegroundBrush) &&
                contrastRatio(format.foreground().color(), ground) < 4.5)
                unreadable.emplace_back(fragment.position(), fragment.length());
        }
    QTextCharFormat readable;
    readable.setForeground(text);
    // The stored positions stay valid throughout, because changing a format does not alter the
    // text. Merging sets the foreground only, so bold, size and links survive.
    for (const auto& [position, length] : unreadable) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(readable);
    }
}

namespace {

QString colourModel(const Qorva::DataStorage::ChannelSet& channels)
{
    switch (channels.colorSpace()) {
    case Qorva::DataStorage::ColorSpaceGray:
        return QStringLiteral("Gray");
    case Qorva::DataStorage::ColorSpaceRGB:
        return QStringLiteral("RGB");
    case Qorva::DataStorage::ColorSpaceCMYK:
        return QStringLiteral("CMYK");
    case Qorva::DataStorage::ColorSpaceLab:
        return QStringLiteral("Lab");
    default:
        return QStringLiteral("Unknown");
    }
}

QString depth(Qorva::DataStorage::ChannelType type)
{
    switch (type) {
    case Qorva::DataStorage::ChannelTypeUInt8:
        return QStringLiteral("8");
    case Qorva::DataStorage::ChannelTypeUInt16:
        return QStringLiteral("16");
    case Qorva::DataStorage::ChannelTypeFloat:
        return QStringLiteral("32");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

QString productTitle()
{
    using Qorva::AppVars;
    return QStringLiteral("%1 %2 v.%3")
        .arg(AppVars::companyName(), AppVars::applicationName(), AppVars::applicationVersion());
}

// The placeholders are not in the order of the arguments: an 8-bit RGB document titled Sky, 800 by
// 600, ends the title with "Sky (RGB/8, 800x600)".
QString windowTitle(const Qorva::Document::WorkSpace& workspace)
{
    using Qorva::AppVars;
    const Qorva::Document::DocumentData* doc = workspace.CurrentDocument().get();
    if (!doc) return productTitle();
    // One pass over the template: a "%" in the document's title must not be
    // taken for a placeholder of the size or the colour model.
    return QStringLiteral("%1 %2 v.%3 - %4 (%7/%8, %5x%6)")
        .arg(AppVars::companyName(), AppVars::applicationName(), AppVars::applicationVersion(),
             workspace.Title(), QString::number(doc->size().width), QString::number(doc->size().height),
             colourModel(doc->channelSet()), depth(doc->channelType()));
}

int steppedBrushSize(int value, int delta)
{
    // A delta of zero would make the remainder below a division by zero.
    if (delta == 0) return value;
    int v = value + delta;
    // Clamped before rounding, so the remainder is never negative. With a delta of 5, 17 goes to
    // 22 and then 20; with -5 it goes to 12 and then 10; 3 with -5 ends at 0.
    if (v <= 0) v = 0;
    return v - v % delta;
}

int parameterAreaHeight(const QWidget* panel, int width)
{
    if (!panel) return 20;
    const QSize hint = panel->sizeHint();
    // A widget without a layout reports an invalid size hint of -1 by -1.
    if (hint.width() < 0 || hint.height() < 0) return 20;
    // The -1 loses against the hint in the maximum below. With a hint of 100 and 130 needed at the
    // given width, the result is 134.
    const int height = width > 0 && panel->hasHeightForWidth() ? panel->heightForWidth(width) : -1;
    return std::max(hint.height(), height) + 4;
}

void printResolution(const Qorva::Document::MetaData* metadata, int screenDpiX, int screenDpiY, int& x,
                     int& y)
{
    // The screen's values are set first, so every early return below leaves a usable result.
    // Multiplying before dividing keeps the precision: 96 dots per inch give 960000 / 254 = 3779,
    // while 10000 / 254 taken first would be cut to 39 and give 3744.
    x = screenDpiX * 10000 / 254;
    y = screenDpiY * 10000 / 254;
    if (!metadata) return;
    const auto& section = metadata->GetSection("/STD");
    if (!section.get()) return;
    const QVariant unit = section->GetValue("ResolutionUnit");
    const QVariant resX = section->GetValue("XResolution");
    const QVariant resY = section->GetValue("YResolution");
    if (!unit.isValid() || !resX.isValid() || !resY.isValid()) return;
    // A file without a stated resolution stores 0; printing at 0 dots per
    // metre would be no size at all.
    const double valueX = resX.toDouble(), valueY = resY.toDouble();
    // Written as a negated comparison so that a NaN is turned away too.
    if (!(valueX > 0) || !(valueY > 0)) return;
    double factor = 0;
    // Dots per inch are multiplied by about 39.37 inches per metre, so 300 becomes 11811; dots per
    // centimetre are multiplied by 100. With another unit the screen's values stand.
    switch (unit.toInt()) {
    case 2:
        factor = 10000.0 / 254;
        break;
    case 3:
        factor = 100;
        break;
    default:
        return;
    }
    const double dpmX = valueX * factor, dpmY = valueY * factor;
    // A damaged value far beyond any device is no resolution either.
    if (dpmX >= 1e7 || dpmY >= 1e7) return;
    // The limit above also keeps the values within the range of int, outside which the conversion
    // would be undefined. Both axes are replaced together or not at all.
    x = int(dpmX);
    y = int(dpmY);
}

} // namespace MainWindowSupport
