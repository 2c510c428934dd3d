// A slider style option that carries a brush for the slider's groove.
#pragma once

#include <QBrush>
#include <QStyleOptionSlider>

namespace Qorva {
namespace Style {

// Marks itself version 2 (Qt 5's slider option is version 1), so that
// qstyleoption_cast tells it from a plain slider option.
class ExtraOptionSlider : public QStyleOptionSlider
{
public:
    enum StyleOptionType
    {
        Type = SO_Slider
    };
    enum StyleOptionVersion
    {
        Version = 2
    };

    ExtraOptionSlider() { version = Version; }

    QBrush grooveBrush;
    int reserved = 0;
};

} // namespace Style
} // namespace Qorva
