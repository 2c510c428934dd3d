// The layered document format's panel: profile and metadata; transparency, layers and the application's data
// are always kept.
#pragma once

#include <QWidget>

class Ui_SaveOptionsQorvaClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsQorva;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsQorva : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsQorva(FileSaveOptionsQorva* options);
    ~SaveOptionsQorva() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsQorva* m_options;
    Ui_SaveOptionsQorvaClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
