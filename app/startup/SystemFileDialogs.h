// The open and save dialogs of the program as the desktop's standard file
// dialogs show them, installed behind the format manager's dialog seam.
#pragma once

#include "formats/manager/FileDialogs.h"

namespace Qorva {

class SystemFileDialogs : public Document::FileFormat::FileDialogs
{
public:
    // Installs itself; the destructor takes it out again.
    SystemFileDialogs();
    ~SystemFileDialogs() override;

    bool ExecLoadDialog(QWidget* parent, const Document::FileFormat::FileFormatManager& manager,
                        const QString& path, bool multiple, QStringList& selected) override;
    bool ExecSaveDialog(const Document::FileFormat::SaveDialogRequest& request,
                        Document::FileFormat::FileFormatBase::OptionsPtr& options) override;

    // The name filters of the formats that can do the action: "All images"
    // with every pattern first on loading, then one per format.
    static QStringList nameFilters(const Document::FileFormat::FileFormatManager& manager, bool save);
};

} // namespace Qorva
