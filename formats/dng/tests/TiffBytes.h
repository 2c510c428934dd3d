// The byte-level pieces of the in-memory TIFF test writers: numbers put in
// either byte order, appended or patched in place, and the file's header.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace TiffTestBytes {

// v in the byte order, appended.
template <class T> void PutNumber(QByteArray& out, T v, bool big)
{
    uchar b[sizeof(T)];
    if (big)
        qToBigEndian<T>(v, b);
    else
        qToLittleEndian<T>(v, b);
    out.append(reinterpret_cast<const char*>(b), int(sizeof(T)));
}

inline void Put16(QByteArray& out, uint32_t v, bool big)
{
    PutNumber<quint16>(out, quint16(v), big);
}

inline void Put32(QByteArray& out, uint32_t v, bool big)
{
    PutNumber<quint32>(out, v, big);
}

inline void Put64(QByteArray& out, uint64_t v, bool big)
{
    PutNumber<quint64>(out, v, big);
}

inline void Set32(QByteArray& out, int at, uint32_t v, bool big)
{
    uchar* p = reinterpret_cast<uchar*>(out.data()) + at;
    if (big)
        qToBigEndian<quint32>(v, p);
    else
        qToLittleEndian<quint32>(v, p);
}

inline uint32_t Get32(const QByteArray& in, int at, bool big)
{
    const uchar* p = reinterpret_cast<const uchar*>(in.constData()) + at;
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

// The byte-order mark, 42 and an IFD0 offset of 0 that Set32 patches once
// IFD0 is written.
inline QByteArray Header(bool big)
{
    QByteArray out(big ? "MM" : "II");
    Put16(out, 42, big);
    Put32(out, 0, big);
    return out;
}

// Pads out to an even size, where TIFF wants every block and directory to
// start, and returns that size.
inline uint32_t EvenEnd(QByteArray& out)
{
    if (out.size() & 1) out.append('\0');
    return uint32_t(out.size());
}

// Appends block at an even offset and returns that offset.
inline uint32_t AppendEven(QByteArray& out, const QByteArray& block)
{
    const uint32_t at = EvenEnd(out);
    out.append(block);
    return at;
}

} // namespace TiffTestBytes
