// The lenses that Samsung maker notes name only by number.
#pragma once

#include <QList>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The lens's focal range and largest apertures as the DNG LensInfo tag orders
// them (shortest and longest focal length in mm, f-number at each), or an
// empty list for a number the table does not know.
QList<float> SamsungLensInfo(unsigned int lensNumber);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
