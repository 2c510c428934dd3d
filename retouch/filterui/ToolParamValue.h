// One option of one retouching tool: the shared widget that shows it, its
// default and current value and its range. Several tools share a widget with
// their own values and ranges; the kind of widget is decided by the exact
// class name of the widget, not by inheritance.
#pragma once

#include <QVariant>

class QWidget;

namespace Qorva {
namespace Document {
namespace Filters {

struct sToolParamValue
{
    sToolParamValue() = default;
    // value starts as the default; shown is the widget shown for the option
    // (a container of the value widget), the value widget when null.
    sToolParamValue(QWidget* valueWidget, const QVariant& defaultVal, int min = 0, int max = 0, int pow = 0,
                    QWidget* shown = nullptr);

    // Reads the widget by its class into value; widgets of other classes are skipped.
    void getValue(const QWidget* from);
    void getValue() { getValue(widget); }
    // Writes value into the widget by its class (the caller blocks signals).
    void setValue() const;
    // Sets the widget's range by its class.
    void setRange() const;

    QWidget* widget = nullptr;
    QWidget* shownWidget = nullptr;
    QVariant defaultValue;
    QVariant value;
    int minimum = 0;
    int maximum = 0;
    // Power offset of a PowerParam range.
    int power = 0;
};

// The value of an option widget, read as the option's own value reads it
// (like: the record's value, which tells an int QorvaParam from a double one);
// invalid for a widget of another class.
QVariant readOptionWidget(const QWidget* widget, const QVariant& like);
void writeOptionWidget(QWidget* widget, const QVariant& value);

} // namespace Filters
} // namespace Document
} // namespace Qorva
