// The creating-software text of the image writers.
#include "pixels/identity/Software.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Keep in step with AppVars::applicationName() and applicationVersion(); the
// identity test compares them.
const char* const QorvaSoftware = "Larkfen 7.0";

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
