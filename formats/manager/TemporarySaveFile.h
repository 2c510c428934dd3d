// The file a save writes into before it becomes the target: new, uniquely
// named, in the target's folder, and open for reading and writing (writers
// that link their pages read back what they wrote).
#pragma once

#include <QFile>
#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns the temporary file until Commit puts it in the target's place; a file
// that was not committed is removed when the object goes away. Never touches
// any file but its own and, on commit, the target.
class TemporarySaveFile
{
public:
    explicit TemporarySaveFile(const QString& targetPath);
    ~TemporarySaveFile();
    TemporarySaveFile(const TemporarySaveFile&) = delete;
    TemporarySaveFile& operator=(const TemporarySaveFile&) = delete;

    // Creates the file; false with ErrorString when it cannot be made.
    bool Open();
    QIODevice* Device() { return &m_file; }
    const QString& FileName() const { return m_name; }

    // Writes out what is buffered, gives the file the target's permissions
    // (the usual ones for a new target), forces it to disk and renames it
    // over the target in one step. False with ErrorString when any step
    // fails; the target is then unchanged and the temporary file removed.
    bool Commit();
    // Removes the temporary file.
    void Discard();

    const QString& ErrorString() const { return m_error; }
    // What the system said when a read or write of the device failed, as
    // "No space left on device"; empty while it has not failed.
    QString DeviceError() const;

private:
    QString m_targetPath;
    QString m_name;
    QFile m_file;
    QString m_error;
    bool m_exists = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
