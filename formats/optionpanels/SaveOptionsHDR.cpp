/*
 * Sets up the form on construction and frees it on destruction; with no choices to apply, nothing
 * here reads or writes the options.
 */
#include "formats/optionpanels/SaveOptionsHDR.h"

#include "formats/optionpanels/Ui_SaveOptionsHDRClass.h"
#include "formats/options/FileSaveOptionsHDR.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveOptionsHDR::SaveOptionsHDR(FileSaveOptionsHDR* options)
    : m_options(options), m_ui(new Ui_SaveOptionsHDRClass)
{
    m_ui->setupUi(this);
}

SaveOptionsHDR::~SaveOptionsHDR()
{
    delete m_ui;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
