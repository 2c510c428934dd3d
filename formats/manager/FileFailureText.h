// What a user reads when a file cannot be opened or saved: the manager's own
// error text (a format's message or the file layer's) says little to someone
// who does not know which file was meant, so a second line names the file and
// says in plain words what is wrong with it and what to do.
#pragma once

#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The reasons are found by looking at the file and its folder as they are
// now, right after the failure; they run on any thread.
class FileFailureText
{
public:
    // The error, then the reason as a second line; the error alone when it is
    // empty or there is no path.
    static QString Opening(const QString& path, const QString& error);
    static QString Saving(const QString& path, const QString& error);

    // The second lines alone: why the file at path could not be opened (it
    // is missing, a folder, unreadable, empty, not a picture, or else), or
    // why nothing could be saved under path (its folder is missing, is a
    // file, cannot be written, the disk is full, or else).
    static QString OpeningReason(const QString& path, const QString& error);
    static QString SavingReason(const QString& path, const QString& error);

    // A failed save as a message box shows it: the heading says in the
    // user's language that the picture was not saved and, where it is known,
    // why (no room, a disk that can only be read, no folder, no permission);
    // the reason is SavingReason's sentence; the detail keeps the format's
    // and the system's own lines (`systemError`, such as "No space left on
    // device", which also tells a full disk when the format only says where
    // it stopped writing).
    struct SavingFailure
    {
        QString heading;
        QString reason;
        QString detail;
    };
    static SavingFailure DescribeSaving(const QString& path, const QString& error,
                                        const QString& systemError);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
