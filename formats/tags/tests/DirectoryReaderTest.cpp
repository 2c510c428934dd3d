// The directory readers over byte-built TIFF structures in both byte orders:
// chains, loops and empty directories, sub-directories, the EXIF, GPS,
// interoperability and private directories, the JPEG thumbnail, damaged
// entries and the bounds on pointer nesting. Every read must come back with
// the stream position it was given.
#include "formats/tags/tests/TagTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace TagTest;

namespace {

using Put = std::function<void(Builder&)>;

// Nothing is written when S, L or Bytes is called: each returns a closure that appends its entry
// once Dir, or a case, hands it a Builder. The byte order comes from that Builder, so one
// description of a directory serves both the II and the MM run.
Put S(quint16 tag, quint16 v)
{
    return [=](Builder& b) { b.EntryShort(tag, v); };
}

// LONG (or another 4-byte type) with the value field v.
Put L(quint16 tag, quint32 v, quint32 count = 1, quint16 type = 4)
{
    // The field takes v as one four-byte number, which is a value or an offset depending on count
    // and type: L(330, 320) holds a single pointer inline, while L(330, 100, 3) declares 12 bytes
    // of pointers that lie at position 100.
    return [=](Builder& b) { b.Entry(tag, type, count, v); };
}

// For values whose field must hold given bytes and not a number in the block's order. The reader
// hands back the whole four-byte field whatever the count: Bytes(1, 2, 2, "N") declares two bytes
// and reads as 0x4e000000 in both orders.
Put Bytes(quint16 tag, quint16 type, quint32 count, const QByteArray& field)
{
    return [=](Builder& b) { b.EntryBytes(tag, type, count, field); };
}

// Writes a complete directory at position `at`: the count, 12 bytes for each entry, then the
// offset of the next directory. It takes 6 + 12 * n bytes, so one entry fills 18, and the
// positions in the cases are chosen with that size in mind. The entries go out in the order given,
// unsorted.
void Dir(Builder& b, int at, const std::vector<Put>& entries, quint32 next)
{
    // The count is taken from the list, so it matches the entries that follow. Cases that need a
    // false count call Builder::Directory themselves.
    b.Directory(at, quint16(entries.size()));
    for (const Put& e : entries)
        e(b);
    b.U32(next);
}

using Read = std::function<bool(TagsFileStruct&, PContainerNode)>;

// The default reader of a case. It adds the TMP container to the root itself, which ReadAtBase12
// has to do by hand.
bool ReadAll(TagsFileStruct& tags, PContainerNode root)
{
    return tags.ReadMetaData(root);
}

// Reads the structure at stream position 12 with base 12 (a raw file's embedded TIFF).
bool ReadAtBase12(TagsFileStruct& tags, PContainerNode root)
{
    // ReadIFD takes two containers: the chain's directories go into TMP, while the EXIF and GPS
    // directories of the first one end up beside it in the root. The offset 8 counts from the
    // base, so the first directory lies at stream position 20.
    PContainerNode tmp("TMP");
    root.AddNode(tmp);
    return tags.ReadIFD(root, tmp, 8, "IFD", 12);
}

// Counts the container itself as one level, so a container without children gives 1 and TMP
// holding an empty IFD0 gives 2.
int Depth(const PContainerNode& c)
{
    int deepest = 0;
    for (const PContainerNode& sub : c->containers)
        deepest = std::max(deepest, Depth(sub));
    return 1 + deepest;
}

// One block with the outcome expected of it. The members after `tree` have defaults, so a plain
// case names only its builder and its tree.
struct ReaderCase
{
    const char* name;
    std::function<void(Builder&)> build;
    const char* tree; // DumpChildren of the root; empty to skip
    // What the reader returns. Damage inside a directory does not make ReadMetaData return false,
    // so true is the usual value even for broken blocks.
    bool result = true;
    Read read = ReadAll;
    // Runs after the tree comparison, with the root and the block's bytes, for what the dump
    // doesn't show, such as attributes, or for trees too large to spell out.
    std::function<void(const PContainerNode&, const QByteArray&)> check = nullptr;
};

// The list is expanded once for each byte order, so the builders avoid bytes that suit one order
// only, and one expected tree holds for both.
std::vector<ReaderCase> Cases()
{
    std::vector<ReaderCase> cases;
    // The directory at 8 names 8 as its successor. The loop ends the chain quietly: one IFD0 and a
    // result of true.
    cases.push_back({"ChainBackToItselfEnds", [](Builder& b) { Dir(b.Header(8), 8, {S(256, 1)}, 8); },
                     "TMP{IFD0@8{ImageWidth=1}}"});
    cases.push_back({"ChainBackToAnEarlierDirectoryEnds",
                     [](Builder& b) {
                         Dir(b.Header(8), 8, {S(256, 1)}, 40);
                         Dir(b, 40, {S(256, 2)}, 8);
                     },
                     "TMP{IFD0@8{ImageWidth=1} IFD1@40{ImageWidth=2}}"});
    // Offsets 1 and 7 lie inside the eight-byte header, where no directory can begin. They end the
    // chain as a zero would, and not as an error.
    for (quint32 next : {1u, 7u})
        cases.push_back({next == 1 ? "NextOffset1Ends" : "NextOffset7Ends",
                         [next](Builder& b) {
                             Dir(b.Header(8), 8, {S(256, 1)}, next);
                             // The directory ends at 26; this byte makes the block longer than
                             // that, so bytes are present after the directory.
                             b.At(40).U8(0);
                         },
                         "TMP{IFD0@8{ImageWidth=1}}"});
    // The directory at 40 has no entries but still links to 60. The chain goes on through it, and
    // the directory at 60 becomes IFD1, not IFD2.
    cases.push_back({"EmptyDirectoryTakesNoNumber",
                     [](Builder& b) {
                         Dir(b.Header(8), 8, {S(256, 1)}, 40);
                         Dir(b, 40, {}, 60);
                         Dir(b, 60, {S(257, 3)}, 0);
                     },
                     "TMP{IFD0@8{ImageWidth=1} IFD1@60{ImageLength=3}}"});
    cases.push_back(
        {"SubIfdsNumberedAcrossTheChain",
         [](Builder& b) {
             // Three LONG pointers need 12 bytes, so the entry points to 100, where the pointers
             // 200, 240 and 280 stand.
             Dir(b.Header(8), 8, {S(256, 1), L(330, 100, 3)}, 40);
             b.At(100).U32(200).U32(240).U32(280);
             // A single pointer sits in the field itself. Tag 50000 has no name here, but its type
             // 13 marks the value as a directory offset, and that is enough for it to be followed.
             // The numbers go on from IFD0's three, giving SubIFD3 and SubIFD4.
             Dir(b, 40, {L(330, 320), L(50000, 360, 1, 13)}, 0);
             for (int i = 0; i < 5; ++i)
                 Dir(b, 200 + 40 * i, {S(256, quint16(10 + i))}, 0);
         },
         "TMP{IFD0@8{ImageWidth=1 SubIFD0@200{ImageWidth=10} SubIFD1@240{ImageWidth=11} "
         "SubIFD2@280{ImageWidth=12}} IFD1@40{SubIFD3@320{ImageWidth=13} SubIFD4@360{ImageWidth=14}}}"});
    cases.push_back({"Type14StopsItsDirectoryAndChain",
                     [](Builder& b) {
                         // Type 14 is not among the types the reader accepts, and from there on
                         // the entries can't be relied on. Tag 258 behind it and the directory at
                         // 60 are both left unread, yet the read as a whole succeeds.
                         Dir(b.Header(8), 8, {S(256, 1), L(257, 0, 1, 14), S(258, 8)}, 60);
                         Dir(b, 60, {S(256, 2)}, 0);
                     },
                     "TMP{IFD0@8{ImageWidth=1}}"});
    // "One value of each directory points past the block": that entry alone
    // is left out, and listed where a save would write it; the entries after
    // it, the directories it links to and the next one of the chain stay.
    cases.push_back(
        {"AValuePastTheBlockIsLeftOutAlone",
         [](Builder& b) {
             // About 2 GB, far beyond a block that ends at 456, and still positive as a signed
             // 32-bit number.
             const quint32 past = 0x7FFF0000;
             // The directories stand at 8, 100, 180, 250 and 300 and the readable values from 400
             // on, without overlap, so each value missing from the tree is missing because of its
             // offset. The names in UnreadableTags follow the order of reading: IFD0, EXIF, the
             // interoperability directory inside it, then GPS.
             Dir(b.Header(8), 8,
                 {L(271, 400, 6, 2), L(315, past, 20, 2), L(33432, 410, 8, 2), L(34665, 100), L(34853, 180)},
                 300);
             // The user comment's count runs past the block from a place inside it.
             Dir(b, 100,
                 {L(33434, past, 1, 5), L(36867, 420, 20, 2), L(37386, 440, 1, 5),
                  L(37510, 40, 0xFFFFFFFF, 7), L(37500, past, 20, 7), L(40965, 250)},
                 0);
             Dir(b, 180, {Bytes(1, 2, 2, "N"), L(2, past, 3, 5), L(6, 448, 1, 5)}, 0);
             Dir(b, 250, {Bytes(1, 2, 4, "R98"), L(4096, past, 10, 2), L(4097, 640, 1, 4)}, 0);
             // The description of this second directory is dropped too, but it doesn't appear in
             // UnreadableTags, which names what a save would have written.
             Dir(b, 300, {S(259, 6), L(270, past, 30, 2), S(296, 2)}, 0);
             // The lengths are given so that the closing zero bytes are part of the text; both
             // values are expected back with them.
             b.At(400).Raw(QByteArray("Maker\0", 6)).At(410).Raw(QByteArray("Someone\0", 8));
             // Two fractions follow the date: 50/1 at 440 for FocalLength and 100/1 at 448 for
             // GPSAltitude.
             b.At(420).Raw(QByteArray("2020:01:02 03:04:05\0", 20)).At(440).U32(50).U32(1).U32(100).U32(1);
         },
         "TMP{UnreadableTags='Artist,ExposureTime,UserComment,MakerNote,RelatedImageFileFormat,GPSLatitude' "
         "IFD0@8{Make=0x4d616b657200 Copyright=0x536f6d656f6e6500} "
         "IFD1@300{Compression=6 ResolutionUnit=2}} "
         "EXIF{DateTimeOriginal=2020-01-02 03:04:05 FocalLength=50 "
         "Interoperability@250{InteroperabilityIndex=0x52393800 RelatedImageWidth=640}} "
         "GPS{GPSLatitudeRef=0x4e000000 GPSAltitude=100}"});
    cases.push_back({"TruncatedDirectoryKeepsItsFirstEntries",
                     [](Builder& b) {
                         // Five entries are declared, but the block holds two whole ones and the
                         // first two bytes of a third. ReadMetaData returns true here, whereas
                         // ReadIFD called directly reports such a directory with false.
                         b.Header(8).Directory(8, 5);
                         S(256, 1)(b);
                         S(257, 2)(b);
                         b.U16(258);
                     },
                     "TMP{IFD0@8{ImageWidth=1 ImageLength=2}}"});
    // Six bytes: the order mark, the number 42 and half of the offset. This is damage to the
    // header and not to a directory, so the result is false, though the empty TMP container is
    // already in place.
    cases.push_back({"HeaderWithoutIfd0Offset",
                     [](Builder& b) { b.Raw(b.big() ? Hex("4d4d002a0000") : Hex("49492a000800")); }, "TMP{}",
                     false});
    cases.push_back({"JpegThumbnailAtBase12",
                     [](Builder& b) {
                         // Twelve bytes of other data stand before the TIFF structure, as the base
                         // of 12 implies.
                         b.Raw(QByteArray(12, 'x'));
                         // Offset 5000 counts from the base, so the thumbnail lies at stream
                         // position 5000 + 12 = 5012.
                         Dir(b, 20, {L(513, 5000), L(514, 3000)}, 0);
                         b.At(5012);
                         for (int i = 0; i < 3000; ++i)
                             b.U8(quint8(i * 7));
                         // A byte right behind the thumbnail: a read that is one too long would
                         // pick it up.
                         b.U8(0xEE);
                     },
                     "TMP{IFD0@8{JPEGInterchangeFormat=5000 JPEGInterchangeFormatLength=3000 "
                     "JPEGInterchangeFormatArray=<3000 bytes>}}",
                     true, ReadAtBase12,
                     [](const PContainerNode& root, const QByteArray& data) {
                         const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
                         // The tag's value stays 5000 as stored, while its Offset attribute gives
                         // the position in the stream with the base added.
                         EXPECT_EQ(ifd0.GetDataNode("JPEGInterchangeFormat").GetAttribute("Offset").toUInt(),
                                   5012u);
                         const PDataNode array = ifd0.GetDataNode("JPEGInterchangeFormatArray");
                         EXPECT_EQ(array.GetValue(0).toByteArray(), data.mid(5012, 3000));
                         // The array is made by the reader and stands for no entry of the file, so
                         // it carries a Type of 0 and no other attribute.
                         EXPECT_EQ(array->attributes.keys(), QList<QByteArray>{"Type"});
                         EXPECT_EQ(array.GetAttribute("Type").toInt(), 0);
                     }});
    cases.push_back({"JpegThumbnailCutToTheBytesPresent",
                     [](Builder& b) {
                         // The declared length is almost 2 GB, but ten bytes follow position 100.
                         // The array holds those ten, and the length tag keeps the number the file
                         // gave.
                         Dir(b.Header(8), 8, {L(513, 100), L(514, 0x7FFFFFFF)}, 0);
                         b.At(100).Raw("0123456789");
                     },
                     "TMP{IFD0@8{JPEGInterchangeFormat=100 JPEGInterchangeFormatLength=2147483647 "
                     "JPEGInterchangeFormatArray='0123456789'}}"});
    cases.push_back({"ExifIsOneDirectoryNeverAChain",
                     [](Builder& b) {
                         // EXIF at 40 names 80 as its successor. That link is ignored, so the
                         // exposure tag at 80 doesn't turn up in the tree.
                         Dir(b.Header(8), 8, {L(34665, 40)}, 0);
                         Dir(b, 40, {S(34850, 2)}, 80);
                         Dir(b, 80, {S(37383, 5)}, 0);
                     },
                     "TMP{IFD0@8{}} EXIF{ExposureProgram=2}"});
    // "A two-page scan": each page's EXIF, GPS and IPTC stay its own, the
    // document's are the first page's, whichever order they come in.
    cases.push_back(
        {"LaterPagesKeepTheirOwnExifGpsAndIptc",
         [](Builder& b) {
             // The first page has no GPS pointer. The second page's GPS directory stays inside
             // IFD1 even so and isn't moved up to fill the gap in the root.
             Dir(b.Header(8), 8, {S(256, 1), L(34665, 100), L(33723, 200, 6, 7)}, 50);
             Dir(b, 50, {S(256, 2), L(34665, 120), L(34853, 140), L(33723, 210, 6, 7)}, 0);
             Dir(b, 100, {S(34850, 1)}, 0);
             Dir(b, 120, {S(34850, 2)}, 0);
             Dir(b, 140, {Bytes(1, 2, 2, "S")}, 0);
             // City "A", then "B".
             b.At(200).Raw(Hex("1c025a000141")).At(210).Raw(Hex("1c025a000142"));
         },
         "TMP{IFD0@8{ImageWidth=1} IFD1@50{ImageWidth=2 EXIF{ExposureProgram=2} "
         "GPS{GPSLatitudeRef=0x53000000} IPTC{City=\"B\"}}} EXIF{ExposureProgram=1} IPTC{City=\"A\"}"});
    cases.push_back({"ExifPointerBelow8AndEmptyExifLeaveNoExif",
                     [](Builder& b) {
                         // Pointers 0 and 5 fall within the header and are skipped. The one at 80
                         // leads to a directory without entries, and the EXIF container made for
                         // it is not kept.
                         Dir(b.Header(8), 8, {L(34665, 0), L(34665, 5)}, 40);
                         Dir(b, 40, {L(34665, 80)}, 0);
                         Dir(b, 80, {}, 0);
                     },
                     "TMP{IFD0@8{} IFD1@40{}}"});
    cases.push_back({"ExifMakerNoteInteroperabilityAndSubIfds",
                     [](Builder& b) {
                         Dir(b.Header(8), 8, {L(330, 300), L(34665, 40)}, 0);
                         // EXIF numbers its own sub-directories from 0, independently of the
                         // SubIFD0 that belongs to IFD0.
                         Dir(b, 40, {L(37500, 400, 20, 7), L(40965, 100), L(330, 140, 2), S(34850, 2)}, 0);
                         Dir(b, 100, {Bytes(1, 2, 4, "R98")}, 0);
                         b.At(140).U32(160).U32(180);
                         Dir(b, 160, {S(256, 1)}, 0);
                         Dir(b, 180, {S(256, 2)}, 0);
                         Dir(b, 300, {S(256, 3)}, 0);
                         b.At(420).U8(0);
                     },
                     // The maker note's bytes are kept as read, for the save's warning.
                     "TMP{IFD0@8{SubIFD0@300{ImageWidth=3}}} EXIF{MakerNote=<20 bytes> ExposureProgram=2 "
                     "Interoperability@100{InteroperabilityIndex=0x52393800} SubIFD0@160{ImageWidth=1} "
                     "SubIFD1@180{ImageWidth=2}}"});
    cases.push_back({"GpsChainMergesIntoOneContainer",
                     [](Builder& b) {
                         Dir(b.Header(8), 8, {L(34853, 40)}, 0);
                         // Tag 271 is named from the GPS table here, which has no such row, so it
                         // reads as unknown and not as the Make of IFD0.
                         Dir(b, 40, {Bytes(0, 1, 4, Hex("02020000")), Bytes(1, 2, 2, "N"), L(271, 9)}, 100);
                         Dir(b, 100, {}, 120);
                         // The reference letter occurs in both directories. The later "S" replaces
                         // "N" and takes its place at the end, behind tag 271, so the container
                         // holds no tag twice.
                         Dir(b, 120, {Bytes(1, 2, 2, "S"), L(32, 7)}, 0);
                     },
                     "TMP{IFD0@8{}} GPS{GPSVersionID=0x02020000 Unknown (271)=9 GPSLatitudeRef=0x53000000 "
                     "Unknown (32)=7}"});
    cases.push_back(
        {"PrivateChainOfThreeAroundAnEmptyDirectory",
         [](Builder& b) {
             // Each directory of this chain becomes a container of its own, in contrast to the GPS
             // chain. The empty one at 60 passes the chain on without using up a number.
             Dir(b.Header(8), 8, {L(51071, 40)}, 0);
             Dir(b, 40, {L(61443, 1)}, 60);
             Dir(b, 60, {}, 80);
             Dir(b, 80, {L(61443, 2)}, 100);
             Dir(b, 100, {L(61443, 3), L(254, 0)}, 0);
         },
         "TMP{IFD0@8{QORVA{SubIFD0{LayerID=1} SubIFD1{LayerID=2} SubIFD2{LayerID=3 NewSubfileType=0}}}}"});
    cases.push_back({"PrivatePointerZeroLeavesEmptyQorva",
                     [](Builder& b) {
                         // An unusable private pointer still leaves its container, unlike an EXIF
                         // pointer of zero, which leaves none.
                         Dir(b.Header(8), 8, {S(256, 1), L(51071, 0)}, 0);
                     },
                     "TMP{IFD0@8{ImageWidth=1 QORVA{}}}"});
    cases.push_back({"BaseOffsetPointersAreStreamPositions",
                     [](Builder& b) {
                         b.Raw(QByteArray(12, 'x'));
                         // Only the chain's own offsets have the base added: 8 leads to 20, while
                         // 80, 120 and 160 are used as they stand.
                         Dir(b, 20, {L(34665, 80), L(34853, 120), L(51071, 160)}, 0);
                         // With the base added, each reader would land 12 bytes into its directory.
                         Dir(b, 80, {S(34850, 3)}, 0);
                         Dir(b, 120, {L(6, 1)}, 0);
                         Dir(b, 160, {L(61443, 5)}, 0);
                     },
                     "TMP{IFD0@8{QORVA{SubIFD0{LayerID=5}}}} EXIF{ExposureProgram=3} GPS{GPSAltitude=1}",
                     true, ReadAtBase12});
    cases.push_back(
        {"HooksAndIptcLeaveNoNodes",
         [](Builder& b) {
             Dir(b.Header(8), 8, {L(34310, 200, 9, 7), L(50740, 200, 10, 1), L(33723, 200, 9, 7)}, 0);
             // One keyword record of nine bytes: the marker 1c, record 2, data set 19 in hex, the
             // length 0004 and "test".
             b.At(200).Raw(Hex("1c0219000474657374"));
         },
         "TMP{IFD0@8{}} IPTC{Keywords=\"test\"}"});
    cases.push_back({"IptcAsLongWords",
                     [](Builder& b) {
                         // Three LONGs make 12 bytes: the nine-byte record and three zeros. The
                         // bytes are the same in the II and MM runs and must be taken as they lie;
                         // turning each word to the block's order would scramble the record.
                         Dir(b.Header(8), 8, {L(33723, 200, 3, 4)}, 0);
                         b.At(200).Raw(Hex("1c0219000474657374000000"));
                     },
                     "TMP{IFD0@8{}} IPTC{Keywords=\"test\"}"});
    cases.push_back({"SubIfdPointingToAnAncestorIsNotReadAgain",
                     [](Builder& b) {
                         Dir(b.Header(8), 8, {S(256, 1), L(330, 40)}, 0);
                         // IFD0 at 8 is still being read when its sub-directory points back to it,
                         // so the pointer is dropped and the recursion ends.
                         Dir(b, 40, {S(256, 2), L(330, 8)}, 0);
                     },
                     "TMP{IFD0@8{ImageWidth=1 SubIFD0@40{ImageWidth=2}}}"});
    cases.push_back({"NestingStopsAtEightLevels",
                     [](Builder& b) {
                         b.Header(8);
                         // Twelve directories, 40 bytes apart, each naming the next: 8, 48, 88 and
                         // so on. The reader gives up at its nesting bound well before the
                         // twelfth.
                         for (int k = 0; k < 12; ++k)
                             Dir(b, 8 + 40 * k, {S(256, quint16(k)), L(330, quint32(48 + 40 * k))}, 0);
                     },
                     "", true, ReadAll,
                     [](const PContainerNode& root, const QByteArray&) {
                         // TMP, then IFD0 and seven sub-directory levels below it.
                         EXPECT_EQ(Depth(root.GetSubContainer("TMP")), 1 + TagsFileStruct::MaxNesting);
                     }});
    cases.push_back({"SharedPointersReadTheDirectoryOnce",
                     [](Builder& b) {
                         b.Header(8);
                         // The pointers fill 5000 * 4 = 20000 bytes from 40 on, so the directory
                         // they share starts at 20040.
                         Dir(b, 8, {L(330, 40, 5000)}, 0);
                         b.At(40);
                         for (int i = 0; i < 5000; ++i)
                             b.U32(20040);
                         Dir(b, 20040, {S(256, 1)}, 0);
                     },
                     "TMP{IFD0@8{SubIFD0@20040{ImageWidth=1}}}"});
    cases.push_back({"DistinctPointersStopAtTheDirectoryBudget",
                     [](Builder& b) {
                         b.Header(8);
                         Dir(b, 8, {L(330, 40, 5000)}, 0);
                         b.At(40);
                         // Here each pointer has its own one-entry directory of 18 bytes, packed
                         // end to end, so the check for directories already read can't limit the
                         // work and the budget must.
                         for (int i = 0; i < 5000; ++i)
                             b.U32(quint32(20040 + 18 * i));
                         for (int i = 0; i < 5000; ++i)
                             Dir(b, 20040 + 18 * i, {S(256, 1)}, 0);
                     },
                     "", true, ReadAll,
                     [](const PContainerNode& root, const QByteArray&) {
                         const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
                         // IFD0 counts against the budget as well, which leaves one fewer for the
                         // sub-directories.
                         EXPECT_EQ(int(ifd0->containers.size()), TagsFileStruct::MaxDirectories - 1);
                     }});
    return cases;
}

// Holds no state of its own; the parameter is the byte order together with one case.
class DirectoryReaderTest : public ::testing::TestWithParam<std::tuple<quint16, ReaderCase>>
{
};

TEST_P(DirectoryReaderTest, BuildsTheTreeAndRestoresThePosition)
{
    const auto& [order, c] = GetParam();
    Builder b(order);
    c.build(b);
    Engine e(b.data(), order);
    // Position 3 is neither the start of the stream nor that of a directory, so a reader that
    // merely rewinds would be noticed.
    ASSERT_TRUE(e.tags->Seek(3));
    PContainerNode root;
    EXPECT_EQ(c.read(*e.tags, root), c.result);
    EXPECT_EQ(e.tags->Position(), 3);
    // An empty tree means the case relies on its check alone.
    if (*c.tree) {
        EXPECT_EQ(DumpChildren(root).toStdString(), c.tree);
    }
    if (c.check) c.check(root, b.data());
}

// Each case runs as a separate test for II and MM. The name becomes, for example,
// "II_ChainBackToItselfEnds"; GoogleTest requires such names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Structures, DirectoryReaderTest,
                         ::testing::Combine(::testing::Values(II, MM), ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == II ? "II" : "MM") + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace

namespace {

// "Directory at 8 declares three entries, the stream ends after the first":
// each reader returns false, keeps the first entry and the stream position.
TEST(DirectoryReaders, DamagedDirectoryFailsAndRestoresThePosition)
{
    // Brings four readers with different parameters under one signature, so one loop can hold them
    // to the same behaviour on damage.
    struct Reader
    {
        const char* name;
        std::function<bool(TagsFileStruct&, PContainerNode, unsigned)> read;
        const char* tree;
    };
    // The same entry 256 reads differently: the GPS table doesn't know it, and the private reader
    // wraps its directory in a numbered SubIFD. ReadIFD gets the root for both containers, so IFD0
    // appears without TMP around it.
    const std::vector<Reader> readers = {
        {"ReadIFD",
         [](TagsFileStruct& t, PContainerNode r, unsigned o) { return t.ReadIFD(r, r, o, "IFD", 0); },
         "IFD0@8{ImageWidth=1}"},
        {"ReadEXIF", [](TagsFileStruct& t, PContainerNode r, unsigned o) { return t.ReadEXIF(r, o); },
         "EXIF{ImageWidth=1}"},
        {"ReadGPS", [](TagsFileStruct& t, PContainerNode r, unsigned o) { return t.ReadGPS(r, o); },
         "GPS{Unknown (256)=1}"},
        {"ReadQorvaIFD", [](TagsFileStruct& t, PContainerNode r, unsigned o) { return t.ReadQorvaIFD(r, o); },
         "QORVA{SubIFD0{ImageWidth=1}}"},
    };
    for (quint16 order : {II, MM}) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(reader.name);
            Builder b(order);
            // The block is 24 bytes long: the header, the count, one whole entry and the tag of a
            // second.
            b.Header(8).Directory(8, 3);
            S(256, 1)(b);
            b.U16(257);
            Engine e(b.data(), order);
            e.tags->Seek(5);
            // A fresh root for each reader, as the partial result is compared in full.
            PContainerNode root;
            EXPECT_FALSE(reader.read(*e.tags, root, 8));
            EXPECT_EQ(e.tags->Position(), 5);
            EXPECT_EQ(DumpChildren(root).toStdString(), reader.tree);

            // A directory offset past the end of the stream fails the same way.
            PContainerNode other;
            EXPECT_FALSE(reader.read(*e.tags, other, 5000));
            EXPECT_EQ(e.tags->Position(), 5);
        }
    }
}

} // namespace
