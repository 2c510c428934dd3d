// The every-control form of the style tests and benchmark.
#include "style/core/tests/ControlGallery.h"

#include "style/core/StyleConstants.h"
#include "style/core/StyleHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

using namespace Qorva::Style;

namespace StyleTest {

// Builds the whole form in its constructor: it creates the widgets, puts each into a fixed state
// worth drawing, then places them in one grid. Controls that a caller may want to drive are kept
// in public pointers, while the rest stay local and live on only as children. The layouts reparent
// what they are given, so the form owns every widget and the pointers must not be deleted or used
// after it. Labels stay empty, so pictures do not depend on fonts.
ControlGallery::ControlGallery()
{
    auto* grid = new QGridLayout(this);
    button = new QPushButton;
    pairLeft = new QPushButton;
    pairLeft->setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeLeft));
    pairRight = new QPushButton;
    pairRight->setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeRight));
    auto* pair = new QWidget;
    auto* pairLayout = new QHBoxLayout(pair);
    // Without margins and spacing the left and right shapes touch and can be drawn as one joined
    // control.
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(0);
    pairLayout->addWidget(pairLeft);
    pairLayout->addWidget(pairRight);
    check = new QCheckBox;
    check->setTristate(true);
    check->setCheckState(Qt::PartiallyChecked);
    auto* radio = new QRadioButton;
    radio->setChecked(true);
    combo = new QComboBox;
    combo->addItem(QString());
    editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    spin = new QSpinBox;
    spin->setRange(0, 10);
    // The value sits at the maximum, so the up step is disabled while the down step stays enabled.
    spin->setValue(10);
    slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 10);
    slider->setValue(3);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    scroll = new QScrollBar(Qt::Horizontal);
    scroll->setRange(0, 90);
    // The handle's share is page / (range + page): 10 / (90 + 10), a tenth of the groove.
    scroll->setPageStep(10);
    midiScroll = new QScrollBar(Qt::Horizontal);
    midiScroll->setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeScrollMidi));
    miniScroll = new QScrollBar(Qt::Vertical);
    miniScroll->setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeScrollMini));
    progress = new QProgressBar;
    progress->setRange(0, 100);
    progress->setValue(50);
    progress->setTextVisible(false);
    tool = new QToolButton;
    tool->setCheckable(true);
    tool->setChecked(true);
    tool->setFixedSize(32, 32);
    tool->setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeTool));
    auto* tabs = new QTabBar;
    tabs->addTab(QString());
    tabs->addTab(QString());
    tabs->addTab(QString());
    // Must follow the addTab calls, since an index without a tab is ignored. The middle tab has an
    // unselected neighbour on each side.
    tabs->setCurrentIndex(1);
    tabs->setExpanding(false);
    auto* flatTabs = new QTabBar;
    flatTabs->setShape(QTabBar::TriangularNorth);
    flatTabs->addTab(QString());
    flatTabs->addTab(QString());
    auto* table = new QTableWidget(2, 3);
    table->horizontalHeader()->setVisible(true);
    // Empty labels replace the column numbers the header would otherwise show.
    table->setHorizontalHeaderLabels({QString(), QString(), QString()});
    table->verticalHeader()->setVisible(false);
    auto* group = new QGroupBox;
    group->setFlat(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(new QWidget);
    // A splitter shows a handle only between two children, so it needs the second one.
    splitter->addWidget(new QWidget);
    auto* edit = new QLineEdit;

    grid->addWidget(button, 0, 0);
    grid->addWidget(pair, 0, 1);
    grid->addWidget(check, 0, 2);
    grid->addWidget(radio, 0, 3);
    grid->addWidget(edit, 1, 0);
    grid->addWidget(combo, 1, 1);
    grid->addWidget(editableCombo, 1, 2);
    grid->addWidget(spin, 1, 3);
    grid->addWidget(slider, 2, 0, 1, 2);
    grid->addWidget(progress, 2, 2, 1, 2);
    grid->addWidget(scroll, 3, 0, 1, 2);
    grid->addWidget(midiScroll, 3, 2, 1, 2);
    grid->addWidget(tabs, 4, 0, 1, 2);
    grid->addWidget(flatTabs, 4, 2, 1, 2);
    // Spans rows 5 and 6, beside the group and tool above the splitter and small scroll bar.
    grid->addWidget(table, 5, 0, 2, 2);
    grid->addWidget(group, 5, 2);
    grid->addWidget(tool, 5, 3);
    grid->addWidget(splitter, 6, 2);
    grid->addWidget(miniScroll, 6, 3);
    setFixedSize(480, 360);
}

} // namespace StyleTest
