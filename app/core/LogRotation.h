// The rotation of the per-run log files in the log folder: old logs are deleted
// so that the folder does not grow without bound, and the run takes the next
// number.
#pragma once

#include <QString>

namespace Qorva {

class LogRotation
{
public:
    // How many logs of earlier runs a rotation leaves; with this run's own log
    // the folder then holds one more.
    static const int kKeptLogs = 49;

    // Counts the files named "Qorva_" or "QorvaRPC_", a decimal number and four
    // more characters, deletes those with the lowest numbers (at equal numbers
    // the smaller name in byte order first) until kKeptLogs remain, and returns
    // the highest number plus 1, or 1 for a folder without logs. A folder that
    // cannot be listed gives -1 and loses nothing. Only files are counted and
    // deleted; a number that does not fit an int does not count.
    static int Rotate(const QString& folder);
};

} // namespace Qorva
