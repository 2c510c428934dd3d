// The dock base, the global movable switch and the mouse-grab hand-over.
#include "gui/docking/BaseDock.h"

#include "gui/docking/Overlay.h"

#include <QEvent>
#include <QMouseEvent>

namespace Qorva {
namespace GUI {

DockList BaseDock::sDockList;

BaseDock::BaseDock(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_overlay(new Overlay(this))
{
    sDockList.addDock(this);
}

BaseDock::~BaseDock()
{
    sDockList.removeDock(this);
}

void BaseDock::clearRect()
{
    m_overlay->setGeometry(QRect());
    m_overlay->hide();
    m_overlay->update();
}

void BaseDock::updateRect(const QRect& zone)
{
    m_overlay->setGeometry(zone);
    m_overlay->setRectangle(QRect(0, 0, zone.width(), zone.height()));
    if (!zone.isValid()) return;
    m_overlay->show();
    m_overlay->raise();
    m_overlay->update();
}

void BaseDock::restoreState(QSettings&, std::vector<DockPanel*>&) {}

fDockType BaseDock::GetDockType() const
{
    return DockTypeNone;
}

PDockOptions BaseDock::GetDockOptions(const QPoint& globalPos, fDockArea, const LineDock*) const
{
    const QRect whole(0, 0, width(), height());
    if (isVisible() && whole.contains(mapFromGlobal(globalPos))) return PDockOptions(new DockOptions(whole));
    return PDockOptions();
}

void BaseDock::saveState(QSettings&) const {}

bool BaseDock::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) sDockList.moveUp(this);
    return QWidget::event(event);
}

namespace Docking {

namespace {
bool GlobalMovable = true;
}

bool isGlobalMovable()
{
    return GlobalMovable;
}

void setGlobalMovable(bool movable)
{
    GlobalMovable = movable;
}

} // namespace Docking

namespace {

// Qt 5 has no public setter for the implicit grab of a press under way, so
// the new widget grabs the mouse explicitly until the button comes up.
class GrabUntilRelease : public QObject
{
public:
    explicit GrabUntilRelease(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        widget->grabMouse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            m_widget->releaseMouse();
            m_widget->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_widget;
};

} // namespace

void SetMouseGrabberWidget(QWidget* widget)
{
    if (widget) new GrabUntilRelease(widget);
}

} // namespace GUI
} // namespace Qorva
