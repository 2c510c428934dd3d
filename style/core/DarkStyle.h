// The dark variant of the default style, compiled into the program: its own
// resource folder, palettes and icon sets.
#pragma once

#include "style/core/QorvaStyle.h"

namespace Qorva {
namespace Style {

// Owns its standard palette, read from the compiled-in "Standard.palette".
class DarkStyle : public QorvaStyle
{
    Q_OBJECT

public:
    DarkStyle();
    ~DarkStyle() override;

    QPalette standardPalette() const override;
    bool loadStdPalette();
    bool loadExtPalette();

private:
    QPalette m_palette;
};

} // namespace Style
} // namespace Qorva
