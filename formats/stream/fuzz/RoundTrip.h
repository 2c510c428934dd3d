// The encoder half of the codec fuzz targets: the data encoded as rows of n
// samples through one codec and decoded back through a fresh one of the same
// kind must give the same samples.
#pragma once

#include "formats/stream/fuzz/FuzzSupport.h"

#include <cstring>
#include <functional>

namespace LarkfenFuzz {

using MakeCodec = std::function<BaseCodec*(BaseReadWrite*)>;

template <typename T>
void RoundTrip(const QByteArray& data, std::uint16_t order, quint32 n, int maxRows, const MakeCodec& make)
{
    if (n == 0) return;
    const std::size_t rowBytes = std::size_t(n) * sizeof(T);
    const int rows = std::max(1, std::min(maxRows, int(std::size_t(data.size()) / rowBytes)));
    std::vector<T> source(std::size_t(rows) * n);
    std::memcpy(source.data(), data.constData(),
                std::min(source.size() * sizeof(T), std::size_t(data.size())));
    // Floats are compared by bits: NaNs must survive too.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        BaseReadWrite out(&buffer, order);
        out.SetCodec(boost::shared_ptr<BaseCodec>(make(&out)));
        for (int r = 0; r < rows; ++r)
            Step(false, [&] { out.WriteEncoded(source.data() + std::size_t(r) * n, n); });
        Step(false, [&] { out.SetCodec(boost::shared_ptr<BaseCodec>(new BaseCodec(&out))); });
    }
    buffer.seek(0);
    BaseReadWrite in(&buffer, order);
    in.SetCodec(boost::shared_ptr<BaseCodec>(make(&in)));
    for (int r = 0; r < rows; ++r) {
        std::vector<T> row(n);
        qint32 got = 0;
        Step(false, [&] { got = in.ReadDecoded(row.data(), n); });
        if (got != qint32(n) || std::memcmp(row.data(), source.data() + std::size_t(r) * n, rowBytes) != 0)
            Fail();
    }
}

} // namespace LarkfenFuzz
