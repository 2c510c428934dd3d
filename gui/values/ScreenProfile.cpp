// The display profile of the screen that shows a widget.
#include "gui/values/ScreenProfile.h"

#include "color/bridge/cManagerCMM_Profile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Qorva {
namespace GUI {

int screenNumber(const QWidget* widget)
{
    if (!widget) return 0;
    const int index = QGuiApplication::screens().indexOf(widget->screen());
    return index < 0 ? 0 : index;
}

QString screenProfileName(const QWidget* widget)
{
    return DataStorage::cManagerCMM_Profile::ScreenProfileName(screenNumber(widget));
}

CMM::cProfile::ptr_t screenProfile(const QWidget* widget)
{
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    return registry ? registry->Get(screenProfileName(widget)) : CMM::cProfile::ptr_t();
}

} // namespace GUI
} // namespace Qorva
