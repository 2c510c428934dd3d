// The TIFF panel: compression with its JPEG quality, byte order, pixel order
// and the optional parts of the file. It keeps the choices consistent: JPEG
// only for 8-bit data whose transparency is not kept, and with JPEG always
// interleaved pixels and rows per strip in multiples of 16.
#pragma once

#include <QWidget>

class Ui_SaveOptionsTiffClass;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsTiff;

// Writes every change into its options at once. Holds a plain pointer to the
// options, which delete the panel when it has no parent, so the panel must
// not outlive them. The division into strips or tiles is not offered: its
// group stays hidden and the options keep the division of the image's size.
class SaveOptionsTiff : public QWidget
{
    Q_OBJECT

public:
    explicit SaveOptionsTiff(FileSaveOptionsTiff* options);
    ~SaveOptionsTiff() override;

signals:
    // The options' whole lost features after a click on an option check box.
    void Attention(int lostFeatures);

private slots:
    // Connected by name when the form is set up.
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_chLayers_clicked(bool used);
    void on_spinBoxQ_valueChanged(int value);
    void on_spinBoxRPS_valueChanged(int value);
    void on_spinBoxWd_valueChanged(int value);
    void on_spinBoxHg_valueChanged(int value);

    // Radio-button slots; each does nothing when its button is unticked,
    // except the JPEG one, which then undoes the JPEG set-up.
    void OnCompression(bool checked);
    void OnCompressionJpeg(bool checked);
    // Not connected: the division group is hidden.
    void OnDivisionChanged(bool checked);
    void OnEndianChanged(bool checked);
    void OnPlanarChanged(bool checked);

protected:
    // The panel may be shown while the interface language changes.
    void changeEvent(QEvent* event) override;

private:
    // The form's texts and the description of the data, which the form
    // leaves as "*".
    void retranslate();

    FileSaveOptionsTiff* m_options;
    Ui_SaveOptionsTiffClass* m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
