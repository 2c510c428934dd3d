// The naming of the widgets and layouts of forms built by hand, so that a
// form makes, names and places each of them in one expression.
#pragma once

#include <QGridLayout>
#include <QString>

namespace Qorva {
namespace GUI {

// The object, given the object name.
template <class W> W* named(W* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}
template <class W> W* named(W* object, const char* name)
{
    return named(object, QString::fromLatin1(name));
}

// The widget, named and put in the grid's cell at row and column, spanning
// rowSpan rows and columnSpan columns.
template <class W>
W* placed(QGridLayout* grid, W* widget, const char* name, int row, int column, int rowSpan, int columnSpan)
{
    grid->addWidget(named(widget, name), row, column, rowSpan, columnSpan);
    return widget;
}

} // namespace GUI
} // namespace Qorva
