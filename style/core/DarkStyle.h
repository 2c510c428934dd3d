// The dark variant of the default style, compiled into the program: its own
// resource folder, palettes and icon sets.
#pragma once

#include "style/core/PaletteStyle.h"

namespace Qorva {
namespace Style {

// Its palettes are the compiled-in "Standard.palette" and "Extended.palette".
class DarkStyle : public PaletteStyle
{
    Q_OBJECT

public:
    DarkStyle();
    ~DarkStyle() override;
};

} // namespace Style
} // namespace Qorva
