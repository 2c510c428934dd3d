#include "formats/manager/FileDialogs.h"

#include <atomic>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
std::atomic<FileDialogs*> g_installed{nullptr};
}

FileDialogs::~FileDialogs()
{
    // A dialog set that goes away uninstalls itself, so no manager calls a
    // destroyed object.
    FileDialogs* self = this;
    g_installed.compare_exchange_strong(self, nullptr);
}

FileDialogs* FileDialogs::Installed()
{
    return g_installed.load();
}

void FileDialogs::Install(FileDialogs* dialogs)
{
    g_installed.store(dialogs);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
