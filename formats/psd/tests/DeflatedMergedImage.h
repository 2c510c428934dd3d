// A merged image for crafted documents of any size: a gray square of zeros
// deflated a row at a time, a few hundred kilobytes for the largest sides.
#pragma once

#include <QByteArray>

#include <vector>

#include <zlib.h>

namespace PsdTest {

// The compression code of zip data (2) and the stream.
inline QByteArray DeflatedMergedImage(int side)
{
    QByteArray bytes("\0\2", 2);
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray row(side, '\0');
    std::vector<Bytef> out(1 << 16);
    for (int y = 0; y <= side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = y < side ? uInt(side) : 0;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, y < side ? Z_NO_FLUSH : Z_FINISH);
            bytes.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return bytes;
}

} // namespace PsdTest
