// The labelled value slider of the tool and option panels: a label and a spin
// box above a slider that show the same integer value, optionally read and
// written as a double, snapped to a step.
#pragma once

#include <QFrame>
#include <QTimer>

class QFont;
class QSpinBox;
class QorvaSlider;
class Ui_QorvaParamClass;

// sliderChanged reports every move of the slider and every setIntValue. The
// value is announced in one burst (valueChanged as double, int and text) when
// it is calculated: after a spin-box edit, the slider's release, the wheel
// resting, or the repeat time after a slider move, and only when it differs
// from the last value calculated.
class QorvaParam : public QFrame
{
    Q_OBJECT

public:
    explicit QorvaParam(QWidget* parent = nullptr);
    ~QorvaParam() override;

    void setText(const QString& text);
    QString getText() const;
    void setIntRange(int min, int max);
    void setDoubleRange(double dmin, double dmax);
    // The double range is left alone when both of its ends are 0.
    void setRange(int min, int max, double dmin, double dmax);
    int intValue() const;
    // 0 without a double range.
    double doubleValue() const;
    // 0 (the default): no calculation after slider moves; 1: at once;
    // above 1: once the slider has rested that many milliseconds.
    void setRepeatTime(int milliseconds);

    QSpinBox* spinBox() const;
    QorvaSlider* sliderBox() const;
    void setPrefix(const QString& prefix);
    void setSuffix(const QString& suffix);
    void setSpinBoxFixedWidth(int width);
    void setLineEditFixedWidth(int width);
    // The label's font; the control's font is not changed from outside.
    QFont font() const;
    void setFont(const QFont& font);

signals:
    void valueChanged(int value);
    void valueChanged(double value);
    void valueChanged(QString value);
    void sliderChanged(int value);

public slots:
    void setIntValue(int value);
    void setDoubleValue(double value);
    void setSteps(int steps);
    void ParamBoxEndEditing();

private slots:
    void sliderValueChanged(int value);
    void calculateNowSignal();

private:
    int m_steps;
    int m_lastValue;
    QTimer m_repeatTimer;
    Ui_QorvaParamClass* m_form;
};
