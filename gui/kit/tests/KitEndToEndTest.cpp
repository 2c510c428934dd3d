// The kit put together as the shell uses it: a window whose top roll-up bar
// holds a flow layout of standard buttons, and a changed document that asks
// the save question when it closes. Also the reviewed pictures of the save
// question and of the roll-up bar in its three looks.
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/FlowLayout.h"
#include "gui/kit/RollupBar.h"
#include "gui/kit/tests/KitTestSupport.h"
#include "pixels/testsupport/EventualAssert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

// Stands in for an image window: closing it while changed asks the question.
class DocumentWindow : public QWidget
{
public:
    bool changed = true;
    bool saved = false;
    int answer = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!changed) return event->accept();
        answer = askSaveChanges(this, QStringLiteral("Harbour.tif"));
        if (answer == QMessageBox::Cancel) return event->ignore();
        saved = answer == QMessageBox::Save;
        event->accept();
    }
};

// The shell's top: a roll-up bar at the top whose contents are a flow layout
// of the standard buttons, above a document area.
struct Shell
{
    QWidget window;
    RollupBar* bar;
    QWidget* panel;
    QWidget* document;

    Shell()
    {
        window.resize(360, 220);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        panel = new QWidget;
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(0x30, 0x60, 0x90));
        panel->setPalette(pal);
        auto* flow = new FlowLayout(panel, /*margin=*/0, /*hSpacing=*/1, /*vSpacing=*/1);
        for (int kind = CommonOpenImage; kind <= CommonShare; ++kind) {
            auto* button = new QToolButton;
            button->setFixedSize(40, 24);
            setCommonText(button, static_cast<CommonButton>(kind));
            flow->addWidget(button);
        }
        bar = new RollupBar(&window, Qt::TopToolBarArea, panel);
        // As the shell sets it up: a 16-pixel strip with its skin backgrounds.
        bar->setMinimumSize(0, 16);
        QPixmap expanded(4, 16), rolledUp(4, 16);
        expanded.fill(QColor(0x50, 0x50, 0x58));
        rolledUp.fill(QColor(0x70, 0x48, 0x40));
        bar->setBackgrounds(expanded, rolledUp);
        document = new QWidget;
        layout->addWidget(bar);
        layout->addWidget(document, 1);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QStringList toolTipsIn(QWidget* root) const
    {
        QStringList tips;
        for (QToolButton* b : root->findChildren<QToolButton*>())
            if (b->isVisible() && b != bar->rollupButton()) tips << b->toolTip();
        tips.sort();
        return tips;
    }

    void move(QPoint pos)
    {
        QCoreApplication::processEvents();
        QTest::mouseMove(&window, pos);
        QCoreApplication::processEvents();
    }
};

void checkPicture(const QImage& actual, const char* name)
{
    const QImage reviewed = KitTest::reviewedPicture(QLatin1String(name), actual);
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture " << name;
    // Text may shift by a pixel with other font versions: a few per cent of
    // the pixels may differ, colours by more than 24 levels.
    EXPECT_LE(KitTest::differingShare(actual, reviewed, QLatin1String(name), 24, 0.03), 0.03) << name;
}

} // namespace

TEST(KitEndToEnd, RolledUpBarShowsTheSameButtonsInItsPopup)
{
    Shell shell;
    const QStringList expanded = shell.toolTipsIn(shell.bar);
    ASSERT_EQ(expanded.size(), 13);
    EXPECT_TRUE(expanded.contains("Go To Larkfen Home Page"));
    // The flow layout wraps 13 buttons of 41 pixels in 360: two rows.
    EXPECT_EQ(shell.panel->height(), 24 + 1 + 24);

    // Roll up with the bar's own button; the mouse then rests elsewhere.
    QTest::mouseClick(shell.bar->rollupButton(), Qt::LeftButton);
    EXPECT_FALSE(shell.panel->isVisible());
    shell.move(QPoint(180, 200));
    shell.move(shell.bar->geometry().center()); // swallowed
    shell.move(QPoint(180, 200));
    shell.move(shell.bar->geometry().center());
    ASSERT_EVENTUALLY(shell.bar->popup()->isVisible(), 2000);
    EXPECT_EQ(shell.toolTipsIn(shell.bar->popup()), expanded);
    EXPECT_EQ(shell.bar->popup()->width(), shell.bar->width());

    // Expanding brings them back into the bar.
    shell.bar->setExpanded(true);
    EXPECT_EQ(shell.toolTipsIn(shell.bar), expanded);
    EXPECT_EQ(shell.toolTipsIn(shell.bar->popup()), QStringList());
}

TEST(KitEndToEnd, ClosingAChangedDocumentAsksAndFollowsTheAnswer)
{
    struct Case
    {
        const char* button;
        int answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"saveButton", QMessageBox::Save, true, true},
        {"discardButton", QMessageBox::Discard, true, false},
        {"cancelButton", QMessageBox::Cancel, false, false},
    };
    for (const Case& c : cases) {
        DocumentWindow doc;
        doc.show();
        QString question;
        const bool closed =
            KitTest::answerModal([&] { return doc.close() ? 1 : 0; },
                                 [&](QDialog* d) {
                                     question = d->findChild<QLabel*>()->text();
                                     d->findChild<QPushButton*>(QLatin1String(c.button))->click();
                                 }) == 1;
        EXPECT_EQ(question, "Do you want to save the changes to Harbour.tif?") << c.button;
        EXPECT_EQ(doc.answer, c.answer) << c.button;
        EXPECT_EQ(closed, c.closes) << c.button;
        EXPECT_EQ(doc.isVisible(), !c.closes) << c.button;
        EXPECT_EQ(doc.saved, c.saved) << c.button;
    }
}

TEST(KitPictures, SaveQuestionLooksAsReviewed)
{
    QImage picture;
    KitTest::answerModal([] { return askSaveChanges(nullptr, QStringLiteral("Harbour.tif")); },
                         [&](QDialog* d) {
                             picture = d->grab().toImage();
                             d->reject();
                         });
    checkPicture(picture, "save-question");
}

TEST(KitPictures, RollupBarLooksAsReviewedInItsThreeStates)
{
    Shell shell;
    QCoreApplication::processEvents();
    checkPicture(shell.window.grab().toImage(), "rollup-expanded");

    shell.move(QPoint(180, 200));
    shell.bar->setExpanded(false);
    QCoreApplication::processEvents();
    checkPicture(shell.window.grab().toImage(), "rollup-rolled-up");

    shell.bar->showPopup();
    ASSERT_TRUE(shell.bar->popup()->isVisible());
    QCoreApplication::processEvents();
    checkPicture(shell.bar->popup()->grab().toImage(), "rollup-popup");
    shell.bar->hidePopup();
}
