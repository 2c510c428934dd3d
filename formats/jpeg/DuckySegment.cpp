// Reading and writing again the records of the "Ducky" segment.
#include "formats/jpeg/DuckySegment.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kQualityRecord = 1;

// The caller makes sure that at + 1 lies inside bytes. The casts to uchar stop a byte above 0x7F
// from turning negative: 0x00 0x90 gives 144.
int BigEndian16(const QByteArray& bytes, int at)
{
    return (int(uchar(bytes[at])) << 8) | int(uchar(bytes[at + 1]));
}

} // namespace

bool HoldsDucky(const shared_ptr<MetaData>& metadata)
{
    return !DuckyRecords(metadata).isEmpty();
}

QByteArray DuckyRecords(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TMP")) return QByteArray();
    const MetaDataSection::Ptr& tmp = metadata->GetSection("/TMP");
    return tmp && tmp->IsExistValue("Ducky") ? tmp->GetValue("Ducky").toByteArray() : QByteArray();
}

QByteArray DuckyRecordsToWrite(const QByteArray& records)
{
    QByteArray kept;
    int at = 0;
    while (at + 4 <= records.size()) {
        const int tag = BigEndian16(records, at);
        const int length = BigEndian16(records, at + 2);
        // A zero tag or a record that runs past the end stops the walk; what was kept before it
        // stays.
        if (tag == 0 || at + 4 + length > records.size()) break;
        if (tag != kQualityRecord) kept += records.mid(at, 4 + length);
        at += 4 + length;
    }
    if (kept.isEmpty()) return kept;
    // Two zero bytes close the list as a zero tag: one record with 3 data bytes gives 4 + 3 + 2 =
    // 9 bytes.
    return kept + QByteArray(2, '\0');
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
