// Opening the public PSD test files through the format manager, and merging
// a document's layers through the compositing graph.
#include "formats/testsupport/PsdFixtures.h"

#include "color/planes/InterleavedAccess.h"
#include "document/compositing/cSceneGraph.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/Fixtures.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace testsupport {

using namespace DataStorage;

QString PsdFixturePath(const QString& name)
{
    return TestSupport::FixturePath(QStringLiteral("psd-tools/psd_files/") + name);
}

bool OpenPsdFixture(const QString& name, PsdFixture& out)
{
    const QString path = QFileInfo(name).isAbsolute() ? name : PsdFixturePath(name);
    FileFormatManager manager(/*qorva=*/false, /*psd=*/true, /*raw=*/false, /*images=*/false, /*hdr=*/false);
    manager.SetSilentMode(true);
    // Clearing the snapshots first keeps a reused fixture from still answering with its earlier
    // document when this load fails.
    out.snapshots = snapshots_t();
    // An empty snapshot list counts as a failure even if the load itself succeeds, because
    // PsdFixture::document() takes the front snapshot without a check.
    if (!manager.LoadData(path, out.snapshots, nullptr) || out.snapshots.snapshots.isEmpty()) {
        out.error = manager.LastError();
        return false;
    }
    FileFormatBase::MetaDataPtr metadata;
    // The metadata is required by the call but dropped afterwards. A failure here leaves the
    // loaded snapshots in out, so go by the return value, not by whether a document is present.
    if (!manager.LoadPlane(path, out.merged, metadata, nullptr, nullptr)) {
        out.error = manager.LastError();
        return false;
    }
    out.error.clear();
    return true;
}

PixelPlane MergeLayers(const shared_ptr<DocumentData>& document)
{
    Detail::cSceneGraph graph;
    // The document must not be null. The tree has to be built and the graph validated before
    // result is read.
    graph.BuildTree(document, 0, document->activeLayers());
    graph.UpdateInitLayerPtr();
    graph.Validate();
    return graph.result;
}

namespace {

// The plane's colour channels and alpha (1 when it has none) as floats, pixel by pixel.
std::vector<float> Samples(const PixelPlane& plane, int& colours)
{
    const ChannelSet set = plane.channelSet(ChannelFilterColor);
    colours = set.count;
    // Each pixel takes colours + 1 floats with alpha last, so with 3 colours and width 10, pixel
    // (2, 1) starts at (1 * 10 + 2) * 4 = 48. MergedDifference walks the buffer with the same
    // stride.
    std::vector<float> out(size_t(plane.width()) * plane.height() * (colours + 1), 1.0f);
    std::vector<float> row(size_t(plane.width()) * colours);
    std::vector<float> alpha(size_t(plane.width()), 1.0f);
    const bool hasAlpha = plane.hasChannel(ChannelAlpha);
    for (int y = 0; y < plane.height(); ++y) {
        const RectT<int> line(0, y, plane.width(), y + 1);
        getData(plane, line, row.data(), unsigned(row.size() * sizeof(float)),
                PixelFormat(set, ChannelTypeFloat));
        if (hasAlpha)
            getData(plane, line, alpha.data(), unsigned(alpha.size() * sizeof(float)),
                    PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeFloat));
        for (int x = 0; x < plane.width(); ++x) {
            float* p = out.data() + (size_t(y) * plane.width() + x) * (colours + 1);
            for (int c = 0; c < colours; ++c)
                p[c] = row[size_t(x) * colours + c];
            p[colours] = alpha[size_t(x)];
        }
    }
    return out;
}

} // namespace

double MergedDifference(const PixelPlane& merge, const PixelPlane& stored)
{
    // 255 is the full 8-bit range and stands for "not comparable". Returning here also keeps the
    // loops below, which index both buffers alike, within bounds.
    if (merge.size() != stored.size()) return 255.0;
    int colours = 0, storedColours = 0;
    const std::vector<float> a = Samples(merge, colours);
    const std::vector<float> b = Samples(stored, storedColours);
    if (colours != storedColours) return 255.0;
    // The stored image has no transparency when its alpha is 1 everywhere.
    bool storedOpaque = true;
    // Starts at the first pixel's alpha and steps from alpha to alpha; one value below 1 settles
    // it.
    for (size_t i = size_t(colours); i < b.size() && storedOpaque; i += size_t(colours) + 1)
        storedOpaque = b[i] >= 1.0f;
    // White is no ink in CMYK and full lightness elsewhere.
    const bool ink = merge.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceCMYK;
    double worst = 0;
    for (size_t i = 0; i < a.size(); i += size_t(colours) + 1) {
        const float alphaA = a[i + size_t(colours)];
        const float alphaB = b[i + size_t(colours)];
        for (int c = 0; c < colours; ++c) {
            float va = a[i + size_t(c)];
            const float vb = b[i + size_t(c)];
            if (storedOpaque) {
                // In Lab only the first channel is 1 for white; the other two are neutral at 0.5.
                const float white =
                    ink || (c > 0 && merge.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceLab)
                        ? (ink ? 0.0f : 0.5f)
                        : 1.0f;
                // A merged value of 0.2 at alpha 0.5 becomes 0.2 * 0.5 + 1 * 0.5 = 0.6 on white.
                // The stored value needs no such step, its alpha being 1.
                va = va * alphaA + white * (1.0f - alphaA);
            } else if (alphaA == 0.0f && alphaB == 0.0f) {
                continue;
            }
            worst = std::max(worst, std::fabs(double(va) - double(vb)) * 255.0);
        }
        // With an opaque stored image the merge's alpha has already entered through the
        // flattening, so comparing it again would count missing coverage twice.
        if (!storedOpaque) worst = std::max(worst, std::fabs(double(alphaA) - double(alphaB)) * 255.0);
    }
    return worst;
}

} // namespace testsupport
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
