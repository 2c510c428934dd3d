// The PNG panel: transparency, profile, interlacing, resolution and the deflate level.
#pragma once

#include <QWidget>

class Ui_SaveOptionsPNGClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsPNG;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsPNG : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsPNG(FileSaveOptionsPNG* options);
    ~SaveOptionsPNG() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chInterlaced_clicked(bool used);
    void on_chResolution_clicked(bool used);
    void on_spinBoxCompr_valueChanged(int value);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsPNG* m_options;
    Ui_SaveOptionsPNGClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
