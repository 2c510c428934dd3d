#include "formats/optionpanels/SaveOptionsHDR.h"

#include "formats/options/FileSaveOptionsHDR.h"
#include "ui_SaveOptionsHDR.h"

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
