// The crash reporter of the program: loads the crash-reporting library from
// the program's installation folder when one is installed there, starts it
// and tells it where the application writes its logs. A missing or broken
// library never stops the program; what happened goes to standard error.
#pragma once

#include <QString>

namespace Qorva {

// One per process for the whole run, created before the application object.
// The library is reached only through three C functions looked up by name:
//   void* BreakpadCreate(const char* bundlePath)
//   void  BreakpadSetKeyValue(void* instance, const char* key, const char* value)
//   void  BreakpadRelease(void* instance)
// All three take and give UTF-8 C strings; the bundle path stands for the
// bundle's description the library reads its settings from.
class CrashReporter
{
public:
    // bundlePath null: the folder of the running program.
    explicit CrashReporter(const char* bundlePath);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Reporters constructed and not yet destroyed.
    static int instances() { return mInstances; }
    bool isLoaded() const { return m_library != nullptr; }
    bool isActive() const { return m_instance != nullptr; }

    // Where the library is looked for, in the bundle folder (the program's
    // own folder when none is given). A folder without it loads nothing and
    // prints no loader error.
    static const char* libraryPathInBundle();
    // The application's log folder for a home folder: the user's data folder
    // (XDG_DATA_HOME when set, else home/.local/share) + "/QORVA/Logs".
    static QString logFolderFor(const QString& home);
    // "HOME", else the home folder of the current user's password entry;
    // empty when neither gives one.
    static QString homeFolder();

private:
    void* m_instance = nullptr;
    void* m_library = nullptr;
    static int mInstances;
};

} // namespace Qorva
