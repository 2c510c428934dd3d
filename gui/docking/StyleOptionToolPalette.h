// The style option with which a tool palette asks the style for its
// background and its handle: the generic option fields plus where the main
// window holds the palette, whether it can be dragged and its spacing.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QStyleOption>

namespace Qorva {
namespace GUI {

class StyleOptionToolPalette : public QStyleOption
{
public:
    enum StyleOptionVersion
    {
        Version = 1
    };

    StyleOptionToolPalette() : QStyleOption(Version, SO_Default) {}

    // 0 when no main window filled it in.
    GUI::fDockArea fDockArea;
    bool movable = false;
    int spacing = 0;
};

} // namespace GUI
} // namespace Qorva
