// The per-run log: the process-wide message handler that writes critical and
// fatal messages to this run's log file and to the error stream, and ends the
// program on fatal messages and broken signal-slot connections.
#pragma once

#include <QFlags>
#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// Static functions over process-wide state. One mutex serialises the handler:
// it guards the file name and whether the header is still due, so that the
// header is written once per run and entries from many threads stay whole lines.
class QorvaLogger
{
public:
    enum Option
    {
        Reserved1 = 0x1,
        // Critical messages are written only while this bit is set.
        Critical = 0x2,
        Reserved4 = 0x4
    };
    Q_DECLARE_FLAGS(Options, Option)

    // The handler to install with qInstallMessageHandler. Debug, info and
    // warning messages give no entry; a message beginning "Object::connect" or
    // "QObject::connect" (the toolkit's report of a failed connection) is fatal
    // whatever its type. A fatal entry is written, then the process aborts.
    static void qorvaMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& text);

    // A new file name starts a new log: its first entry carries the header.
    static void SetLogFileName(const QString& path);
    static QString LogFileName();

    static Options getMask();
    static void setMask(Options mask);

    // The log folder in the user's data location. The log is set up before the
    // organisation and application names exist, so the folder cannot derive
    // from them.
    static QString LogFolder();

    // Creates the folder, rotates its logs, names this run's log "Qorva_" +
    // number + ".log" (number -1 when the folder cannot be listed), announces
    // the name on the error stream and makes it the log file. Returns the name.
    // The file itself appears with StartLogFile or the first entry.
    static QString SetupLog(const QString& folder);

    // Makes the named log file and writes its header into it, so that the
    // file the start announces is there from the start, also in a run
    // without entries; the error stream still gets the header with the first
    // entry. Empty when the file is made (or already has its header), else
    // why it cannot be.
    static QString StartLogFile();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QorvaLogger::Options)
