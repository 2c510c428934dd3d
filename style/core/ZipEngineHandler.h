// Serves every file name that begins with "$" from one zip archive, so that a
// style's palettes and images are read from the archive without unpacking it.
#pragma once

#include <QtCore/private/qabstractfileengine_p.h>

#include <string>

namespace Qorva {
namespace Style {

// Owns the open archive handle (shared with its engines) and the password.
// Qt registers the handler at construction and unregisters it at
// destruction; the newest handler is asked first.
class ZipEngineHandler : public QAbstractFileEngineHandler
{
public:
    // `path` may carry the password after a "|". Throws std::runtime_error
    // "Not open zip file!" (no archive, no readable "Standard.palette") or
    // "Wrong password!".
    explicit ZipEngineHandler(const QString& path);
    ~ZipEngineHandler() override;

    // An engine over the member the name gives ("$/" + member path); null for
    // other names and for missing members.
    QAbstractFileEngine* create(const QString& fileName) const override;

private:
    void* m_archive = nullptr;
    std::string m_password;
};

} // namespace Style
} // namespace Qorva
