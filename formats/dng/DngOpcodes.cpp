// The camera's opcode lists: parsed from the tags' big-endian bytes, of which
// MapPolynomial is carried out per sample through the tile driver; every
// other opcode is skipped.
#include "formats/dng/DngFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kTile = 64;

// The polynomial of one MapPolynomial on the samples of its pitch grid;
// every other sample is passed through.
template <int T> class ProcessingMapPolynomial : public DataStorage::BaseDataProcessing
{
public:
    using Sample = typename std::conditional<T == -2, unsigned short, float>::type;

    ProcessingMapPolynomial(const std::vector<double>& coefficients_, double scale_, uint32_t rowPitch_,
                            uint32_t colPitch_, int tilesAcross_, long long gridLeft_, long long gridTop_,
                            long long regionLeft_, long long regionTop_)
        : coefficients(coefficients_), scale(scale_), rowPitch(rowPitch_), colPitch(colPitch_),
          tilesAcross(tilesAcross_), gridLeft(gridLeft_), gridTop(gridTop_), regionLeft(regionLeft_),
          regionTop(regionTop_)
    {
    }

    int ArgumentType(int index) const override { return index <= 1 ? T : 0; }
    // A uniform tile is one value only when every sample is on the grid.
    int MonotoneHint(const void* m1) const override { return rowPitch == 1 && colPitch == 1 && m1 ? -1 : 0; }

    using BaseDataProcessing::Do;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override
    {
        auto* out = static_cast<Sample*>(dst);
        const auto* in = static_cast<const Sample*>(s1);
        int width = size.width;
        int height = size.height;
        if (width > kTile) {
            height = width / kTile;
            width = kTile;
        }
        const long long tileRow = tileIndex / tilesAcross;
        const long long tileColumn = tileIndex % tilesAcross;
        const long long x0 = std::max(regionLeft, tileColumn * kTile);
        const long long y0 = std::max(regionTop, tileRow * kTile);
        for (int y = 0; y < height; ++y) {
            Sample* o = out + y * kTile;
            const Sample* i = in + y * kTile;
            if (o != i) std::copy(i, i + width, o);
            if ((y0 + y - gridTop) % rowPitch != 0) continue;
            long long first = (x0 - gridLeft) % colPitch;
            first = first == 0 ? 0 : colPitch - first;
            for (long long x = first; x < width; x += colPitch)
                o[x] = map(i[x]);
        }
    }

    Sample map(Sample x) const
    {
        const double u = double(x) / scale;
        double y = coefficients.empty() ? 0.0 : coefficients[0];
        double power = 1.0;
        for (std::size_t k = 1; k < coefficients.size(); ++k) {
            power *= u;
            y += coefficients[k] * power;
        }
        const double v = y * scale;
        if constexpr (T == -3) {
            const float f = float(v);
            return f > 1.0f ? 1.0f : f;
        } else {
            if (!(v > 0)) return 0;
            return v >= 65535.0 ? 65535 : static_cast<unsigned short>(v);
        }
    }

    const std::vector<double>& coefficients;
    double scale;
    long long rowPitch;
    long long colPitch;
    int tilesAcross;
    long long gridLeft, gridTop;
    long long regionLeft, regionTop;
};

} // namespace

namespace {

// The part of the plane a MapPolynomial covers and the colour channels it
// selects, in ascending id order; no channels when it changes nothing.
struct Reach
{
    long long left = 0, top = 0, right = 0, bottom = 0;
    int type = 0;
    std::vector<DataStorage::Channel> selected;
};

Reach reachOf(const MapPolynomial& op, const DataStorage::PixelPlane& plane)
{
    Reach reach;
    const DataStorage::ChannelSet colours = plane.channelSet(DataStorage::ChannelFilterColor);
    std::vector<DataStorage::Channel> ids;
    for (DataStorage::Channel id : colours)
        ids.push_back(id);
    if (ids.empty() || op.rowPitch == 0 || op.colPitch == 0) return reach;
    const DataStorage::DataChannel* first = plane.channelReadOnly(ids[0]);
    if (!first) return reach;
    reach.type = first->type();
    if (reach.type != DataStorage::ChannelTypeUInt16 && reach.type != DataStorage::ChannelTypeFloat)
        return reach;

    // The area within the plane; an area that misses it changes nothing.
    reach.left = std::max(0LL, op.area.left);
    reach.top = std::max(0LL, op.area.top);
    reach.right = std::min<long long>(plane.width(), op.area.right);
    reach.bottom = std::min<long long>(plane.height(), op.area.bottom);
    if (reach.left >= reach.right || reach.top >= reach.bottom) return reach;

    const unsigned long long last =
        op.planeCount == 0 ? ~0ULL : (unsigned long long)op.firstPlane + op.planeCount;
    for (unsigned long long p = op.firstPlane; p < last && p < 4 + ids.size(); ++p) {
        unsigned long long position = p;
        if (op.fourColors) {
            static const int order[4] = {0, 2, 1, 3};
            if (p >= 4) break;
            position = unsigned(order[p]);
        }
        if (position < ids.size()) reach.selected.push_back(ids[std::size_t(position)]);
    }
    std::sort(reach.selected.begin(), reach.selected.end());
    return reach;
}

} // namespace

double MapPolynomial::Work(const DataStorage::PixelPlane& plane) const
{
    const Reach reach = reachOf(*this, plane);
    // The driver walks every sample of the area; those on the grid pay
    // every term as well.
    return double(reach.right - reach.left) * double(reach.bottom - reach.top) *
           double(reach.selected.size()) * double(coefficients.size() + 1);
}

void MapPolynomial::Apply(DataStorage::PixelPlane& plane, unsigned short white) const
{
    const Reach reach = reachOf(*this, plane);
    const int type = reach.type;
    const long long left = reach.left, top = reach.top, right = reach.right, bottom = reach.bottom;
    const std::vector<DataStorage::Channel>& selected = reach.selected;
    if (selected.empty()) return;

    const int tilesAcross = (plane.width() + kTile - 1) / kTile;
    for (DataStorage::Channel id : selected) {
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        if (!channel || channel->type() != type) continue;
        DataStorage::DataProcessingResult result;
        result.channel = channel;
        result.region.Include(RectT<int>(int(left), int(top), int(right), int(bottom)));
        DataStorage::DataProcessingArgument argument;
        argument.channel = channel;
        if (type == DataStorage::ChannelTypeUInt16) {
            const ProcessingMapPolynomial<-2> processor(coefficients, double(white), rowPitch, colPitch,
                                                        tilesAcross, area.left, area.top, left, top);
            DataStorage::DataProcessing(processor, result, argument, nullptr);
        } else {
            const ProcessingMapPolynomial<-3> processor(coefficients, 1.0, rowPitch, colPitch, tilesAcross,
                                                        area.left, area.top, left, top);
            DataStorage::DataProcessing(processor, result, argument, nullptr);
        }
    }
}

OpcodeList DngFileStruct::CreateOpcodeList(const QByteArray& bytes) const
{
    OpcodeList list;
    QByteArray data(bytes);
    QBuffer device(&data);
    if (!device.open(QIODevice::ReadOnly)) return list;
    BaseReadWrite reader(&device, 0x4D4D);
    try {
        const quint32 count = reader.ReadLong();
        for (quint32 n = 0; n < count; ++n) {
            const quint32 id = reader.ReadLong();
            const quint32 version = reader.ReadLong();
            reader.ReadLong(); // flags: an opcode this reader does not carry out is skipped either way
            const quint32 length = reader.ReadLong();
            if (version > 0x01040000u || id != 8) {
                if (!reader.Skip(qint64(length)) || reader.Position() > reader.Size())
                    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
                continue;
            }
            boost::shared_ptr<MapPolynomial> op(new MapPolynomial);
            const quint32 top = reader.ReadLong();
            const quint32 left = reader.ReadLong();
            const quint32 bottom = reader.ReadLong();
            const quint32 right = reader.ReadLong();
            op->area = RectT<long long>(left, top, right, bottom);
            op->firstPlane = reader.ReadLong();
            op->planeCount = reader.ReadLong();
            op->rowPitch = reader.ReadLong();
            op->colPitch = reader.ReadLong();
            const quint64 degree = reader.ReadLong();
            // A degree the format does not allow is malformed data, not a
            // polynomial for every sample to pay for.
            if (degree > MapPolynomial::MaxDegree)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            for (quint64 k = 0; k <= degree; ++k) {
                const double c = reader.ReadDouble();
                op->coefficients.push_back(std::isnan(c) ? 0.0 : c);
            }
            op->fourColors = fourColors;
            list.push_back(Opcode{op});
        }
    } catch (...) {
        // Malformed list data ends the parsing; the opcodes read stay.
    }
    return list;
}

void DngFileStruct::ApplyOpcodeList(DataStorage::PixelPlane& plane, const OpcodeList& list) const
{
    // A camera asks for a few polynomials a list, one a colour or so; a list
    // of thousands over the whole plane would cost minutes, so the list may
    // spend a fixed number of steps on each sample of the plane and the
    // opcodes past that are left out.
    const double budget = OpcodeStepsPerSample * double(std::max(plane.width(), 0)) *
                          double(std::max(plane.height(), 0)) *
                          double(std::max(int(plane.channelSet(DataStorage::ChannelFilterColor).count), 1));
    double spent = 0.0;
    bool skipped = false;
    for (const Opcode& op : list) {
        if (!op.data) continue;
        const double work = op.data->Work(plane);
        if (spent + work > budget) {
            skipped = true;
            continue;
        }
        spent += work;
        op.data->Apply(plane, whiteLevel);
    }
    if (skipped) qWarning("DNG: opcodes beyond the work a list may spend were left out");
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
