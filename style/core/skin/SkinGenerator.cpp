// Draws the built-in skin: every image the default style, the older style,
// the dark style and the widget kit ask for, at the sizes the drawing and
// measuring code expects, in grey (light for the default and older styles,
// dark for the dark style), each state shaded apart and the indicators,
// arrows, spin buttons and the file dialog's buttons marked with a glyph.
// Writes the images and the resource list that rcc compiles into the style's
// bundle.
//
// Usage: style_skin_gen <output folder> <dark palette folder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

enum class Kind
{
    Plain,
    // 8-bit indexed; the drawing code replaces colour-table entries 1 to 3.
    Indexed8,
    // 3 x 3 grip, 16-entry colour table.
    Indexed16,
    // Indexed title-bar help icon; entries 1 to 4 are replaced when drawn.
    IndexedHelp
};

struct Image
{
    QString name;
    int width;
    int height;
    Kind kind = Kind::Plain;
};

void add(std::vector<Image>& list, const QString& name, int w, int h, Kind kind = Kind::Plain)
{
    list.push_back(Image{name, w, h, kind});
}

// The same image with each of the state suffixes inserted before ".png".
void addStates(std::vector<Image>& list, const QString& stem, const QStringList& suffixes, int w, int h)
{
    for (const QString& suffix : suffixes)
        add(list, stem + suffix + QStringLiteral(".png"), w, h);
}

// Images read by the default style and the dark style (relative to their
// resource folders).
std::vector<Image> skinImages()
{
    const QStringList buttonStates{"", "-hover", "-clicked", "-disabled"};
    std::vector<Image> list;
    add(list, "skin/top-plate-htint.png", 1, 30);
    add(list, "skin/buttonbar-plate-htint.png", 1, 50);
    add(list, "skin/qorva_background.png", 64, 64);

    // Scroll bars in three thicknesses: arrows 17 long, slider ends and
    // centre 6 long, tints 1 long.
    const struct
    {
        const char* folder;
        int thickness;
    } families[] = {{"skin/", 15}, {"skin/midi/", 11}, {"skin/mini/", 9}};
    for (const auto& f : families) {
        const QString p = QString::fromLatin1(f.folder) + QStringLiteral("scrollbars-");
        const int t = f.thickness;
        addStates(list, p + "h-left", buttonStates, 17, t);
        addStates(list, p + "h-right", buttonStates, 17, t);
        addStates(list, p + "v-up", buttonStates, t, 17);
        addStates(list, p + "v-down", buttonStates, t, 17);
        add(list, p + "h-tint.png", 1, t);
        add(list, p + "v-tint.png", t, 1);
        add(list, p + "joint.png", t, t);
        for (const QString& end : {QStringLiteral("left"), QStringLiteral("right")})
            addStates(list, p + "h-slidingbar-" + end, {"", "-clicked"}, 6, t);
        addStates(list, p + "h-slidingbar-tint", {"", "-clicked"}, 1, t);
        addStates(list, p + "h-slidingbar-center", buttonStates, 6, t);
        for (const QString& end : {QStringLiteral("up"), QStringLiteral("down")})
            addStates(list, p + "v-slidingbar-" + end, {"", "-clicked"}, t, 6);
        addStates(list, p + "v-slidingbar-tint", {"", "-clicked"}, t, 1);
        addStates(list, p + "v-slidingbar-center", buttonStates, t, 6);
    }

    add(list, "skin/statusbar-plate-left.png", 6, 21);
    add(list, "skin/statusbar-plate-right.png", 6, 21);
    add(list, "skin/statusbar-plate-htint.png", 1, 21);
    addStates(list, "skin/statusbar-resizeico", buttonStates, 15, 21);

    add(list, "skin/palette-input-left.png", 6, 19);
    add(list, "skin/palette-input-right.png", 6, 19);
    add(list, "skin/palette-input-htint.png", 1, 19);
    addStates(list, "skin/palette-input-right-plus", buttonStates, 16, 9);
    addStates(list, "skin/palette-input-right-minus", buttonStates, 16, 9);

    add(list, "skin/palette-button-left.png", 11, 18);
    add(list, "skin/palette-button-right.png", 11, 18);
    addStates(list, "skin/palette-button-left", {"-hover", "-clicked", "-disabled"}, 9, 18);
    addStates(list, "skin/palette-button-right", {"-hover", "-clicked", "-disabled"}, 9, 18);
    addStates(list, "skin/palette-button-tint", buttonStates, 1, 18);

    for (const char* state : {"normal", "hover", "clicked", "disabled"}) {
        addStates(list, QStringLiteral("skin/checkbox-") + state, {"", "-checked", "-partial"}, 12, 12);
        addStates(list, QStringLiteral("skin/radiobutton-") + state, {"", "-checked"}, 12, 12);
    }

    add(list, "skin/tools-hovered-background.png", 27, 27);
    add(list, "skin/tools-checked-background.png", 27, 27);
    add(list, "skin/tools-hovered-checked-background.png", 27, 27);
    add(list, "skin/tools-htint-checked.png", 1, 27);
    add(list, "skin/dropout-point.png", 4, 17);
    add(list, "skin/dropout-point-aktiv.png", 4, 17);
    add(list, "skin/toolbar-handle.png", 6, 6, Kind::Indexed8);
    add(list, "skin/toolbar-handle-simple.png", 3, 3, Kind::Indexed16);
    add(list, "skin/top-icon-help.png", 27, 27, Kind::IndexedHelp);

    add(list, "skin/palette-dropbox-left.png", 8, 18);
    add(list, "skin/palette-dropbox-left-disabled.png", 8, 18);
    add(list, "skin/palette-dropbox-htint.png", 1, 18);
    add(list, "skin/palette-dropbox-htint-disabled.png", 1, 18);
    addStates(list, "skin/palette-dropbox-right", buttonStates, 18, 18);
    addStates(list, "skin/palette-dropbox-arrow", buttonStates, 16, 18);

    add(list, "skin/palette-slider-h-left.png", 4, 7);
    add(list, "skin/palette-slider-h-right.png", 4, 7);
    add(list, "skin/palette-slider-h-tint.png", 1, 7);
    add(list, "skin/palette-slider-v-left.png", 7, 4);
    add(list, "skin/palette-slider-v-right.png", 7, 4);
    add(list, "skin/palette-slider-v-tint.png", 7, 1);
    addStates(list, "skin/palette-slider-button", buttonStates, 13, 13);

    add(list, "skin/palette-progressbar-left.png", 5, 20);
    add(list, "skin/palette-progressbar-right.png", 5, 20);
    add(list, "skin/palette-progressbar-no-bar.png", 4, 20);
    add(list, "skin/palette-progressbar-bar.png", 12, 20);

    // Standard icons of the file dialog: the normal/checked form.
    for (const char* icon : {"to_parent", "new_folder", "arrow_back", "arrow_forward"})
        addStates(list, QStringLiteral("std/") + icon,
                  {"-normal", "-normal-hovered", "-normal-clicked", "-normal-disabled"}, 20, 20);
    for (const char* icon : {"view_detail", "view_thumb", "view_list"})
        addStates(list, QStringLiteral("std/") + icon,
                  {"-normal", "-normal-hovered", "-normal-disabled", "-checked", "-checked-hovered"}, 20, 20);

    // The widget kit's dock buttons: the plain form of the skin images.
    for (const char* icon : {"close", "expander", "menu_c"})
        addStates(list, QStringLiteral("Docking/") + icon, buttonStates, 12, 12);
    return list;
}

// Images of the older style, under its own folder.
std::vector<Image> oldStyleImages()
{
    std::vector<Image> list;
    add(list, "skin/slider_brush.png", 3, 8);
    add(list, "skin/slider_blue_brush.png", 1, 8);
    add(list, "skin/slider_grey_brush.png", 1, 8);
    add(list, "skin/slider_left_brush.png", 2, 8);
    add(list, "skin/slider_right_brush.png", 2, 8);
    add(list, "skin/progress_bar_bar.png", 12, 20);
    add(list, "skin/progress_bar_left.png", 5, 20);
    add(list, "skin/progress_bar_no_bar.png", 4, 20);
    add(list, "skin/progress_bar_right.png", 5, 20);
    return list;
}

void drawButtonGlyph(QImage& out, const QString& name, QRgb ink);

QRgb shaded(QRgb c, int delta)
{
    const auto f = [delta](int v) { return std::min(255, std::max(0, v + delta)); };
    return qRgb(f(qRed(c)), f(qGreen(c)), f(qBlue(c)));
}

QRgb mixed(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

// A plain state image: the skin's grey, lighter under the mouse, darker
// pressed or checked, paler disabled; parts that stand out from their track
// (scroll-bar sliders, the slider knob, the progress bar) darker. Indicators,
// arrows and spin buttons carry a glyph, so that a state can be told apart at
// a glance. A normal image keeps the plain grey at its corner.
QImage drawPlain(const Image& image, QRgb grey)
{
    const QString& n = image.name;
    const bool lightSkin = qGray(grey) > 128;
    const bool hover = n.contains(QLatin1String("-hover"));
    const bool clicked = n.contains(QLatin1String("-clicked"));
    const bool disabled = n.contains(QLatin1String("-disabled"));
    const bool checkedBackground =
        n.contains(QLatin1String("checked-background")) || n.contains(QLatin1String("htint-checked")) ||
        (n.contains(QLatin1String("std/")) && n.contains(QLatin1String("-checked")));
    QRgb fill = grey;
    if (n.contains(QLatin1String("slidingbar")) || n.contains(QLatin1String("slider-button")) ||
        n.contains(QLatin1String("progressbar-bar")))
        fill = shaded(fill, lightSkin ? -48 : 40);
    // The top bar's plate is dark in every skin: its texts are white and
    // light grey, which need a dark ground to be read.
    if (n.contains(QLatin1String("buttonbar-plate"))) fill = qRgb(0x4a, 0x4e, 0x55);
    if (checkedBackground) fill = shaded(fill, lightSkin ? -28 : 28);
    // The selection band of menus and of the combo box's list carries the
    // highlighted text, white in both skins. The light skin's grey would
    // leave it unreadable: there the band takes the palette's highlight
    // colour, as a selected row of a list does.
    if (lightSkin && n.contains(QLatin1String("htint-checked"))) fill = qRgb(0x4f, 0x75, 0x9a);
    if (hover) fill = shaded(fill, 30);
    if (clicked) fill = shaded(fill, -40);
    if (disabled) fill = mixed(fill, lightSkin ? qRgb(0xf0, 0xf0, 0xf0) : qRgb(0x60, 0x60, 0x60));

    QImage out(image.width, image.height, QImage::Format_ARGB32);
    out.fill(fill);
    QRgb ink = lightSkin ? qRgb(0x30, 0x30, 0x30) : qRgb(0xe8, 0xe8, 0xe8);
    if (disabled) ink = mixed(ink, fill);
    const auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < out.width() && y < out.height()) out.setPixel(x, y, ink);
    };
    const int w = image.width, h = image.height, cx = w / 2, cy = h / 2;

    // A triangle of three rows, 5, 3 and 1 pixels wide, its tip pointing (dx, dy).
    const auto arrow = [&](int dx, int dy) {
        for (int i = 0; i < 3; ++i) {
            const int at = (dx + dy > 0) ? i - 1 : 1 - i;
            for (int j = i - 2; j <= 2 - i; ++j) {
                if (dx)
                    dot(cx + at, cy + j);
                else
                    dot(cx + j, cy + at);
            }
        }
    };
    const bool indicator =
        n.contains(QLatin1String("checkbox-")) || n.contains(QLatin1String("radiobutton-"));
    if (indicator) {
        const QRgb edge = lightSkin ? shaded(fill, -90) : shaded(fill, 70);
        for (int x = 0; x < w; ++x)
            out.setPixel(x, 0, edge), out.setPixel(x, h - 1, edge);
        for (int y = 0; y < h; ++y)
            out.setPixel(0, y, edge), out.setPixel(w - 1, y, edge);
        if (n.contains(QLatin1String("radiobutton-")) && n.contains(QLatin1String("-checked"))) {
            for (int y = cy - 2; y < cy + 2; ++y)
                for (int x = cx - 2; x < cx + 2; ++x)
                    dot(x, y);
        } else if (n.contains(QLatin1String("-checked"))) {
            for (int i = 0; i < 3; ++i)
                dot(3 + i, 5 + i), dot(3 + i, 6 + i);
            for (int i = 0; i < 4; ++i)
                dot(6 + i, 6 - i), dot(6 + i, 7 - i);
        } else if (n.contains(QLatin1String("-partial"))) {
            for (int x = 3; x < w - 3; ++x)
                dot(x, cy - 1), dot(x, cy);
        }
    } else if (n.contains(QLatin1String("input-right-plus")) ||
               n.contains(QLatin1String("input-right-minus"))) {
        for (int x = cx - 2; x <= cx + 2; ++x)
            dot(x, cy);
        if (n.contains(QLatin1String("plus")))
            for (int y = cy - 2; y <= cy + 2; ++y)
                dot(cx, y);
    } else if (n.contains(QLatin1String("dropbox-right")) || n.contains(QLatin1String("dropbox-arrow")) ||
               n.contains(QLatin1String("v-down"))) {
        arrow(0, 1);
    } else if (n.contains(QLatin1String("v-up"))) {
        arrow(0, -1);
    } else if (n.contains(QLatin1String("h-left"))) {
        arrow(-1, 0);
    } else if (n.contains(QLatin1String("h-right"))) {
        arrow(1, 0);
    } else if (n.startsWith(QLatin1String("std/"))) {
        drawButtonGlyph(out, n, ink);
    }
    return out;
}

// The glyph of a button image of the file dialog ("std/"), drawn over its
// state background in the ink of the indicators: without one these buttons
// would be blank squares.
void drawButtonGlyph(QImage& out, const QString& name, QRgb ink)
{
    QString stem = name.section(QLatin1Char('/'), 1);
    stem.chop(4); // ".png"
    stem = stem.section(QLatin1Char('-'), 0, 0);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = QColor::fromRgb(ink);
    const double w = out.width(), h = out.height();
    // Glyphs are laid out on a 20 x 20 square and scaled to the image.
    p.scale(w / 20.0, h / 20.0);
    QPen pen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto arrow = [&](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF n(-d.y(), d.x());
        QPolygonF head;
        head << to + d * 1.5 << to - d * 3.5 + n * 3.5 << to - d * 3.5 - n * 3.5;
        p.setBrush(c);
        p.drawPolygon(head);
        p.setBrush(Qt::NoBrush);
    };
    if (stem == QLatin1String("arrow_back")) {
        arrow(QPointF(15, 10), QPointF(5.5, 10));
    } else if (stem == QLatin1String("arrow_forward")) {
        arrow(QPointF(5, 10), QPointF(14.5, 10));
    } else if (stem == QLatin1String("to_parent")) {
        // An arrow up out of a folder's corner.
        p.drawPolyline(QPolygonF() << QPointF(4, 8) << QPointF(4, 16) << QPointF(16, 16));
        arrow(QPointF(11, 14), QPointF(11, 5.5));
    } else if (stem == QLatin1String("new_folder")) {
        QPainterPath folder;
        folder.moveTo(2.5, 16);
        folder.lineTo(2.5, 5);
        folder.lineTo(7, 5);
        folder.lineTo(8.5, 6.5);
        folder.lineTo(13, 6.5);
        folder.lineTo(13, 9);
        folder.moveTo(9, 16);
        folder.lineTo(2.5, 16);
        p.drawPath(folder);
        p.drawLine(QPointF(14.5, 10), QPointF(14.5, 17));
        p.drawLine(QPointF(11, 13.5), QPointF(18, 13.5));
    } else if (stem == QLatin1String("view_list")) {
        for (int i = 0; i < 3; ++i) {
            p.drawPoint(QPointF(4, 5 + 5 * i));
            p.drawLine(QPointF(7, 5 + 5 * i), QPointF(16, 5 + 5 * i));
        }
    } else if (stem == QLatin1String("view_detail")) {
        p.setPen(QPen(c, 1.2));
        p.drawRect(QRectF(2.5, 3.5, 15, 13));
        p.drawLine(QPointF(2.5, 7), QPointF(17.5, 7));
        p.drawLine(QPointF(2.5, 10.5), QPointF(17.5, 10.5));
        p.drawLine(QPointF(2.5, 14), QPointF(17.5, 14));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 16.5));
    } else if (stem == QLatin1String("view_thumb")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                p.drawRect(QRectF(3 + 8 * x, 3 + 8 * y, 6, 6));
    }
}

QImage draw(const Image& image, QRgb grey)
{
    switch (image.kind) {
    case Kind::Plain:
        return drawPlain(image, grey);
    case Kind::Indexed8:
    case Kind::Indexed16:
    case Kind::IndexedHelp: {
        QImage out(image.width, image.height, QImage::Format_Indexed8);
        const int entries = image.kind == Kind::Indexed8 ? 4 : image.kind == Kind::IndexedHelp ? 5 : 16;
        QVector<QRgb> table(entries, grey);
        table[0] = qRgba(0, 0, 0, 0);
        out.setColorTable(table);
        // A plain field of the first replaced entry on a transparent border,
        // so that the replaced colours show where the drawing code puts them.
        out.fill(0);
        for (int y = 1; y < image.height - 1; ++y)
            for (int x = 1; x < image.width - 1; ++x)
                out.setPixel(x, y, 1);
        return out;
    }
    }
    return QImage();
}

bool writeAll(const QString& root, const QString& folder, const std::vector<Image>& images, QRgb grey,
              QTextStream& qrc)
{
    for (const Image& image : images) {
        const QString path = root + QLatin1Char('/') + folder + QLatin1Char('/') + image.name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!draw(image, grey).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        qrc << "    <file alias=\"" << image.name << "\">" << path << "</file>\n";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <dark palette folder>\n", argv[0]);
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString palettes = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QString text;
    QTextStream qrc(&text);
    const QRgb light = qRgb(0xd4, 0xd4, 0xd4);
    const QRgb dark = qRgb(0x4a, 0x4e, 0x55);
    qrc << "<RCC>\n  <qresource prefix=\"/style\">\n";
    if (!writeAll(root, "style", skinImages(), light, qrc)) return 1;
    qrc << "  </qresource>\n  <qresource prefix=\"/OldStyle\">\n";
    if (!writeAll(root, "OldStyle", oldStyleImages(), light, qrc)) return 1;
    qrc << "  </qresource>\n  <qresource prefix=\"/ExtraStyles/Styles/DarkStyle\">\n";
    if (!writeAll(root, "DarkStyle", skinImages(), dark, qrc)) return 1;
    for (const char* file : {"Standard.palette", "Extended.palette"})
        qrc << "    <file alias=\"" << file << "\">" << palettes << '/' << file << "</file>\n";
    qrc << "  </qresource>\n</RCC>\n";
    qrc.flush();
    QFile out(root + QStringLiteral("/QorvaStyle.qrc"));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) != text.toUtf8().size()) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
