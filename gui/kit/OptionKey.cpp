// The Option key's keys and modifiers on this platform.
#include "gui/kit/OptionKey.h"

namespace Qorva {
namespace GUI {

bool IsOptionKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Control;
}

bool HasOptionModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::AltModifier | Qt::ControlModifier);
}

} // namespace GUI
} // namespace Qorva
