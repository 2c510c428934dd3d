// A one-value slider whose groove shows a gradient of colours as the monitor
// shows them, and which reports a final value when the user lets go.
#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QSlider>

namespace Qorva {
namespace GUI {

// A click anywhere jumps to that value (there is no page stepping). The base
// slider's tracking is off, so finalizedValue comes once per drag (on the
// release) and once per change made by keys, the wheel or code. The colours
// are kept already converted for the screen that showed the widget when they
// were set.
class GeneralSlider : public QSlider
{
    Q_OBJECT

public:
    explicit GeneralSlider(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void set2Colors(const QColor& first, const QColor& second);
    void set3Colors(const QColor& first, const QColor& second, const QColor& third);
    void setColors(const QColor* colors, int count);
    void ClearColors();

    // Converts the stored colours from the default RGB profile to the
    // profile of the widget's screen; unchanged when no converter is needed.
    void ConvertColors();
    // Rebuilds the groove brush from the colours and the orientation.
    virtual void SetBackgroundBrush();

    // The left button went down on the slider and has not come up yet.
    bool isDragging() const { return m_dragging; }
    bool isHovering() const { return m_hovering; }
    int halfHandle() const { return m_halfHandle; }
    const QList<QColor>& colors() const { return m_colors; }
    const QBrush& backgroundBrush() const { return m_background; }

signals:
    void finalizedValue(int value);

public slots:
    void OnValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replaceColors(const QColor* colors, int count);
    void setValueFromCursor(const QPoint& pos);
    bool cursorOnHandle(const QPoint& pos);

    bool m_dragging = false;
    bool m_hovering = false;
    QList<QColor> m_colors;
    int m_halfHandle = 0;
    QBrush m_background{Qt::transparent};
};

} // namespace GUI
} // namespace Qorva
