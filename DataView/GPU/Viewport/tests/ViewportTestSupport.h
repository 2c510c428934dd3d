// Shared pieces of the viewport's GL tests: RGBA pyramids from a colour
// function, a shown and active viewport, frames rendered until they settle
// (in a few rounds for the viewport alone, in a while for a whole window),
// and the CPU oracle of the main plane over the transparency chessboard.
#pragma once

#include "DataView/GPU/OGL/tests/GLTestSupport.h"
#include "DataView/GPU/OGL/tests/PyramidFixtures.h"
#include "DataView/GPU/Viewport/FastViewport.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "pixels/testsupport/Settle.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Qorva {
namespace GPU {
namespace Test {

using ColorFn = std::function<QRgb(int x, int y)>;

inline CMM::cProfile::ptr_t SRGB()
{
    return DataStorage::ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
}

inline ChannelSet RGBA()
{
    return ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
}

inline ChannelSet RGB()
{
    return ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false);
}

// Channel slots of an RGB(A) set are red, green, blue, alpha.
inline double Component(QRgb c, int k)
{
    const int v = k == 0 ? qRed(c) : k == 1 ? qGreen(c) : k == 2 ? qBlue(c) : qAlpha(c);
    return v / 255.0;
}

inline std::unique_ptr<DataPyramid> ColorPyramid(const SizeT<int>& size, const ColorFn& f, bool alpha = true)
{
    return MakePyramid(alpha ? RGBA() : RGB(), DataStorage::ChannelTypeUInt8, size, SRGB(),
                       [f](int k, int x, int y) { return Component(f(x, y), k); });
}

// A single 8-bit channel (a mask): the value function gives 0 to 255.
inline std::unique_ptr<DataPyramid> MaskPyramid(const SizeT<int>& size, const std::function<int(int, int)>& f)
{
    return MakePyramid(ChannelSet(1, DataStorage::ChannelAlpha), DataStorage::ChannelTypeUInt8, size,
                       CMM::cProfile::ptr_t(), [f](int, int x, int y) { return f(x, y) / 255.0; });
}

namespace Detail {
inline QImage SettledFrame(FastViewport& v, bool holdAnimation, int pauseMs, int timeoutMs)
{
    QImage last = v.grabFramebuffer();
    if (holdAnimation) v.StopAnimationTimer();
    const QString name =
        v.objectName().isEmpty() ? QString::fromLatin1(v.metaObject()->className()) : v.objectName();
    TestSupport::Settle(
        "the frame of the viewport \"" + name.toStdString() + '"',
        [&] {
            // What was posted since the last grab (a tile uploaded, a resize)
            // belongs in the next frame.
            QCoreApplication::processEvents();
            QImage next = v.grabFramebuffer();
            // Each frame starts the timer of the ants again; stopped, they
            // stand where they are until the test moves them.
            if (holdAnimation) v.StopAnimationTimer();
            const bool same = next == last && (holdAnimation || v.Scheduler().Pending() == 0);
            last = std::move(next);
            return same;
        },
        pauseMs, timeoutMs);
    return last;
}
} // namespace Detail

// The frame once two grabbed in a row, pauseMs apart with events handled,
// agree and the viewport has no tile left to draw; for a window whose tiles
// arrive from work threads. Fails the test, naming the viewport, when that
// never happens within timeoutMs, and returns the last frame.
inline QImage SettledFrame(FastViewport& v, int pauseMs = 20, int timeoutMs = 20000)
{
    return Detail::SettledFrame(v, false, pauseMs, timeoutMs);
}

// The same for a viewport whose selection ants run, which asks for frames
// for as long as they do: the ants are held still (their timer stopped) from
// the first grab, and stay so until the test steps their clock or the view
// changes.
inline QImage StillFrame(FastViewport& v, int pauseMs = 20, int timeoutMs = 20000)
{
    return Detail::SettledFrame(v, true, pauseMs, timeoutMs);
}

inline void ShowActive(FastViewport& v, int w, int h)
{
    ShowAndWait(v, w, h);
    QApplication::setActiveWindow(&v);
}

// The chessboard colour under a viewport pixel for a grid whose first tile
// starts at the screen point origin (cells of 8, 255 at the origin).
inline int Chess(int x, int y, const PointT<double>& origin)
{
    const int tx = int(std::floor(x - origin.x)) & 63, ty = int(std::floor(y - origin.y)) & 63;
    return ((tx & 8) == 0) == ((ty & 8) == 0) ? 255 : 214;
}

// The main plane as the viewport draws it with nearest sampling: the image
// composited over the chessboard by its alpha.
inline QRgb MainPlaneOracle(const FastViewport& v, const ColorFn& f, int x, int y)
{
    const PointT<double> p = v.Viewport2Image(PointT<double>(x + 0.5, y + 0.5));
    const QRgb c = f(int(std::floor(p.x)), int(std::floor(p.y)));
    const int chess = Chess(x, y, v.Image2Viewport(PointT<double>(0, 0)));
    const double a = qAlpha(c) / 255.0;
    auto mix = [&](int ch) { return int(std::lround(ch * a + chess * (1 - a))); };
    return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

inline int MaxDifference(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The largest channel difference between two frames.
inline int FrameDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1000;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, MaxDifference(a.pixel(x, y), b.pixel(x, y)));
    return worst;
}

} // namespace Test
} // namespace GPU
} // namespace Qorva
