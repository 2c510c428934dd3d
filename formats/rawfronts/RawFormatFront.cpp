// The raw fronts' shared answers and their probes: TIFF containers told
// apart by a maker's name and a maker note or by a private tag, and plain
// signatures at the start of the file.
#include "formats/rawfronts/RawFormatFront.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/tags/TagsFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// What the probe helpers throw when the bytes do not fit; the probes turn
// it, like any stream failure, into "Bad File Format".
struct NotThisFormat
{
};

// Reads the header and positions at IFD0's entry count; throws on a bad
// byte order, version or a stream failure.
quint16 openIfd0(TagsFileStruct& tiff)
{
    // 0x4949 and 0x4D4D are TIFF's two byte order marks, and 42 is its version word. On return the
    // stream stands at the first directory entry, where the callers' loops begin.
    const quint16 order = tiff.ReadFormat();
    if ((order != 0x4949 && order != 0x4D4D) || tiff.ReadWord() != 42) throw NotThisFormat();
    if (!tiff.Seek(tiff.ReadLong())) throw NotThisFormat();
    return tiff.ReadWord();
}

void skip(TagsFileStruct& tiff, qint64 bytes)
{
    // Relative to the current position. A directory entry is 12 bytes: tag 2, type 2, count 4,
    // value 4. After the tag, 10 bytes lead to the next entry and 6 to the value.
    if (!tiff.Seek(quint64(tiff.Position() + bytes))) throw NotThisFormat();
}

void seekTo(TagsFileStruct& tiff, quint64 offset)
{
    if (!tiff.Seek(offset)) throw NotThisFormat();
}

} // namespace

FileFormatBase::OptionsPtr RawFormatFront::CreateNativeSaveOptions(DataStorage::ColorSpace,
                                                                   DataStorage::ChannelType,
                                                                   const SizeT<int>&, BaseCapsFlags,
                                                                   LostFeaturesFlags) const
{
    // Empty whatever the arguments, in keeping with Save, which writes nothing.
    return OptionsPtr();
}

FileFormatBase::OptionsPtr RawFormatFront::CreateSaveOptions(DataStorage::ColorSpace,
                                                             DataStorage::ChannelType, const SizeT<int>&,
                                                             BaseCapsFlags, LostFeaturesFlags) const
{
    return OptionsPtr();
}

bool RawFormatFront::Save(const OptionsPtr&, ProgressData*) const
{
    return false;
}

QString RawFormatFront::CanNotOpenFileText()
{
    return QCoreApplication::translate("FileFormat", "Can not open file");
}

QString RawFormatFront::DamagedFileText()
{
    // Translated on each call, so the text follows the translators installed at that moment.
    return QCoreApplication::translate("FileFormat", "Damaged file!");
}

bool RawFormatFront::OpenForProbe(QIODevice* device) const
{
    // A null device fails without setting an error text. A device already open for reading is
    // taken as it is, its position unchanged; one open without read access is closed and reopened.
    // The device stays open for the caller.
    if (!device) return false;
    if (device->isOpen() && device->isReadable()) return true;
    if (device->isOpen()) device->close();
    if (device->open(QIODevice::ReadOnly)) return true;
    SetLastError(CanNotOpenFileText());
    return false;
}

// Both signs are required: a maker note (37500) inside the EXIF directory (34665) and the name
// under nameTag. The entries may come in either order, so the flags are judged after the loop.
bool RawFormatFront::ProbeTiffMaker(QIODevice* device, quint16 nameTag, const char* name) const
{
    if (!OpenForProbe(device)) return false;
    bool makerNote = false;
    bool named = false;
    try {
        TagsFileStruct tiff(device, 0x4949);
        const quint16 count = openIfd0(tiff);
        const qint64 length = qint64(std::strlen(name));
        for (quint16 i = 0; i < count; ++i) {
            const quint16 tag = tiff.ReadWord();
            if (tag == 34665) {
                skip(tiff, 6);
                const quint32 offset = tiff.ReadLong();
                // The position just after the value is the start of the next entry: for an entry
                // at 10, the value ends at 22. Restoring it after the detour keeps the loop
                // aligned, wherever the inner search stopped.
                const qint64 back = tiff.Position();
                seekTo(tiff, offset);
                const quint16 entries = tiff.ReadWord();
                for (quint16 e = 0; e < entries; ++e) {
                    if (tiff.ReadWord() == 37500) {
                        makerNote = true;
                        break;
                    }
                    skip(tiff, 10);
                }
                seekTo(tiff, quint64(back));
            } else if (tag == nameTag) {
                skip(tiff, 6);
                // The value is used as an offset, which is how TIFF stores text longer than four
                // bytes.
                const quint32 offset = tiff.ReadLong();
                const qint64 back = tiff.Position();
                seekTo(tiff, offset);
                const QByteArray text = tiff.Read(length);
                // The size is checked first because a short read would make memcmp run past the
                // data. The comparison covers the length of name alone, so "ABC" also matches a
                // stored "ABCDEF".
                if (text.size() == length && std::memcmp(text.constData(), name, std::size_t(length)) == 0)
                    named = true;
                seekTo(tiff, quint64(back));
            } else {
                skip(tiff, 10);
            }
        }
    } catch (...) {
        // A failure anywhere in the directory clears both flags, even if both signs had been found
        // before it.
        makerNote = named = false;
    }
    if (makerNote && named) return true;
    SetLastError(BadFileFormatText());
    return false;
}

bool RawFormatFront::ProbeTiffTag(QIODevice* device, quint16 wanted) const
{
    if (!OpenForProbe(device)) return false;
    try {
        TagsFileStruct tiff(device, 0x4949);
        const quint16 count = openIfd0(tiff);
        for (quint16 i = 0; i < count; ++i) {
            // Returns at the first match, so damage in later entries does not matter here, unlike
            // in ProbeTiffMaker.
            if (tiff.ReadWord() == wanted) return true;
            skip(tiff, 10);
        }
    } catch (...) {
    }
    SetLastError(BadFileFormatText());
    return false;
}

bool RawFormatFront::ProbeSignature(QIODevice* device, const QByteArray& first,
                                    const QByteArray& second) const
{
    if (!OpenForProbe(device)) return false;
    if (device->seek(0)) {
        // As many bytes as first has are read, so second should have the same length to be
        // matched. The test for an empty second keeps an empty read from counting as a match with
        // it.
        const QByteArray start = device->read(first.size());
        if (start == first || (!second.isEmpty() && start == second)) return true;
    }
    SetLastError(BadFileFormatText());
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
