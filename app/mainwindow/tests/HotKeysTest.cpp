// The hot-key list applied to a window and written into tool tips: actions
// reused or made once, keys that reach their slot or button, suffixes that
// never stack, and records that have nothing to show.
#include "app/mainwindow/HotKeys.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The list belongs to the process; each test works on an empty one and puts
// the previous back.
class HotKeys : public ::testing::Test
{
protected:
    void SetUp() override { std::swap(saved, hotKeyList); }
    void TearDown() override { std::swap(saved, hotKeyList); }

    s_actionDef windowRecord(QObject* object, const char* name, QList<QKeySequence> keys, QObject* receiver,
                             const char* member)
    {
        s_actionDef record;
        record.object = object;
        record.name = name;
        record.keys = keys;
        record.defaultKeys = keys;
        record.receiver = receiver;
        record.member = member;
        return record;
    }

    std::list<s_actionDef> saved;
};

TEST_F(HotKeys, ApplyingTwiceReusesTheActionsAndKeepsTheKeys)
{
    QWidget window;
    QToolButton open(&window), undo(&window), about(&window);
    QAction openAction(QStringLiteral("Open"), &window);
    openAction.setShortcuts(QKeySequence::Open);
    QAction aboutAction(QStringLiteral("About"), &window);
    QAction tool(QStringLiteral("Brush"), &window);
    tool.setShortcut(QKeySequence(Qt::Key_B));
    open.setShortcut(QKeySequence(Qt::Key_F2));

    hotKeyList.emplace_back(&open, "Open Image", &openAction);
    hotKeyList.emplace_back(&about, "About", &aboutAction);
    hotKeyList.push_back(
        windowRecord(nullptr, "Zoom In", {QKeySequence(Qt::Key_Plus)}, &window, SLOT(update())));
    hotKeyList.push_back(
        windowRecord(&undo, "Undo", {QKeySequence(QStringLiteral("Ctrl+Z"))}, nullptr, nullptr));
    hotKeyList.emplace_back(&tool, "Selection", &tool);
    hotKeyList.push_back(windowRecord(nullptr, "Nothing", {}, &window, SLOT(update())));

    initApplicationHotkeys(&window);
    const QList<QAction*> first = window.actions();
    std::vector<QAction*> actions;
    for (const s_actionDef& record : hotKeyList)
        actions.push_back(record.action);
    initApplicationHotkeys(&window);
    EXPECT_EQ(window.actions(), first);
    auto record = hotKeyList.begin();
    for (QAction* action : actions)
        EXPECT_EQ((record++)->action, action);

    // Open and the tool keep their own actions; About has no keys and adds
    // nothing; the window's records get new actions; the empty record none.
    EXPECT_EQ(first.size(), 4);
    EXPECT_TRUE(first.contains(&openAction));
    EXPECT_TRUE(first.contains(&tool));
    EXPECT_FALSE(first.contains(&aboutAction));
    EXPECT_EQ(actions[5], nullptr);
    EXPECT_TRUE(open.shortcut().isEmpty());
    EXPECT_EQ(openAction.shortcuts(), QKeySequence::keyBindings(QKeySequence::Open));
    EXPECT_EQ(tool.shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_B)});
    ASSERT_NE(actions[2], nullptr);
    EXPECT_EQ(actions[2]->parent(), &window);
    EXPECT_EQ(actions[2]->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_Plus)});

    // A button record clicks its button.
    QSignalSpy clicks(&undo, &QToolButton::clicked);
    ASSERT_NE(actions[3], nullptr);
    actions[3]->trigger();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(HotKeys, TooltipsGetTheFirstKeyOnceAndOnlyWhereThereAreKeys)
{
    QWidget window;
    QToolButton open(&window), odd(&window), about(&window);
    QAction openAction(QStringLiteral("&Open..."), &window);
    openAction.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    QAction tool(QStringLiteral("Eraser"), &window);
    tool.setShortcut(QKeySequence(Qt::Key_E));
    QAction stranger(QStringLiteral("Stranger"), &window);
    open.setToolTip(QStringLiteral("Open Image"));
    open.setStatusTip(QStringLiteral("Opens an image"));
    odd.setToolTip(QStringLiteral(" (F3)"));
    about.setToolTip(QStringLiteral("About"));

    hotKeyList.emplace_back(&open, "Open Image", &openAction);
    hotKeyList.push_back(windowRecord(&odd, "Odd", {QKeySequence(Qt::Key_F3)}, nullptr, nullptr));
    hotKeyList.emplace_back(&about, "About", nullptr);
    hotKeyList.emplace_back(&tool, "Eraser", &tool);
    initApplicationHotkeys(&window);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        initTooltipHotkeys();
        EXPECT_EQ(open.toolTip(), QStringLiteral("Open Image (Ctrl+O)"));
        EXPECT_EQ(openAction.toolTip(), QStringLiteral("Open Image (Ctrl+O)"));
        EXPECT_EQ(openAction.statusTip(), QStringLiteral("Opens an image"));
        EXPECT_EQ(about.toolTip(), QStringLiteral("About"));
        EXPECT_EQ(tool.toolTip(), QStringLiteral("Eraser (E)"));
    }
    // Nothing stands before its " (", so that tip is not cut: the key comes
    // once more, and from then on the later suffix is the one replaced.
    EXPECT_EQ(odd.toolTip(), QStringLiteral(" (F3) (F3)"));

    EXPECT_FALSE(initTooltipHotkey(&stranger));
    EXPECT_EQ(stranger.toolTip(), QStringLiteral("Stranger"));
    tool.setToolTip(QString());
    EXPECT_TRUE(initTooltipHotkey(&tool));
    EXPECT_EQ(tool.toolTip(), QStringLiteral("Eraser (E)"));
}

TEST(HotKeyList, IsEmptyBeforeMain)
{
    EXPECT_EQ(MainWindowTest::beforeApplication.hotKeys, 0u);
}

} // namespace
