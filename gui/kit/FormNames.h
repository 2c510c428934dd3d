// The naming of the widgets and layouts of forms built by hand, so that a
// form makes, names and places each of them in one expression.
#pragma once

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

} // namespace GUI
} // namespace Qorva
