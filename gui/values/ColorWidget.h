// A colour swatch that holds a colour value of the colour bridge, shows it as
// the monitor shows it, with a configurable border, and changes it through
// the colour dialog.
#pragma once

#include "color/bridge/ColorExchange.h"

#include <QColor>
#include <QWidget>

namespace Qorva {
namespace GUI {

// An empty swatch keeps its value but has a display colour of alpha 0. All
// mouse and hover reactions need the widget enabled. When the change id is
// positive, changed(id) follows every change, so that one slot can serve
// many swatches.
class ColorWidget : public QWidget
{
    Q_OBJECT

public:
    struct sBorderDef
    {
        QColor color{131, 130, 129, 255};
        int width = 1;
        // 0: square corners; negative: nothing is drawn.
        int radius = 0;
        bool sunken = false;
        bool innerFrame = true;
    };

    explicit ColorWidget(QWidget* parent = nullptr);

    const DataStorage::ColorExchange& value() const { return m_value; }
    QColor displayColor() const { return m_display; }
    bool isEmptyColor() const { return m_display.alpha() == 0; }
    // The value the next dialog starts from, taken only while the swatch is empty.
    void setDefColor(const DataStorage::ColorExchange& color);
    void setEmptyColor();
    // A border colour of alpha 0 makes the border width 0.
    void setStyleOption(const sBorderDef& border);
    void getStyleOption(sBorderDef& border) const;
    bool emptyAllowed() const { return m_emptyAllowed; }
    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    int changeId() const { return m_changeId; }
    void setChangeId(int id) { m_changeId = id; }
    // 0: a left release opens the dialog; 1: a left double click does; other
    // values open none. Any value but 0 reports colorSelected on a left press.
    int dialogMode() const { return m_dialogMode; }
    void setDialogMode(int mode) { m_dialogMode = mode; }

signals:
    void colorSelected(Qorva::DataStorage::ColorExchange color);
    void colorChanged(Qorva::DataStorage::ColorExchange color);
    void colorHoverEnter(Qorva::DataStorage::ColorExchange color);
    void colorHoverLeave();
    void changed(int id);

public slots:
    void setColor(Qorva::DataStorage::ColorExchange color);
    void callColorDlg();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reportChange();

    QColor m_display{0, 0, 0, 0};
    DataStorage::ColorExchange m_value;
    bool m_emptyAllowed = true;
    sBorderDef m_border;
    int m_changeId = 0;
    int m_dialogMode = 1;
};

} // namespace GUI
} // namespace Qorva
