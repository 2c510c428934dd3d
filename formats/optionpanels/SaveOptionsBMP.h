// The bitmap panel: transparency, run-length coding of gray rows and the row order.
#pragma once

#include <QWidget>

class Ui_SaveOptionsBMPClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsBMP;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsBMP : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsBMP(FileSaveOptionsBMP* options);
    ~SaveOptionsBMP() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chFlip_clicked(bool used);
    void on_chCompress_clicked(bool used);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsBMP* m_options;
    Ui_SaveOptionsBMPClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
