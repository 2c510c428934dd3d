// A labelled integer parameter: a spin box beside its label and a slider below
// whose scale is fine at the small end of a large range.
#pragma once

#include <QFrame>

class QFont;
class QSlider;
class QSpinBox;
class QTimer;
class Ui_PowerParamClass;

// Up to the power value every value has ten slider steps; above it the values
// are spread over segments that double in length while their share of the
// slider halves. The value lives in the spin box. sliderChanged reports every
// move; valueChanged the end of an edit (editing finished, slider release, or
// the slider resting for the repeat time when that is above 100 ms).
class PowerParam : public QFrame
{
    Q_OBJECT

public:
    explicit PowerParam(QWidget* parent = nullptr);
    ~PowerParam() override;

    // The power value is absolute (in the range's units); at or below the
    // minimum the slider is linear with one step per value.
    void setRange(int minimum, int maximum, int power);
    void getRange(int& minimum, int& maximum, int& power) const;
    int intValue() const;

    QSpinBox* spinBox() const;
    QSlider* sliderBox() const;

    void setText(const QString& text);
    QString getText() const;
    void setFont(const QFont& font);
    void setRepeatTime(int milliseconds);

    int sliderToSbox(int position) const;
    int sboxToSlider(int value) const;

signals:
    void sliderChanged(int value);
    void valueChanged(int value);

public slots:
    void setValue(int value);
    void ParamBoxEndEditing();

private slots:
    void sboxChanged(int value);
    void lineChanged(int position);

private:
    bool reports() const;
    void reportSliderChange();
    void writeSpinBox(int value);
    void writeSlider(int position);

    Ui_PowerParamClass* m_form;
    int m_powerOffset = -1;
    int m_sliderRange = 0;
    int m_lastValue = 0;
    QTimer* m_repeatTimer;
};
