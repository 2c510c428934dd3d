// A fixed-size form holding one of every control kind the skin styles draw,
// without text, for picture tests and the paint benchmark.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QToolButton;

namespace StyleTest {

class ControlGallery : public QWidget
{
public:
    ControlGallery();

    QPushButton* button;
    QPushButton* pairLeft;
    QPushButton* pairRight;
    QCheckBox* check;
    QComboBox* combo;
    QComboBox* editableCombo;
    QSpinBox* spin;
    QSlider* slider;
    QScrollBar* scroll;
    QScrollBar* midiScroll;
    QScrollBar* miniScroll;
    QProgressBar* progress;
    QToolButton* tool;
};

} // namespace StyleTest
