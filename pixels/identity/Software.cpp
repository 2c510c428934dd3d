// The creating-software text of the image writers.
#include "pixels/identity/Software.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Keep the name in step with AppVars::applicationName(); the version comes
// from the build, as AppVars::applicationVersion()'s does. The identity test
// compares them.
const char* const QorvaSoftware = "Larkfen " LARKFEN_VERSION;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
