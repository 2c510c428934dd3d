// The Option key of the tools on this platform: Alt, and Ctrl beside it,
// because the common window managers take Alt with a click or the wheel for
// themselves, so that Alt alone would leave a tool's second mode out of reach.
#pragma once

#include <Qt>

namespace Qorva {
namespace GUI {

// Whether the key (a Qt::Key value of a press or release) is an Option key.
bool IsOptionKey(int key);
// Whether the modifiers of a mouse or wheel event hold an Option key.
bool HasOptionModifier(Qt::KeyboardModifiers modifiers);

} // namespace GUI
} // namespace Qorva
