// The PSD panel: transparency, profile, metadata and layers.
#pragma once

#include <QWidget>

class Ui_SaveOptionsPSDClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsPSD;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsPSD : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsPSD(FileSaveOptionsPSD* options);
    ~SaveOptionsPSD() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_chLayers_clicked(bool used);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsPSD* m_options;
    Ui_SaveOptionsPSDClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
