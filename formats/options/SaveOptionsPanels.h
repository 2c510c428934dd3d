// How an options object makes its panel without linking the widgets: the
// panel library registers one maker per options class.
#pragma once

#include <QObject>

#include <typeindex>

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsBase;

class SaveOptionsPanels
{
public:
    // Makes the panel (a parentless QWidget) of the options it is given,
    // whose class is the one registered; null when no panel can be made.
    using Maker = QObject* (*)(FileSaveOptionsBase* options);

    // Replaces any earlier maker of the class; thread-safe.
    static void Register(std::type_index optionsClass, Maker maker);
    // The registered maker's panel, or null (with a warning) when the
    // program registered none for the class.
    static QObject* Make(std::type_index optionsClass, FileSaveOptionsBase* options);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
