#include "formats/options/FormatResources.h"

#include <QtGlobal>

// The macro declares the bundle's registration function, which lives in the
// global namespace.
static void initFormatOptionsBundle()
{
    Q_INIT_RESOURCE(FormatOptions);
}

namespace Qorva {
namespace Document {
namespace FileFormat {

void InitFormatResources()
{
    static const bool registered = (initFormatOptionsBundle(), true);
    (void)registered;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
