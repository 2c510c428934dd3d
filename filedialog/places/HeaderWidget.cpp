// The thumbnail-size bar. The slider reports through queued connections, so
// the label follows a drag step by step once the event loop runs.
#include "filedialog/places/HeaderWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Lays out a label, a minus button, a slider and a plus button, and keeps the number shown, the
// slider and m_value in step. Buttons and SetValue change m_value first, limited to the slider's
// range, and Update passes it on to slider and label. A drag goes the other way: the slider's
// change arrives later in OnSliderChanged, which stores it and rewrites the label. Each change of
// the slider's value, by hand or by code, is also passed on as valueChanged.
void Ui_HeaderWidgetClass::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty()) widget->setObjectName(QStringLiteral("HeaderWidgetClass"));
    widget->resize(428, 24);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    widget->setMaximumSize(16777215, 181);
    widget->setWindowTitle(QStringLiteral("HeaderWidget"));

    auto* layout = new QHBoxLayout(widget);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(4, 0, 4, 0);
    // The expanding spacer takes up the spare width and pushes the controls to the right.
    layout->addItem(new QSpacerItem(140, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QFont font(QStringLiteral("MS Shell Dlg 2"), 8);
    font.setBold(true);

    label = new QLabel(widget);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    label->setText(QStringLiteral("TextLabel"));
    layout->addWidget(label);

    buttonMinus = new QToolButton(widget);
    buttonMinus->setObjectName(QStringLiteral("buttonMinus"));
    buttonMinus->setFixedSize(16, 16);
    buttonMinus->setFont(font);
    buttonMinus->setText(QStringLiteral("-"));
    layout->addWidget(buttonMinus);

    slider = new QSlider(widget);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slider->setMinimumWidth(150);
    slider->setRange(96, 256);
    // The plus and minus buttons move by this step too, until SetInterval changes it.
    slider->setSingleStep(1);
    slider->setPageStep(32);
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::NoTicks);
    layout->addWidget(slider);

    buttonPlus = new QToolButton(widget);
    buttonPlus->setObjectName(QStringLiteral("buttonPlus"));
    buttonPlus->setFixedSize(16, 16);
    buttonPlus->setFont(font);
    buttonPlus->setText(QStringLiteral("+"));
    layout->addWidget(buttonPlus);
}

HeaderWidget::HeaderWidget(QWidget* parent) : QWidget(parent), m_form(new Ui_HeaderWidgetClass)
{
    m_form->setupUi(this);
    // The starting value is set before the connections are made, so it is not reported as a
    // change.
    Update();
    connect(m_form->buttonPlus, &QToolButton::clicked, this, &HeaderWidget::OnPlus);
    connect(m_form->buttonMinus, &QToolButton::clicked, this, &HeaderWidget::OnMinus);
    connect(m_form->slider, &QSlider::valueChanged, this, &HeaderWidget::OnSliderChanged,
            Qt::QueuedConnection);
    // Queued calls to one receiver run in the order they were posted. This connection comes
    // second, so m_value and the label are up to date when listeners hear of the change.
    connect(m_form->slider, &QSlider::valueChanged, this, &HeaderWidget::valueChanged, Qt::QueuedConnection);
}

HeaderWidget::~HeaderWidget()
{
    // Only the holder of the pointers is freed here; the controls are children of this widget and
    // go with it.
    delete m_form;
}

int HeaderWidget::GetValue() const
{
    return m_form->slider->value();
}

int HeaderWidget::GetMinimum() const
{
    return m_form->slider->minimum();
}

int HeaderWidget::GetMaximum() const
{
    return m_form->slider->maximum();
}

void HeaderWidget::SetRange(int minimum, int maximum)
{
    if (maximum < minimum) return;
    // The bounds are kept within 0 to 1000, so SetRange(-5, 2000) gives 0 to 1000. A reversed pair
    // is ignored.
    m_form->slider->setRange(std::max(minimum, 0), std::min(maximum, 1000));
    // The stored value may now lie outside: 200 becomes 128 when the range shrinks to 96 to 128.
    SetValue(m_value);
}

void HeaderWidget::SetValue(int value)
{
    m_value = std::clamp(value, GetMinimum(), GetMaximum());
    Update();
}

void HeaderWidget::SetInterval(int step)
{
    // A step is at most the width of the range: with 96 to 256, a step of 500 becomes 160. Set the
    // range first, as a later SetRange does not adjust the step.
    m_form->slider->setSingleStep(std::min(step, GetMaximum() - GetMinimum()));
}

void HeaderWidget::Update()
{
    m_form->slider->setValue(m_value);
    m_form->label->setText(QString::number(m_value));
}

void HeaderWidget::OnSliderChanged(int value)
{
    m_value = std::clamp(value, GetMinimum(), GetMaximum());
    // The slider is not written back. In a quick drag this queued value can be older than the
    // slider's position, and writing it would pull the handle back.
    m_form->label->setText(QString::number(m_value));
}

void HeaderWidget::OnPlus(bool)
{
    // The last step is cut short at the end of the range: from 250 with a step of 20 the value
    // becomes 256, not 270.
    m_value = std::min(m_value + m_form->slider->singleStep(), GetMaximum());
    Update();
}

void HeaderWidget::OnMinus(bool)
{
    m_value = std::max(m_value - m_form->slider->singleStep(), GetMinimum());
    Update();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
