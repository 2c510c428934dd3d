// Every text the skin colours reaches a contrast ratio of at least 4.5:1:
// the palette's text roles on their backgrounds, the hint and archive-view
// texts of the extended palette, the texts drawn over skin images (the combo
// box's face and the top bar's plate), and the texts of the controls as the
// styles paint them in their focused, hovered, pressed, open and selected
// states, read off the painted pixels; and the mark around every control
// that holds the keyboard focus, at 3:1 at least against what it covers.
#include "style/core/FocusMark.h"
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/tests/PictureCompare.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusFrame>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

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

// ---- texts as painted ----

// What a text was painted in and on: the commonest colour of the pixels
// the text changed, and the commonest colour those pixels had without it.
struct Reading
{
    QColor ink, ground;
    int pixels = 0;
};

QRgb commonest(const std::map<QRgb, int>& counts)
{
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

Reading difference(const QImage& with, const QImage& without)
{
    Reading reading;
    if (with.size() != without.size() || with.isNull()) return reading;
    std::map<QRgb, int> inks, grounds;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (a == b) continue;
            ++inks[a];
            ++grounds[b];
            ++reading.pixels;
        }
    if (reading.pixels == 0) return reading;
    reading.ink = QColor::fromRgb(commonest(inks));
    reading.ground = QColor::fromRgb(commonest(grounds));
    return reading;
}

// Paints `shown` with its text and with blanks in its place (`setText`
// switches between the two, leaving every state alone) and expects the
// text to read. On failure both paintings go next to the build.
void expectReadable(const char* what, QWidget* shown, const std::function<void(bool)>& setText)
{
    const auto paint = [&](bool text) {
        setText(text);
        QCoreApplication::processEvents();
        return shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage with = paint(true);
    const QImage without = paint(false);
    setText(true);
    const Reading r = difference(with, without);
    // A dozen letters leave far more than this; fewer is no text at all.
    ASSERT_GT(r.pixels, 20) << what << ": no text painted";
    const double ratio = contrast(r.ink, r.ground);
    EXPECT_GE(ratio, 4.5) << what << ": " << r.ink.name().toStdString() << " on "
                          << r.ground.name().toStdString();
    if (ratio >= 4.5) return;
    QString name =
        QString::fromLatin1(what).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    name.prepend(QApplication::style()->objectName() + QLatin1Char('-'));
    with.save(name + QStringLiteral("-with-text.png"));
    without.save(name + QStringLiteral("-without-text.png"));
}

const QString Sample = QStringLiteral("MWHMWHMWH");
// As wide as the sample in a font of fixed pitch: taking the letters out
// changes nothing else, not even a selection band behind them.
const QString Blank = QString(Sample.size(), QLatin1Char(' '));

QString sample(bool on)
{
    return on ? Sample : Blank;
}

// A window of its own, active, holding the controls, with letters that are
// not smoothed: each letter pixel is the ink itself. The font is named by its
// family, one the setup installs: what "monospace" gives depends on the other
// fonts of the machine, and some of them are not of fixed pitch to the toolkit.
class Form : public QWidget
{
public:
    Form()
    {
        QFont plain(QStringLiteral("DejaVu Sans Mono"));
        plain.setStyleHint(QFont::Monospace);
        plain.setFixedPitch(true);
        plain.setStyleStrategy(QFont::NoAntialias);
        plain.setPixelSize(13);
        setFont(plain);
        layout = new QHBoxLayout(this);
    }
    template <typename W> W* add(W* w)
    {
        layout->addWidget(w);
        return w;
    }
    bool showActive()
    {
        // The blanks take the letters' place only where they are as wide.
        const QFontMetrics metrics(font());
        if (metrics.horizontalAdvance(Sample) != metrics.horizontalAdvance(Blank)) {
            ADD_FAILURE() << "the font found for DejaVu Sans Mono, "
                          << QFontInfo(font()).family().toStdString()
                          << ", gives spaces and letters different widths; the fonts-dejavu-core package "
                             "holds the one the test paints with";
            return false;
        }
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    QHBoxLayout* layout;
};

class PaintedContrast : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { m_style.reset(new StyleTest::AppliedStyle(QString::fromLatin1(GetParam()))); }
    void TearDown() override { m_style.reset(); }
    std::unique_ptr<StyleTest::AppliedStyle> m_style;
};

// The combo box closed with focus (reached by the Tab key, as in a dialog),
// under the mouse and open, and its list's entries: the current one,
// selected as the list opens, the one the arrow keys move to, and the
// current one no longer selected.
TEST_P(PaintedContrast, ComboBoxesFocusedHoveredOpenAndTheirListsSelectedEntries)
{
    Form form;
    auto* before = form.add(new QPushButton(QStringLiteral("x")));
    auto* combo = form.add(new QComboBox);
    combo->addItems({Sample, Sample, Sample});
    combo->setFixedWidth(200);
    ASSERT_TRUE(form.showActive());
    const auto entry = [&](int row) { return [&, row](bool on) { combo->setItemText(row, sample(on)); }; };

    before->setFocus();
    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_TRUE(combo->hasFocus());
    expectReadable("focused combo box", combo, entry(0));
    QTest::mouseMove(combo, combo->rect().center());
    QCoreApplication::processEvents();
    expectReadable("focused combo box under the mouse", combo, entry(0));

    QTest::keyClick(combo, Qt::Key_Space);
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QCoreApplication::processEvents();
    expectReadable("open combo box", combo, entry(0));
    expectReadable("current entry of the open list", popup, entry(0));
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(combo->view()->currentIndex().row(), 2);
    expectReadable("entry the arrow keys moved to", popup, entry(2));
    expectReadable("current entry, no longer selected", popup, entry(0));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
}

// Menus and menu bars: the bar's title under the mouse, and the entry the
// arrow keys select in the open menu, plain and checked.
TEST_P(PaintedContrast, MenuBarTitlesAndSelectedMenuEntries)
{
    Form form;
    auto* bar = new QMenuBar(&form);
    form.layout->setMenuBar(bar);
    QMenu* menu = bar->addMenu(Sample);
    QAction* plain = menu->addAction(Sample);
    QAction* checked = menu->addAction(Sample);
    checked->setCheckable(true);
    checked->setChecked(true);
    form.add(new QWidget)->setFixedSize(300, 40);
    ASSERT_TRUE(form.showActive());
    const auto text = [](QAction* action) { return [action](bool on) { action->setText(sample(on)); }; };

    QTest::mouseMove(bar, bar->actionGeometry(menu->menuAction()).center());
    QCoreApplication::processEvents();
    expectReadable("menu bar title under the mouse", bar, text(menu->menuAction()));
    // A window of its own: it takes no font from the form. Below the form,
    // away from the mouse.
    menu->setFont(form.font());
    menu->popup(form.mapToGlobal(QPoint(0, form.height() + 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* action : {plain, checked}) {
        QTest::keyClick(menu, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(menu->activeAction(), action);
        expectReadable(action == plain ? "selected menu entry" : "selected checked menu entry", menu,
                       text(action));
    }
    menu->hide();
}

// Item views: the selected row while the view has focus, and after the
// focus left it; tabs: the current one and the one under the mouse.
TEST_P(PaintedContrast, SelectedRowsOfListsAndTreesAndTabs)
{
    Form form;
    auto* list = form.add(new QListWidget);
    list->addItems({Sample, Sample, Sample});
    auto* tree = form.add(new QTreeWidget);
    tree->setHeaderLabels({Sample});
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList(Sample)));
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList(Sample)));
    auto* tabs = form.add(new QTabBar);
    tabs->addTab(Sample);
    tabs->addTab(Sample);
    for (QWidget* w : std::initializer_list<QWidget*>{list, tree, tabs})
        w->setFixedSize(180, 90);
    ASSERT_TRUE(form.showActive());

    const auto row = [&](bool on) { list->item(1)->setText(sample(on)); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(list->item(1)->isSelected() && list->hasFocus());
    expectReadable("selected row of a focused list", list, row);
    QTreeWidgetItem* item = tree->topLevelItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_TRUE(item->isSelected() && tree->hasFocus());
    expectReadable("selected row of a focused tree", tree, [&](bool on) { item->setText(0, sample(on)); });
    expectReadable("selected row of a list without focus", list, row);
    tree->sortByColumn(0, Qt::AscendingOrder);
    expectReadable("header of the sorted column", tree,
                   [&](bool on) { tree->headerItem()->setText(0, sample(on)); });

    expectReadable("current tab", tabs, [&](bool on) { tabs->setTabText(0, sample(on)); });
    QTest::mouseMove(tabs, tabs->tabRect(1).center());
    QCoreApplication::processEvents();
    expectReadable("tab under the mouse", tabs, [&](bool on) { tabs->setTabText(1, sample(on)); });
}

// Buttons, check boxes and radio buttons reached by the Tab key, a button
// held down, checked tool buttons, plain and of the tool shape, and a line
// edit and a spin box whose text the Tab key selected.
TEST_P(PaintedContrast, FocusedAndPressedButtonsAndSelectedFieldTexts)
{
    Form form;
    auto* button = form.add(new QPushButton(Sample));
    auto* check = form.add(new QCheckBox(Sample));
    auto* radio = form.add(new QRadioButton(Sample));
    auto* edit = form.add(new QLineEdit(Sample));
    auto* spin = form.add(new QSpinBox);
    spin->setRange(0, 1);
    spin->setSpecialValueText(Sample);
    spin->setSuffix(Blank);
    QToolButton* tools[2];
    for (QToolButton*& tool : tools) {
        tool = form.add(new QToolButton);
        tool->setText(Sample);
        tool->setCheckable(true);
        tool->setChecked(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    setQorvaShape(tools[1], qorvaShapeTool);
    for (QWidget* w : std::initializer_list<QWidget*>{button, check, radio, edit, spin, tools[0], tools[1]})
        w->setFixedWidth(150);
    ASSERT_TRUE(form.showActive());

    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const auto buttonText = [&](bool on) { button->setText(sample(on)); };
    expectReadable("focused push button", button, buttonText);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(button->isDown());
    expectReadable("pressed push button", button, buttonText);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    const auto toolText = [&](int i) { return [&, i](bool on) { tools[i]->setText(sample(on)); }; };
    expectReadable("checked tool-shaped button", tools[1], toolText(1));
    expectReadable("checked tool button", tools[0], toolText(0));
    // (Under the mouse a tool-shaped button rings its letters with a glow
    // of its own, which this reading cannot tell from the letters.)
    QTest::mouseMove(tools[0], tools[0]->rect().center());
    QCoreApplication::processEvents();
    expectReadable("checked tool button under the mouse", tools[0], toolText(0));
    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_TRUE(check->hasFocus());
    expectReadable("focused check box", check, [&](bool on) { check->setText(sample(on)); });
    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_TRUE(radio->hasFocus());
    expectReadable("focused radio button", radio, [&](bool on) { radio->setText(sample(on)); });
    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus() && edit->selectedText() == Sample);
    expectReadable("selected text of a focused line edit", edit, [&](bool on) {
        edit->setText(sample(on));
        edit->selectAll();
    });
    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_TRUE(spin->hasFocus());
    expectReadable("selected text of a focused spin box", spin, [&](bool on) {
        spin->setSpecialValueText(sample(on));
        spin->selectAll();
    });
}

// Each control that takes the focus, focused as the Tab key would and then
// not: around it, or on it, the pixels that change must show the focus at
// 3:1 against what they had, along at least the length of its outline.
TEST_P(PaintedContrast, EveryControlThatTakesTheFocusShowsAMarkAtThreeToOne)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    // Far apart, so that one control's mark does not reach another's.
    column->setSpacing(14);
    const auto add = [&](const char* what, QWidget* w) {
        column->addWidget(w);
        return std::make_pair(what, w);
    };
    auto* away = new QPushButton(QStringLiteral("away"));
    column->addWidget(away);
    auto* tool = new QToolButton;
    tool->setText(QStringLiteral("Tool"));
    auto* shaped = new QToolButton;
    shaped->setText(QStringLiteral("Shaped"));
    setQorvaShape(shaped, qorvaShapeTool);
    auto* iconOnly = new QToolButton;
    setQorvaShape(iconOnly, qorvaShapeNone);
    iconOnly->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    auto* slider = new QSlider(Qt::Horizontal);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("first"));
    tabs->addTab(QStringLiteral("second"));
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    list->setFixedHeight(60);
    const std::pair<const char*, QWidget*> controls[] = {
        add("push button", new QPushButton(QStringLiteral("Push"))),
        add("tool button", tool),
        add("tool-shaped button", shaped),
        add("icon button without a shape", iconOnly),
        add("check box", new QCheckBox(QStringLiteral("Check"))),
        add("radio button", new QRadioButton(QStringLiteral("Radio"))),
        add("combo box", combo),
        add("slider", slider),
        add("tab bar", tabs),
        add("list", list),
        add("line edit", new QLineEdit(QStringLiteral("text"))),
        add("spin box", new QSpinBox),
    };
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const auto painted = [&](QWidget* focus) {
        focus->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const auto& control : controls) {
        const char* what = control.first;
        QWidget* w = control.second;
        const QImage without = painted(away);
        const QImage with = painted(w);
        ASSERT_TRUE(w->hasFocus()) << what;
        const int margin = FocusMark::Width + 1;
        const QRect around =
            QRect(w->mapTo(&form, QPoint(0, 0)), w->size()).adjusted(-margin, -margin, margin, margin) &
            with.rect();
        int marked = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (contrast(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3.0) ++marked;
        // A check box or a radio button is ringed round its box and text,
        // not across the row it was laid in.
        const QSize area = FocusMark::markedArea(w).size();
        const int outline = 2 * (area.width() + area.height());
        EXPECT_GE(marked, outline) << what;
        if (marked >= outline) continue;
        const QString name = QApplication::style()->objectName() + QLatin1Char('-') +
                             QString::fromLatin1(what).replace(QLatin1Char(' '), QLatin1Char('-'));
        with.copy(around).save(name + QStringLiteral("-focused.png"));
        without.copy(around).save(name + QStringLiteral("-unfocused.png"));
    }
}

// Where the ring stands in the window: around the control, its margin out
// from it; empty when none shows.
QRect ringIn(QWidget* window)
{
    for (QFocusFrame* frame : window->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget())
            return QRect(frame->parentWidget()->mapTo(window, frame->pos()), frame->size());
    return QRect();
}

QRect rectIn(QWidget* window, QWidget* control)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Every Tab stop of a dialog rings the control that Space or Return acts on,
// and only it: a spin box and an editable combo box whole around the line
// edit that holds their focus, each button of a button row on its own,
// the first one too (the row hands its focus to it), and the one button of
// a message box as it opens and once a key was pressed.
TEST_P(PaintedContrast, TheRingGoesRoundTheFocusedControlNotTheRowAroundIt)
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit;
    auto* spin = new QSpinBox;
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, spin, combo, buttons})
        column->addWidget(w);
    dialog.resize(500, 200);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(buttons->focusProxy(), buttons->buttons().value(0))
        << "the toolkit's row no longer hands its focus on";

    const int margin = FocusMark::Width + 1;
    const auto expectRingAround = [&](QWidget* window, QWidget* control, const char* what) {
        const QRect ring = ringIn(window), around = rectIn(window, control);
        EXPECT_TRUE(ring.contains(around) && around.adjusted(-margin, -margin, margin, margin).contains(ring))
            << what << ": ring at " << ring.x() << "," << ring.y() << " " << ring.width() << "x"
            << ring.height() << ", the control at " << around.x() << "," << around.y() << " "
            << around.width() << "x" << around.height();
    };
    edit->setFocus(Qt::TabFocusReason);
    const std::pair<QWidget*, const char*> stops[] = {
        {spin, "spin box"},
        {combo, "editable combo box"},
        {buttons->button(QDialogButtonBox::Ok), "first button of the row"},
        {buttons->button(QDialogButtonBox::Cancel), "second button of the row"},
    };
    for (const auto& stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(stop.first->hasFocus() || stop.first->isAncestorOf(QApplication::focusWidget()))
            << stop.second;
        expectRingAround(&dialog, stop.first, stop.second);
    }
    dialog.hide();

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Box"), QStringLiteral("A line of text."),
                    QMessageBox::Ok);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_TRUE(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Shift);
    QCoreApplication::processEvents();
    expectRingAround(&box, ok, "the one button of a message box");
}

// A check box and a radio button stretched by their layout across a row far
// wider than they need, left to right and right to left: the ring goes round
// the box and its text and no further, and follows the text when another
// language gives it another length.
TEST_P(PaintedContrast, ACheckBoxOrARadioButtonIsRingedRoundItsBoxAndItsText)
{
    const int margin = FocusMark::Width;
    // The text's ends lie a few pixels inside what the style counts as its
    // own, and the ring stands its margin out from that.
    const int slack = 8;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QDialog dialog;
        dialog.setLayoutDirection(direction);
        auto* column = new QVBoxLayout(&dialog);
        auto* check = new QCheckBox(QStringLiteral("Use OS File Dialog"));
        auto* radio = new QRadioButton(QStringLiteral("Include All Subfolders"));
        column->addWidget(check);
        column->addWidget(radio);
        dialog.resize(640, 120);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const std::pair<QAbstractButton*, QString> cases[] = {
            {check, QStringLiteral("Usar el diálogo de archivos del sistema operativo")},
            {radio, QStringLiteral("Incluir todas las subcarpetas")},
        };
        for (const auto& item : cases) {
            QAbstractButton* button = item.first;
            button->setFocus(Qt::TabFocusReason);
            // Longer, and back: the ring grows and shrinks with the text.
            const QString first = button->text();
            for (const QString& text : {first, item.second, first}) {
                button->setText(text);
                QRect ring, ink;
                const auto fits = [&] {
                    ring = ringIn(&dialog);
                    ink = PictureTest::paintedExtent(button).translated(button->mapTo(&dialog, QPoint(0, 0)));
                    return !ink.isEmpty() && ring.contains(ink) &&
                           ring.width() <= ink.width() + 2 * margin + slack &&
                           ring.height() <= button->height() + 2 * margin;
                };
                EXPECT_TRUE(QTest::qWaitFor(fits, 5000))
                    << "\"" << text.toStdString() << "\" in a row " << button->width() << " wide: ring at "
                    << ring.x() << "," << ring.y() << " " << ring.width() << "x" << ring.height()
                    << ", box and text at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                    << ink.height();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, PaintedContrast, ::testing::Values("QorvaStyle", "DarkStyle"));

} // namespace
} // namespace Style
} // namespace Qorva
