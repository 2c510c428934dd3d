// The context panel: copies of the current tool's option widgets in a
// frameless popup at the mouse, which edit those widgets live and, when the
// panel is rejected, give back the values from before it opened.
#include "retouch/filterui/LarkfenUI.h"

#include "document/viewapi/ImageWindow.h"
#include "gui/controls/PowerParam.h"
#include "gui/kit/ContextUiEvent.h"
#include "gui/values/QorvaParam.h"
#include "gui/values/QorvaSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Compares the exact class name, so a subclass with its own meta-object does not match, and null
// gives false. MakeContextUI casts statically on the strength of this test.
bool isClass(const QWidget* widget, const char* name)
{
    return widget && std::strcmp(widget->metaObject()->className(), name) == 0;
}

} // namespace

// Returns null when there is no image window, no checked tool, or the tool has no parameters.
// While a panel is open it is returned as it stands: building again would take m_savedValues from
// widgets that the open panel has already edited, and a later reject would restore the wrong
// values.
QWidget* LarkfenUI::MakeContextUI() const
{
    DataView::ImageWindow* window = ImageWindow();
    const int current = checkedEntry();
    if (!window || current < 0 || m_entries[std::size_t(current)].params.empty()) return nullptr;
    if (m_contextPanel) return m_contextPanel;
    auto* self = const_cast<LarkfenUI*>(this);

    // The source, copy and saved-value lists share one index per parameter. They get their full
    // length at the start, so a separator or a widget of another class keeps a null copy and an
    // invalid saved value, which the later loops skip.
    m_sourceWidgets.clear();
    for (const sToolParamValue& p : m_entries[std::size_t(current)].params)
        m_sourceWidgets.push_back(p.widget);
    m_copies.assign(m_sourceWidgets.size(), nullptr);
    m_savedValues.assign(m_sourceWidgets.size(), QVariant());
    m_contextConnections.clear();

    QWidget* windowWidget = dynamic_cast<QWidget*>(window);
    auto* panel = new QWidget(windowWidget, Qt::Popup | Qt::FramelessWindowHint);
    panel->setObjectName(QStringLiteral("LarkfenContextPanel"));
    panel->setMinimumWidth(200);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    m_contextPanel = panel;

    auto& links = m_contextConnections;
    for (std::size_t i = 0; i < m_sourceWidgets.size(); ++i) {
        QWidget* source = m_sourceWidgets[i];
        QWidget* copy = nullptr;
        // A null widget in the parameter list stands for a separator line.
        if (!source) {
            auto* line = new QFrame(panel);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            layout->addWidget(line);
        } else if (isClass(source, "QCheckBox")) {
            auto* from = static_cast<QCheckBox*>(source);
            auto* box = new QCheckBox(from->text(), panel);
            box->setObjectName(from->objectName());
            box->setToolTip(from->toolTip());
            box->setChecked(from->isChecked());
            // Only the source is set here. Its own toggled signal, which MakePropertyUI connects
            // for the tool check boxes, carries the change on to OnToolValueChanged.
            links.push_back(connect(box, &QCheckBox::toggled, from, &QCheckBox::setChecked));
            m_savedValues[i] = from->isChecked();
            layout->addWidget(box);
            copy = box;
        } else if (isClass(source, "QComboBox")) {
            auto* from = static_cast<QComboBox*>(source);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(5);
            auto* label = new QLabel(from->windowTitle(), panel);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto* combo = new QComboBox(panel);
            combo->setObjectName(from->objectName());
            combo->setIconSize(QSize(0, 0));
            // Row numbers are what the two combos exchange, so the items must keep their order;
            // their user data is not copied. For a source filled like comboEraseMode the last row
            // is 2 with data 1, and the copy sends 2.
            for (int k = 0; k < from->count(); ++k)
                combo->addItem(from->itemText(k));
            combo->setCurrentIndex(from->currentIndex());
            // Connected only after the combo is filled: the first addItem moves the index from -1
            // to 0, and that signal would set the source to row 0 before its own index is read.
            links.push_back(connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), from,
                                    &QComboBox::setCurrentIndex));
            m_savedValues[i] = from->currentIndex();
            row->addWidget(label);
            row->addWidget(combo);
            layout->addLayout(row);
            copy = combo;
        } else if (isClass(source, "QorvaParam")) {
            auto* from = static_cast<QorvaParam*>(source);
            auto* param = new QorvaParam(panel);
            param->setText(from->getText());
            param->setObjectName(from->objectName());
            param->setToolTip(from->toolTip());
            param->setIntRange(from->sliderBox()->minimum(), from->sliderBox()->maximum());
            param->setIntValue(from->intValue());
            param->spinBox()->setMinimumWidth(from->spinBox()->minimumWidth());
            param->setRepeatTime(500);
            links.push_back(connect(param, &QorvaParam::sliderChanged, from, &QorvaParam::setIntValue));
            // Besides moving the source through sliderChanged, the copy calls the slot itself, so
            // sender() there can be a widget of this popup.
            links.push_back(connect(param, QOverload<int>::of(&QorvaParam::valueChanged), self,
                                    &LarkfenUI::OnToolValueChanged));
            m_savedValues[i] = from->intValue();
            layout->addWidget(param);
            copy = param;
        } else if (isClass(source, "PowerParam")) {
            auto* from = static_cast<PowerParam*>(source);
            auto* param = new PowerParam(panel);
            int minimum = 0, maximum = 0, power = 0;
            from->getRange(minimum, maximum, power);
            param->setRange(minimum, maximum, power);
            param->setText(from->getText());
            param->setObjectName(from->objectName());
            param->setToolTip(from->toolTip());
            param->setValue(from->intValue());
            param->spinBox()->setMinimumWidth(from->spinBox()->minimumWidth());
            param->setRepeatTime(500);
            links.push_back(connect(param, &PowerParam::sliderChanged, from, &PowerParam::setValue));
            links.push_back(connect(param, &PowerParam::valueChanged, self, &LarkfenUI::OnToolValueChanged));
            m_savedValues[i] = from->intValue();
            layout->addWidget(param);
            copy = param;
        }
        m_copies[i] = copy;
    }

    // ResetContextUI checks the sender's object name, so without the copied name this button would
    // do nothing.
    auto* reset = new QPushButton(m_ui.btnDefaults->text(), panel);
    reset->setObjectName(m_ui.btnDefaults->objectName());
    reset->setToolTip(m_ui.btnDefaults->toolTip());
    layout->addWidget(reset, 0, Qt::AlignRight);
    links.push_back(connect(reset, &QPushButton::clicked, self, &LarkfenUI::ResetContextUI));
    m_resetButton = reset;
    panel->setLayout(layout);

    if (!m_contextEvents) m_contextEvents = new GUI::ContextUiEvent(windowWidget);
    m_contextEvents->done = false;
    panel->installEventFilter(m_contextEvents);
    connect(m_contextEvents.data(), &GUI::ContextUiEvent::accept, self, &LarkfenUI::AcceptContextUI);
    return panel;
}

void LarkfenUI::ExecContextUI()
{
    QWidget* panel = MakeContextUI();
    if (!panel) return;
    const QPoint p = QCursor::pos() - QPoint(2, 2);
    const QSize size = panel->sizeHint().expandedTo(panel->minimumSize());
    QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // right() is left + width - 1: with an available area from 0 to 1919, a panel 200 wide is
    // placed at x = 1718 at most, so a mouse at 1900 gets it there instead of at 1898.
    const QRect r = screen ? screen->availableGeometry() : QRect(p, size);
    // Two pixels above and left of the mouse, pushed back onto the screen.
    const int x = std::min(p.x(), r.right() - 1 - size.width());
    const int y = std::min(p.y(), r.bottom() - 1 - size.height());
    panel->move(x, y);
    panel->show();
    panel->activateWindow();
}

// Ends the panel in both cases. Accepting writes nothing, because the copies have changed the
// sources all along. A second call finds m_contextPanel null and returns.
void LarkfenUI::AcceptContextUI(bool ok)
{
    QWidget* panel = m_contextPanel;
    if (!panel) return;
    if (!ok) {
        for (std::size_t i = 0; i < m_sourceWidgets.size(); ++i)
            if (m_sourceWidgets[i] && m_savedValues[i].isValid())
                writeOptionWidget(m_sourceWidgets[i], m_savedValues[i]);
        ToolParamsFromUi();
    }
    // The copies live on until deleteLater takes effect; with the links cut first they can no
    // longer write to the sources.
    for (const QMetaObject::Connection& c : m_contextConnections)
        disconnect(c);
    m_contextConnections.clear();
    m_sourceWidgets.clear();
    m_copies.clear();
    m_savedValues.clear();
    m_resetButton = nullptr;
    if (GUI::ContextUiEvent* events = m_contextEvents) {
        disconnect(events, &GUI::ContextUiEvent::accept, this, &LarkfenUI::AcceptContextUI);
        panel->removeEventFilter(events);
        events->setParent(nullptr);
        // This slot is called by the object's own accept signal, so the object must outlive the
        // call and cannot be deleted directly.
        events->deleteLater();
        m_contextEvents = nullptr;
    }
    // Closed: a new request builds a new panel even before this one is gone.
    m_contextPanel = nullptr;
    // By now the event filter is off and m_contextPanel is null, so events caused by hiding cannot
    // lead through this method again.
    panel->hide();
    panel->deleteLater();
}

// Resets the records first, lets ToolParamsToUi fill the sources, and then reads the sources into
// the copies. m_savedValues is left alone, so a reject after a reset still brings back the values
// from before the panel opened. Called directly, without a signal, sender() is null and nothing
// happens.
void LarkfenUI::ResetContextUI()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    const int current = checkedEntry();
    if (!button || button->objectName() != QLatin1String("btnDefaults") || current < 0) return;
    for (sToolParamValue& p : m_entries[std::size_t(current)].params)
        p.value = p.defaultValue;
    ToolParamsToUi();
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        QWidget* copy = m_copies[i];
        QWidget* source = m_sourceWidgets[i];
        if (!copy || !source) continue;
        // Without the blocker each write would travel back over the live links to the source and
        // to OnToolValueChanged.
        const QSignalBlocker quiet(copy);
        writeOptionWidget(copy, readOptionWidget(source, QVariant(0)));
    }
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
