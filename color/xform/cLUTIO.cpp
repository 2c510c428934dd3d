// Reading and writing lookup tables as lut8, lut16, lutAtoB and lutBtoA tag
// elements. Channel counts, grid sizes and every table's bytes are checked
// against the engine's limits and the element's own size before anything is
// allocated or read.
#include "color/cmm/Rounding.h"
#include "color/xform/IccIO.h"
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace CMM {

namespace {

// The four type signatures are compile-time constants because Load, Save and ReadingVariant use
// them as case labels.
constexpr std::uint32_t kTypeMft1 = Sig('m', 'f', 't', '1');
constexpr std::uint32_t kTypeMft2 = Sig('m', 'f', 't', '2');
constexpr std::uint32_t kTypeMAB = Sig('m', 'A', 'B', ' ');
constexpr std::uint32_t kTypeMBA = Sig('m', 'B', 'A', ' ');
constexpr icColorSpaceSignature kLab = Sig('L', 'a', 'b', ' ');

void MarkCorrupt(QDataStream& s)
{
    // QDataStream keeps its first status other than Ok until it is reset, so marking the stream
    // here does not hide an earlier read error, and later status tests on the same stream also
    // fail.
    s.setStatus(QDataStream::ReadCorruptData);
}

// Logs the message, marks the stream corrupt and returns false, so a loader can reject an element
// in one return statement. The message goes through "%s" so that a percent sign in it is not taken
// as a format.
bool Refuse(sTagIO& io, const char* message)
{
    qCritical("%s", message);
    MarkCorrupt(*io.stream);
    return false;
}

bool IsOneOf(icTagSignature s, std::initializer_list<icTagSignature> list)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

// True for the tags whose tables take the profile connection space as input: the B2A tables, the
// gamut table and the previews. Load_8 uses it to decide which side of a lut8 table is Lab, and
// ReadingVariant must use the same test to stay in step with it.
bool IsBToATag(icTagSignature s)
{
    return IsOneOf(s, {Sig('B', '2', 'A', '0'), Sig('B', '2', 'A', '1'), Sig('B', '2', 'A', '2'),
                       Sig('g', 'a', 'm', 't'), Sig('p', 'r', 'e', '0'), Sig('p', 'r', 'e', '1'),
                       Sig('p', 'r', 'e', '2')});
}

// Compares each entry with a straight ramp from 0 to 65535 and tolerates a difference of 3. With
// 256 entries, entry 128 has the ideal value 128 * 257 = 32896, so 32893 to 32899 pass and 32900
// makes the curve a real one.
bool IsIdentityCurve(const cGammaTable& c)
{
    const std::size_t e = c.table.size();
    for (std::size_t k = 0; k < e; ++k) {
        const float ideal = std::floor(float(k) * 65535.0f / float(e - 1) + 0.5f);
        if (std::fabs(float(c.table[k]) - ideal) > 3) return false;
    }
    return true;
}

// Takes nine 15.16 values in row order, where 65536 stands for 1.0. The tolerance of 0.0001 is a
// little over 6 units, so a diagonal of 65542 still counts as identity and 65543 does not.
bool IsIdentityMatrix(const std::int32_t m[9])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(float(m[i * 3 + j]) / 65536.0f - (i == j ? 1.0f : 0.0f)) > 0.0001f) return false;
    return true;
}

// Channel counts the engine can hold, and a grid it can interpolate.
bool CheckDimensions(sTagIO& io, int inputs, int outputs, int gridPoints)
{
    if (inputs < 1 || inputs > kMaxLUTChannels || outputs < 1 || outputs > kMaxLUTChannels) {
        qCritical("Unsupported number of LUT channels: %d inputs, %d outputs\n", inputs, outputs);
        MarkCorrupt(*io.stream);
        return false;
    }
    // A count of 0 means that the table has no grid, which is accepted with up to 16 inputs. One
    // point leaves no interval to interpolate in, and a grid is refused for 2 inputs or for more
    // than 8.
    if (gridPoints == 1 || (gridPoints > 1 && (inputs == 2 || inputs > 8))) {
        qCritical("Invalid CLUT structure\n");
        MarkCorrupt(*io.stream);
        return false;
    }
    return true;
}

// Installs a read curve set, dropping it when every curve is an identity.
void InstallCurves(cLUT& lut, int kind, const cGammaTable* curves, int count)
{
    // With a count of 0 the flag stays true and nothing is installed. One curve that is not an
    // identity is enough to install the whole set, identities included, because a stage takes its
    // curves together.
    bool identity = true;
    for (int c = 0; c < count && identity; ++c)
        identity = IsIdentityCurve(curves[c]);
    if (!identity) lut.SetLinearTable(kind, curves);
}

// The curves lie one after another with the same number of entries, so the stream must stand on
// the first one and is left just after the last. Reading stops at the first curve that fails.
bool ReadLegacyCurves(QDataStream& s, cGammaTable* curves, int count, int entries, bool bytes)
{
    for (int c = 0; c < count; ++c)
        if (!(bytes ? curves[c].LoadTable8_16(s, entries) : curves[c].LoadTable16_16(s, entries)))
            return false;
    return true;
}

// Word arrays move in blocks: one stream call per piece instead of per value.
bool WriteWords(QDataStream& s, const std::uint16_t* words, std::size_t count, bool bytes)
{
    char piece[4096];
    // A piece holds 4096 byte values or 2048 words. For example, 5000 words go out as blocks of
    // 2048, 2048 and 904.
    const std::size_t per = bytes ? sizeof piece : sizeof piece / 2;
    for (std::size_t at = 0; at < count; at += per) {
        const std::size_t n = std::min(per, count - at);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t w = words[at + i];
            if (bytes) {
                // Dividing by 257 undoes the widening in ReadWords: 0x8080 / 257 gives 0x80 again,
                // and 65535 gives 255.
                piece[i] = char(w / 257);
            } else {
                // Raw writes bypass the stream's byte order, so the high byte is put first by
                // hand, as ICC data is big-endian.
                piece[2 * i] = char(w >> 8);
                piece[2 * i + 1] = char(w & 0xFF);
            }
        }
        const int size = int(bytes ? n : 2 * n);
        if (s.writeRawData(piece, size) != size) return false;
    }
    return s.status() == QDataStream::Ok;
}

bool ReadWords(QDataStream& s, std::uint16_t* words, std::size_t count, bool bytes)
{
    unsigned char piece[4096];
    const std::size_t per = bytes ? sizeof piece : sizeof piece / 2;
    for (std::size_t at = 0; at < count; at += per) {
        const std::size_t n = std::min(per, count - at);
        const int size = int(bytes ? n : 2 * n);
        // A short read sets the status itself, because callers further up look at the stream as
        // well as at the returned value. Words from earlier pieces have already been stored by
        // then.
        if (s.readRawData(reinterpret_cast<char*>(piece), size) != size) {
            s.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        // Multiplying a byte by 257 repeats it in both halves of the word, so 0 stays 0, 0x80
        // becomes 0x8080 and 255 reaches the full 65535. Words are put together from the high byte
        // first.
        for (std::size_t i = 0; i < n; ++i)
            words[at + i] =
                bytes ? std::uint16_t(piece[i] * 257) : std::uint16_t((piece[2 * i] << 8) | piece[2 * i + 1]);
    }
    return true;
}

// How a grid's words are coded in the element: 16-bit words, bytes, or bytes
// of which the Lab tables of lut8 elements keep the high byte alone.
enum GridCoding
{
    GridWords16 = 0,
    GridBytes = 1,
    GridLabBytes = 2,
};

// Looks up a grid decoded earlier by stream position, word count and coding. The coding has to be
// part of the key because the same bytes give different words: byte 0x80 becomes 0x8080 as
// GridBytes but 0x8000 as GridLabBytes. Returns null when io carries no grid store or the store
// has no match.
const cGridWords* DecodedGrid(const sTagIO& io, std::int64_t at, std::int64_t words, GridCoding coding)
{
    if (!io.grids) return nullptr;
    const auto it = io.grids->find(std::make_tuple(at, words, int(coding)));
    return it == io.grids->end() ? nullptr : &it->second;
}

// The stream position of a grid's first word.
std::int64_t GridStart(const sTagIO& io, std::int64_t offset)
{
    // ReadGrid builds its key from the device position, so this sum matches it as long as the
    // element was read from io.position onwards and the offset counts every byte before the grid.
    return io.position + offset;
}

// Before the table is given its grid: a grid decoded for an earlier tag
// from the same bytes is taken as it is, so that the table's own set-up
// allocates nothing for it.
void TakeDecodedGrid(const sTagIO& io, cGridWords& grid, std::int64_t at, std::int64_t words,
                     GridCoding coding)
{
    if (const cGridWords* decoded = DecodedGrid(io, at, words, coding)) grid = *decoded;
}

// Reads the grid of `words` words from the stream's position, where the
// caller checked that the element holds them, or steps over them when an
// earlier tag's grid was decoded from the same bytes and is already held.
bool ReadGrid(sTagIO& io, cGridWords& grid, std::size_t words, GridCoding coding)
{
    QDataStream& s = *io.stream;
    // The table's set-up must already have sized the grid. If it holds fewer words than the
    // element promises, reading would write past its end, so the element is refused.
    if (grid.size() < words) {
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    const std::int64_t at = s.device()->pos();
    const std::int64_t bytes = std::int64_t(words) * (coding == GridWords16 ? 2 : 1);
    if (const cGridWords* decoded = DecodedGrid(io, at, std::int64_t(words), coding)) {
        // The grid normally shares storage with the decoded one already, through TakeDecodedGrid.
        // The assignment covers the case where the set-up in between gave the table storage of its
        // own.
        if (!grid.SharesWith(*decoded)) grid = *decoded;
        // The bytes are not read again, but the stream must still move past them, since in lut8
        // and lut16 elements the output curves follow directly.
        if (!s.device()->seek(at + bytes)) {
            s.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        return true;
    }
    if (!ReadWords(s, grid.data(), words, coding != GridWords16)) return false;
    // ReadWords has widened each byte to both halves of the word. Clearing the low half turns
    // 0x8080 into 0x8000 and 0xFFFF into 0xFF00, and this happens before the grid is stored so
    // that later tags get the finished words.
    if (coding == GridLabBytes)
        for (std::uint16_t& v : grid)
            v &= 0xFF00;
    if (io.grids && words > 0) io.grids->emplace(std::make_tuple(at, std::int64_t(words), int(coding)), grid);
    return true;
}

// Writes the nine raw 15.16 values row by row, the order in which the loaders read them back.
bool WriteMatrix(QDataStream& s, const mat33fixed_t& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s << m[i][j].value;
    return s.status() == QDataStream::Ok;
}

} // namespace

int cLUT::ReadingVariant(icTagSignature tag, icTagTypeSignature elementType)
{
    // The variants mirror what the loaders do with the tag. Load_16 never looks at it, so lut16
    // has a single reading. Load_8 asks for nothing but IsBToATag, which gives two. For the other
    // types the tag picks the colour spaces in SpacesOf, so each group there has its own number. A
    // change to how a loader uses the tag must be repeated here, or tags could share a table read
    // for another role.
    switch (elementType) {
    case kTypeMft2:
        return 0;
    case kTypeMft1:
        return IsBToATag(tag) ? 1 : 2;
    default: {
        const bool ab =
            IsOneOf(tag, {Sig('A', '2', 'B', '0'), Sig('A', '2', 'B', '1'), Sig('A', '2', 'B', '2')});
        const bool ba =
            IsOneOf(tag, {Sig('B', '2', 'A', '0'), Sig('B', '2', 'A', '1'), Sig('B', '2', 'A', '2')});
        const bool pre =
            IsOneOf(tag, {Sig('p', 'r', 'e', '0'), Sig('p', 'r', 'e', '1'), Sig('p', 'r', 'e', '2')});
        return ab ? 3 : ba ? 4 : pre ? 5 : tag == Sig('g', 'a', 'm', 't') ? 6 : 7;
    }
    }
}

bool cLUT::Load(sTagIO& io)
{
    QDataStream& s = *io.stream;
    // The type signature and its reserved bytes take 8 bytes, so a shorter element would have its
    // header read from whatever follows it.
    if (io.size < 8) return Refuse(io, "Tag element is shorter than its header\n");
    icTagBase base;
    s >> base;
    if (s.status() != QDataStream::Ok) return false;
    // The type is kept because Save uses it to choose the form in which the table is written back.
    elementType = base.sig;
    switch (base.sig) {
    case kTypeMAB:
        return Load_AtoB_V4(io);
    case kTypeMBA:
        return Load_BtoA_V4(io);
    case kTypeMft1:
        return Load_8(io);
    case kTypeMft2:
        return Load_16(io);
    case 0:
        return Refuse(io, "Bad icTagBase\n");
    default:
        qCritical("Bad tag signature %x found\n", base.sig);
        MarkCorrupt(s);
        return false;
    }
}

bool cLUT::Load_16(sTagIO& io)
{
    QDataStream& s = *io.stream;
    std::uint8_t i = 0, o = 0, g = 0, pad = 0;
    std::int32_t m[9];
    std::uint16_t n = 0, mo = 0;
    s >> i >> o >> g >> pad;
    for (std::int32_t& v : m)
        s >> v;
    s >> n >> mo;
    if (s.status() != QDataStream::Ok) return false;
    if (!CheckDimensions(io, i, o, g)) return false;
    // Two entries are the smallest curve that has an interval. A count of 0 is allowed and means
    // that this side has no curves.
    if (n == 1 || mo == 1) return Refuse(io, "Invalid curve structure: curves of one entry\n");
    // Passing the element size as the limit rejects a huge grid before its word count can grow out
    // of range. A result of -1 is tested first, so it never enters the size sum below.
    const std::int64_t words = GridWords(g, i, o, std::int64_t(io.size));
    // The fixed part is 52 bytes: 8 of header, 4 of counts, 36 of matrix and 4 of curve lengths.
    // With 3 inputs, 3 outputs, 33 grid points and curves of 256 entries, the grid has 33 * 33 *
    // 33 * 3 = 107811 words and the element needs 52 + 2 * (768 + 107811 + 768) = 218746 bytes.
    if (words < 0 || !io.Holds(52 + 2 * (std::int64_t(n) * i + words + std::int64_t(mo) * o)))
        return Refuse(io, "Invalid lut16 structure: data past the end of the tag element\n");
    TakeDecodedGrid(io, gridValues, GridStart(io, 52 + 2 * std::int64_t(n) * i), words, GridWords16);
    Set3DGrid(g, i, o, false);
    if (n != 0) {
        cGammaTable curves[kMaxLUTChannels];
        if (!ReadLegacyCurves(s, curves, i, n, false)) return false;
        InstallCurves(*this, 1, curves, i);
    }
    // Input curves, grid and output curves are read in the order in which they are stored, as
    // nothing seeks between them.
    if (!ReadGrid(io, gridValues, std::size_t(words), GridWords16)) return false;
    if (mo != 0) {
        cGammaTable curves[kMaxLUTChannels];
        if (!ReadLegacyCurves(s, curves, o, mo, false)) return false;
        InstallCurves(*this, 2, curves, o);
    }
    // The matrix is always present in the element but is used with exactly three inputs. An
    // identity is dropped, which saves the stage during evaluation. Index k runs along the rows,
    // so k = 5 lands in row 1, column 2.
    if (i == 3 && !IsIdentityMatrix(m)) {
        for (int k = 0; k < 9; ++k)
            matrix[k / 3][k % 3].value = m[k];
        flags |= LUT_HasMatrix;
    }
    CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

bool cLUT::Load_8(sTagIO& io)
{
    QDataStream& s = *io.stream;
    std::uint8_t i = 0, o = 0, g = 0, pad = 0;
    std::int32_t m[9];
    s >> i >> o >> g >> pad;
    for (std::int32_t& v : m)
        s >> v;
    if (s.status() != QDataStream::Ok) return false;
    if (g > 100) g = 100;
    if (!CheckDimensions(io, i, o, g)) return false;
    // A lut8 grid takes one byte per word and its curves have a fixed 256 entries, so the fixed
    // part is 48 bytes, without the two curve lengths of lut16.
    const std::int64_t words = GridWords(g, i, o, std::int64_t(io.size));
    if (words < 0 || !io.Holds(48 + 256 * std::int64_t(i) + words + 256 * std::int64_t(o)))
        return Refuse(io, "Invalid lut8 structure: data past the end of the tag element\n");
    // 8-bit tables of Lab profiles use the 8-bit Lab encoding.
    const cProfile* p = io.profile;
    // Without a profile, or with a connection space other than Lab, the table is read as plain
    // bytes and the Lab adjustments below are skipped.
    const bool lab = p && p->PCS() == kLab;
    const bool labSpace = lab && p->ColorSpace() == kLab;
    // The grid is adjusted when the table's output is Lab: either both spaces are Lab, or the tag
    // does not run from the connection space to the device. GridLabBytes then yields words such as
    // 0xFF00 where plain bytes would give 0xFFFF.
    const bool adjustGrid = lab && (labSpace || !IsBToATag(io.signature));
    const GridCoding coding = adjustGrid ? GridLabBytes : GridBytes;
    TakeDecodedGrid(io, gridValues, GridStart(io, 48 + 256 * std::int64_t(i)), words, coding);
    Set3DGrid(g, i, o, false);
    {
        cGammaTable curves[kMaxLUTChannels];
        if (!ReadLegacyCurves(s, curves, i, 256, true)) return false;
        InstallCurves(*this, 1, curves, i);
    }
    if (!ReadGrid(io, gridValues, std::size_t(words), coding)) return false;
    {
        cGammaTable curves[kMaxLUTChannels];
        if (!ReadLegacyCurves(s, curves, o, 256, true)) return false;
        InstallCurves(*this, 2, curves, o);
    }
    if (i == 3 && !IsIdentityMatrix(m)) {
        for (int k = 0; k < 9; ++k)
            matrix[k / 3][k % 3].value = m[k];
        flags |= LUT_HasMatrix;
    }

    if (lab) {
        // This is the input-side counterpart of adjustGrid. When both spaces are Lab the two
        // conditions hold together, and both the grid and the matrix are adjusted.
        const bool adjustMatrix = labSpace || IsBToATag(io.signature);
        if (adjustMatrix) {
            if (flags & LUT_HasMatrix) {
                // The factor is 257 / 256. It stretches Lab words whose full value is 0xFF00 to
                // the whole 16-bit range: 65280 * 257 / 256 = 65535. An existing matrix is scaled
                // in place so that its own effect is kept.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        matrix[r][c].value = RoundToInt32(double(matrix[r][c].value) * 1.00390625);
            } else {
                matrix = mat33fixed_t{};
                // 0x10100 is 65792, which is 65536 * 257 / 256, so a table without a matrix gets
                // the same stretch from a scaled identity.
                for (int k = 0; k < 3; ++k)
                    matrix[k][k].value = 0x10100;
                flags |= LUT_HasMatrix;
            }
        }
        // A routine must be chosen before IsSetUp can be true and before Eval can be called
        // through it.
        CalcEvaluators();
        const std::uint16_t* spaceWhite = nullptr;
        const int channels = EndPointsBySpace(p->ColorSpace(), &spaceWhite, nullptr);
        // The trial below needs a matrix, since it compares two settings of the matrix option, and
        // a device white to measure against. A space without end points returns 0 channels and
        // leaves spaceWhite null, so it is skipped.
        if ((flags & LUT_HasMatrix) && channels > 0 && IsSetUp()) {
            const std::uint16_t* labWhite = nullptr;
            std::uint16_t in[kMaxLUTChannels] = {};
            if (EndPointsBySpace(kLab, &labWhite, nullptr) > 0) std::copy(labWhite, labWhite + 3, in);
            // Evaluates the Lab white with the given option and returns the Euclidean distance of
            // the result from the device white. It changes matrixOption on the table itself and
            // chooses the routines again, so the table is left with the last option tried.
            auto distance = [&](bool option) {
                matrixOption = option;
                CalcEvaluators();
                std::uint16_t out[kMaxLUTChannels] = {};
                Eval(in, out);
                double sum = 0;
                for (int k = 0; k < channels; ++k)
                    sum += std::pow(double(out[k]) - double(spaceWhite[k]), 2);
                return std::sqrt(sum);
            };
            const double off = distance(false);
            const double on = distance(true);
            // The setting that brings white closer to the device white wins, and a tie keeps the
            // option off. With distances of 900 when off and 12 when on, the option is set.
            matrixOption = on < off;
        }
    }
    // Needed even after the trial, whose last run chose the routines with the option on, whatever
    // was decided afterwards.
    CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

bool cLUT::ReadCurveSet(sTagIO& io, std::uint32_t at, int count, int kind)
{
    QDataStream& s = *io.stream;
    cGammaTable curves[kMaxLUTChannels];
    std::int64_t pos = io.position + at;
    std::size_t longest = 0;
    for (int c = 0; c < count; ++c) {
        // Curves after the first start on a multiple of four in the stream, so a curve ending at
        // 101 is followed by one at 104. The first starts exactly at the given offset.
        if (c > 0) pos = (pos + 3) & ~std::int64_t(3);
        const std::int64_t used = pos - io.position;
        if (used >= std::int64_t(io.size) || !s.device()->seek(pos))
            return Refuse(io, "Invalid curve set: data past the end of the tag element\n");
        // Each curve gets a view of the element that starts at its own position and holds just the
        // bytes left, so its size checks cannot reach past the table's element.
        sTagIO curveIO = io;
        curveIO.position = pos;
        curveIO.size = std::uint32_t(std::int64_t(io.size) - used);
        if (!curves[c].Load(curveIO)) return false;
        pos = s.device()->pos();
        longest = std::max(longest, curves[c].table.size());
    }
    // A stage keeps one set of interpolation parameters for all its curves, so they must have
    // equal lengths. Curves of 2, 256 and 1024 entries all end up with 1024; taking the longest
    // avoids throwing entries away.
    for (int c = 0; c < count; ++c)
        if (curves[c].table.size() != longest) curves[c].Resample(longest);
    if (count > 0) SetLinearTable(kind, curves);
    return s.status() == QDataStream::Ok;
}

bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned int at)
{
    QDataStream& s = *io.stream;
    std::uint8_t points[16];
    std::uint8_t precision = 0, pad[3];
    // The caller has already moved the stream to this offset. The 20 bytes are 16 point counts,
    // the precision byte and 3 bytes of padding.
    if (!io.Holds(std::int64_t(at) + 20) || s.readRawData(reinterpret_cast<char*>(points), 16) != 16) {
        qCritical("Invalid CLUT structure\n");
        MarkCorrupt(s);
        return false;
    }
    s >> precision;
    s.readRawData(reinterpret_cast<char*>(pad), 3);
    if (s.status() != QDataStream::Ok) return Refuse(io, "Invalid CLUT structure\n");
    // Each input has its own count; the bytes past the input count are not used.
    int counts[kMaxLUTChannels] = {};
    bool grid = false;
    for (int t = 0; t < lut.inputChannels; ++t) {
        counts[t] = points[t];
        grid = grid || counts[t] != 0;
    }
    // The channel counts must have been set on the table beforehand. If the first count is 0 while
    // another is not, this call sees a table without a grid and accepts it, and the loop below
    // then refuses it for having fewer than 2 points on input 1.
    if (!CheckDimensions(io, lut.inputChannels, lut.outputChannels, grid ? counts[0] : 0)) return false;
    for (int t = 0; grid && t < lut.inputChannels; ++t) {
        if (counts[t] < 2) {
            qCritical("Invalid CLUT structure: input %d has %d grid points\n", t + 1, counts[t]);
            MarkCorrupt(s);
            return false;
        }
    }
    if (precision != 1 && precision != 2) {
        qCritical("Unknow CLUT precission of '%d'\n", int(precision));
        MarkCorrupt(s);
        return false;
    }
    const std::int64_t words =
        grid ? cLUT::GridWords(counts, lut.inputChannels, lut.outputChannels, std::int64_t(io.size)) : 0;
    // The precision is the number of bytes per value, so it turns the word count into a byte
    // count. With no grid the count is 0 and the 20 header bytes suffice.
    if (words < 0 || !io.Holds(std::int64_t(at) + 20 + words * precision))
        return Refuse(io, "Invalid CLUT structure\n");
    const GridCoding coding = precision == 1 ? GridBytes : GridWords16;
    TakeDecodedGrid(io, lut.gridValues, GridStart(io, std::int64_t(at) + 20), words, coding);
    lut.Set3DGrid(counts, lut.inputChannels, lut.outputChannels, false);
    lut.gridPrecision = precision;
    if (!ReadGrid(io, lut.gridValues, std::size_t(words), coding)) return false;
    return s.status() == QDataStream::Ok;
}

namespace {

// Describes how one element type maps its stages to the table: the kind passed to SetLinearTable
// for the B, M and A curves, whether each set has one curve per input or per output, and which
// matrix stage is filled. It lets LoadV4 serve both directions.
struct V4Layout
{
    int bKind, mKind, aKind;
    bool bOnInputs, mOnInputs, aOnInputs;
    eLUT_Flag matrixStage;
};

// 'mBA ': B curves are the input curves; 'mAB ': B curves are the output curves.
const V4Layout kBtoA{1, 3, 2, true, true, false, LUT_HasPreGridMatrix};
// Here the A curves come first in evaluation, on the inputs, and the matrix and M curves sit after
// the grid, on the output side.
const V4Layout kAtoB{2, 4, 1, false, false, true, LUT_HasPostGridMatrix};

// Walks the five stage offsets, which count from the start of the element, and seeks to each
// stage, so the stages may be stored in any order. The curve reader comes in as a member pointer
// because ReadCurveSet is private to cLUT and this is a free function.
bool LoadV4(cLUT& lut, sTagIO& io, const V4Layout& layout,
            bool (cLUT::*readCurves)(sTagIO&, std::uint32_t, int, int))
{
    QDataStream& s = *io.stream;
    std::uint8_t i = 0, o = 0;
    std::uint16_t pad = 0;
    std::uint32_t off[5] = {};
    s >> i >> o >> pad;
    for (std::uint32_t& v : off)
        s >> v;
    if (s.status() != QDataStream::Ok) return false;
    if (i > kMaxLUTChannels || o > kMaxLUTChannels) {
        qCritical("Unsupported number of LUT channels: %d inputs, %d outputs\n", int(i), int(o));
        MarkCorrupt(s);
        return false;
    }
    // Set before the loop because ReadCLUT_V4 takes the grid's dimensions from the table and not
    // from its own data.
    lut.inputChannels = i;
    lut.outputChannels = o;
    for (int stage = 0; stage < 5; ++stage) {
        // An offset of 0 marks a stage the element does not have; the table keeps its state for
        // it.
        if (off[stage] == 0) continue;
        if (off[stage] >= io.size || !s.device()->seek(io.position + off[stage])) {
            qCritical("Invalid LUT structure: stage past the end of the tag element\n");
            MarkCorrupt(s);
            return false;
        }
        bool ok;
        switch (stage) {
        case 0:
            ok = (lut.*readCurves)(io, off[stage], layout.bOnInputs ? i : o, layout.bKind);
            break;
        case 2:
            ok = (lut.*readCurves)(io, off[stage], layout.mOnInputs ? i : o, layout.mKind);
            break;
        case 4:
            ok = (lut.*readCurves)(io, off[stage], layout.aOnInputs ? i : o, layout.aKind);
            break;
        case 1: {
            // The matrix takes nine values and its offset vector three, at four bytes each, which
            // makes 48.
            if (!io.Holds(std::int64_t(off[stage]) + 48)) {
                qCritical("Invalid LUT structure: matrix past the end of the tag element\n");
                MarkCorrupt(s);
                return false;
            }
            mat33fixed_t m;
            vec3fixed_t v;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    s >> m[r][c].value;
            for (int r = 0; r < 3; ++r)
                s >> v[r].value;
            ok = s.status() == QDataStream::Ok;
            if (ok) lut.SetMatrix(layout.matrixStage, m, v);
            break;
        }
        default:
            ok = ReadCLUT_V4(io, lut, off[stage]);
            break;
        }
        if (!ok) return false;
    }
    return s.status() == QDataStream::Ok;
}

// The colour spaces a table reads and writes, known from its tag: device to
// PCS, PCS to device, PCS to PCS (preview) or PCS to the gamut channel.
struct TableSpaces
{
    icColorSpaceSignature in = 0;
    icColorSpaceSignature out = 0;
};

TableSpaces SpacesOf(const cProfile& p, icTagSignature tag)
{
    if (IsOneOf(tag, {Sig('A', '2', 'B', '0'), Sig('A', '2', 'B', '1'), Sig('A', '2', 'B', '2')}))
        return {p.ColorSpace(), p.PCS()};
    if (IsOneOf(tag, {Sig('B', '2', 'A', '0'), Sig('B', '2', 'A', '1'), Sig('B', '2', 'A', '2')}))
        return {p.PCS(), p.ColorSpace()};
    if (IsOneOf(tag, {Sig('p', 'r', 'e', '0'), Sig('p', 'r', 'e', '1'), Sig('p', 'r', 'e', '2')}))
        return {p.PCS(), p.PCS()};
    if (tag == Sig('g', 'a', 'm', 't')) return {p.PCS(), 0};
    // An unknown tag gives two zero signatures, neither of which equals Lab, so MarkVersion4Lab
    // sets no flag for it.
    return {};
}

// Version 4 tables hold Lab in the version 4 encoding, the engine works in the
// version 2 one: the side of the table that is Lab is converted, in whichever
// direction the table runs. Device values and the gamut channel are left as
// the table gives them, and XYZ is encoded alike in both versions.
void MarkVersion4Lab(cLUT& lut, const sTagIO& io)
{
    const cProfile* p = io.profile;
    if (!p || p->FormatVersion() < 0x04000000) return;
    const TableSpaces spaces = SpacesOf(*p, io.signature);
    if (spaces.in == kLab) lut.flags |= LUT_V4InputLab;
    if (spaces.out == kLab) lut.flags |= LUT_V4OutputLab;
}

} // namespace

bool cLUT::Load_BtoA_V4(sTagIO& io)
{
    // The stages come first, then the Lab flags, and the routines are chosen last so that the
    // choice is made on the finished table.
    if (!LoadV4(*this, io, kBtoA, &cLUT::ReadCurveSet)) return false;
    MarkVersion4Lab(*this, io);
    CalcEvaluators();
    return io.stream->status() == QDataStream::Ok;
}

bool cLUT::Load_AtoB_V4(sTagIO& io)
{
    if (!LoadV4(*this, io, kAtoB, &cLUT::ReadCurveSet)) return false;
    MarkVersion4Lab(*this, io);
    CalcEvaluators();
    return io.stream->status() == QDataStream::Ok;
}

bool cLUT::Save(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    // The stored type decides the form written. A type outside these four is refused before any
    // byte is written, so the stream gains no stray header.
    switch (elementType) {
    case kTypeMAB:
        s << icTagBase{elementType, {}};
        return Save_AtoB_V4(io);
    case kTypeMBA:
        s << icTagBase{elementType, {}};
        return Save_BtoA_V4(io);
    case kTypeMft1:
        s << icTagBase{elementType, {}};
        return Save_8(io);
    case kTypeMft2:
        s << icTagBase{elementType, {}};
        return Save_16(io);
    default:
        qCritical("Bad tag signature %x found\n", elementType);
        return false;
    }
}

namespace {

// The tables of one side of a legacy LUT: the curves when the stage is on,
// else an identity of `rampEntries` entries per channel.
bool WriteLegacyTables(QDataStream& s, const cGammaTable* curves, int channels, bool on, int entries,
                       bool bytes)
{
    if (on) {
        for (int c = 0; c < channels; ++c) {
            // Writing takes exactly the announced number of entries from each curve, so a shorter
            // curve would be read past its end.
            if (curves[c].table.size() < std::size_t(entries)) {
                qCritical("Invalid curve set: curves of unequal length\n");
                return false;
            }
            if (!WriteWords(s, curves[c].table.data(), std::size_t(entries), bytes)) return false;
        }
        return true;
    }
    for (int c = 0; c < channels; ++c) {
        if (bytes) {
            // Both ramps read back as identities: byte k widens to k * 257, which is the ideal
            // value in IsIdentityCurve, and the two entries 0 and 65535 are exact end points. A
            // loader therefore drops them again.
            for (int k = 0; k < 256; ++k)
                s << std::uint8_t(k);
        } else {
            s << std::uint16_t(0) << std::uint16_t(65535);
        }
    }
    return s.status() == QDataStream::Ok;
}

} // namespace

namespace {

// The legacy elements hold one grid-point count for every input.
bool HasLegacyGrid(const cLUT& lut)
{
    // A table without a grid passes as well, since it has no point counts that could differ.
    if (!(lut.flags & LUT_Has3DGrid) || lut.gridParams.IsUniform()) return true;
    qCritical("A lut8 or lut16 element cannot hold a grid whose inputs differ in point count\n");
    return false;
}

} // namespace

bool cLUT::Save_16(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    if (!HasLegacyGrid(*this)) return false;
    const bool in = flags & LUT_HasInputCurves;
    const bool out = flags & LUT_HasOutputCurves;
    const int ni = std::clamp(inputChannels, 0, kMaxLUTChannels);
    const int no = std::clamp(outputChannels, 0, kMaxLUTChannels);
    s << std::uint8_t(ni) << std::uint8_t(no) << std::uint8_t(gridParams.gridPoints) << std::uint8_t(0);
    WriteMatrix(s, (flags & LUT_HasMatrix) ? matrix : mat33fixed_t::Unit());
    // A side without curves announces 2 entries, matching the two-entry ramp that
    // WriteLegacyTables writes for it. Load_16 refuses a length of 1.
    const int n = in ? inputCurveParams.samples : 2;
    const int m = out ? outputCurveParams.samples : 2;
    s << std::uint16_t(n) << std::uint16_t(m);
    if (!WriteLegacyTables(s, inputCurves, ni, in, n, false)) return false;
    if (!WriteWords(s, gridValues.data(), gridValues.size(), false)) return false;
    if (!WriteLegacyTables(s, outputCurves, no, out, m, false)) return false;
    return s.status() == QDataStream::Ok;
}

bool cLUT::Save_8(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    if (!HasLegacyGrid(*this)) return false;
    const bool in = flags & LUT_HasInputCurves;
    const bool out = flags & LUT_HasOutputCurves;
    // The lut8 form stores no curve length, so 256 entries are implied. Curves of another length
    // are refused here and not resampled, and this happens before the body is begun.
    if (in && inputCurveParams.samples != 256) {
        qCritical("LUT8 needs 256 entries on prelinearization\n");
        return false;
    }
    if (out && outputCurveParams.samples != 256) {
        qCritical("LUT8 needs 256 entries on postlinearization\n");
        return false;
    }
    const int ni = std::clamp(inputChannels, 0, kMaxLUTChannels);
    const int no = std::clamp(outputChannels, 0, kMaxLUTChannels);
    s << std::uint8_t(ni) << std::uint8_t(no) << std::uint8_t(gridParams.gridPoints) << std::uint8_t(0);
    WriteMatrix(s, (flags & LUT_HasMatrix) ? matrix : mat33fixed_t::Unit());
    if (!WriteLegacyTables(s, inputCurves, ni, in, 256, true)) return false;
    if (!WriteWords(s, gridValues.data(), gridValues.size(), true)) return false;
    if (!WriteLegacyTables(s, outputCurves, no, out, 256, true)) return false;
    return s.status() == QDataStream::Ok;
}

bool cLUT::WriteCurveSet(sTagIO& io, const cGammaTable* curves, int count) const
{
    for (int c = 0; c < count; ++c) {
        // Padding follows every curve because ReadCurveSet looks for the next one at a multiple of
        // four.
        if (!curves[c].Save(io) || !WriteAlignment(*io.stream)) return false;
    }
    return true;
}

namespace {

bool SaveV4(const cLUT& lut, sTagIO& io, bool bToA,
            bool (cLUT::*writeCurves)(sTagIO&, const cGammaTable*, int) const)
{
    QDataStream& s = *io.stream;
    QIODevice* d = s.device();
    const int ni = std::clamp(lut.inputChannels, 0, kMaxLUTChannels);
    const int no = std::clamp(lut.outputChannels, 0, kMaxLUTChannels);
    s << std::uint8_t(ni) << std::uint8_t(no) << std::uint16_t(0);
    const qint64 placeholder = d->pos();
    // The offsets are not known yet, so five zeros hold their place and are overwritten at the
    // end. This needs a device that can seek.
    for (int k = 0; k < 5; ++k)
        s << std::uint32_t(0);
    std::uint32_t off[5] = {};
    const eLUT_Flags f = lut.flags;
    // Offsets count from io.position, which must therefore be where Save wrote the type header.
    // After 8 bytes of header, 4 of counts and 20 of offsets, the first stage written is at 32.
    // Stages that are skipped keep 0, which LoadV4 takes as absent.
    auto mark = [&](int stage) { off[stage] = std::uint32_t(d->pos() - io.position); };
    auto writeMatrix = [&](const mat33fixed_t& m, const vec3fixed_t& v) {
        WriteMatrix(s, m);
        for (int r = 0; r < 3; ++r)
            s << v[r].value;
        return s.status() == QDataStream::Ok;
    };
    // B curves, matrix, M curves, grid, A curves.
    if (bToA ? (f & LUT_HasInputCurves) : (f & LUT_HasOutputCurves)) {
        mark(0);
        if (!(lut.*writeCurves)(io, bToA ? lut.inputCurves : lut.outputCurves, bToA ? ni : no)) return false;
    }
    if (bToA ? (f & LUT_HasPreGridMatrix) : (f & LUT_HasPostGridMatrix)) {
        mark(1);
        if (!(bToA ? writeMatrix(lut.preGridMatrix, lut.preGridOffset)
                   : writeMatrix(lut.postGridMatrix, lut.postGridOffset)))
            return false;
    }
    if (bToA ? (f & LUT_HasPreGridCurves) : (f & LUT_HasPostGridCurves)) {
        mark(2);
        if (!(lut.*writeCurves)(io, bToA ? lut.preGridCurves : lut.postGridCurves, bToA ? ni : no))
            return false;
    }
    if (f & LUT_Has3DGrid) {
        mark(3);
        // A uniform grid repeats its count in all sixteen bytes; a grid whose
        // inputs differ gives each input its count and zero to the unused bytes.
        const cIpol3D& g = lut.gridParams;
        for (int k = 0; k < 16; ++k)
            s << std::uint8_t(g.IsUniform() ? g.gridPoints : (k < ni ? g.PointsOf(k) : 0));
        s << std::uint8_t(lut.gridPrecision) << std::uint8_t(0) << std::uint8_t(0) << std::uint8_t(0);
        if (!WriteWords(s, lut.gridValues.data(), lut.gridValues.size(), lut.gridPrecision == 1))
            return false;
        if (!WriteAlignment(s)) return false;
    }
    // The A curves are on the far side from the B curves: outputs for 'mBA ', inputs for 'mAB '.
    if (bToA ? (f & LUT_HasOutputCurves) : (f & LUT_HasInputCurves)) {
        mark(4);
        if (!(lut.*writeCurves)(io, bToA ? lut.outputCurves : lut.inputCurves, bToA ? no : ni)) return false;
    }
    if (s.status() != QDataStream::Ok) return false;
    const qint64 end = d->pos();
    if (!d->seek(placeholder)) return false;
    for (std::uint32_t v : off)
        s << v;
    // The device goes back to the end of the element, so that whatever is written next does not
    // overwrite the stages.
    return d->seek(end) && s.status() == QDataStream::Ok;
}

} // namespace

bool cLUT::Save_BtoA_V4(sTagIO& io) const
{
    // The address of the private WriteCurveSet is taken here, inside the class, because SaveV4
    // itself could not name it.
    return SaveV4(*this, io, /*bToA=*/true, &cLUT::WriteCurveSet);
}

bool cLUT::Save_AtoB_V4(sTagIO& io) const
{
    return SaveV4(*this, io, /*bToA=*/false, &cLUT::WriteCurveSet);
}

} // namespace CMM
} // namespace Qorva
