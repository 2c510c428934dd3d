// The display profile of the screen that shows a widget. The colour bridge
// knows screens only by number, so the kit finds the widget's screen among
// the application's screens and asks the bridge for that screen's profile.
#pragma once

#include "color/xform/cProfile.h"

#include <QString>

class QWidget;

namespace Qorva {
namespace GUI {

// The index of the widget's screen among QGuiApplication::screens(); 0 (the
// primary screen) when it cannot be told.
int screenNumber(const QWidget* widget);
// The registry name of the profile of that screen ("*SCREEN" and the number).
QString screenProfileName(const QWidget* widget);
// The profile registered under that name; null without a registry.
CMM::cProfile::ptr_t screenProfile(const QWidget* widget);

} // namespace GUI
} // namespace Qorva
