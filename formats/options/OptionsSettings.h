// Where the save options keep their last values: the application's settings
// file, reached from below the application object.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QSettings;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Decides at construction whether the options that hold it may read and
// write: only with a running QorvaApplication, and write back only when made
// on the application's thread. Every read or write pass opens its own
// QSettings object on the application's file, on the thread that runs the
// pass: one QSettings object is not safe from two threads, while separate
// objects on one file share the toolkit's per-file cache and see each
// other's values at once. The options may be released on the save thread, so
// no QSettings object outlives a pass.
class OptionsSettings
{
public:
    OptionsSettings();

    // False without a QorvaApplication: the options keep their defaults.
    bool CanRead() const { return m_canRead; }
    // False as well for options made on another thread (the batch): what a
    // batch forces must not become the user's choice.
    bool CanWrite() const { return m_canWrite; }

    // One pass over the settings; an empty pass (no application) answers
    // every read with its default and drops every write.
    class Pass
    {
    public:
        ~Pass();
        Pass(Pass&&) noexcept;
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        bool Bool(const char* key, bool defaultValue) const;
        // Stored text that is no integer reads as 0.
        int64_t Integer(const char* key, int64_t defaultValue) const;
        // Taken as the unsigned 32-bit number of the stored integer, so a
        // hand-edited -5 is a very large quality, not 0.
        uint32_t Unsigned(const char* key, uint32_t defaultValue) const;
        void Set(const char* key, const QVariant& value);

    private:
        friend class OptionsSettings;
        explicit Pass(std::unique_ptr<QSettings> settings);
        std::unique_ptr<QSettings> m_settings;
    };

    Pass Read() const;
    Pass Write() const;

private:
    bool m_canRead = false;
    bool m_canWrite = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
