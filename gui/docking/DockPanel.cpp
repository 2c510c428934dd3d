// The dock panel: visibility, widget and sizes, and its workspace block.
#include "gui/docking/DockPanel.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"

#include <QAction>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace Qorva {
namespace GUI {

DockPanel::DockPanel(const char* id, QWidget* parent)
    : QObject(parent), m_id(id ? QByteArray(id) : QByteArray()), m_toggleAction(new QAction(this))
{
    m_toggleAction->setCheckable(true);
    m_toggleAction->setChecked(true);
    auto* group = new DockPanelGroup(parent);
    group->addDockPanel(this);
    connect(m_toggleAction, &QAction::triggered, this, &DockPanel::setVisible);
}

DockPanel::~DockPanel()
{
    // The group must not go on holding an item that points here; the widget
    // stays with whoever holds it now.
    if (m_group) m_group->removeDockPanel(this);
    m_widget = nullptr;
}

QString DockPanel::IdString() const
{
    return QString::fromLatin1(m_id.constData());
}

QString DockPanel::windowTitle() const
{
    return m_toggleAction->text();
}

void DockPanel::setWindowTitle(const QString& title)
{
    m_toggleAction->setText(title);
    if (!m_group) return;
    const int tab = m_group->groupLayout()->visibleIndexOf(this);
    if (tab >= 0) m_group->groupLayout()->setTabText(tab, title);
}

bool DockPanel::isActive() const
{
    return m_group && m_group->isCurrentTab(this);
}

void DockPanel::SetCurrentTab()
{
    if (m_group) m_group->SetCurrentTab(this);
}

QRect DockPanel::geometry() const
{
    return m_widget ? m_widget->geometry() : QRect();
}

void DockPanel::setGeometry(const QRect& rect)
{
    if (m_widget) m_widget->setGeometry(rect);
}

void DockPanel::setVisible(bool visible)
{
    if (m_visible == visible && (!m_group || m_group->isVisible() == visible)) return;
    m_visible = visible;
    m_toggleAction->setChecked(visible);
    if (!m_group) return;
    if (!visible)
        m_group->hideDockPanel(this);
    else if (m_widget)
        m_group->showDockPanel(this);
}

QWidget* DockPanel::setWidget(QWidget* widget)
{
    if (widget == m_widget) return nullptr;
    QWidget* previous = m_widget;
    if (previous) {
        previous->hide();
        // A panel without a widget has no tab: take it down, keeping the
        // visible flag, unless a new widget takes the old one's place.
        if (!widget && m_group && m_group->groupLayout()->visibleIndexOf(this) >= 0) {
            const bool flag = m_visible;
            m_group->hideDockPanel(this);
            m_visible = flag;
            m_toggleAction->setChecked(flag);
        }
        m_widget = nullptr;
        previous->setParent(nullptr);
        m_savedSize.reset();
    }
    if (widget) {
        widget->adjustSize();
        widget->hide();
        widget->setParent(m_group);
        m_widget = widget;
        setSizeHint(widget->size());
        if (m_visible && m_group) m_group->showDockPanel(this);
    }
    return previous;
}

QSize DockPanel::sizeHint() const
{
    if (!m_widget) return QSize(0, 0);
    if (m_savedSize) return m_savedSize->boundedTo(maximumSize());
    return m_widget->size();
}

QSize DockPanel::minimumSize() const
{
    if (!m_widget) return QSize(0, 0);
    const QSize hint = m_widget->minimumSizeHint();
    const int w = m_widget->minimumWidth() > 0 ? m_widget->minimumWidth() : hint.width();
    const int h = m_widget->minimumHeight() > 0 ? m_widget->minimumHeight() : hint.height();
    if (w < 0 || h < 0) return QSize(0, 0);
    return QSize(w, h);
}

QSize DockPanel::maximumSize() const
{
    return m_widget ? m_widget->maximumSize() : QSize(0, 0);
}

void DockPanel::setSizeHint(const QSize& size)
{
    if (size.width() < 0 || size.height() < 0) {
        m_savedSize.reset();
        return;
    }
    const QSize limit = maximumSize();
    m_savedSize.reset(
        new QSize(std::min(size.width(), limit.width()), std::min(size.height(), limit.height())));
}

void DockPanel::saveState(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("DockPanel"));
    settings.setValue(QStringLiteral("IdString"), IdString());
    settings.setValue(QStringLiteral("Visible"), m_visible);
    if (m_widget) {
        settings.setValue(QStringLiteral("Width"), m_widget->width());
        settings.setValue(QStringLiteral("Height"), m_widget->height());
    }
    if (m_savedSize) {
        settings.setValue(QStringLiteral("SavedWidth"), m_savedSize->width());
        settings.setValue(QStringLiteral("SavedHeight"), m_savedSize->height());
    }
    settings.endGroup();
}

} // namespace GUI
} // namespace Qorva
