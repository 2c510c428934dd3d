// The message sink's out-of-line destructor, so that its virtual table lives
// in this library.
#include "document/workspace/MessageSink.h"

namespace Qorva {
namespace Document {

MessageSink::~MessageSink() = default;

} // namespace Document
} // namespace Qorva
