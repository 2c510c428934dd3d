// The labelled integer parameter of the property panels: a label and a spin
// box above a gradient slider, with a linear or exponential scale between
// values and slider positions.
#pragma once

#include <QWidget>

#include <memory>

class Ui_ParamClass;

namespace Qorva {
namespace GUI {

class GeneralSlider;
class TrueSpinBox;

// The spin box holds the value; the slider works in pixel positions 0 .. the
// control's width. Three kinds of change are reported: valueChanged at once,
// defferedValueChanged (in deferred mode) after the slider has rested for
// four ticks of a 32 ms timer, and finalizedValue when the user lets go.
class Param : public QWidget
{
    Q_OBJECT

public:
    // The linear scale between values and slider positions (all arithmetic
    // in double precision, results rounded half up by truncation).
    class DrawingScaleBase
    {
    public:
        DrawingScaleBase() = default;
        DrawingScaleBase(int width, int min, int max);
        // Deleted through the base by the control that owns it.
        virtual ~DrawingScaleBase() = default;

        virtual int toSliderValue(int value) const;
        virtual int fromSliderValue(int position) const;

        void setSliderWidth(int width);
        void setSliderRange(int min, int max);
        int sliderWidth() const { return m_width; }
        int range() const { return m_range; }
        int minimum() const { return m_minimum; }

    protected:
        int m_width = 0;
        int m_range = 0;
        int m_minimum = 0;
    };

    explicit Param(QWidget* parent = nullptr);
    ~Param() override;

    // A linear scale over the control's width.
    void setRange(int min, int max);
    // An exponential scale that puts `mid` at the slider's centre.
    void setRange(int min, int max, int mid);
    void setValue(int value);
    int value() const;
    int minimum() const;
    int maximum() const;
    void setText(const QString& text);

    void setColor(const QColor& color);
    void set2Colors(const QColor& first, const QColor& second);
    void set3Colors(const QColor& first, const QColor& second, const QColor& third);
    void setColors(const QColor* colors, int count);

    void setUsedDefferedValueChanged(bool used);
    bool usedDefferedValueChanged() const { return m_deferred; }
    // The slider is being dragged with the left button.
    bool Captured() const;

    const DrawingScaleBase& scale() const { return *m_scale; }
    TrueSpinBox* spinBox() const;
    GeneralSlider* slider() const;

signals:
    void valueChanged(int value);
    void finalizedValue(int value);
    void defferedValueChanged(int value);

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(int value);
    void OnSpinBoxEditingFinished();

private:
    void replaceScale(std::unique_ptr<DrawingScaleBase> scale);
    void stopDeferredTimer();

    Ui_ParamClass* m_form;
    int m_timerId = 0;
    int m_ticks = 0;
    int m_lastDeferred = -777777;
    bool m_deferred = false;
    std::unique_ptr<DrawingScaleBase> m_scale;
};

} // namespace GUI
} // namespace Qorva
