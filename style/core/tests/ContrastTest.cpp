// Every text the skin colours: the palette's text roles on their
// backgrounds, the hint and archive-view texts of the extended palette, and
// the texts drawn over skin images (the combo box's face and the top bar's
// plate) reach a contrast ratio of at least 4.5:1.
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Style {
namespace {

// The relative luminance of an sRGB colour.
double luminance(const QColor& c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour at the middle of a skin image of the style in use.
QColor skinColour(const char* name)
{
    const QString folder = QApplication::style()->property("ResourcePath").toString();
    const QImage image(folder + QLatin1String(name));
    EXPECT_FALSE(image.isNull()) << name;
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(Contrast, EveryTextOfTheSkinReadsAtFourAndAHalfToOne)
{
    for (const char* name : {"QorvaStyle", "DarkStyle"}) {
        SCOPED_TRACE(name);
        StyleTest::AppliedStyle applied(QString::fromLatin1(name));
        const QPalette palette = QApplication::palette();
        struct Pair
        {
            const char* what;
            QColor text, background;
        };
        std::vector<Pair> pairs;
        // Disabled texts are exempt: they are meant to recede.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const auto c = [&](QPalette::ColorRole role) { return palette.color(group, role); };
            pairs.push_back({"WindowText on Window", c(QPalette::WindowText), c(QPalette::Window)});
            pairs.push_back({"ButtonText on Button", c(QPalette::ButtonText), c(QPalette::Button)});
            pairs.push_back({"Text on Base", c(QPalette::Text), c(QPalette::Base)});
            pairs.push_back({"Text on AlternateBase", c(QPalette::Text), c(QPalette::AlternateBase)});
            pairs.push_back(
                {"HighlightedText on Highlight", c(QPalette::HighlightedText), c(QPalette::Highlight)});
            pairs.push_back(
                {"ToolTipText on ToolTipBase", c(QPalette::ToolTipText), c(QPalette::ToolTipBase)});
        }
        pairs.push_back({"HintText on HintBackground", Skin::getColor(Skin::HintText, QColor()),
                         Skin::getColor(Skin::HintBackground, QColor())});
        pairs.push_back({"ZipViewUiText on ZipViewUiBase", Skin::getColor(Skin::ZipViewUiText, QColor()),
                         Skin::getColor(Skin::ZipViewUiBase, QColor())});
        pairs.push_back({"combo box text on its face", palette.color(QPalette::Active, QPalette::ButtonText),
                         skinColour("skin/palette-dropbox-htint.png")});
        // The top bar's texts: its window text, and the mode switch's
        // brighter and dimmer words.
        const QColor plate = skinColour("skin/buttonbar-plate-htint.png");
        pairs.push_back({"top bar text on its plate", Qt::white, plate});
        pairs.push_back({"top bar dimmed text on its plate", QColor(205, 205, 205), plate});
        for (const Pair& p : pairs)
            EXPECT_GE(contrast(p.text, p.background), 4.5) << p.what << ": " << p.text.name().toStdString()
                                                           << " on " << p.background.name().toStdString();
    }
}

} // namespace
} // namespace Style
} // namespace Qorva
