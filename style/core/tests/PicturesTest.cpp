// The every-control form under the built-in styles and a folder style,
// compared with reviewed pictures, and driven with the mouse and keyboard
// under each built-in style: every state's grab is compared with its reviewed
// picture, and a control whose state selects a skin image shows exactly that
// image.
#include "style/core/QorvaStyle.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/ControlGallery.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qorva::Style;

namespace {

// Pixels whose channels differ by more than 24 count as different; up to one
// in a hundred may (anti-aliasing and gradients vary between Qt builds).
void expectNearPicture(const QImage& actual, const QString& reviewedName)
{
    const QString reviewed = QStringLiteral(STYLE_TEST_DATA "/") + reviewedName;
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = QImage(reviewed).convertToFormat(QImage::Format_RGB32);
    int different = 0;
    if (a.size() == e.size()) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                    std::abs(qBlue(p) - qBlue(q)) > 24)
                    ++different;
            }
    }
    if (a.size() == e.size() && different * 100 <= a.width() * a.height()) return;
    const QString base = QDir::current().filePath(QFileInfo(reviewedName).completeBaseName());
    a.save(base + QStringLiteral("-actual.png"));
    if (!e.isNull()) e.save(base + QStringLiteral("-expected.png"));
    ADD_FAILURE() << reviewedName.toStdString() << ": " << different << " pixels differ (size " << e.width()
                  << "x" << e.height() << "); pictures written to " << QDir::currentPath().toStdString();
}

// Whether `part` lies in `whole` unchanged at `at`.
bool shownAt(const QImage& whole, const QImage& part, const QPoint& at)
{
    return whole.convertToFormat(QImage::Format_RGB32).copy(QRect(at, part.size())) ==
           part.convertToFormat(QImage::Format_RGB32);
}

// A folder style holding the default skin's images and a green window.
void makeFolderStyle(const StyleTest::StyleBase& base)
{
    StyleTest::copyResources(QStringLiteral(":/style/skin"), base.styles() + QStringLiteral("/Folder/skin"));
    base.write(QStringLiteral("Styles/Folder/Standard.palette"),
               StyleTest::standardPaletteXml(QStringLiteral("190;210;190")));
}

} // namespace

TEST(PicturesTest, GalleryMatchesReviewedPicturesUnderEachStyle)
{
    StyleTest::StyleBase base;
    makeFolderStyle(base);
    StyleTest::ControlGallery gallery;
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    for (const char* name : {"QorvaStyle", "DarkStyle", "Folder"}) {
        SCOPED_TRACE(name);
        StyleManager::applyStyle(StyleManager::createStyle(QString::fromLatin1(name)));
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::style()->objectName(), QString::fromLatin1(name));
        expectNearPicture(gallery.grab().toImage(),
                          QStringLiteral("gallery-%1.png").arg(QLatin1String(name)));
    }
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}

// The state images of a folder style get colours of their own, so that a
// grab shows which one was drawn.
TEST(PicturesTest, DrivenControlsShowTheirStateImages)
{
    StyleTest::StyleBase base;
    makeFolderStyle(base);
    const QString skin = base.styles() + QStringLiteral("/Folder/skin/");
    const struct
    {
        const char* name;
        int w, h;
        QRgb colour;
    } marked[] = {
        {"palette-dropbox-right.png", 18, 18, qRgb(10, 20, 30)},
        {"palette-dropbox-right-hover.png", 18, 18, qRgb(200, 20, 30)},
        {"palette-button-right-clicked.png", 9, 18, qRgb(20, 200, 30)},
        {"checkbox-hover-checked.png", 12, 12, qRgb(20, 30, 200)},
        {"checkbox-disabled-checked.png", 12, 12, qRgb(120, 30, 200)},
        {"palette-input-right-plus-disabled.png", 16, 9, qRgb(220, 130, 20)},
    };
    for (const auto& m : marked)
        StyleTest::writePng(skin + QLatin1String(m.name), m.w, m.h, m.colour);
    auto image = [&](const char* name) {
        for (const auto& m : marked)
            if (qstrcmp(m.name, name) == 0) return StyleTest::solid(m.w, m.h, m.colour);
        return QImage();
    };
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("Folder")));
    ASSERT_EQ(QApplication::style()->objectName(), QStringLiteral("Folder"));
    StyleTest::ControlGallery gallery;
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));

    // Under the mouse, a non-editable combo box shows the hovered right cap
    // wherever the mouse is over it.
    QComboBox* combo = gallery.combo;
    QTest::mouseMove(combo, QPoint(5, combo->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(combo->underMouse());
    const QImage hovered = combo->grab().toImage();
    const QImage right = image("palette-dropbox-right-hover.png");
    const int top = combo->height() - 18 > 1 ? (combo->height() - 18) / 2 : 0;
    if (combo->height() == 18) {
        EXPECT_TRUE(shownAt(hovered, right, QPoint(combo->width() - 18, top)));
        EXPECT_FALSE(shownAt(hovered, image("palette-dropbox-right.png"), QPoint(combo->width() - 18, top)));
    } else {
        ADD_FAILURE() << "the combo box is " << combo->height() << " pixels high, not 18";
    }

    // A pressed button shows the clicked caps.
    QPushButton* button = gallery.button;
    QTest::mouseMove(button, button->rect().center());
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->isDown());
    const QImage pressed = button->grab().toImage();
    const QImage clickedRight = image("palette-button-right-clicked.png");
    const int buttonTop = button->height() > 18 ? (button->height() - 18) / 2 : 0;
    if (button->height() >= 18) {
        EXPECT_TRUE(
            shownAt(pressed, clickedRight, QPoint(button->width() - clickedRight.width(), buttonTop)));
    }
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());

    // A click checks the partial check box; under the mouse it shows the
    // hovered checked image; disabled, the disabled one.
    QCheckBox* check = gallery.check;
    QTest::mouseMove(check, QPoint(6, check->height() / 2));
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(check->checkState(), Qt::Checked);
    ASSERT_TRUE(check->underMouse());
    QStyleOptionButton checkOption;
    checkOption.initFrom(check);
    const QPoint indicator =
        check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &checkOption, check).topLeft();
    const QImage hoverChecked = image("checkbox-hover-checked.png");
    const QImage disabledChecked = image("checkbox-disabled-checked.png");
    ASSERT_NE(hoverChecked, disabledChecked);
    EXPECT_TRUE(shownAt(check->grab().toImage(), hoverChecked, indicator));
    check->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownAt(check->grab().toImage(), disabledChecked, indicator));

    // At its maximum the spin box's plus is the disabled image.
    QStyleOptionSpinBox spinOption;
    spinOption.initFrom(gallery.spin);
    const QRect up = gallery.spin->style()->subControlRect(QStyle::CC_SpinBox, &spinOption,
                                                           QStyle::SC_SpinBoxUp, gallery.spin);
    const QImage plus = image("palette-input-right-plus-disabled.png");
    ASSERT_EQ(up.size(), plus.size());
    EXPECT_TRUE(shownAt(gallery.spin->grab().toImage(), plus, up.topLeft()));
}

// An open menu (an exclusive checked item, a separator and a sub-menu, no
// text) and an open combo box list under each built-in style.
TEST(PicturesTest, OpenMenuAndComboListMatchReviewedPictures)
{
    for (const char* name : {"QorvaStyle", "DarkStyle"}) {
        SCOPED_TRACE(name);
        StyleManager::applyStyle(StyleManager::createStyle(QString::fromLatin1(name)));
        QMenu menu;
        auto* group = new QActionGroup(&menu);
        QAction* first = menu.addAction(QString());
        first->setCheckable(true);
        first->setChecked(true);
        group->addAction(first);
        QAction* second = menu.addAction(QString());
        second->setCheckable(true);
        group->addAction(second);
        menu.addSeparator();
        menu.addMenu(new QMenu(&menu));
        menu.setFixedWidth(120);
        menu.popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        expectNearPicture(menu.grab().toImage(), QStringLiteral("menu-%1.png").arg(QLatin1String(name)));
        menu.hide();

        StyleTest::ControlGallery gallery;
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        gallery.combo->addItem(QString());
        gallery.combo->showPopup();
        QWidget* popup = gallery.combo->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QCoreApplication::processEvents();
        expectNearPicture(popup->grab().toImage(),
                          QStringLiteral("combolist-%1.png").arg(QLatin1String(name)));
        gallery.combo->hidePopup();
    }
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}

namespace {

// Two checkable entries without text and a separator, as on the form's menu button.
QMenu* newMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QString())->setCheckable(true);
    QAction* checked = menu->addAction(QString());
    checked->setCheckable(true);
    checked->setChecked(true);
    menu->addSeparator();
    menu->addAction(QString());
    menu->setFixedWidth(120);
    return menu;
}

QPixmap skinOf(const char* name)
{
    QPixmap pixmap;
    const auto* style = qobject_cast<const QorvaStyle*>(QApplication::style());
    EXPECT_TRUE(style && style->getPixmap(name, pixmap)) << name;
    return pixmap;
}

} // namespace

// The form under each built-in style, driven as a user would: the mouse over
// the combo box, a button held down, the check box clicked, the line edit
// given focus, the scroll bar stepped, the whole form disabled, the combo
// box's list and the push button's menu opened. Text cursors do not blink,
// so that the focused line edit is drawn alike each time.
TEST(PicturesTest, DrivenFormMatchesReviewedPicturesUnderEachBuiltInStyle)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    for (const char* name : {"QorvaStyle", "DarkStyle"}) {
        SCOPED_TRACE(name);
        StyleManager::applyStyle(StyleManager::createStyle(QString::fromLatin1(name)));
        const auto picture = [&](QWidget* widget, const char* state) {
            expectNearPicture(
                widget->grab().toImage(),
                QStringLiteral("driven-%1-%2.png").arg(QLatin1String(name), QLatin1String(state)));
        };
        StyleTest::ControlGallery gallery;
        QMenu* menu = newMenu(&gallery);
        gallery.button->setMenu(menu);
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        // The grid's margin: over no control.
        const auto away = [&] {
            QTest::mouseMove(&gallery, QPoint(2, 2));
            QCoreApplication::processEvents();
        };
        away();

        // Hover: the combo box under the mouse shows the hovered right cap,
        // the skin's own image, at the right end of its strip.
        QComboBox* combo = gallery.combo;
        QTest::mouseMove(combo, QPoint(5, combo->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(combo->underMouse());
        picture(combo, "hover");
        const QImage right = skinOf("skin/palette-dropbox-right-hover.png").toImage();
        ASSERT_FALSE(right.isNull());
        const QImage tint = skinOf("skin/palette-dropbox-htint.png").toImage();
        const int top = combo->height() - tint.height() > 1 ? (combo->height() - tint.height()) / 2 : 0;
        if (right.height() == combo->height() - 2 * top) {
            EXPECT_TRUE(shownAt(combo->grab().toImage(), right, QPoint(combo->width() - right.width(), top)));
            EXPECT_FALSE(shownAt(combo->grab().toImage(), skinOf("skin/palette-dropbox-right.png").toImage(),
                                 QPoint(combo->width() - right.width(), top)));
        } else {
            ADD_FAILURE() << "the combo box of " << combo->height() << " pixels stretches its "
                          << right.height() << "-pixel cap";
        }

        // Press: the left button of the pair held down.
        QPushButton* left = gallery.pairLeft;
        QTest::mouseMove(left, left->rect().center());
        QTest::mousePress(left, Qt::LeftButton, {}, left->rect().center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(left->isDown());
        picture(left, "press");
        QTest::mouseRelease(left, Qt::LeftButton, {}, left->rect().center());

        // Check: a click turns the partial check box checked; under the mouse
        // it shows the skin's hovered checked image at its indicator.
        QCheckBox* check = gallery.check;
        QTest::mouseMove(check, QPoint(6, check->height() / 2));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_EQ(check->checkState(), Qt::Checked);
        QStyleOptionButton checkOption;
        checkOption.initFrom(check);
        const QPoint indicator =
            check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &checkOption, check).topLeft();
        EXPECT_TRUE(
            shownAt(check->grab().toImage(), skinOf("skin/checkbox-hover-checked.png").toImage(), indicator));
        away();
        picture(check, "check");

        // Focus: a click into the empty line edit.
        auto* edit = gallery.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(edit);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        away();
        picture(edit, "focus");

        // Scroll: three clicks on the horizontal scroll bar's forward arrow.
        QScrollBar* scroll = gallery.scroll;
        QStyleOptionSlider bar;
        bar.initFrom(scroll);
        bar.orientation = scroll->orientation();
        bar.minimum = scroll->minimum();
        bar.maximum = scroll->maximum();
        bar.pageStep = scroll->pageStep();
        bar.singleStep = scroll->singleStep();
        bar.sliderPosition = bar.sliderValue = scroll->value();
        bar.subControls = QStyle::SC_All;
        const QRect forward =
            scroll->style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddLine, scroll);
        ASSERT_TRUE(forward.isValid());
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(scroll, Qt::LeftButton, {}, forward.center());
        ASSERT_EQ(scroll->value(), 3 * scroll->singleStep());
        away();
        picture(scroll, "scroll");

        // Disable: the whole form.
        gallery.setEnabled(false);
        QCoreApplication::processEvents();
        picture(&gallery, "disabled");
        gallery.setEnabled(true);
        QCoreApplication::processEvents();

        // The combo box's list, opened by a click.
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(5, combo->height() / 2));
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QCoreApplication::processEvents();
        picture(popup, "combolist");
        combo->hidePopup();
        away();

        // The push button's menu, opened by a press: the menu runs its own
        // event loop, in which the grab is taken and the menu closed.
        bool grabbed = false;
        QTimer::singleShot(0, menu, [&] {
            if (QTest::qWaitForWindowExposed(menu)) {
                QCoreApplication::processEvents();
                picture(menu, "menu");
                grabbed = true;
            }
            menu->hide();
        });
        QTest::mousePress(gallery.button, Qt::LeftButton, {}, gallery.button->rect().center());
        EXPECT_TRUE(grabbed);
        QTest::mouseRelease(gallery.button, Qt::LeftButton, {}, gallery.button->rect().center());
    }
    QApplication::setCursorFlashTime(flashTime);
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}
