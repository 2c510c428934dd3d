// The byte-level pieces of the ICC profile format: header, tag table, tag
// element base, XYZ and date numbers with their stream operators, the reading
// and writing context of one tag, the kept bytes of tags of no known kind, and
// the per-kind clone/destroy/read/write actions.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"
#include "color/cmm/Matrix33.h"
#include "color/xform/cGridWords.h"

#include <QDateTime>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class QDataStream;

namespace Qorva {
namespace CMM {

class cProfile;

struct icXYZNumber
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;
};

struct icDateTimeNumber
{
    std::uint16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
};

struct icHeader
{
    std::uint32_t size = 0;
    icSignature cmmId = 0;
    std::uint32_t version = 0;
    icProfileClassSignature deviceClass = 0;
    icColorSpaceSignature colorSpace = 0;
    icColorSpaceSignature pcs = 0;
    icDateTimeNumber date;
    icSignature magic = 0;
    icPlatformSignature platform = 0;
    std::uint32_t flags = 0;
    icSignature manufacturer = 0;
    std::uint32_t model = 0;
    std::uint32_t attributes[2] = {0, 0};
    std::uint32_t renderingIntent = 0;
    icXYZNumber illuminant;
    icSignature creator = 0;
    std::uint8_t profileID[16] = {};
    std::uint8_t reserved[28] = {};
};

struct icTag
{
    icTagSignature sig = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct icTagBase
{
    icTagTypeSignature sig = 0;
    std::uint8_t reserved[4] = {};
};

constexpr icSignature kMagicNumber = Sig('a', 'c', 's', 'p');

QDataStream& operator<<(QDataStream& s, const icXYZNumber& v);
QDataStream& operator>>(QDataStream& s, icXYZNumber& v);
QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& v);
QDataStream& operator>>(QDataStream& s, icDateTimeNumber& v);
QDataStream& operator<<(QDataStream& s, const icHeader& v);
// Checks the file signature: a header that is not 'acsp' marks the stream corrupt.
QDataStream& operator>>(QDataStream& s, icHeader& v);
QDataStream& operator<<(QDataStream& s, const icTag& v);
QDataStream& operator>>(QDataStream& s, icTag& v);
QDataStream& operator<<(QDataStream& s, const icTagBase& v);
QDataStream& operator>>(QDataStream& s, icTagBase& v);

// s15Fixed16 numbers: value x 65536, rounded half away from zero.
std::int32_t ToS15Fixed16(float v);
float FromS15Fixed16(std::int32_t v);

// XYZ decoding with normalisation (values given in percent are scaled down).
void Set(sCIEXYZ& out, const icXYZNumber& in);
void Set(vec3real_t& out, const icXYZNumber& in);
void Set(icXYZNumber& out, const sCIEXYZ& in);
void Set(icXYZNumber& out, const vec3real_t& in);
void Set(icDateTimeNumber& out, const QDateTime& in);
void Set(QDateTime& out, const icDateTimeNumber& in);

// The grids decoded while one profile is read, by the stream position of
// their first word, their word count and their coding (cLUTIO.cpp): a table
// whose grid lies on the same bytes takes the one decoded before.
using DecodedGrids = std::map<std::tuple<std::int64_t, std::int64_t, int>, cGridWords>;

// Reading and writing context of one tag element.
struct sTagIO
{
    const cProfile* profile = nullptr;
    QDataStream* stream = nullptr;
    icTagSignature signature = 0;
    // Stream position of the element's first byte.
    std::int64_t position = 0;
    // Size of the element as the tag table gives it (reading only).
    std::uint32_t size = 0;
    // The object being written.
    const void* object = nullptr;
    // The grids of the profile's tables read so far (reading only; may be null).
    DecodedGrids* grids = nullptr;

    // Whether `bytes` from the element start stay inside the element, and
    // inside the stream's device where its size is known.
    bool Holds(std::int64_t bytes) const;
};

// Pads with zero bytes to the next multiple of four.
bool WriteAlignment(QDataStream& stream);

// The bytes of a tag of no known kind, kept as read and written back unchanged.
struct sUnknownTag
{
    static constexpr std::uint32_t kCheckWord = 0x5A5AECEC;

    static sUnknownTag* Create(unsigned long size);
    static sUnknownTag* Create(const sUnknownTag& other);

    std::uint32_t check = kCheckWord;
    std::uint32_t size = 0;
    std::vector<std::uint8_t> bytes;
};

enum eTagAction
{
    TagClone = 0,
    TagDestroy = 1,
    TagRead = 2,
    TagWrite = 3
};

enum eTagKind
{
    TagKindText,
    TagKindXYZ,
    TagKindChad,
    TagKindCurve,
    TagKindLUT,
    TagKindChrm,
    TagKindCalt,
    TagKindUnknown
};

eTagKind KindOfTag(icTagSignature signature);

// Runs the action of the signature's kind: clone (object or null; argument
// unused), destroy (object), read (sTagIO*, element size) and write (sTagIO*,
// 0, or the tag signature for text). Returns the object made, read or written.
void* Tag2ClassAction(icTagSignature signature, eTagAction action, void* object, unsigned long argument);

} // namespace CMM
} // namespace Qorva
