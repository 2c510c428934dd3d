// The panel groups' tab bar and the shared tab animations.
#include "gui/docking/TabBar.h"

#include "style/core/StyleHelpers.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QToolButton>
#include <algorithm>

namespace Qorva {
namespace GUI {

// Animates tab icons from shared movies and lays out triangular tabs with optional close buttons.
// `m_records` runs parallel to the tabs: the insert, remove and move hooks below keep it in step,
// and the per-tab setters and getters reach their record through the bounds-checked `ExtTabData`.
// A movie's frame signal reaches the bar over one connection, and the slot spreads the frame to
// the tabs whose record names that movie. Starting and pausing go through the movie's user count,
// so tabs can share it without stopping each other.
Movie::Movie(QObject* parent) : QMovie(parent) {}

void Movie::sharedStart()
{
    // The count goes up even when the movie is already running. `start()` on a paused movie
    // resumes it at the current frame rather than rewinding.
    const int before = m_users++;
    if (before == 0)
        start();
    else if (state() != QMovie::Running && isValid())
        start();
}

void Movie::sharedStop()
{
    // With two users the first call only lowers the count to 1 and the second pauses. A surplus
    // call leaves the count at 0 instead of making it negative, so the next start still sees a
    // first user.
    if (m_users <= 1) {
        m_users = 0;
        setPaused(true);
        return;
    }
    --m_users;
}

namespace {

QTabBar::Shape triangularOf(QTabBar::Shape shape)
{
    switch (shape) {
    case QTabBar::RoundedNorth:
        return QTabBar::TriangularNorth;
    case QTabBar::RoundedSouth:
        return QTabBar::TriangularSouth;
    case QTabBar::RoundedWest:
        return QTabBar::TriangularWest;
    case QTabBar::RoundedEast:
        return QTabBar::TriangularEast;
    default:
        return shape;
    }
}

bool isTriangular(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

bool isVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

// Converts the shape but keeps the side the bar is on. The `tabMoved` connection matters for user
// drags as well as for moves made by code: without it the records would stay behind in the old
// order.
TabBar::TabBar(QWidget* parent) : QTabBar(parent)
{
    setDragableTabs(true);
    setIconSize(MaxAnimationSize());
    setShape(triangularOf(shape()));
    connect(this, &QTabBar::tabMoved, this, &TabBar::onTabMoved);
    connect(this, &QTabBar::currentChanged, this, &TabBar::onCurrentChanged);
}

TabBar::~TabBar()
{
    qDeleteAll(m_records);
    m_records.clear();
}

QSize TabBar::MaxAnimationSize() const
{
    const int side = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    return QSize(side, side);
}

// Null for an index outside the records; callers treat that as a tab without extras. The record
// stays owned by the bar and is deleted with its tab.
TabBar::sExtTabData* TabBar::ExtTabData(int index) const
{
    if (index < 0 || index >= m_records.size()) return nullptr;
    return m_records.at(index);
}

// The record's flag makes repeated calls harmless: a second `on` creates no second button.
void TabBar::setTabUsesCloseButton(int index, bool on)
{
    sExtTabData* record = ExtTabData(index);
    if (!record || record->usesCloseButton == on) return;
    record->usesCloseButton = on;
    if (on) {
        auto* button = new QToolButton(this);
        Style::setStyleIcon(button, "Docking/close", "None");
        connect(button, &QToolButton::clicked, this, &TabBar::_q_closeTab);
        setTabButton(index, QTabBar::RightSide, button);
        return;
    }
    if (QWidget* button = tabButton(index, QTabBar::RightSide)) {
        setTabButton(index, QTabBar::RightSide, nullptr);
        button->hide();
        // Deferred because this can run from the button's own `clicked` signal, where deleting it
        // at once would destroy the sender.
        button->deleteLater();
    }
}

bool TabBar::tabUsesCloseButton(int index) const
{
    const sExtTabData* record = ExtTabData(index);
    return record && record->usesCloseButton;
}

// Finds the tab by its button at click time, since an index stored when the button was made would
// go stale once tabs move or close.
void TabBar::_q_closeTab()
{
    QObject* button = sender();
    for (int i = 0; i < count(); ++i)
        if (tabButton(i, QTabBar::RightSide) == button) {
            emit tabCloseRequested(i);
            // Leaves at once: a receiver may have removed the tab, so the loop must not go on over
            // changed indexes.
            return;
        }
}

bool TabBar::otherTabUses(const Movie* movie, int exceptIndex) const
{
    for (int i = 0; i < m_records.size(); ++i)
        if (i != exceptIndex && m_records.at(i)->animation == movie) return true;
    return false;
}

void TabBar::setTabAnimation(int index, Movie* movie)
{
    sExtTabData* record = ExtTabData(index);
    if (!record || record->animation == movie) return;
    if (Movie* old = record->animation) {
        // The connection belongs to the movie, not to the tab, so it is cut only when no other tab
        // shows the movie. The user count, by contrast, drops once per tab.
        if (!otherTabUses(old, index)) disconnect(old, nullptr, this, nullptr);
        old->sharedStop();
    }
    record->animation = movie;
    if (movie) {
        // Only the first tab with this movie connects it; a second connection would run the slot
        // twice per frame. Record and connection are set before the start because `start()` can
        // deliver the first frame immediately.
        if (!otherTabUses(movie, index)) {
            movie->setScaledSize(MaxAnimationSize());
            connect(movie, &QMovie::updated, this, &TabBar::onNextAnimationFrame);
        }
        movie->sharedStart();
    } else {
        setTabIcon(index, QIcon());
    }
}

Movie* TabBar::tabAnimation(int index) const
{
    const sExtTabData* record = ExtTabData(index);
    return record ? record->animation.data() : nullptr;
}

void TabBar::onNextAnimationFrame()
{
    auto* movie = qobject_cast<Movie*>(sender());
    if (!movie) return;
    const QIcon icon(movie->currentPixmap());
    // A frame without a picture leaves the previous icons standing instead of blanking them.
    if (icon.isNull()) return;
    for (int i = 0; i < m_records.size(); ++i)
        if (m_records.at(i)->animation == movie) setTabIcon(i, icon);
}

void TabBar::onTabMoved(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_records.size() || to >= m_records.size()) return;
    m_records.move(from, to);
}

void TabBar::onCurrentChanged(int)
{
    // The current tab is measured in bold, so every width may have changed:
    // lay the tabs out again as a resize does.
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
    // Tells the parent layout that the bar's own size hint may have changed too.
    updateGeometry();
}

bool TabBar::event(QEvent* event)
{
    return QTabBar::event(event);
}

void TabBar::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
}

QSize TabBar::tabSizeHint(int index) const
{
    if (index < 0 || index >= count()) return QSize(-1, -1);
    QStyleOptionTab option;
    initStyleOption(&option, index);
    // `initStyleOption` may have shortened the text to fit the present tab; measuring that would
    // keep the tab too narrow, so the full text is put back.
    option.text = tabText(index);
    const QSize icon = tabIcon(index).isNull() ? QSize(0, option.iconSize.height()) : option.iconSize;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    QFont measured = font();
    if (isTriangular(shape()) && index == currentIndex()) measured.setWeight(75);
    const QFontMetrics metrics(measured);
    option.fontMetrics = metrics;

    int widgetWidth = 0, widgetHeight = 0, extra = 0;
    if (!option.leftButtonSize.isEmpty()) {
        widgetWidth = option.leftButtonSize.width();
        widgetHeight = option.leftButtonSize.height();
        extra = 4;
    }
    if (!option.rightButtonSize.isEmpty()) {
        extra += 4;
        widgetWidth += option.rightButtonSize.width();
        widgetHeight += option.rightButtonSize.height();
    }
    // Each side button and the icon add 4 pixels of spacing. Horizontally, a text of 50, an icon
    // of 16, a frame of 24 and one right button of 16 give 50 + 16 + 24 + 16 + 8 = 114. On
    // vertical bars the text runs along the height, so the two dimensions swap roles.
    if (!option.icon.isNull()) extra += 4;
    const int sideWidth = std::max(option.leftButtonSize.width(), option.rightButtonSize.width());
    const int sideHeight = std::max(option.leftButtonSize.height(), option.rightButtonSize.height());
    int h = metrics.height() + vframe;
    if (!option.icon.isNull()) h = std::max(h, icon.height());
    const int textWidth = metrics.size(Qt::TextShowMnemonic, option.text).width();
    const QSize contents =
        isVertical(shape())
            ? QSize(std::max(sideWidth, h), textWidth + icon.width() + hframe + widgetHeight + extra)
            : QSize(textWidth + icon.width() + hframe + widgetWidth + extra, std::max(sideHeight, h));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

void TabBar::tabInserted(int index)
{
    // Clamped so that the insertion stays in range: with 3 records, index 7 appends at 3.
    const int at = std::min(std::max(index, 0), int(m_records.size()));
    m_records.insert(at, new sExtTabData);
    QTabBar::tabInserted(index);
}

void TabBar::tabRemoved(int index)
{
    if (index >= 0 && index < m_records.size()) delete m_records.takeAt(index);
    QTabBar::tabRemoved(index);
}

} // namespace GUI
} // namespace Qorva
