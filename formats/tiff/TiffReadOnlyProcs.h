// The client procedures of a read-only library handle of our own over a
// source that keeps its own read position, so that the handle never moves
// what another reads through: no writes, no mapping, and seeks within the
// source's size.
#pragma once

#include <tiffio.h>

#include <QtGlobal>

#include <cstdio>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Source has a quint64 `position` and a `Size()` in bytes; Read is its own.
template <class Source> struct TiffReadOnlyProcs
{
    static Source& Of(thandle_t handle) { return *static_cast<Source*>(handle); }

    static tmsize_t Write(thandle_t, void*, tmsize_t) { return tmsize_t(-1); }

    static toff_t Seek(thandle_t handle, toff_t offset, int whence)
    {
        Source& source = Of(handle);
        qint64 target = qint64(offset);
        if (whence == SEEK_CUR)
            target = qint64(source.position) + qint64(offset);
        else if (whence == SEEK_END)
            target = qint64(source.Size()) + qint64(offset);
        if (target < 0) return toff_t(-1);
        source.position = quint64(target);
        return toff_t(source.position);
    }

    static int Close(thandle_t) { return 0; }

    static toff_t Size(thandle_t handle) { return toff_t(Of(handle).Size()); }

    static int Map(thandle_t, void**, toff_t*) { return 0; }

    static void Unmap(thandle_t, void*, toff_t) {}
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
