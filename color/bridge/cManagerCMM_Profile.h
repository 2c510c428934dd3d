// The process-wide registry of named profiles: the built-in profiles under
// names that begin with an asterisk, the display profile "*SCREEN0", and
// profile files cached by path. Listeners learn through ProfileChanged when
// the profile behind a name is replaced.
#pragma once

#include "color/xform/cProfile.h"
#include "pixels/core/ChannelTypes.h"

#include <QObject>
#include <QString>

#include <map>
#include <mutex>

namespace Qorva {
namespace DataStorage {

namespace Detail {
// The one recursive mutex that guards the registry and the transform cache
// together. A standard mutex rather than a QMutex, whose lock the race detector
// cannot see in an uninstrumented Qt.
std::recursive_mutex& ManagerCMMMutex();
} // namespace Detail

struct sProfileCacheEntry
{
    CMM::cProfile::ptr_t profile;
    bool permanent = false;
};

// The entry set is guarded by Detail::ManagerCMMMutex(); every operation
// that reads or changes it holds the mutex, and signals are emitted with it held.
class cManagerCMM_Profile : public QObject
{
    Q_OBJECT

public:
    cManagerCMM_Profile();
    ~cManagerCMM_Profile() override;

    // The default profile name of a colour space; empty for none.
    QString ProfileName(ColorSpace space) const;
    // "*SCREEN%1" for a screen number, the primary screen (0) when negative.
    // The widget form belongs to the user interface, which knows the
    // widget's screen number.
    static QString ScreenProfileName(int screenNumber);

    CMM::cProfile::ptr_t Get(const QString& name) const;
    void Register(const char* name, const CMM::cProfile::ptr_t& profile);
    void Unregister(const char* name);

public slots:
    void Cleanup();
    void NotifyDisplayChanged();

signals:
    void ProfileChanged(Qorva::CMM::cProfile::ptr_t rNewProfile, Qorva::CMM::cProfile::ptr_t rOldProfile);

private:
    void CleanupLocked() const;

    // Ordered and unique by name (QString's less-than, case-sensitive).
    mutable std::map<QString, sProfileCacheEntry> m_entries;
};

// Created and initialised on first call; null after exit-time destruction.
cManagerCMM_Profile* ManagerCMM_Profile();

// (Re)registers "*SCREEN0": the profile file named by the setting
// "Color/DisplayProfile" of the application's settings, else the X11 root
// window's _ICC_PROFILE property, else the "*sRGB" profile.
void RegisterScreensProfile(cManagerCMM_Profile& registry);

} // namespace DataStorage
} // namespace Qorva
