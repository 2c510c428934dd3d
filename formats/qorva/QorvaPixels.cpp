// Pixel data records: data channels as tile numbers or one uniform value,
// pixel planes as one channel record per channel, the block of shared tiles
// (each tile stored once per file) and the ICC profile record.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"
#include "formats/qorva/TileWorkers.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/core/ProgressShares.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/TileDescriptor.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr int TileElements = TileDescriptor::TileElements;

int PackedLength(quint32 value)
{
    int n = 1;
    while (value >= 128) {
        value >>= 7;
        ++n;
    }
    return n;
}

} // namespace

quint64 QorvaFileStruct::WriteElement(const void* value, int type)
{
    switch (type) {
    case ChannelTypeUInt8:
        return PutChar(*static_cast<const quint8*>(value));
    case ChannelTypeUInt16: {
        quint16 v;
        std::memcpy(&v, value, 2);
        return WriteWord(v);
    }
    case ChannelTypeFloat: {
        // The sample's own bits, so that every value comes back as it was.
        quint32 v;
        std::memcpy(&v, value, 4);
        return WriteLong(v);
    }
    case ChannelTypeDouble: {
        quint64 v;
        std::memcpy(&v, value, 8);
        return WriteLongLong(v);
    }
    default:
        return quint64(WriteBuffer(static_cast<const quint8*>(value), elementSize(type)));
    }
}

quint32 QorvaFileStruct::TileNumber(TileDescriptor* tile)
{
    const auto found = m_tileNumbers.find(tile);
    if (found != m_tileNumbers.end()) return found->second;
    const quint32 number = quint32(m_tileList.size());
    m_tileNumbers.emplace(tile, number);
    m_tileList.emplace_back(tile);
    return number;
}

quint64 QorvaFileStruct::WriteDataChannel(const DataChannel& channel)
{
    const int count = channel.tileCount();
    if (count == 0) return 0;
    std::vector<quint32> numbers(static_cast<size_t>(count));
    quint64 packed = 0;
    for (int i = 0; i < count; ++i) {
        numbers[size_t(i)] = TileNumber(channel.pointer_by_number(i));
        packed += quint64(PackedLength(numbers[size_t(i)]));
    }
    // A tiled record as long as a uniform one would read back as uniform: one
    // number then takes a longer packed form, which reads the same.
    int widened = -1;
    if (packed == quint64(channel.elementSize())) {
        for (int i = 0; i < count && widened < 0; ++i)
            if (PackedLength(numbers[size_t(i)]) < MaxPackedLongGroups) widened = i;
    }
    // The record goes out in one write: a 24-megapixel channel has thousands
    // of numbers.
    std::vector<unsigned char> bytes;
    bytes.reserve(9 + size_t(packed) + 1);
    auto put32 = [&](quint32 v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(quint8(v >> (8 * k)));
    };
    put32(quint32(channel.width()));
    put32(quint32(channel.height()));
    bytes.push_back(quint8(qint8(channel.type())));
    for (int i = 0; i < count; ++i) {
        quint32 value = numbers[size_t(i)];
        while (value >= 128) {
            bytes.push_back(quint8((value & 0x7F) | 0x80));
            value >>= 7;
        }
        if (i != widened) {
            bytes.push_back(quint8(value));
        } else {
            bytes.push_back(quint8(value | 0x80));
            bytes.push_back(0);
        }
    }
    return quint64(WriteBuffer(bytes.data(), qint64(bytes.size())));
}

quint64 QorvaFileStruct::WriteMonotoneDataChannel(const DataChannel& channel)
{
    if (channel.tileCount() == 0) return 0;
    quint64 written = WriteLong(quint32(channel.width()));
    written += WriteLong(quint32(channel.height()));
    written += PutChar(quint8(qint8(channel.type())));
    unsigned char value[128] = {};
    channel.getTileMonotoneValue(0, value);
    written += WriteElement(value, channel.type());
    return written;
}

quint64 QorvaFileStruct::WritePixelPlane(const PixelPlane& plane)
{
    if (plane.channelCount() == 0) return 0;
    const ChannelSet set = plane.channelSet(7);
    quint64 written = WriteChannelSet(set);
    TagList tags;
    unsigned char value[128];
    for (const Channel id : set) {
        const DataChannel* channel = plane.channelReadOnly(id);
        const quint64 length =
            channel->isMonotone(value) ? WriteMonotoneDataChannel(*channel) : WriteDataChannel(*channel);
        written += length;
        tags.emplace_back(TagChannel, qint64(length));
    }
    written += WriteTagsTable(tags);
    return written;
}

namespace {

// Whether a tile's zlib stream starts with the codec's zero byte: the row
// codec adds it to rows of exactly one tile's samples, which is how tiles of
// 1, 2, 4 and 8-byte elements are passed to it.
bool TiledElementSize(int e)
{
    return e == 1 || e == 2 || e == 4 || e == 8;
}

// One zlib stream per worker, reset for every tile: the same bytes as a
// fresh stream at the default level, without its allocations per tile.
class Deflaters
{
public:
    explicit Deflaters(int count) : m_streams(size_t(count)), m_inputs(size_t(count))
    {
        for (Stream& s : m_streams)
            if (deflateInit(&s.z, Z_DEFAULT_COMPRESSION) == Z_OK) s.ready = true;
    }
    ~Deflaters()
    {
        for (Stream& s : m_streams)
            if (s.ready) deflateEnd(&s.z);
    }
    Deflaters(const Deflaters&) = delete;
    Deflaters& operator=(const Deflaters&) = delete;

    // The stream of one tile's 4,096 samples of e bytes, as the row codec
    // writes it, into out; the number of bytes.
    size_t Deflate(int worker, const unsigned char* data, int e, std::vector<unsigned char>& out)
    {
        Stream& s = m_streams[size_t(worker)];
        if (!s.ready) ThrowError("Write error!");
        std::vector<unsigned char>& input = m_inputs[size_t(worker)];
        const size_t bytes = size_t(TileElements) * size_t(e);
        const size_t lead = TiledElementSize(e) ? 1 : 0;
        input.resize(lead + bytes);
        if (lead) input[0] = 0;
        std::memcpy(input.data() + lead, data, bytes);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
        if (lead && e > 1)
            for (size_t i = 0; i < size_t(TileElements); ++i)
                std::reverse(input.begin() + long(lead + i * size_t(e)),
                             input.begin() + long(lead + (i + 1) * size_t(e)));
#endif
        out.resize(compressBound(uLong(input.size())));
        if (deflateReset(&s.z) != Z_OK) ThrowError("Write error!");
        s.z.next_in = input.data();
        s.z.avail_in = uInt(input.size());
        s.z.next_out = out.data();
        s.z.avail_out = uInt(out.size());
        if (deflate(&s.z, Z_FINISH) != Z_STREAM_END) ThrowError("Write error!");
        return size_t(s.z.total_out);
    }

private:
    struct Stream
    {
        z_stream z{};
        bool ready = false;
    };
    std::vector<Stream> m_streams;
    std::vector<std::vector<unsigned char>> m_inputs;
};

} // namespace

quint64 QorvaFileStruct::WriteTiles(ProgressData* progress)
{
    ProgressHelper helper(progress, int(m_tileList.size()));
    // Tiles are compressed on every core, a window of them ahead of the
    // writer, and written in their numbers' order; each slot keeps its
    // buffer from one tile to the next.
    struct Slot
    {
        std::vector<unsigned char> packed;
        size_t length = 0;
        int e = 0;
        bool uniform = false;
        unsigned char value[128];
    };
    const size_t window = size_t(TileWorkers::Workers()) * 8;
    std::vector<Slot> pending(window);
    Deflaters deflaters(TileWorkers::Workers());
    // Records go out in blocks, not a write per field.
    std::vector<unsigned char> out;
    constexpr size_t FlushAt = 1 << 20;
    out.reserve(FlushAt + 70000);
    quint64 written = 0;
    auto flush = [&] {
        if (!out.empty()) WriteBuffer(out.data(), qint64(out.size()));
        out.clear();
    };
    auto produce = [&](size_t index, int worker) {
        Slot& slot = pending[index % window];
        TileDescriptor* tile = m_tileList[index].get();
        slot.e = tile->elementSize();
        tile->lock(TileDescriptor::LockRead);
        try {
            slot.uniform = tile->monotoneState() != TileDescriptor::NotMonotone;
            if (slot.uniform)
                tile->getMonotoneValue(slot.value);
            else
                slot.length = deflaters.Deflate(worker, tile->data(), slot.e, slot.packed);
        } catch (...) {
            tile->unlock(TileDescriptor::LockRead);
            throw;
        }
        tile->unlock(TileDescriptor::LockRead);
    };
    auto consume = [&](size_t index) {
        const Slot& slot = pending[index % window];
        const int e = slot.e;
        const size_t length = slot.uniform ? size_t(e) : slot.length;
        // A stream as short as an element would read back as a uniform tile.
        if (!slot.uniform && (length > 0xFFFF || length == size_t(e))) ThrowError("Write error!");
        out.push_back(quint8(length & 0xFF));
        out.push_back(quint8(length >> 8));
        const unsigned char* payload = slot.uniform ? slot.value : slot.packed.data();
        out.insert(out.end(), payload, payload + length);
        written += 2 + quint64(length);
        if (out.size() >= FlushAt) flush();
        helper.NextStep();
    };
    TileWorkers::Run(m_tileList.size(), window, produce, consume);
    flush();
    return written;
}

quint64 QorvaFileStruct::WriteProfile(const SmartPtr<CMM::cProfile>& profile)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!profile->Save(buffer)) return 0;
    }
    quint64 written = WriteLong(quint32(bytes.size()));
    written +=
        quint64(WriteEncoded(reinterpret_cast<const quint8*>(bytes.constData()), quint32(bytes.size())));
    return written;
}

// ---- Reading

void BlockFileStruct::ReadElement(int type, int e, unsigned char* value)
{
    switch (type) {
    case ChannelTypeUInt8:
        value[0] = GetChar();
        break;
    case ChannelTypeUInt16: {
        const quint16 v = ReadWord();
        std::memcpy(value, &v, 2);
        break;
    }
    case ChannelTypeFloat: {
        const quint32 v = ReadLong();
        std::memcpy(value, &v, 4);
        break;
    }
    case ChannelTypeDouble: {
        const quint64 v = ReadLongLong();
        std::memcpy(value, &v, 8);
        break;
    }
    default: {
        QByteArray raw = ReadRaw(e);
        if (IsBigEndian()) std::reverse(raw.begin(), raw.end());
        std::memcpy(value, raw.constData(), size_t(e));
        break;
    }
    }
}

namespace {

// How a compressed tile record failed to inflate.
enum class InflateResult
{
    Done,
    Garbled, // zlib refused the stream
    Short,   // fewer samples than a tile holds
};

// One zlib stream per worker, reset for every tile.
class Inflaters
{
public:
    explicit Inflaters(int count) : m_streams(size_t(count))
    {
        for (Stream& s : m_streams)
            if (inflateInit(&s.z) == Z_OK) s.ready = true;
    }
    ~Inflaters()
    {
        for (Stream& s : m_streams)
            if (s.ready) inflateEnd(&s.z);
    }
    Inflaters(const Inflaters&) = delete;
    Inflaters& operator=(const Inflaters&) = delete;

    // Inflates one record's stream straight into the tile's samples; the
    // codec's leading byte, when the record has one, is dropped on the way.
    InflateResult Inflate(int worker, const unsigned char* packed, size_t length, unsigned char* data,
                          size_t bytes, bool lead)
    {
        Stream& s = m_streams[size_t(worker)];
        if (!s.ready || inflateReset(&s.z) != Z_OK) return InflateResult::Garbled;
        s.z.next_in = const_cast<unsigned char*>(packed);
        s.z.avail_in = uInt(length);
        unsigned char first = 0;
        int rc = Z_OK;
        if (lead) {
            s.z.next_out = &first;
            s.z.avail_out = 1;
            rc = inflate(&s.z, Z_SYNC_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) return InflateResult::Garbled;
            if (s.z.avail_out != 0 || rc == Z_STREAM_END) return InflateResult::Short;
        }
        s.z.next_out = data;
        s.z.avail_out = uInt(bytes);
        while (s.z.avail_out > 0) {
            rc = inflate(&s.z, Z_SYNC_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) return InflateResult::Garbled;
            if (rc != Z_OK) break;
        }
        if (s.z.avail_out != 0) return InflateResult::Short;
        return InflateResult::Done;
    }

private:
    struct Stream
    {
        z_stream z{};
        bool ready = false;
    };
    std::vector<Stream> m_streams;
};

// Samples of the types -1 to -4 are stored little-endian; opaque elements
// byte for byte.
void SamplesFromFile(unsigned char* data, int type, int e, int count)
{
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    if (type < 0 && e > 1)
        for (int i = 0; i < count; ++i)
            std::reverse(data + size_t(i) * size_t(e), data + size_t(i + 1) * size_t(e));
#else
    (void)data;
    (void)type;
    (void)e;
    (void)count;
#endif
}

constexpr int PageTiles = 256;
constexpr size_t CheckpointEvery = 64;
// New tiles are read and inflated this many at a time: their records and
// cursors stay within some tens of megabytes.
constexpr size_t BatchTiles = 2048;

} // namespace

TilesDump::TilesDump() = default;

TilesDump::TilesDump(BaseReadWrite* parent, quint64 start, quint64 size)
    : m_window(std::make_unique<BlockFileStruct>(parent, start, size))
{
    WalkTo(0);
}

TilesDump::~TilesDump() = default;

TilesDump::Record TilesDump::WalkTo(quint32 number)
{
    Record record{0, 0};
    while (m_walked <= number) {
        // The previous record ended at or past the block's end: there is no
        // record of this number.
        if (m_cursor >= quint64(m_window->Size())) ThrowError("Read error!");
        m_window->Seek(m_cursor);
        record = {m_cursor, m_window->ReadWord()};
        if (m_walked % CheckpointEvery == 0) m_checkpoints.push_back(m_cursor);
        m_cursor += 2 + quint64(record.length);
        ++m_walked;
    }
    return record;
}

TilesDump::Record TilesDump::Locate(quint32 number, Resume& resume)
{
    if (!m_window) ThrowError("Read error!");
    if (number >= m_walked) {
        const Record record = WalkTo(number);
        resume = {quint64(number) + 1, record.position + 2 + record.length, true};
        return record;
    }
    const quint64 base = quint64(number) / CheckpointEvery * CheckpointEvery;
    quint64 at = m_checkpoints[size_t(base / CheckpointEvery)];
    quint64 n = base;
    if (resume.valid && resume.number <= number && resume.number >= base) {
        n = resume.number;
        at = resume.position;
    }
    for (;;) {
        m_window->Seek(at);
        const quint16 length = m_window->ReadWord();
        if (n == number) {
            resume = {n + 1, at + 2 + length, true};
            return {at, length};
        }
        at += 2 + quint64(length);
        ++n;
    }
}

void TilesDump::Keep(quint32 number, const DataChannel& channel, int index)
{
    auto& open = m_openPages[channel.type()];
    if (!open.first || open.second >= PageTiles) {
        m_pages.emplace_back(new DataChannel(SizeT<int>(64 * PageTiles, 64), channel.type()));
        open = {m_pages.back().get(), 0};
    }
    open.first->tileCopy(open.second, channel, index);
    m_loaded.emplace(number, Slot{open.first, open.second});
    ++open.second;
}

const QImage* TilesDump::FindThumbnail(const ThumbnailKey& key) const
{
    const auto found = m_thumbnails.find(key);
    return found != m_thumbnails.end() ? &found->second : nullptr;
}

void TilesDump::KeepThumbnail(ThumbnailKey key, const QImage& image)
{
    m_thumbnails.emplace(std::move(key), image);
}

void TilesDump::ReadTile(DataChannel& channel, int index, quint32 number)
{
    ReadTiles(channel, index, &number, 1, std::function<void()>());
}

void TilesDump::ReadTiles(DataChannel& channel, int first, const quint32* numbers, int count,
                          const std::function<void()>& step)
{
    const int type = channel.type();
    const int e = channel.elementSize();
    auto advance = [&](int steps) {
        if (step)
            for (int k = 0; k < steps; ++k)
                step();
    };

    // Tiles loaded before are shared at once; the first tile of each new
    // number is read below and the channel's later tiles of it share that one.
    struct Job
    {
        int index;
        quint32 number;
    };
    std::vector<Job> jobs;
    std::vector<std::pair<int, int>> repeats;
    std::unordered_map<quint32, int> firstOf;
    for (int k = 0; k < count; ++k) {
        const int index = first + k;
        const quint32 number = numbers[k];
        const auto loaded = m_loaded.find(number);
        if (loaded != m_loaded.end()) {
            // One tile record read as two element sizes would overrun the tile.
            if (loaded->second.page->elementSize() != e) ThrowError("Damaged file!");
            channel.tileCopy(index, *loaded->second.page, loaded->second.index);
            advance(1);
            continue;
        }
        const auto seen = firstOf.emplace(number, index);
        if (seen.second)
            jobs.push_back({index, number});
        else
            repeats.emplace_back(index, seen.first->second);
    }

    const bool lead = type < 0 || e == 1;
    const size_t bytes = size_t(TileElements) * size_t(e);
    std::unique_ptr<Inflaters> inflaters;
    for (size_t from = 0; from < jobs.size(); from += BatchTiles) {
        const size_t n = std::min(BatchTiles, jobs.size() - from);
        // Records in the block's order, so that the walk goes forward and
        // neighbours are read in one piece.
        std::vector<size_t> order(n);
        for (size_t k = 0; k < n; ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return jobs[from + a].number < jobs[from + b].number; });
        std::vector<Record> records(n);
        Resume resume;
        for (const size_t k : order)
            records[k] = Locate(jobs[from + k].number, resume);

        std::vector<QByteArray> pieces;
        std::vector<const unsigned char*> payload(n);
        for (size_t a = 0; a < n;) {
            size_t b = a + 1;
            quint64 end = records[order[a]].position + 2 + records[order[a]].length;
            while (b < n && records[order[b]].position == end) {
                end += 2 + quint64(records[order[b]].length);
                ++b;
            }
            const quint64 start = records[order[a]].position;
            if (!m_window->Seek(start)) ThrowError("Read beyond of file!");
            pieces.push_back(m_window->ReadRaw(qint64(end - start)));
            const auto* base = reinterpret_cast<const unsigned char*>(pieces.back().constData());
            for (size_t k = a; k < b; ++k)
                payload[order[k]] = base + (records[order[k]].position - start) + 2;
            a = b;
        }

        // Uniform records become the store's shared tile of their value.
        // Compressed ones are inflated on every core, each straight into a
        // write cursor of its own tile (the channel's table lock keeps the
        // cursors of different tiles apart).
        std::vector<size_t> packed;
        for (size_t k = 0; k < n; ++k) {
            const Job& job = jobs[from + k];
            if (records[k].length != e) {
                packed.push_back(k);
                continue;
            }
            unsigned char value[128] = {};
            std::memcpy(value, payload[k], size_t(e));
            SamplesFromFile(value, type, e, 1);
            if (type >= ChannelTypeDouble && type <= ChannelTypeUInt8) {
                channel.tileFill(job.index, value);
            } else {
                DataChannel::TileReadWrite tile(&channel, job.index);
                unsigned char* data = tile.data();
                for (int i = 0; i < TileElements; ++i)
                    std::memcpy(data + size_t(i) * size_t(e), value, size_t(e));
            }
        }
        std::vector<InflateResult> results(n, InflateResult::Done);
        if (!packed.empty()) {
            if (!inflaters) inflaters = std::make_unique<Inflaters>(TileWorkers::Workers());
            TileWorkers::ForEach(packed.size(), [&](size_t p, int worker) {
                const size_t k = packed[p];
                DataChannel::TileReadWrite tile(&channel, jobs[from + k].index);
                unsigned char* data = tile.data();
                results[k] = inflaters->Inflate(worker, payload[k], records[k].length, data, bytes, lead);
                if (lead) SamplesFromFile(data, type, e, TileElements);
            });
        }
        for (size_t k = 0; k < n; ++k) {
            // A garbled compressed tile: zlib's own text says little to a user.
            if (results[k] == InflateResult::Garbled) ThrowError("Damaged file!");
            if (results[k] == InflateResult::Short) ThrowError("Read error!");
        }
        for (size_t k = 0; k < n; ++k)
            Keep(jobs[from + k].number, channel, jobs[from + k].index);
        advance(int(n));
    }
    for (const auto& repeat : repeats) {
        channel.tileCopy(repeat.first, channel, repeat.second);
        advance(1);
    }
}

void BlockFileStruct::ReadDataChannel(TilesDump& tiles, DataChannel& channel, ProgressData* progress,
                                      qint64* end)
{
    if (end) *end = 0;
    if (Size() == 0) {
        DataChannel empty;
        channel.swap(empty);
        return;
    }
    Seek(0);
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    const int type = qint8(GetChar());
    // Type 0 has no element size; below -4 no sample type.
    if (type < ChannelTypeDouble || type == 0) ThrowError("Damaged file!");
    if (width > quint32(std::numeric_limits<int>::max()) || height > quint32(std::numeric_limits<int>::max()))
        ThrowError("Damaged file!");
    // Sides a plane may have whose tiles the store cannot hold, or whose area
    // a plane cannot take, make a channel too large to open.
    const quint64 tileCount = ((quint64(width) + 63) / 64) * ((quint64(height) + 63) / 64);
    if (tileCount > MaxChannelTiles || quint64(width) * quint64(height) > MaxSamplesPerChannel)
        ThrowError(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    const int e = elementSize(type);
    const bool uniform = Size() == 9 + e;
    // Every tile number takes at least one byte.
    if (!uniform && quint64(Size() - 9) < tileCount) ThrowError("Damaged file!");

    DataChannel fresh(SizeT<int>(int(width), int(height)), type);
    if (uniform) {
        ProgressHelper helper(progress, 1);
        unsigned char value[128] = {};
        ReadElement(type, e, value);
        fresh.fillRect(fresh.bounds(), value);
        helper.NextStep();
        if (end) *end = 9 + e;
    } else {
        ProgressHelper helper(progress, int(tileCount));
        // The numbers in one read: at most five bytes each, and never past
        // the window.
        const qint64 available = Size() - 9;
        const QByteArray raw =
            ReadRaw(qint64(std::min<quint64>(quint64(available), tileCount * MaxPackedLongGroups)));
        const auto* at = reinterpret_cast<const unsigned char*>(raw.constData());
        const unsigned char* const stop = at + raw.size();
        std::vector<quint32> numbers(static_cast<size_t>(tileCount));
        for (quint32& number : numbers) {
            quint32 value = 0;
            for (int group = 0;; ++group) {
                if (group == MaxPackedLongGroups) ThrowError("Damaged file!");
                if (at == stop) ThrowError("Read beyond of file!");
                const unsigned char b = *at++;
                value |= quint32(quint64(b & 0x7F) << (7 * group));
                if (!(b & 0x80)) break;
            }
            number = value;
        }
        tiles.ReadTiles(fresh, 0, numbers.data(), int(tileCount), [&] { helper.NextStep(); });
        if (end) *end = 9 + (at - reinterpret_cast<const unsigned char*>(raw.constData()));
    }
    channel.swap(fresh);
}

void BlockFileStruct::ReadPixelPlane(TilesDump& tiles, PixelPlane& plane, ProgressData* progress)
{
    const Table table = ReadTable();
    Seek(0);
    const quint32 mask = ReadLong() & 0x1FFFFFFu;
    int count = 0;
    for (int i = 0; i < 25; ++i)
        if (mask & (1u << i)) ++count;
    if (count == 0 || count > 24) ThrowError("Damaged file!");
    const qint64 base = Position();
    ProgressShares range(progress);
    PixelPlane fresh;
    size_t next = 0;
    bool first = true;
    SizeT<int> size;
    for (int id = 0; id < 25; ++id) {
        if (!(mask & (1u << id))) continue;
        while (next < table.size() && table[next].id != TagChannel)
            ++next;
        if (next >= table.size()) ThrowError("Damaged file!");
        const TableElement entry = table[next++];
        range.Share(1.0 / count);
        DataChannel channel;
        Open(base, entry)->ReadDataChannel(tiles, channel, progress);
        // All channels of a plane have the plane's size.
        if (first) {
            size = channel.size();
            first = false;
        } else if (channel.size() != size) {
            ThrowError("Damaged file!");
        }
        fresh.addChannel(id, channel);
    }
    plane.swap(fresh);
}

SizeT<int> BlockFileStruct::GetPixelPlaneSize()
{
    Seek(0);
    ReadLong();
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    return SizeT<int>(int(width), int(height));
}

bool BlockFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile)
{
    Seek(0);
    const quint32 size = ReadLong();
    const quint64 compressed = quint64(std::max<qint64>(Size() - Position(), 0));
    if (quint64(size) > MaxInflateRatio * compressed) ThrowError("Damaged file!");
    if (size == 0) return false;
    std::vector<quint8> bytes(size);
    qint32 delivered = 0;
    try {
        delivered = ReadDecoded(bytes.data(), size);
    } catch (const FileFormatError&) {
        ThrowError("Damaged file!");
    }
    if (quint32(delivered) != size) return false;
    SmartPtr<CMM::cProfile> loaded(new CMM::cProfile);
    if (!loaded->Load(bytes.data(), size)) {
        profile = SmartPtr<CMM::cProfile>();
        return false;
    }
    profile = loaded;
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
