// The highlight that a dock shows over the drop zone a dragged dock would
// land in.
#pragma once

#include <QRect>
#include <QWidget>

namespace Qorva {
namespace GUI {

// A child of its dock, transparent for the mouse; draws a translucent fill
// with a 2-pixel edge over its rectangle (local coordinates).
class Overlay : public QWidget
{
    Q_OBJECT

public:
    explicit Overlay(QWidget* parent);

    void setRectangle(const QRect& rect);
    QRect rectangle() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_rect;
};

} // namespace GUI
} // namespace Qorva
