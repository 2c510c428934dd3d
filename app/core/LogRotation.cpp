#include "app/core/LogRotation.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <utility>

namespace Qorva {

namespace {

// The number of a log's name, or false when the name is not one of a log.
bool logNumber(const QByteArray& name, int* number)
{
    if (name.size() <= 10) return false;
    int pos;
    if (name.startsWith("Qorva_"))
        pos = 6;
    else if (name.startsWith("QorvaRPC_"))
        pos = 9;
    else
        return false;

    bool negative = false;
    if (name[pos] == '-' || name[pos] == '+') negative = name[pos++] == '-';
    const int digitsStart = pos;
    long long value = 0;
    while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9') {
        value = value * 10 + (name[pos++] - '0');
        // The run number is the highest plus 1, so INT_MAX itself cannot count.
        if (value > static_cast<long long>(INT_MAX) - 1 + (negative ? 2 : 0)) return false;
    }
    if (pos == digitsStart) return false;
    // The number must end exactly where the four-character extension begins;
    // what those four characters are does not matter.
    if (pos != name.size() - 4) return false;
    *number = static_cast<int>(negative ? -value : value);
    return true;
}

bool isFile(const QByteArray& path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int LogRotation::Rotate(const QString& folder)
{
    const QByteArray folderPath = QFile::encodeName(folder);
    DIR* dir = ::opendir(folderPath.constData());
    if (!dir) return -1;

    std::set<std::pair<int, QByteArray>> logs;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        int number;
        if (logNumber(name, &number) && isFile(folderPath + '/' + name)) logs.emplace(number, name);
    }
    ::closedir(dir);

    // A log that cannot be deleted stays; the next run tries again.
    while (logs.size() > static_cast<size_t>(kKeptLogs)) {
        ::unlink((folderPath + '/' + logs.begin()->second).constData());
        logs.erase(logs.begin());
    }
    return logs.empty() ? 1 : logs.rbegin()->first + 1;
}

} // namespace Qorva
