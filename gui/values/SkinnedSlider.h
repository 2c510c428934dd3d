// An integer slider that can also carry a double range, so that its value
// reads and writes as a double.
#pragma once

#include <QSlider>

namespace Qorva {
namespace GUI {

// Two equal double ends mean that no double range is set. Every change but a
// range change reports valueDoubleChanged (0 without a double range).
class SkinnedSlider : public QSlider
{
    Q_OBJECT

public:
    explicit SkinnedSlider(QWidget* parent = nullptr);
    SkinnedSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool hasDoubleRange() const { return dMaximum != dMinimum; }
    double convertIntToDouble(int value) const;
    int convertDoubleToInt(double value) const;

    // The double range, set directly by the labelled value slider.
    double dMinimum = 0.0;
    double dMaximum = 0.0;

signals:
    void valueDoubleChanged(double value);

public slots:
    void setValue(int value);
    void setDoubleValue(double value);

protected:
    void sliderChange(SliderChange change) override;
};

} // namespace GUI
} // namespace Qorva
