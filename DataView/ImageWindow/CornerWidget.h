// The square where the two rulers meet: the origin of ruler and grid
// coordinates is dragged out of it, and a double click resets it.
#pragma once

#include "DataView/ImageWindow/SetOriginTool.h"

#include <QWidget>

namespace Qorva {
namespace DataView {

class ImageWindowWidget;
class WindowAssistant;

class CornerWidget : public QWidget
{
    Q_OBJECT

public:
    CornerWidget(WindowAssistant* assistant, QWidget* parent);

    void SetWindow(ImageWindowWidget* window) { m_window = window; }
    SetOriginTool& OriginTool() { return m_tool; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    WindowAssistant* m_assistant;
    ImageWindowWidget* m_window = nullptr;
    SetOriginTool m_tool;
};

} // namespace DataView
} // namespace Qorva
