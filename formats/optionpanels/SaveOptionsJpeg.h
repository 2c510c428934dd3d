// The JPEG panel: profile, metadata and quality.
#pragma once

#include <QWidget>

class Ui_SaveOptionsJpegClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsJpeg;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them.
class SaveOptionsJpeg : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsJpeg(FileSaveOptionsJpeg* options);
    ~SaveOptionsJpeg() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_spinBoxQ_valueChanged(int value);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsJpeg* m_options;
    Ui_SaveOptionsJpegClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
