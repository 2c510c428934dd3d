// A band with any number of handles at positions 0 .. 1 under a two-colour
// gradient: the blend-if ranges of the layer blending panels.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <vector>

namespace Qorva {
namespace GUI {

// The handle index is the position in the lists. In glue mode handles 2k and
// 2k+1 form a pair that moves as one while the two coincide (Control pulls
// them apart). Without overlap a handle stays between its neighbours (a pair
// between the neighbouring pairs). The order list holds the indices front to
// back: the first is drawn on top and hit first.
class RangeGradientSlider : public QWidget
{
    Q_OBJECT

public:
    explicit RangeGradientSlider(QWidget* parent = nullptr);
    ~RangeGradientSlider() override;

    // Resets order, fixed flags and colours of every handle; no signal.
    void setPointList(const std::vector<float>& points);
    void getPointList(std::vector<float>& points) const;
    float getPos(int index) const;
    int count() const { return m_positions.size(); }

    void setColors(int index, const QColor& fill, const QColor& outline);
    void setBrushColors(const QColor& left, const QColor& right);
    void setGlueMode(bool glue);
    bool glueMode() const { return m_glue; }
    void setCanOverlap(bool canOverlap);
    bool canOverlap() const { return m_canOverlap; }
    // Also fixes the glued partner; `pos` is applied when it lies in 0 .. 1.
    void setFixed(int index, bool fixed, float pos);
    bool isFixed(int index) const;
    void setUsedDefferedValueChanged(bool used);
    // The front-to-back order of the handles.
    QVector<int> order() const;

    QRect bandRect() const;

    // Whether handle `index` lies within 0.0001 of x; for a negative index
    // whether any handle does. A negative x always counts as equal.
    bool isEqualValue(int index, float x) const;
    // The glued partner of a handle, -1 for none.
    int glueSlider(int index) const;
    void updSlider(int index, float x, bool control);
    void calsSliderPos(int x, bool control);

signals:
    void valueChanged(int slider, float pos);
    void defferedValueChanged();
    void valueCommit();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startDefferedTimer();
    void stopDefferedTimer();
    bool coincide(int a, int b) const;
    int tipOf(int index, int bandWidth) const;
    void dropPictures();
    QPixmap makePicture(int index) const;

    bool m_glue = false;
    QVector<float> m_positions;
    QVector<float> m_order;
    QVector<QColor> m_fills;
    QVector<QColor> m_outlines;
    QVector<bool> m_fixed;
    QVector<QPixmap> m_images;
    int m_active = -1;
    int m_partner = -1;
    float m_activeStart = 0;
    float m_partnerStart = 0;
    int m_grabOffset = 0;
    bool m_firstMove = false;
    bool m_canOverlap = false;
    QBrush m_bandBrush{Qt::transparent};
    QColor m_bandColor1{Qt::black};
    QColor m_bandColor2{Qt::white};
    int m_cachedBandWidth = -1;
    bool m_deferred = false;
    int m_timerId = 0;
    int m_ticks = 0;
};

} // namespace GUI
} // namespace Qorva
