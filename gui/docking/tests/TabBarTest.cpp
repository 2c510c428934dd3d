// The panel groups' tab bar: per-tab records that follow their tabs, the
// per-tab close buttons, the bold current tab's width, tab heights, and
// movies shared between tabs.
#include "gui/docking/TabBar.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::GUI;

namespace {

// Two 1 x 1 frames of 50 ms, looping.
const char twoFrameGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
    "!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    "!\xf9\x04\x00\x05\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    "!\xf9\x04\x00\x05\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    ";";

// QObject::receivers() is protected, so a subclass is needed to count the connections to
// updated(). The count includes the tests' own signal spies.
class ProbedMovie : public Movie
{
public:
    int updateReceivers() const { return receivers(SIGNAL(updated(QRect))); }
};

// A movie playing the two frames from memory.
struct GifMovie
{
    // The length is passed explicitly because the GIF contains zero bytes, at which a plain C
    // string would end. The - 1 drops the terminator that the compiler adds to the literal.
    GifMovie() : data(QByteArray(twoFrameGif, sizeof(twoFrameGif) - 1)), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        movie.setFormat("gif");
        movie.setDevice(&buffer);
    }

    // The order of these members matters: the buffer reads from data and the movie reads from the
    // buffer. Being destroyed in reverse order, the movie goes before its source does.
    QByteArray data;
    QBuffer buffer;
    ProbedMovie movie;
};

// The first tab added to an empty bar becomes the current one, so tests start with tab 0 current
// and tabs 1 and 2 not.
TabBar* threeTabs(TabBar& bar)
{
    bar.addTab(QStringLiteral("One"));
    bar.addTab(QStringLiteral("Two"));
    bar.addTab(QStringLiteral("Three"));
    return &bar;
}

TEST(TabBar, StartsMovableAndTriangularWithTheAnimationIconSize)
{
    TabBar bar;
    EXPECT_TRUE(bar.dragableTabs());
    EXPECT_EQ(bar.shape(), QTabBar::TriangularNorth);
    // Asked of the style, since the icon size differs from one platform style to another.
    const int side = bar.style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, &bar);
    EXPECT_EQ(bar.iconSize(), QSize(side, side));
    EXPECT_EQ(bar.MaxAnimationSize(), QSize(side, side));
}

// The close-button flag set on "Two" serves as a marker for its record. After moveTab(1, 3) the
// order is One, Three, Four, Two and the flag is at 3. Removing "One" shifts it to 2. A record
// left behind at its old index would show up in the checks for false.
TEST(TabBar, RecordsFollowTheirTabsThroughInsertRemoveAndMove)
{
    TabBar bar;
    threeTabs(bar);
    bar.setTabUsesCloseButton(1, true);
    // Past the end: the record is appended, not put at a stale index.
    bar.insertTab(10, QStringLiteral("Four"));
    ASSERT_EQ(bar.count(), 4);
    ASSERT_NE(bar.ExtTabData(3), nullptr);
    // Indexes outside the bar give nullptr here, and false from tabUsesCloseButton(), so callers
    // may ask without checking the range.
    EXPECT_EQ(bar.ExtTabData(4), nullptr);
    EXPECT_EQ(bar.ExtTabData(-1), nullptr);
    EXPECT_TRUE(bar.tabUsesCloseButton(1));

    bar.moveTab(1, 3);
    EXPECT_EQ(bar.tabText(3), QStringLiteral("Two"));
    EXPECT_TRUE(bar.tabUsesCloseButton(3));
    EXPECT_FALSE(bar.tabUsesCloseButton(1));

    bar.removeTab(0);
    ASSERT_EQ(bar.count(), 3);
    EXPECT_TRUE(bar.tabUsesCloseButton(2));
    EXPECT_FALSE(bar.tabUsesCloseButton(0));
    EXPECT_FALSE(bar.tabUsesCloseButton(7));
}

TEST(TabBar, CloseButtonIsOneButtonDeletedLaterWhenSwitchedOffAndRaisesCloseRequested)
{
    TabBar bar;
    threeTabs(bar);
    // The bar-wide switch of QTabBar has no effect here: closing is decided tab by tab, and
    // tabsClosable() stays false even while a tab has its button.
    bar.setTabsClosable(true);
    EXPECT_FALSE(bar.tabsClosable());

    bar.setTabUsesCloseButton(2, true);
    QWidget* button = bar.tabButton(2, QTabBar::RightSide);
    ASSERT_NE(button, nullptr);
    bar.setTabUsesCloseButton(2, true);
    EXPECT_EQ(bar.tabButton(2, QTabBar::RightSide), button);
    // tabButton() shows just the button in use, so a second one left over from the repeated call
    // would go unnoticed there. Counting the children finds it. The icon property tells close
    // buttons from other tool buttons in the bar, such as QTabBar's scroll arrows.
    int closeButtons = 0;
    for (QToolButton* child : bar.findChildren<QToolButton*>())
        closeButtons += child->property("qorvaIcon").toString() == QStringLiteral("Docking/close");
    EXPECT_EQ(closeButtons, 1);
    EXPECT_EQ(button->property("qorvaIcon").toString(), QStringLiteral("Docking/close"));

    QSignalSpy requested(&bar, &QTabBar::tabCloseRequested);
    static_cast<QToolButton*>(button)->click();
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 2);

    // QPointer turns null when the widget is destroyed, which lets the test tell a detached button
    // from a deleted one.
    QPointer<QWidget> watched(button);
    bar.setTabUsesCloseButton(2, false);
    EXPECT_EQ(bar.tabButton(2, QTabBar::RightSide), nullptr);
    EXPECT_FALSE(watched.isNull()) << "deleted later, not at once";
    // No event loop is running, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(bar.tabsClosable());
}

// The contents width of a tab measured in `font`, as the tab size rule adds it up.
int tabWidthIn(const TabBar& bar, int index, const QFont& font)
{
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.shape = bar.shape();
    option.text = bar.tabText(index);
    // The style may measure with the option's metrics, so they must match the font used for the
    // text below.
    option.fontMetrics = QFontMetrics(font);
    const int hframe = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &bar);
    const int vframe = bar.style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, &bar);
    const QFontMetrics metrics(font);
    // Counts text and frame only, so the result holds just for tabs without an icon or side
    // widget. The mnemonic flag keeps a shortcut's ampersand out of the width.
    const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + hframe,
                         metrics.height() + vframe);
    return bar.style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, &bar).width();
}

TEST(TabBar, CurrentTabIsAsWideAsItsBoldTextAndWidthsFollowTheCurrentTab)
{
    TabBar bar;
    threeTabs(bar);
    bar.show();
    QFont bold = bar.font();
    bold.setWeight(75);
    // If bold text were no wider, the checks below would pass whichever font the bar measured
    // with.
    ASSERT_NE(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Three")),
              QFontMetrics(bar.font()).horizontalAdvance(QStringLiteral("Three")))
        << "the test font must widen in bold";

    EXPECT_EQ(bar.tabRect(0).width(), tabWidthIn(bar, 0, bold));
    EXPECT_EQ(bar.tabRect(2).width(), tabWidthIn(bar, 2, bar.font()));

    // Both tabs must be measured again: the new current tab grows to its bold width and the former
    // one falls back to the regular width.
    bar.setCurrentIndex(2);
    EXPECT_EQ(bar.tabRect(2).width(), tabWidthIn(bar, 2, bold));
    EXPECT_EQ(bar.tabRect(0).width(), tabWidthIn(bar, 0, bar.font()));
}

TEST(TabBar, TabHeightIsTheTextOrSideWidgetOrATallerIcon)
{
    TabBar bar;
    threeTabs(bar);
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.shape = bar.shape();
    const int vframe = bar.style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, &bar);
    // Runs a contents height through the style, which may add to it, so that expected and actual
    // heights pass through the same rule. The width of 50 is only a filler, as heights alone are
    // compared.
    auto heightFor = [&](int contentsHeight) {
        return bar.style()
            ->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(50, contentsHeight), &bar)
            .height();
    };
    const int textHeight = QFontMetrics(bar.font()).height() + vframe;
    EXPECT_EQ(bar.tabSizeHint(1).height(), heightFor(textHeight));

    // A side widget taller than the text raises the tab to it.
    auto* tall = new QWidget;
    // textHeight already includes the vertical frame, so the widget is 9 pixels taller than text
    // and frame together and sets the height alone.
    tall->resize(10, textHeight + 9);
    bar.setTabButton(1, QTabBar::LeftSide, tall);
    EXPECT_EQ(bar.tabSizeHint(1).height(), heightFor(textHeight + 9));

    // An icon taller than the text sets the height.
    const int iconSide = textHeight + 12;
    bar.setIconSize(QSize(iconSide, iconSide));
    QPixmap pixmap(iconSide, iconSide);
    pixmap.fill(Qt::red);
    bar.setTabIcon(2, QIcon(pixmap));
    EXPECT_EQ(bar.tabSizeHint(2).height(), heightFor(iconSide));
    // The larger icon size applies to the whole bar, but a tab without an icon keeps its text
    // height.
    EXPECT_EQ(bar.tabSizeHint(0).height(), heightFor(textHeight));
    // There is no tab 3, and the hint for it is an invalid size.
    EXPECT_EQ(bar.tabSizeHint(3), QSize(-1, -1));
}

// The user count goes up with each tab, while the connection to the movie is made once for the
// whole bar. That connection must last until the final tab drops the movie.
TEST(TabBar, OneMovieOnTwoTabsConnectsOnceRunsForTheOtherTabAndPausesWhenBothDropIt)
{
    GifMovie gif;
    ProbedMovie& movie = gif.movie;
    ASSERT_TRUE(movie.isValid());
    TabBar bar;
    threeTabs(bar);
    bar.setTabAnimation(0, &movie);
    bar.setTabAnimation(2, &movie);
    EXPECT_EQ(movie.userCount(), 2);
    EXPECT_EQ(movie.state(), QMovie::Running);
    EXPECT_EQ(bar.tabAnimation(2), &movie);
    EXPECT_EQ(bar.tabAnimation(1), nullptr);
    EXPECT_EQ(movie.scaledSize(), bar.MaxAnimationSize());

    // Connected once: the tab bar's connection and the spy's.
    QSignalSpy updated(&movie, &QMovie::updated);
    // The tab icons are filled when the movie reports a frame, so one has to arrive before they
    // are checked.
    ASSERT_TRUE(updated.wait(2000));
    EXPECT_FALSE(bar.tabIcon(0).isNull());
    EXPECT_FALSE(bar.tabIcon(2).isNull());
    EXPECT_TRUE(bar.tabIcon(1).isNull());
    // One receiver is the bar and the other is the spy. A connection per tab would make it 3.
    EXPECT_EQ(movie.updateReceivers(), 2);

    bar.setTabAnimation(0, nullptr);
    EXPECT_TRUE(bar.tabIcon(0).isNull());
    EXPECT_EQ(movie.userCount(), 1);
    EXPECT_EQ(movie.state(), QMovie::Running);
    EXPECT_EQ(movie.updateReceivers(), 2);

    bar.setTabAnimation(2, nullptr);
    EXPECT_EQ(movie.userCount(), 0);
    EXPECT_EQ(movie.state(), QMovie::Paused);
    EXPECT_EQ(movie.updateReceivers(), 1) << "the tab bar let go of it";
}

// The inner scope destroys the movie while the bar lives on. The tab is moved first, so the record
// to be cleared is no longer at the index where the movie was set.
TEST(TabBar, AnimationFollowsItsTabAndADestroyedMovieLeavesNoDanglingRecord)
{
    TabBar bar;
    threeTabs(bar);
    {
        GifMovie gif;
        bar.setTabAnimation(1, &gif.movie);
        bar.moveTab(1, 0);
        EXPECT_EQ(bar.tabAnimation(0), &gif.movie);
        EXPECT_EQ(bar.tabAnimation(1), nullptr);
    }
    EXPECT_EQ(bar.tabAnimation(0), nullptr);
}

// start() runs the movie without registering a user, so the first sharedStop() finds a count of 0.
// It must pause and leave the count there: at -1, the two sharedStart() calls would reach only 1,
// and the first stop after them would already pause the movie.
TEST(Movie, SharedStopWithoutUsersPausesAtCountZeroAndSharedStartResumes)
{
    GifMovie gif;
    ProbedMovie& movie = gif.movie;
    movie.start();
    ASSERT_EQ(movie.state(), QMovie::Running);
    movie.sharedStop();
    EXPECT_EQ(movie.userCount(), 0);
    EXPECT_EQ(movie.state(), QMovie::Paused);

    movie.sharedStart();
    movie.sharedStart();
    EXPECT_EQ(movie.userCount(), 2);
    EXPECT_EQ(movie.state(), QMovie::Running);
    movie.sharedStop();
    EXPECT_EQ(movie.state(), QMovie::Running);
    movie.sharedStop();
    EXPECT_EQ(movie.state(), QMovie::Paused);
    EXPECT_EQ(movie.userCount(), 0);
}

} // namespace
