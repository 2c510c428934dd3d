// Fujifilm's unpacked raw data of the kind stored as pairs of 16-bit rows
// that are summed sample by sample into one output row.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Stateless between rows; keeps only a scratch row for the second stored row.
class FujiCodec : public BaseCodec
{
public:
    explicit FujiCodec(BaseReadWrite* stream);
    ~FujiCodec() override;

    using BaseCodec::DecodeRow;
    // n; a short first row gives the words it read, a short second row the
    // samples completed.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    std::vector<quint16> m_second;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
