// The pictures of a TIFF structure's tree: kinds, pages, order, JPEG data
// measured from its header, masks and maker-note previews; on byte-built
// trees and on the public TIFF test files against libtiff's tiffinfo.
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/tags/TagsFileStruct.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;
using ImageData = EmbeddedImageList::ImageData_t;

namespace {

// Builds a directory node as a tag reader would leave it: each value becomes a child data node
// named by its tag. The offset goes in an attribute, and the list reports it only for a directory
// that does not say where its data lies.
PContainerNode directory(const QByteArray& name, unsigned offset,
                         const std::vector<std::pair<const char*, unsigned>>& values)
{
    PContainerNode container(name);
    container.SetAttribute("IFD", offset);
    for (const auto& [tag, value] : values)
        container.AddNode(PDataNode(tag, value));
    return container;
}

// A tree with "TMP" holding the directories, over a stream of the given bytes.
struct Tree
{
    // The stream reads through the buffer and the buffer through the bytes, so the members must
    // stay declared in that order. The buffer is opened only in the body, before any test reads
    // from the stream.
    explicit Tree(const QByteArray& data = QByteArray(64, '\0'))
        : bytes(data), buffer(&bytes), stream(&buffer, 0x4949)
    {
        buffer.open(QIODevice::ReadOnly);
        // The tests add directories to tmp after this call and still find them by way of root, so
        // the two nodes share their content.
        root.AddNode(tmp);
    }
    std::list<ImageData> list() { return EmbeddedImageList::GetImageDataList(stream, root); }
    QByteArray bytes;
    QBuffer buffer;
    BaseReadWrite stream;
    PContainerNode root;
    PContainerNode tmp{"TMP"};
};

// Turns each picture into one line of text, so that a failed comparison shows path, size, kind,
// page, compression and offset together. A 160x120 reduced picture at 1234 reads
// "/TMP/IFD0/SubIFD0 160x120 k1 p0 c6 @1234".
std::vector<std::string> summary(const std::list<ImageData>& list)
{
    std::vector<std::string> out;
    for (const ImageData& r : list)
        out.push_back(QString("%1 %2x%3 k%4 p%5 c%6 @%7")
                          .arg(QString(r.path))
                          .arg(r.width)
                          .arg(r.height)
                          .arg(r.kind)
                          .arg(r.page)
                          .arg(r.compression)
                          .arg(r.offset)
                          .toStdString());
    return out;
}

// The nested picture is reported at its StripOffsets, 1234, not at its directory's 200, while IFD0
// has no data offset and falls back to 8. The private directory and the maker note have sizes too
// but must stay out of the list.
TEST(EmbeddedImages, SubIfdPreviewAfterMainImage)
{
    Tree tree;
    PContainerNode ifd0 = directory("IFD0", 8, {{"ImageWidth", 4000}, {"ImageLength", 3000}});
    ifd0.AddNode(directory("SubIFD0", 200,
                           {{"NewSubfileType", 1},
                            {"ImageWidth", 160},
                            {"ImageLength", 120},
                            {"Compression", 6},
                            {"StripOffsets", 1234}}));
    ifd0.AddNode(directory("KodakKDCPrivateIFD", 300, {{"ImageWidth", 10}, {"ImageLength", 10}}));
    tree.tmp.AddNode(ifd0);
    tree.tmp.AddNode(directory("MakerNote", 0, {{"ImageWidth", 10}, {"ImageLength", 10}}));
    EXPECT_EQ((std::vector<std::string>{"/TMP/IFD0 4000x3000 k2 p0 c0 @8",
                                        "/TMP/IFD0/SubIFD0 160x120 k1 p0 c6 @1234"}),
              summary(tree.list()));
    // The last argument is a mask of kind bits: 1 selects the reduced picture alone, 3 selects
    // reduced and full-size ones.
    const std::list<SizeT<int>> reduced = EmbeddedImageList::GetSizesOfImages(tree.stream, tree.root, 1);
    ASSERT_EQ(1u, reduced.size());
    EXPECT_EQ(160, reduced.front().width);
    EXPECT_EQ((std::list<QByteArray>{"/TMP/IFD0", "/TMP/IFD0/SubIFD0"}),
              EmbeddedImageList::GetListOfImages(tree.stream, tree.root, 3));
}

// With no subfile type on either directory, the larger picture is taken as full-size (k2) and the
// other as reduced (k1), so IFD1 comes before IFD0.
TEST(EmbeddedImages, UndeclaredKindsByTheLargestSize)
{
    Tree tree;
    tree.tmp.AddNode(directory("IFD0", 8, {{"ImageWidth", 640}, {"ImageLength", 480}}));
    tree.tmp.AddNode(directory("IFD1", 99, {{"ImageWidth", 4000}, {"ImageLength", 3000}}));
    EXPECT_EQ((std::vector<std::string>{"/TMP/IFD1 4000x3000 k2 p0 c0 @99", "/TMP/IFD0 640x480 k1 p0 c0 @8"}),
              summary(tree.list()));
}

// Page number outranks area: the 10x10 page 0 precedes the 900x900 page 1. The reduced picture
// follows the pages, and the one without a size comes last with kind 8.
TEST(EmbeddedImages, PagesFirstThenUnknownSizeLast)
{
    Tree tree;
    tree.tmp.AddNode(directory(
        "IFD0", 8, {{"NewSubfileType", 2}, {"PageNumber", 1}, {"ImageWidth", 900}, {"ImageLength", 900}}));
    tree.tmp.AddNode(directory("IFD1", 50, {{"Compression", 7}}));
    tree.tmp.AddNode(directory(
        "IFD2", 90, {{"NewSubfileType", 2}, {"PageNumber", 0}, {"ImageWidth", 10}, {"ImageLength", 10}}));
    // The value 2 means different things in the two tags: in SubfileType it gives a reduced
    // picture, in NewSubfileType a page, listed here as k2.
    tree.tmp.AddNode(directory("IFD3", 95, {{"SubfileType", 2}, {"ImageWidth", 20}, {"ImageLength", 20}}));
    EXPECT_EQ((std::vector<std::string>{"/TMP/IFD2 10x10 k2 p0 c0 @90", "/TMP/IFD0 900x900 k2 p1 c0 @8",
                                        "/TMP/IFD3 20x20 k1 p0 c0 @95", "/TMP/IFD1 0x0 k8 p0 c7 @50"}),
              summary(tree.list()));
}

// The mask and the picture of equal size keep their directory order, IFD1 before IFD2, and the
// reduced IFD0 moves behind both although it was added first.
TEST(EmbeddedImages, MaskSortsWithFullSizeAndAloneForMask4)
{
    Tree tree;
    tree.tmp.AddNode(directory("IFD0", 8, {{"SubfileType", 2}, {"ImageWidth", 64}, {"ImageLength", 48}}));
    tree.tmp.AddNode(
        directory("IFD1", 40, {{"NewSubfileType", 4}, {"ImageWidth", 640}, {"ImageLength", 480}}));
    tree.tmp.AddNode(directory("IFD2", 80, {{"ImageWidth", 640}, {"ImageLength", 480}}));
    const std::vector<std::string> list = summary(tree.list());
    EXPECT_EQ((std::vector<std::string>{"/TMP/IFD1 640x480 k4 p0 c0 @40", "/TMP/IFD2 640x480 k2 p0 c0 @80",
                                        "/TMP/IFD0 64x48 k1 p0 c0 @8"}),
              list);
    EXPECT_EQ(std::list<QByteArray>{"/TMP/IFD1"},
              EmbeddedImageList::GetListOfImages(tree.stream, tree.root, 4));
}

// JPEG data is measured from its header; bytes that are no JPEG drop only
// that picture. The maker-note preview comes with kind 1 after the pictures
// that sort as full-size; IFD1 declares no kind, so it sorts among them and
// only then becomes reduced by its size.
TEST(EmbeddedImages, JpegPairsAndMakerNotePreview)
{
    const QByteArray thumb = encode(48, 32, 3, JCS_RGB, pattern(48, 32, 3));
    const QByteArray preview = encode(96, 64, 3, JCS_RGB, pattern(96, 64, 3));
    // The 100 filler bytes put the first JPEG at offset 100 and give IFD2 a range that holds no
    // JPEG data.
    QByteArray bytes(100, 'x');
    // Each offset is the size before its JPEG is appended, so it must be taken first.
    const unsigned thumbAt = unsigned(bytes.size());
    bytes += thumb;
    const unsigned previewAt = unsigned(bytes.size());
    bytes += preview;
    Tree tree(bytes);
    tree.tmp.AddNode(directory("IFD0", 8, {{"ImageWidth", 4000}, {"ImageLength", 3000}}));
    tree.tmp.AddNode(directory(
        "IFD1", 20,
        {{"JPEGInterchangeFormat", thumbAt}, {"JPEGInterchangeFormatLength", unsigned(thumb.size())}}));
    // Bytes 3 to 52 are all filler, so this directory must be missing from the result while its
    // neighbours stay.
    tree.tmp.AddNode(
        directory("IFD2", 30, {{"JPEGInterchangeFormat", 3}, {"JPEGInterchangeFormatLength", 50}}));
    PContainerNode makerNote("MakerNote");
    PContainerNode previewImage("PreviewImage");
    // The value 7 points into the filler; the preview is found only if the node's Offset attribute
    // is used instead.
    PDataNode pointer("JPEGInterchangeFormat", 7u);
    pointer.SetAttribute("Offset", previewAt);
    previewImage.AddNode(pointer);
    previewImage.AddNode(PDataNode("JPEGInterchangeFormatLength", unsigned(preview.size())));
    makerNote.AddNode(previewImage);
    tree.tmp.AddNode(makerNote);
    // Neither JPEG directory gives a width, a height or a compression: 48x32 and 96x64 come from
    // the JPEG headers, and c6 is reported for both.
    EXPECT_EQ((std::vector<std::string>{
                  "/TMP/IFD0 4000x3000 k2 p0 c0 @8",
                  QString("/TMP/IFD1 48x32 k1 p0 c6 @%1").arg(thumbAt).toStdString(),
                  QString("/TMP/MakerNote/PreviewImage 96x64 k1 p0 c6 @%1").arg(previewAt).toStdString()}),
              summary(tree.list()));
}

// Every directory of the public TIFF files is listed with the size libtiff
// reports, no kind stays 0, and full-size pictures come first.
TEST(EmbeddedImages, PublicTiffFilesAgreeWithTiffinfo)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const QString folder = Qorva::TestSupport::FixturePath("tiff-rs/images");
    QStringList files;
    // The empty entry stands for the folder itself; entryList does not descend, so "/seq" has to
    // be named.
    for (const QString& sub : {QString(), QString("/seq")})
        for (const QString& name : QDir(folder + sub).entryList({"*.tif", "*.tiff"}, QDir::Files))
            files << folder + sub + "/" + name;
    // Without this check an empty folder would leave the loop below with nothing to compare.
    ASSERT_GT(files.size(), 100);
    static const QRegularExpression size("Image Width: (\\d+) Image Length: (\\d+)");
    int multipage = 0;
    for (const QString& path : files) {
        QProcess tiffinfo;
        tiffinfo.start("tiffinfo", {path});
        tiffinfo.waitForFinished(60000);
        // A multiset ignores order but counts repeats, so two pages of equal size must be listed
        // twice.
        std::multiset<std::pair<unsigned, unsigned>> expected;
        auto matches = size.globalMatch(QString::fromLatin1(tiffinfo.readAllStandardOutput()));
        while (matches.hasNext()) {
            const auto match = matches.next();
            expected.insert({match.captured(1).toUInt(), match.captured(2).toUInt()});
        }
        // The tag engine reads classic TIFF only; libtiff may refuse a file.
        if (expected.empty() || path.contains("bigtiff")) continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        Qorva::Document::FileFormat::TagsFileStruct tags(&file, 0x4949);
        PContainerNode root;
        tags.ReadMetaData(root);
        const std::list<ImageData> list = EmbeddedImageList::GetImageDataList(tags, root);
        std::multiset<std::pair<unsigned, unsigned>> listed;
        bool reducedSeen = false;
        for (const ImageData& r : list) {
            listed.insert({r.width, r.height});
            EXPECT_NE(0u, r.kind) << path.toStdString();
            // Kinds are tested as bits. The flag is set before the check below, so k2, k2, k1
            // passes, while k1 followed by k2 fails, as would one picture carrying both bits.
            if (r.kind & 1) reducedSeen = true;
            EXPECT_FALSE(reducedSeen && (r.kind & 2)) << path.toStdString();
        }
        // Equality catches a directory left out as well as one listed too often.
        EXPECT_EQ(expected, listed) << path.toStdString();
        if (list.size() > 1) ++multipage;
    }
    // The order check means something only for a list of two or more. This also fails if tiffinfo
    // gave no output at all, since every file would then have been passed over.
    EXPECT_GE(multipage, 1);
}

} // namespace
