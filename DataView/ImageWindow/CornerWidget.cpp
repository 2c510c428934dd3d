// The rulers' corner.
#include "DataView/ImageWindow/CornerWidget.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/Ruler.h"
#include "DataView/ImageWindow/WindowAssistant.h"

#include <QMouseEvent>
#include <QPainter>

namespace Qorva {
namespace DataView {

// Paints the corner in the rulers' background colour and turns a left-button drag into a move of
// the ruler origin. The press gives the window this widget's tool, and press, move and release are
// then posted to the master viewport. Keys are forwarded the same way. Without a window these
// handlers do nothing, while the double click goes straight to the assistant.
CornerWidget::CornerWidget(WindowAssistant* assistant, QWidget* parent)
    : QWidget(parent), m_assistant(assistant), m_tool(assistant)
{
}

void CornerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)),
               m_assistant->GetSchemeRulers().background);
}

void CornerWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_window) return;
    // Set before the press is posted, so that the tool is in place when the press is handled.
    m_window->SetGuideTool(&m_tool);
    PostToMasterViewport(m_window, e);
}

void CornerWidget::mouseMoveEvent(QMouseEvent* e)
{
    // A move event has no button() of its own, so the held buttons are tested.
    if (!(e->buttons() & Qt::LeftButton) || !m_window) return;
    setCursor(Qt::CrossCursor);
    PostToMasterViewport(m_window, e);
}

void CornerWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_window) return;
    PostToMasterViewport(m_window, e);
    setCursor(Qt::ArrowCursor);
}

void CornerWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    m_assistant->SetOrigin(PointT<int>(0, 0));
}

void CornerWidget::keyPressEvent(QKeyEvent* e)
{
    if (m_window) PostToMasterViewport(m_window, e);
}

void CornerWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (m_window) PostToMasterViewport(m_window, e);
}

} // namespace DataView
} // namespace Qorva
