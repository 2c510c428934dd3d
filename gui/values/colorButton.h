// A tool button that shows a colour and changes it through the colour dialog,
// reporting changes as an ARGB integer.
#pragma once

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

// An empty colour is one with alpha 0; the components are kept so that a later
// dialog starts from them. While selected (with the application's own style)
// a dashed outline runs round the swatch.
class colorButton : public QToolButton
{
    Q_OBJECT

public:
    enum DialogMode : int
    {
        DialogOnClick = 0,
        DialogOnDoubleClick = 1,
        NoDialog = 2
    };

    explicit colorButton(QWidget* parent = nullptr);

    QColor GetButtonColor() const { return m_color; }
    void SetButtonColor(const QColor& color);
    bool emptyAllowed() const { return m_emptyAllowed; }
    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    DialogMode dialogMode() const { return m_dialogMode; }
    void setDialogMode(DialogMode mode);
    int animationPhase() const { return m_phase; }
    const QPixmap& checkerboard() const { return m_checkerboard; }

signals:
    void valueChanged(int rgba);
    void mouseDblClickEvent();

public slots:
    void showDialog();
    // Alpha is taken from bits 24 to 31 only when empty colours are allowed.
    void setColor(int rgba);
    void updateAnimate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    bool m_emptyAllowed = false;
    bool m_selected = false;
    // Not yet a mode, so that the constructor's setDialogMode connects.
    DialogMode m_dialogMode = DialogMode(-1);
    QPixmap m_checkerboard;
    int m_phase = 0;
    QTimer m_timer;
    QPen m_dashPen;
};
