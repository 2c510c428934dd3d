// The per-file information of the dialog's model.
#include "filedialog/model/FileExtInfo.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// A path that shares no string data with the caller's, so that no
// reference count of the caller's objects is touched from another thread.
QString deepCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace

// The file information is kept as the listing made it: only the GUI thread
// reads it, and what the folder walk already knows of the entry (whether it
// is a file, a folder or a link) spares the icon provider its status reads.
FileExtInfo::FileExtInfo(const QFileInfo& info)
    : fileInfo(info), absolutePath(deepCopy(info.absoluteFilePath())), permissions()
{
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
