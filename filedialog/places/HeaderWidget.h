// The thumbnail-size bar of the file dialog: the size in pixels, a minus
// button, a slider and a plus button.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace Qorva {
namespace Document {
namespace FileFormat {

// The widgets of the bar, laid out by setupUi.
class Ui_HeaderWidgetClass
{
public:
    void setupUi(QWidget* widget);

    QLabel* label = nullptr;
    QToolButton* buttonMinus = nullptr;
    QSlider* slider = nullptr;
    QToolButton* buttonPlus = nullptr;
};

// The value is kept within the slider's range by every setter.
class HeaderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HeaderWidget(QWidget* parent = nullptr);
    ~HeaderWidget() override;

    int GetValue() const;
    int GetMinimum() const;
    int GetMaximum() const;
    void SetRange(int minimum, int maximum);
    void SetInterval(int step);
    void Update();
    const Ui_HeaderWidgetClass& form() const { return *m_form; }

signals:
    void valueChanged(int value);

public slots:
    void SetValue(int value);
    void OnSliderChanged(int value);
    void OnPlus(bool checked);
    void OnMinus(bool checked);

private:
    int m_value = 96;
    Ui_HeaderWidgetClass* m_form;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
