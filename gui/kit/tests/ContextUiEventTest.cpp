// The accept-or-cancel filter of pop-up panels: which keys end a panel and how,
// and that a panel ends only once.
#include "gui/kit/ContextUiEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using Qorva::GUI::ContextUiEvent;

namespace {

// Records what reaches the widget past the filter.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;
    int statusTips = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip) ++statusTips;
        return QWidget::event(e);
    }
};

struct KeyCase
{
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int emitted; // -1 none, else the accepted value
};

class ContextUiEventKeys : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

TEST_P(ContextUiEventKeys, KeyEndsThePanelOrPassesThrough)
{
    const KeyCase& c = GetParam();
    Panel panel;
    auto* filter = new ContextUiEvent(&panel);
    panel.installEventFilter(filter);
    QSignalSpy spy(filter, &ContextUiEvent::accept);

    QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
    QCoreApplication::sendEvent(&panel, &press);
    if (c.emitted < 0) {
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(panel.keys, 1) << "not consumed";
        EXPECT_FALSE(filter->done);
    } else {
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toBool(), c.emitted == 1);
        EXPECT_EQ(panel.keys, 0) << "consumed";
        EXPECT_TRUE(filter->done);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContextUiEventKeys,
                         ::testing::Values(KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
                                           KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, 1},
                                           KeyCase{"Enter", Qt::Key_Enter, Qt::NoModifier, 1},
                                           KeyCase{"ControlPeriod", Qt::Key_Period, Qt::ControlModifier, 0},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1},
                                           KeyCase{"ShiftEscape", Qt::Key_Escape, Qt::ShiftModifier, -1},
                                           KeyCase{"ControlShiftPeriod", Qt::Key_Period,
                                                   Qt::ControlModifier | Qt::ShiftModifier, -1},
                                           KeyCase{"PlainLetter", Qt::Key_A, Qt::NoModifier, -1},
                                           KeyCase{"PlainPeriod", Qt::Key_Period, Qt::NoModifier, -1}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContextUiEvent, EscapeThenHideEmitsOnlyTheCancel)
{
    Panel panel;
    auto* filter = new ContextUiEvent(&panel);
    panel.installEventFilter(filter);
    panel.show();
    QSignalSpy spy(filter, &ContextUiEvent::accept);

    QTest::keyClick(&panel, Qt::Key_Escape);
    panel.hide();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());

    // The owner resets `done` when it shows the panel again; a plain hide then accepts.
    filter->done = false;
    panel.show();
    panel.hide();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST(ContextUiEvent, DeactivationAcceptsUnlessThePanelsOwnWindowTookOver)
{
    Panel panel;
    auto* filter = new ContextUiEvent(&panel);
    panel.installEventFilter(filter);
    panel.show();
    QSignalSpy spy(filter, &ContextUiEvent::accept);

    // A window of the panel itself (its drop-down list, a dialog) is active.
    QWidget own(&panel, Qt::Window);
    own.show();
    QApplication::setActiveWindow(&own);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&panel, &deactivate);
    EXPECT_EQ(spy.count(), 0);

    // Another window: the panel ends accepted, even when it was ended before.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    filter->done = true;
    QCoreApplication::sendEvent(&panel, &deactivate);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
}

TEST(ContextUiEvent, StatusTipsGoOnToTheOwner)
{
    Panel owner;
    Panel panel;
    auto* filter = new ContextUiEvent(&owner);
    panel.installEventFilter(filter);
    QStatusTipEvent tip(QStringLiteral("hint"));
    QCoreApplication::sendEvent(&panel, &tip);
    EXPECT_EQ(owner.statusTips, 1);
    EXPECT_EQ(panel.statusTips, 1) << "not consumed";
}

TEST(ContextUiEvent, PaintsTheMenuFrameUnderThePanel)
{
    // A panel that draws nothing itself shows the style's menu frame.
    QWidget panel;
    panel.resize(40, 30);
    auto* filter = new ContextUiEvent(&panel);
    panel.installEventFilter(filter);
    const QImage plain = panel.grab().toImage();
    QWidget bare;
    bare.resize(40, 30);
    EXPECT_NE(plain, bare.grab().toImage());
}
