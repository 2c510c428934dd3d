/*
 * Finds the crash-reporting library in one folder, opens it with dlopen and drives it through
 * function pointers looked up by name. The constructor does the work in a fixed order: choose the
 * folder, check that the library file exists, open it, look up the functions, create the instance,
 * then pass on the log folder. The destructor releases the instance before it unloads the library
 * that holds the instance's code. A static count makes a reporter constructed while another is
 * alive print a warning and load nothing.
 */
#include "app/startup/CrashReporter.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

namespace Qorva {

namespace {

using CreateFunction = void* (*)(const char*);
using SetKeyFunction = void (*)(void*, const char*, const char*);
using ReleaseFunction = void (*)(void*);

// The folder of the running program: never the working folder or a path
// from the environment, so that only an installed library is ever loaded.
QByteArray programFolder()
{
    // readlink adds no terminating zero, so the returned length bounds the string. An error (-1)
    // or an empty result gives an empty folder, which the constructor takes as nothing to load.
    char buffer[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return QByteArray();
    return QFileInfo(QString::fromLocal8Bit(buffer, int(length))).absolutePath().toLocal8Bit();
}

} // namespace

int CrashReporter::mInstances = 0;

const char* CrashReporter::libraryPathInBundle()
{
    // An installed program keeps its private libraries beside itself.
    return "libBreakpad.so";
}

QString CrashReporter::homeFolder()
{
    // A HOME that is set but empty counts as unset and falls through to the password entry.
    if (const char* home = std::getenv("HOME"); home && *home) return QString::fromLocal8Bit(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return QString();
}

QString CrashReporter::logFolderFor(const QString& home)
{
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty()) data = home + QStringLiteral("/.local/share");
    return data + QStringLiteral("/QORVA/Logs");
}

CrashReporter::CrashReporter(const char* bundlePath)
{
    // Counted before the check and for a refused reporter too, because the destructor lowers the
    // count in every case.
    ++mInstances;
    if (mInstances > 1) {
        std::fprintf(stderr, "*** WARNING: attempt to create second Breakpad ***\n");
        return;
    }

    QByteArray bundle;
    if (bundlePath) {
        std::fprintf(stderr, "Loading breakpad from bundle: %s\n", bundlePath);
        bundle = QByteArray(bundlePath);
    } else {
        std::fprintf(stderr, "Loading breakpad from main bundle\n");
        bundle = programFolder();
    }

    char path[1024] = {};
    const QByteArray full = bundle.isEmpty()
                                ? QByteArray()
                                : (bundle.endsWith('/') ? bundle : bundle + '/') + libraryPathInBundle();
    // A path that does not fit is not cut short: nothing is loaded.
    // The library is optional: an installation without it starts without a
    // word from the loader, and the result line below still says so.
    if (!full.isEmpty() && full.size() < int(sizeof(path)) && access(full.constData(), F_OK) == 0) {
        // The buffer is zero-filled and the size is below 1024, so at most 1023 bytes are copied
        // and the terminator stays.
        std::memcpy(path, full.constData(), std::size_t(full.size()));
        m_library = dlopen(path, RTLD_NOW);
        if (!m_library) {
            const char* error = dlerror();
            std::fprintf(stderr, "dlopen(%s, RTLD_NOW). Error: %s\n", path, error ? error : "");
        } else {
            auto create = reinterpret_cast<CreateFunction>(dlsym(m_library, "BreakpadCreate"));
            auto setKey = reinterpret_cast<SetKeyFunction>(dlsym(m_library, "BreakpadSetKeyValue"));
            // With either function missing the library stays open without an instance: isLoaded()
            // is true, isActive() is false, and the destructor still closes it.
            if (!create || !setKey) {
                std::fprintf(stderr, "create_function: %p set_key_function: %p\n",
                             reinterpret_cast<void*>(create), reinterpret_cast<void*>(setKey));
            } else {
                m_instance = create(bundle.constData());
                const QString home = homeFolder();
                if (m_instance && !home.isEmpty()) {
                    char logs[4096] = {};
                    std::snprintf(logs, sizeof(logs), "%s", logFolderFor(home).toUtf8().constData());
                    setKey(m_instance, "QorvaLogsPath", logs);
                }
            }
        }
    }
    std::fprintf(stderr, "Loading breakpad: %s\n", m_instance ? "OK" : "FAILED");
}

CrashReporter::~CrashReporter()
{
    --mInstances;
    // A refused reporter, or one that found no library, ends here with only the count changed.
    if (!m_library) return;
    auto release = reinterpret_cast<ReleaseFunction>(dlsym(m_library, "BreakpadRelease"));
    if (m_instance && release) {
        release(m_instance);
        m_instance = nullptr;
    }
    dlclose(m_library);
    m_library = nullptr;
}

} // namespace Qorva
