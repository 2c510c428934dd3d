// The Radiance HDR panel: the format has no choices, so the panel is empty.
#pragma once

#include <QWidget>

class Ui_SaveOptionsHDRClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsHDR;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsHDR : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsHDR(FileSaveOptionsHDR* options);
    ~SaveOptionsHDR() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private:
    FileSaveOptionsHDR* m_options;
    Ui_SaveOptionsHDRClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
