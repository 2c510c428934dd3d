// Fuzz target of the byte-order stream: reads at a cursor and at the position,
// buffer reads that count, and pass-through rows. The first byte chooses the
// byte order, the next eight a script of reads, the rest is the data.
#include "formats/stream/fuzz/FuzzSupport.h"

using namespace LarkfenFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const std::uint16_t order = (h.Byte() & 1) ? 0x4D4D : 0x4949;
    // A vector rather than an array: over a fixed array GCC 12 at -O3 splits
    // this loop and warns of a write past the end that cannot happen.
    std::vector<std::uint8_t> script(8);
    for (std::uint8_t& op : script)
        op = h.Byte();
    FuzzStream f(h.Rest(), order);
    BaseReadWrite& s = *f.stream;
    const qint64 size0 = s.Size();
    for (std::uint8_t op : script) {
        const quint32 n = op >> 3;
        quint64 cursor = quint64(op >> 3) * 3;
        switch (op & 7) {
        case 0:
            Step(true, [&] {
                const qint64 before = s.Position();
                const quint64 c0 = cursor;
                try {
                    s.ReadLong(cursor);
                } catch (const FileFormatError&) {
                    if (s.Position() != before || cursor != c0) Fail();
                    throw;
                }
                if (s.Position() != before || cursor != c0 + 4) Fail();
            });
            break;
        case 1:
            Step(true, [&] {
                s.GetChar(cursor);
                s.ReadWord(cursor);
                s.ReadDouble(cursor);
                s.ReadFloat(cursor);
                s.ReadLongLong(cursor);
            });
            break;
        case 2:
            Step(true, [&] {
                s.ReadWord();
                s.ReadFloat();
                s.GetChar();
            });
            break;
        case 3: {
            std::vector<quint8> bytes(n);
            const qint64 got = s.ReadBuffer(bytes.data(), qint64(n), cursor);
            CheckCount(got, n);
            break;
        }
        case 4:
            DecodeRows<quint8>(s, 1, n, false);
            DecodeRows<quint16>(s, 1, n, false);
            break;
        case 5:
            DecodeRows<float>(s, 1, n, false);
            DecodeRows<double>(s, 1, n, false);
            break;
        case 6: {
            std::vector<quint32> longs(n);
            CheckCount(s.ReadBuffer(longs.data(), qint64(n)), n);
            break;
        }
        default:
            s.Seek(quint64(op >> 3));
            s.Skip(-qint64(op & 0x18));
            break;
        }
        if (s.Size() != size0) Fail();
    }
    return 0;
}
