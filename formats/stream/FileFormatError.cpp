// Translation of the format code's fixed messages.
#include "formats/stream/FileFormatError.h"

#include <QCoreApplication>

namespace Qorva {
namespace Document {
namespace FileFormat {

FileFormatError FileFormatError::Translated(const char* sourceText)
{
    return FileFormatError(QCoreApplication::translate("FileFormat", sourceText));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
