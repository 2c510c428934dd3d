// The exception of all file-format code: one message for the user, translated
// in the context "FileFormat" except where a codec passes on zlib's own text.
#pragma once

#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Thrown by value, caught by reference. Deliberately no base class: the
// formats catch exactly this type and turn anything else into
// "Unknown exception".
class FileFormatError
{
public:
    // Takes the message as it is (zlib's texts are passed on untranslated).
    explicit FileFormatError(const QString& message) : m_message(message) {}

    // The source text translated in the context "FileFormat"; callers mark the
    // literal with QT_TRANSLATE_NOOP("FileFormat", ...) so it is extracted.
    static FileFormatError Translated(const char* sourceText);

    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
