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

// The base of the unpackers that take 12-bit fields from 32-bit words read
// in the stream's byte order: the bit buffer and the count of its bits not
// yet used carry over between rows, and a sample may span two words.
template <class Unpacker> class WordSampleCodec : public SampleCodec<Unpacker>
{
public:
    using SampleCodec<Unpacker>::SampleCodec;

protected:
    quint32 m_bitBuffer = 0;
    qint32 m_bitsLeft = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
