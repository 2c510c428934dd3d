// One font of the font set that a type layer's text is written with.
#pragma once

#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Equal when name and synthetic styles agree; the index takes no part, so
// the set keeps one entry per face and style.
struct PSDFont
{
    int index = 0;
    QString name;
    // Bit 1: bold asked for on a face that is not bold itself; bit 0 the same for italic.
    int synthetic = 0;

    bool operator==(const PSDFont& other) const { return name == other.name && synthetic == other.synthetic; }
    bool operator!=(const PSDFont& other) const { return !(*this == other); }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
