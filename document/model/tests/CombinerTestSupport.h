// Helpers of the combiner and blend-if tests: typed sample access to channels
// and planes, pattern fills that cross tile edges, and a capture of critical
// log lines.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/processing/SampleArithmetic.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace CombinerTest {

using namespace Qorva;
using namespace Qorva::DataStorage;

// Writes f(x, y) into every element of the channel, tile by tile.
template <int T> void fill(DataChannel& c, const std::function<SampleT<T>(int, int)>& f)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        const RectT<int> r = c.tileRect(t);
        DataChannel::TileReadWrite w(&c, t);
        auto* d = reinterpret_cast<SampleT<T>*>(w.prepareForWrite());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                d[(y - r.top) * 64 + (x - r.left)] = f(x, y);
    }
}

template <int T> void fill(PixelPlane& p, int id, const std::function<SampleT<T>(int, int)>& f)
{
    fill<T>(*p.channelReadWrite(id), f);
}

template <int T> SampleT<T> at(const DataChannel& c, int x, int y)
{
    return c.getElementT<SampleT<T>>(PointT<int>(x, y));
}

template <int T> SampleT<T> at(const PixelPlane& p, int id, int x, int y)
{
    return at<T>(*p.channelReadOnly(id), x, y);
}

// A sample of type T from a fraction of full scale in [0, 1].
template <int T> SampleT<T> level(double f)
{
    if constexpr (T == -3)
        return static_cast<float>(f);
    else
        return static_cast<SampleT<T>>(f * Sample<T>::full + 0.5);
}

// Every element of the two channels equal (bitwise for floats, so NaN and -0
// differences count).
template <int T> bool sameSamples(const DataChannel& a, const DataChannel& b)
{
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const SampleT<T> u = at<T>(a, x, y), v = at<T>(b, x, y);
            if (std::memcmp(&u, &v, sizeof u) != 0) return false;
        }
    return true;
}

// Captures critical messages while alive.
using CriticalLog = TestSupport::MessageCapture;

} // namespace CombinerTest
