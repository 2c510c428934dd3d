// The tab bar of the panel groups: movable triangular tabs whose current tab
// is measured in bold, a close button per tab on request, and tab icons
// animated from movies that several tabs may share.
#pragma once

#include <QList>
#include <QMovie>
#include <QPointer>
#include <QTabBar>

namespace Qorva {
namespace GUI {

// An animation that runs while at least one tab shows it.
class Movie : public QMovie
{
    Q_OBJECT

public:
    explicit Movie(QObject* parent = nullptr);

    // One more user; starts the movie for its first user, and again for a
    // later one when it was paused.
    void sharedStart();
    // One user fewer; the last one pauses it (not stops, so a later start
    // goes on from the frame it showed).
    void sharedStop();
    int userCount() const { return m_users; }

private:
    int m_users = 0;
};

// Keeps one record per tab, in tab order; the movies are not owned.
class TabBar : public QTabBar
{
    Q_OBJECT
    Q_PROPERTY(bool dragableTabs READ dragableTabs WRITE setDragableTabs)
    Q_PROPERTY(bool usesContextMenuButton READ usesContextMenuButton WRITE setContextMenuButton)

public:
    struct sExtTabData
    {
        bool usesCloseButton = false;
        QPointer<Movie> animation;
    };

    explicit TabBar(QWidget* parent = nullptr);
    ~TabBar() override;

    void setDragableTabs(bool on) { setMovable(on); }
    bool dragableTabs() const { return isMovable(); }
    void setContextMenuButton(bool on) { m_contextMenuButton = on; }
    bool usesContextMenuButton() const { return m_contextMenuButton; }

    void setTabUsesCloseButton(int index, bool on);
    bool tabUsesCloseButton(int index) const;
    // The tab bar's own close buttons are never used: per-tab ones replace
    // them, so the switch stays off.
    void setTabsClosable(bool) {}
    bool tabsClosable() const { return false; }

    void setTabAnimation(int index, Movie* movie);
    Movie* tabAnimation(int index) const;
    QSize MaxAnimationSize() const;
    sExtTabData* ExtTabData(int index) const;
    // Measured as the tab bar draws the tab, the current one in bold.
    QSize tabSizeHint(int index) const override;

signals:
    void contextMenuClicked(QPoint pos);
    void tabCloseClicked(int index);

public slots:
    void onNextAnimationFrame();
    void onTabMoved(int from, int to);
    void _q_closeTab();
    void onCurrentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    bool otherTabUses(const Movie* movie, int exceptIndex) const;

    bool m_contextMenuButton = false;
    QList<sExtTabData*> m_records;
};

} // namespace GUI
} // namespace Qorva
