// The message sink's out-of-line members, so that its virtual table lives in
// this library.
#include "document/workspace/MessageSink.h"

namespace Qorva {
namespace Document {

MessageSink::~MessageSink() = default;

void MessageSink::Warning(const QString& title, const QString& text)
{
    Critical(title, text);
}

} // namespace Document
} // namespace Qorva
