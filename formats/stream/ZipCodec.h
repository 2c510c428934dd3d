// One zlib stream across all rows of a PSD channel, ended by FlushData.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <zlib.h>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns one zlib stream at a time (deflating or inflating), opened by the first
// row and ended by FlushData, which the destructor also calls.
class ZipCodec : public BaseCodec
{
public:
    explicit ZipCodec(BaseReadWrite* stream);
    ~ZipCodec() override;

    // Ends the current zlib stream. After decoding, the bytes read past the
    // stream's end go back into the stream.
    qint32 FlushData() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;
    qint32 DecodeRow(float* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint16* row, qint32 count) override;
    qint32 EncodeRow(const float* row, qint32 count) override;

protected:
    // This codec's own steps, which the typed rows of this class and of
    // ZipPredCodec call directly.
    qint32 EncodeBytes(const quint8* data, qint32 size);
    qint32 DecodeBytes(quint8* data, qint32 size);
    template <typename T> qint32 EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch);
    template <typename T> qint32 DecodeTyped(T* row, qint32 count);

    enum class State
    {
        Idle,
        Deflating,
        DeflatingFresh,
        Inflating,
        InflatingNoData,
        Finished
    };

    quint8 m_buffer[4096];
    z_stream m_zstream;
    std::vector<quint8> m_scratch8;
    std::vector<quint16> m_scratch16;
    std::vector<quint32> m_scratch32;
    State m_state = State::Idle;

private:
    void PushBackInput();
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
