// The base of the 16-bit codecs that yield one sample at a time from a byte
// source: the source and the row loop over the codec's own Get12Bits.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/rawdecode/SampleLoop.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Unpacker derives from SampleCodec<Unpacker> and has int Get12Bits(); the
// call is resolved at compile time, as it is made once a sample.
template <class Unpacker> class SampleCodec : public BaseCodec
{
public:
    explicit SampleCodec(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

    using BaseCodec::DecodeRow;
    // n, or the samples formed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override
    {
        return DecodeSamples(m_source, row, count,
                             [this] { return static_cast<Unpacker*>(this)->Get12Bits(); });
    }

protected:
    ByteSource m_source;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
