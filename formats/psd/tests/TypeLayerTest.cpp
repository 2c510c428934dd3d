// Text layers as type layers: the tree the writer fills, the text layer the
// reader makes of it, the public files with type layers, and a round trip
// through PSD and PSB files that the reference reader also opens.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "document/model/TextLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/psd/FileFormatPSB.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/psd/PsdFonts.h"
#include "formats/psd/PsdLayerVisitor.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/Fixtures.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

// fontconfig keeps its configuration caches until the process ends and Qt
// never releases them; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this hook up by its exact C name, hence extern "C". The string holds one
    // pattern to a line; a leak is dropped from the report when a frame of its allocation stack
    // matches, so leaks from elsewhere are still reported.
    return "leak:libfontconfig.so\n";
}

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// The offscreen platform and the fonts of fonts-dejavu-core.
class GuiEnvironment : public Qorva::TestSupport::ApplicationEnvironment<QGuiApplication>
{
public:
    GuiEnvironment() : ApplicationEnvironment("formats_psd_tests", OffscreenUnlessChosen) {}

    void SetUp() override
    {
        // QFontDatabase needs the QGuiApplication, so the base set-up goes first. The Math face is
        // in the list because the test of simulated bold needs a face that has no bold file.
        ApplicationEnvironment::SetUp();
        for (const char* file :
             {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuMathTeXGyre.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + file);
    }
};
// The initialiser of this constant registers the environment before main starts, in time for
// RUN_ALL_TESTS to call SetUp. GoogleTest takes ownership of the object, so nothing here deletes
// it; the variable exists for its initialiser.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

const SizeT<int> kDoc(300, 200);

QFont Font(const char* family, double points, int weight = QFont::Normal)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

struct Doc
{
    Doc()
    {
        doc = shared_ptr<DocumentData>(new DocumentData);
        doc.data()->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, false));
        doc.data()->SetChannelType(ChannelTypeUInt8);
        doc.data()->SetSize(kDoc);
    }
    shared_ptr<DocumentData> doc;
};

// A rendered text layer: paragraphs joined by line feeds in the default
// font, then whatever edit makes of the document.
template <class Edit>
shared_ptr<Layer> Text(const QString& text, const QFont& font, Edit&& edit, SizeT<int> box = {0, 0},
                       double dpi = 72.0, PointT<int> offset = {20, 30})
{
    TextLayer* layer = new TextLayer;
    shared_ptr<Layer> result(layer);
    TextLayer::HolderPtr holderPtr(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& h = *holderPtr.data();
    h.SetDPI(PointT<double>(dpi, dpi));
    // QTextDocument has a margin of 4 by default, which would shift the text and widen its bounds.
    // The default font is set before the text; edit runs after it, because cursor positions need
    // the characters to be there, and before the rendering, so the pixels show the edits.
    h.document->setDocumentMargin(0);
    h.document->setDefaultFont(font);
    h.document->setPlainText(text);
    if (box.width > 0) h.document->setTextWidth(box.width);
    h.boxSize = box;
    edit(h);
    h.plane =
        PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(0, 0));
    QAbstractTextDocumentLayout::PaintContext context;
    h.UpdateRasterPlane(tRegion<int>(), context);
    layer->SetDataHolder(holderPtr);
    layer->SetOffset(offset);
    layer->SetName(QStringLiteral("text"));
    layer->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, true));
    layer->SetState(StateVisible | StateBoundsInvalid);
    return result;
}

shared_ptr<Layer> Text(const QString& text, const QFont& font = Font("DejaVu Sans", 24))
{
    return Text(text, font, [](TextLayer::sDataHolder&) {});
}

std::vector<PSDLayerStruct> Records(const shared_ptr<Layer>& layer, bool textData = true)
{
    // Puts the layer alone into a fresh document and lets the visitor walk it from the root. With
    // textData false the records carry pixels and no text tree. The result may be empty: a layer
    // that shows nothing gives no record, so tests that index [0] need visible text.
    Doc d;
    shared_ptr<Layer> copy = layer;
    d.doc.data()->internalAddLayer(copy, 0, 0, InsertBefore);
    PsdLayerVisitor visitor(kDoc, d.doc->channelSet(), nullptr, ChannelTypeUInt8, d.doc->profile(), textData);
    d.doc->root()->Accept(&visitor);
    return visitor.records;
}

PContainerNode Engine(const PSDLayerStruct& record)
{
    // The trees that Records gives name their array entries 0, 1 and so on, while a tree read from
    // a block names them [0], [1]. Paths into the first kind are written without brackets and
    // paths into the result of ThroughBlock with them; a path of the wrong form does not lead to
    // the entry.
    return record.textData.FindContainer("TxLr/EngineData");
}

QList<QVariant> Values(const PContainerNode& c, const char* path, const char* node)
{
    return c.FindContainer(path).GetDataNode(node)->values;
}

// The record's tree as a file holds it: the block written and read back.
PSDLayerStruct ThroughBlock(const PSDLayerStruct& record)
{
    Memory m;
    const quint32 n = quint32(m.psd->WriteLayerTextData(record));
    Memory r(m.data);
    PSDLayerStruct read = record;
    // The copied record shares its tree with the original, so the copy gets a container of its own
    // before the reader fills it. Tests can then edit the result while the record passed in stays
    // as it was, and GivesUpOnWhatItCannotShow reuses one base for its cases.
    read.textData = PContainerNode(QByteArray());
    r.psd->ReadLayerTextData(read, n);
    return read;
}

const TextLayer* Imported(const shared_ptr<Layer>& layer)
{
    // Gives null for a null layer and for one that is no text layer, so a refused import and a
    // pixel layer look alike here. The pointer does not own: the caller has to keep the shared
    // pointer in a variable for as long as it uses the result.
    return qobject_cast<const TextLayer*>(layer.get());
}

// The reader's text layer of a record, at a resolution.
shared_ptr<Layer> Import(const PSDLayerStruct& record, double dpi = 72.0)
{
    Memory m;
    // With no file header to read, the colour space, channel type and resolution are set by hand.
    // The resolution matters for sizes: the reader turns the record's font sizes into points by
    // it, so 24 at 144 gives 24 * 72 / 144 = 12.
    m.psd->m_colorSpace = ColorSpaceRGB;
    m.psd->m_channelType = ChannelTypeUInt8;
    m.psd->m_xResolution = dpi;
    m.psd->m_yResolution = dpi;
    Doc d;
    return m.psd->GetTextLayer(*d.doc.data(), record);
}

TEST(TypeLayerWriting, ParagraphsRunsAndText)
{
    const auto records = Records(Text("Ab\ncd"));
    ASSERT_EQ(records.size(), 1u);
    const PContainerNode engine = Engine(records[0]);
    // The lengths include the end of each paragraph, also the last: "Ab" and its return make 3,
    // "cd" and its end make 3. The style run therefore covers 6 though the text has five
    // characters.
    EXPECT_EQ(Values(engine, "EngineDict/ParagraphRun", "RunLengthArray"), (QList<QVariant>{3, 3}));
    EXPECT_EQ(Values(engine, "EngineDict/StyleRun", "RunLengthArray"), (QList<QVariant>{6}));
    const QString text = QString("Ab") + QChar(0x0D) + "cd";
    EXPECT_EQ(engine.FindContainer("EngineDict/Editor").GetDataNode("Text").GetValue(0).toString(), text);
    EXPECT_EQ(records[0].textData.FindContainer("TxLr").GetDataNode("Txt ").GetValue(0).toString(), text);

    // Kinsoku sets of the resources.
    const PContainerNode kinsoku = engine.FindContainer("ResourceDict/KinsokuSet");
    // Rows are the two sets, columns the keys NoStart, NoEnd, Keep and Hanging in the order of the
    // loop below; k moves along with that loop, so the two orders must match. The numbers are
    // lengths in characters.
    const int lengths[2][4] = {{65, 21, 2, 4}, {25, 11, 2, 4}};
    for (int i = 0; i < 2; ++i) {
        const PContainerNode entry = kinsoku.GetSubContainer(QByteArray::number(i));
        int k = 0;
        for (const char* key : {"NoStart", "NoEnd", "Keep", "Hanging"})
            EXPECT_EQ(entry.GetDataNode(key).GetValue(0).toString().size(), lengths[i][k++]) << key;
    }
}

TEST(TypeLayerWriting, NoPixelsNoRecordAndTheSwitchOffNoTree)
{
    // Only a space: nothing shows, nothing is saved, the id is still used.
    Doc d;
    shared_ptr<Layer> blank = Text(" ");
    shared_ptr<Layer> visible = Text("A");
    d.doc.data()->internalAddLayer(visible, 0, 0, InsertBefore);
    d.doc.data()->internalAddLayer(blank, 0, 0, InsertBefore);
    PsdLayerVisitor visitor(kDoc, d.doc->channelSet(), nullptr, ChannelTypeUInt8, d.doc->profile(), true);
    d.doc->root()->Accept(&visitor);
    ASSERT_EQ(visitor.records.size(), 1u);
    EXPECT_EQ(visitor.nextLayerId, 3);
    EXPECT_TRUE(bool(visitor.records[0].textData));

    const auto off = Records(Text("A"), /*textData=*/false);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_FALSE(bool(off[0].textData));
    // Without the text tree the layer is still saved, as pixels in four channels, and no text
    // block goes into its tags.
    EXPECT_EQ(off[0].channels.size(), 4u);
    Memory m;
    m.psd->WriteLayerTags(off[0]);
    EXPECT_FALSE(m.data.contains("TySh"));
}

TEST(TypeLayerWriting, FontsAndSyntheticStyles)
{
    // Fonts used B, A, B: the set lists B then A, the runs 0, 1, 0.
    const auto mixed = Records(Text("aaa bbb ccc", Font("DejaVu Serif", 12), [](TextLayer::sDataHolder& h) {
        // Positions 4 to 7 select bbb, which splits the text into the runs "aaa ", "bbb" and "
        // ccc". Three runs share two fonts, so an index repeats instead of the font being listed
        // again.
        QTextCursor c(h.document);
        c.setPosition(4);
        c.setPosition(7, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFont(Font("DejaVu Sans", 12));
        c.mergeCharFormat(f);
    }));
    const PContainerNode engine = Engine(mixed[0]);
    const PContainerNode set = engine.FindContainer("ResourceDict/FontSet");
    ASSERT_EQ(set->containers.size(), 2u);
    EXPECT_EQ(set.GetSubContainer("0").GetDataNode("Name").GetValue(0).toString(), "DejaVuSerif");
    EXPECT_EQ(set.GetSubContainer("1").GetDataNode("Name").GetValue(0).toString(), "DejaVuSans");
    const PContainerNode runs = engine.FindContainer("EngineDict/StyleRun/RunArray");
    ASSERT_EQ(runs->containers.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(runs.FindContainer(QByteArray::number(i) + "/StyleSheet/StyleSheetData")
                      .GetDataNode("Font")
                      .GetValue(0),
                  QVariant(i == 1 ? 1 : 0));

    // Bold asked of a face that has no bold file is simulated (2); the same
    // face regular is another entry (0).
    const auto simulated =
        Records(Text("aa bb", Font("DejaVu Math TeX Gyre", 12), [](TextLayer::sDataHolder& h) {
            // aa becomes bold and " bb" stays regular, in one face. An entry of the font set
            // stands for a name together with its simulated style, so the same name appears twice,
            // with Synthetic 2 and 0. FauxBold in the run says the same for the text.
            QTextCursor c(h.document);
            c.setPosition(0);
            c.setPosition(2, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            c.mergeCharFormat(f);
        }));
    const PContainerNode s = Engine(simulated[0]);
    const PContainerNode set2 = s.FindContainer("ResourceDict/FontSet");
    ASSERT_EQ(set2->containers.size(), 2u);
    EXPECT_EQ(set2.GetSubContainer("0").GetDataNode("Name").GetValue(0),
              set2.GetSubContainer("1").GetDataNode("Name").GetValue(0));
    EXPECT_EQ(set2.GetSubContainer("0").GetDataNode("Synthetic").GetValue(0), QVariant(2));
    EXPECT_EQ(set2.GetSubContainer("1").GetDataNode("Synthetic").GetValue(0), QVariant(0));
    EXPECT_EQ(s.FindContainer("EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData")
                  .GetDataNode("FauxBold")
                  .GetValue(0),
              QVariant(true));

    // A bold face with its own bold file is not simulated.
    const auto bold = Records(Text("bold", Font("DejaVu Sans", 12, QFont::Bold)));
    const PContainerNode b = Engine(bold[0]);
    // The bold file has a name of its own, DejaVuSans-Bold, which already carries the weight, so
    // Synthetic and FauxBold both stay off.
    EXPECT_EQ(b.FindContainer("ResourceDict/FontSet/0").GetDataNode("Synthetic").GetValue(0), QVariant(0));
    EXPECT_EQ(b.FindContainer("ResourceDict/FontSet/0").GetDataNode("Name").GetValue(0).toString(),
              "DejaVuSans-Bold");
    EXPECT_EQ(b.FindContainer("EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData")
                  .GetDataNode("FauxBold")
                  .GetValue(0),
              QVariant(false));
}

TEST(TypeLayerWriting, SizesShapesJustificationAndTransform)
{
    // A 12-point default font: the style sheet keeps 12, a run at 144 dpi says 24.
    const auto sized = Records(Text(
        "A", Font("DejaVu Sans", 12), [](TextLayer::sDataHolder&) {}, {0, 0}, 144.0));
    // Run sizes are in pixels of the document: 12 points at 144 dpi are 12 * 144 / 72 = 24. The
    // style sheet of the resources takes the default font's point size unchanged, so the two
    // numbers agree at 72 dpi alone.
    const PContainerNode e = Engine(sized[0]);
    EXPECT_EQ(
        e.FindContainer("ResourceDict/StyleSheetSet/0/StyleSheetData").GetDataNode("FontSize").GetValue(0),
        QVariant(12.0));
    EXPECT_EQ(e.FindContainer("EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData")
                  .GetDataNode("FontSize")
                  .GetValue(0),
              QVariant(24.0));

    // Point text and box text.
    const PContainerNode point =
        Engine(Records(Text("A"))[0]).FindContainer("EngineDict/Rendered/Shapes/Children/0/Cookie/Photoshop");
    EXPECT_EQ(point.GetDataNode("ShapeType").GetValue(0), QVariant(0));
    EXPECT_EQ(point.GetDataNode("PointBase")->values, (QList<QVariant>{0.0, 0.0}));
    const PContainerNode box =
        Engine(Records(Text("A box", Font("DejaVu Sans", 12), [](TextLayer::sDataHolder&) {}, {120, 60}))[0])
            .FindContainer("EngineDict/Rendered/Shapes/Children/0/Cookie/Photoshop");
    // A box size makes the shape type 1 instead of 0, and the bounds run from 0, 0 to that size.
    // They do not include the layer's offset of 20, 30.
    EXPECT_EQ(box.GetDataNode("ShapeType").GetValue(0), QVariant(1));
    EXPECT_EQ(box.GetDataNode("BoxBounds")->values, (QList<QVariant>{0.0, 0.0, 120.0, 60.0}));

    // Flags beside an alignment make it none of the four.
    struct Case
    {
        Qt::Alignment alignment;
        int justification;
    };
    for (const Case& c : {Case{Qt::AlignRight, 1}, Case{Qt::AlignHCenter, 2}, Case{Qt::AlignJustify, 6},
                          Case{Qt::AlignRight | Qt::AlignAbsolute, 0}}) {
        const auto r = Records(Text("A", Font("DejaVu Sans", 12), [&](TextLayer::sDataHolder& h) {
            QTextCursor cursor(h.document);
            QTextBlockFormat f;
            f.setAlignment(c.alignment);
            cursor.setBlockFormat(f);
        }));
        EXPECT_EQ(Engine(r[0])
                      .FindContainer("EngineDict/ParagraphRun/RunArray/0/ParagraphSheet/Properties")
                      .GetDataNode("Justification")
                      .GetValue(0),
                  QVariant(c.justification));
    }

    // A quarter turn.
    const auto turned =
        Records(Text("A", Font("DejaVu Sans", 12), [](TextLayer::sDataHolder& h) { h.angle = 90; }));
    // The six values are two axes and a translation. At 90 degrees the x axis goes to (0, 1) and
    // the y axis to (-1, 0). The cosine of 90 degrees in doubles is about 6e-17 and not 0, hence
    // the tolerance. The translation is left out of the comparison.
    const QList<QVariant> t = turned[0].textData.GetDataNode("Transform")->values;
    ASSERT_EQ(t.size(), 6);
    const double expected[4] = {0, 1, -1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(t[i].toDouble(), expected[i], 1e-12) << i;
}

TEST(TypeLayerReading, RunsFontsAndFormats)
{
    PSDLayerStruct record = ThroughBlock(Records(Text("Hello\nworld", Font("DejaVu Serif", 24)))[0]);
    // The node is edited in place: FindContainer gives a container that shares its node with the
    // record's tree, so the added FontCaps reaches the reader through record.
    PContainerNode sheet = record.textData.FindContainer(
        "TxLr/EngineData/EngineDict/StyleRun/RunArray/[0]/StyleSheet/StyleSheetData");
    ASSERT_TRUE(sheet);
    sheet.AddNode(PDataNode("FontCaps", 1));
    // 24 at 144 ppi is 12 points; small capitals come in as mixed case.
    const shared_ptr<Layer> layer = Import(record, 144.0);
    const TextLayer* text = Imported(layer);
    ASSERT_NE(text, nullptr);
    const QTextDocument* doc = text->dataHolder()->document;
    EXPECT_EQ(doc->toPlainText(), "Hello\nworld");
    const QTextCharFormat f = doc->begin().begin().fragment().charFormat();
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 12.0);
    EXPECT_EQ(f.fontCapitalization(), QFont::MixedCase);
    EXPECT_EQ(f.font().family(), "DejaVu Serif");
    EXPECT_TRUE(doc->isUndoRedoEnabled());

    // An unnamed font takes no index: the default font is the next named one.
    PSDLayerStruct two =
        ThroughBlock(Records(Text("aa", Font("DejaVu Serif", 12), [](TextLayer::sDataHolder& h) {
            QTextCursor c(h.document);
            c.setPosition(1);
            c.setPosition(2, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setFont(Font("DejaVu Sans", 12));
            c.mergeCharFormat(f);
        }))[0]);
    PContainerNode first = two.textData.FindContainer("TxLr/EngineData/ResourceDict/FontSet/[0]");
    // Removes the name from the Serif entry, which counts on Name being the entry's first node.
    // The nameless entry is passed over, so Sans moves up to index 0 and becomes the default font.
    first->dataNodes.erase(first->dataNodes.begin());
    const shared_ptr<Layer> unnamedLayer = Import(two);
    const TextLayer* unnamed = Imported(unnamedLayer);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->dataHolder()->document->defaultFont().family(), "DejaVu Sans");

    // Text past the last run keeps that run's format.
    PSDLayerStruct shortRuns = ThroughBlock(Records(Text("abcdef", Font("DejaVu Sans", 24)))[0]);
    shortRuns.textData.FindContainer("TxLr/EngineData/EngineDict/StyleRun")
        .GetDataNode("RunLengthArray")
        .SetValue(2);
    // The run now covers 2 of the 6 letters. The other four must still arrive, so the reader
    // cannot stop at the end of the run list.
    const shared_ptr<Layer> keptLayer = Import(shortRuns);
    const TextLayer* kept = Imported(keptLayer);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->dataHolder()->document->toPlainText(), "abcdef");
}

TEST(TypeLayerReading, GivesUpOnWhatItCannotShow)
{
    const PSDLayerStruct base = Records(Text("two\nlines"))[0];
    struct Case
    {
        const char* what;
        std::function<void(PContainerNode)> edit;
    };
    auto styleData = [](PContainerNode t, int run) {
        return t.FindContainer("TxLr/EngineData/EngineDict/StyleRun/RunArray/[" + QByteArray::number(run) +
                               "]/StyleSheet/StyleSheetData");
    };
    // Each edit breaks one condition on an otherwise readable record, and the reader then has to
    // return no text layer at all instead of an approximate one. The edits may add a node under a
    // name that is there already and count on the new one winning.
    const Case cases[] = {
        {"vertical",
         [](PContainerNode t) {
             t.FindContainer("TxLr/Ornt").AddNode(PDataNode("Ornt", QByteArray("Vrtc")));
         }},
        {"warped",
         [](PContainerNode t) {
             t.FindContainer("warp/warpStyle").AddNode(PDataNode("warpStyle", QByteArray("warpArc")));
         }},
        {"leading off", [&](PContainerNode t) { styleData(t, 0).AddNode(PDataNode("AutoLeading", false)); }},
        {"scaled", [&](PContainerNode t) { styleData(t, 0).AddNode(PDataNode("HorizontalScale", 1.2)); }},
        {"no text",
         [](PContainerNode t) {
             t.FindContainer("TxLr/EngineData/EngineDict/Editor").AddNode(PDataNode("Text", QString("\r")));
         }},
        {"no fonts",
         [](PContainerNode t) {
             t.FindContainer("TxLr/EngineData/ResourceDict/FontSet")->containers.clear();
         }},
        {"non-finite transform", [](PContainerNode t) { t.AddNode(PDataNode("Transform", std::nan(""))); }},
        {"zero axis",
         [](PContainerNode t) {
             // The x axis has length 0, so the text would have no width and no angle could be
             // taken from it.
             PDataNode n("Transform");
             for (double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0})
                 n.AddValue(v);
             t.AddNode(n);
         }},
        {"parallel axes",
         [](PContainerNode t) {
             // The axes (1, 1) and (2, 2) lie on one line: 1 * 2 - 1 * 2 = 0, so the matrix cannot
             // be inverted and would flatten the text to a line.
             PDataNode n("Transform");
             for (double v : {1.0, 1.0, 2.0, 2.0, 0.0, 0.0})
                 n.AddValue(v);
             t.AddNode(n);
         }},
    };
    // Without an edit the record has to import; otherwise the null results below would prove
    // nothing.
    ASSERT_NE(Import(ThroughBlock(base)).get(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PSDLayerStruct record = ThroughBlock(base);
        c.edit(record.textData);
        EXPECT_EQ(Import(record).get(), nullptr);
    }

    // Two runs with baseline shifts 0 and 2 give up; 2 and 2 raise the first line by 2.
    const PSDLayerStruct runs = Records(Text("ab", Font("DejaVu Sans", 24), [](TextLayer::sDataHolder& h) {
        // Underlining the second letter serves to split the text into two runs, so that each can
        // be given its own shift.
        QTextCursor c(h.document);
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontUnderline(true);
        c.mergeCharFormat(f);
    }))[0];
    auto shifted = [&](double a, double b) {
        PSDLayerStruct r = ThroughBlock(runs);
        styleData(r.textData, 0).AddNode(PDataNode("BaselineShift", a));
        styleData(r.textData, 1).AddNode(PDataNode("BaselineShift", b));
        return Import(r);
    };
    EXPECT_EQ(shifted(0, 2).get(), nullptr);
    const shared_ptr<Layer> none = shifted(0, 0), raised = shifted(2, 2);
    ASSERT_NE(none.get(), nullptr);
    ASSERT_NE(raised.get(), nullptr);
    // y grows downwards, so a raise by 2 makes the offset smaller by 2. A shift common to both
    // runs can go into the layer's position; differing shifts cannot, which is why 0 and 2 gave
    // null.
    EXPECT_EQ(raised->offset().y, none->offset().y - 2);
}

TEST(TypeLayerReading, PlacementAnchorsAndTransforms)
{
    auto withTransform = [](const PSDLayerStruct& from, std::initializer_list<double> t, int justification) {
        // Works on a fresh copy for each call. The tree already has a Transform, and the added
        // node has to win over it; the mirrored case would otherwise come back with scale 1.
        PSDLayerStruct r = ThroughBlock(from);
        PDataNode n("Transform");
        for (double v : t)
            n.AddValue(v);
        r.textData.AddNode(n);
        r.textData
            .FindContainer("TxLr/EngineData/EngineDict/ParagraphRun/RunArray/[0]/ParagraphSheet/Properties")
            .AddNode(PDataNode("Justification", justification));
        return Import(r);
    };
    const PSDLayerStruct record = Records(Text("Wide text"))[0];
    const shared_ptr<Layer> left = withTransform(record, {1, 0, 0, 1, 10, 20}, 0);
    const TextLayer* l = Imported(left);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->dataHolder()->angle, 0.0f);
    EXPECT_EQ(l->dataHolder()->scaleX, 1.0);
    EXPECT_EQ(l->dataHolder()->scaleY, 1.0);
    EXPECT_EQ(l->dataHolder()->shearX, 0.0);
    EXPECT_EQ(left->offset().x, 10);
    EXPECT_LT(left->offset().y, 20); // the origin is the first baseline

    // Right and centred point text hang from the origin by their width.
    const int w = l->dataHolder()->BoundsSize().width;
    // A width above 20 keeps the three anchors well apart. With a width of 100, say, the origin 10
    // gives an offset of 10 for left, 10 - 100 = -90 for right and 10 - 50 = -40 for centred text.
    ASSERT_GT(w, 20);
    EXPECT_EQ(withTransform(record, {1, 0, 0, 1, 10, 20}, 1)->offset().x, int(std::lround(10.0 - w)));
    EXPECT_EQ(withTransform(record, {1, 0, 0, 1, 10, 20}, 2)->offset().x, int(std::lround(10.0 - w * 0.5)));
    // Justified point text is anchored like left-aligned text.
    EXPECT_EQ(withTransform(record, {1, 0, 0, 1, 10, 20}, 6)->offset().x, 10);

    const shared_ptr<Layer> mirroredLayer = withTransform(record, {-1, 0, 0, 1, 10, 20}, 0);
    const TextLayer* mirrored = Imported(mirroredLayer);
    ASSERT_NE(mirrored, nullptr);
    // An x axis of (-1, 0) could also be read as a half turn with the y axis flipped. The reader
    // has to choose the mirrored x scale with angle 0, so that the text stays upright.
    EXPECT_EQ(mirrored->dataHolder()->scaleX, -1.0);
    EXPECT_EQ(mirrored->dataHolder()->scaleY, 1.0);
    EXPECT_NEAR(mirrored->dataHolder()->angle, 0.0, 1e-6);
}

// The type layers of a document, in stacking order.
struct TextLayers : LayerVisitor
{
    TextLayers() : LayerVisitor(false, true) {}
    void VisitTextLayer(const TextLayer* layer) override { layers.push_back(layer); }
    std::vector<const TextLayer*> layers;
};

// What the reference reader sees of a file's type layers.
std::vector<QJsonObject> Reference(const QString& path)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start("/usr/bin/python3", {QStringLiteral(LARKFEN_PSD_TEXT_SCRIPT), path});
    // Waits up to two minutes for the script. On failure the check is recorded and the function
    // goes on with whatever was printed, so a caller that expects layers then fails on the count
    // as well.
    EXPECT_TRUE(script.waitForFinished(120000) && script.exitCode() == 0)
        << "the reference reader did not run";
    std::vector<QJsonObject> result;
    // Output that ends in a line feed leaves an empty last piece after the split. Parsing it would
    // add an empty object and spoil the layer count.
    for (const QByteArray& line : script.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) result.push_back(QJsonDocument::fromJson(line).object());
    return result;
}

QString FileText(const TextLayer* layer)
{
    // QTextDocument separates paragraphs by line feeds, the file by carriage returns, so the text
    // is brought to the file's form before comparing. The replacement works on the returned string
    // and leaves the document alone.
    return layer->dataHolder()->document->toPlainText().replace(QChar(0x0A), QChar(0x0D));
}

snapshots_t Load(FileFormatBase& format, const QString& path, bool text = true)
{
    format.SetLoadingCapabilities(text ? LoadCapabilities(LoadCapTextLayers) : LoadCapabilities());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    snapshots_t snapshots;
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and need a
    // void function. After a failure the snapshots may be empty; TextOf copes with that.
    EXPECT_TRUE(format.LoadData(&file, snapshots, nullptr)) << format.LastError().toStdString();
    return snapshots;
}

std::vector<const TextLayer*> TextOf(const snapshots_t& snapshots)
{
    TextLayers found;
    // Takes the first snapshot. The pointers found belong to its document, so the caller must hold
    // the snapshots in a variable while it uses them; Load's result may be passed directly where
    // just the emptiness of the list counts.
    if (!snapshots.snapshots.isEmpty()) snapshots.snapshots.front().document->root()->Accept(&found);
    return found.layers;
}

TEST(TypeLayerFiles, PublicFilesOpenAsTheReferenceReaderSeesThem)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    for (const char* name : {"text.psd", "layers/type-layer.psd", "pen-text.psd"}) {
        SCOPED_TRACE(name);
        const QString path = PsdFixtures() + name;
        FileFormatPSD format;
        const snapshots_t snapshots = Load(format, path);
        const auto layers = TextOf(snapshots);
        const auto reference = Reference(path);
        ASSERT_EQ(layers.size(), reference.size());
        QStringList ours, theirs;
        for (size_t i = 0; i < layers.size(); ++i) {
            ours << FileText(layers[i]);
            theirs << reference[i]["text"].toString();
        }
        // Sorting both lists drops the stacking order from the comparison, so the two readers may
        // list layers in different order. Equal texts still have to occur equally often.
        ours.sort();
        theirs.sort();
        EXPECT_EQ(ours, theirs);
        // Without the capability the same layers are pixels.
        FileFormatPSD plain;
        EXPECT_TRUE(TextOf(Load(plain, path, false)).empty());
    }
    // Type layers without automatic leading come in as pixels.
    FileFormatPSD format;
    EXPECT_TRUE(TextOf(Load(format, PsdFixtures() + "effect-stroke-gradient.psd")).empty());
}

TEST(TypeLayerFiles, RoundTripThroughPsdAndPsb)
{
    const QFont sans = Font("DejaVu Sans", 20);
    shared_ptr<Layer> source = Text("First line\nSecond", sans,
                                    [](TextLayer::sDataHolder& h) {
                                        // setBlockFormat works on the paragraph the cursor is in.
                                        // A fresh cursor stands at position 0, in the first line;
                                        // NextBlock moves it to the second.
                                        QTextCursor c(h.document);
                                        QTextBlockFormat left;
                                        left.setAlignment(Qt::AlignLeft);
                                        left.setLeftMargin(4);
                                        left.setTextIndent(6);
                                        c.setBlockFormat(left);
                                        c.movePosition(QTextCursor::NextBlock);
                                        QTextBlockFormat centred;
                                        centred.setAlignment(Qt::AlignHCenter);
                                        centred.setRightMargin(3);
                                        c.setBlockFormat(centred);
                                        // Runs: "First" bold italic underlined in red, " line\nSec" serif
                                        // struck out in capitals, "ond" superscript.
                                        QTextCharFormat a;
                                        a.setFontWeight(QFont::Bold);
                                        a.setFontItalic(true);
                                        a.setFontUnderline(true);
                                        a.setForeground(QColor(200, 10, 20));
                                        QTextCursor r(h.document);
                                        r.setPosition(0);
                                        r.setPosition(5, QTextCursor::KeepAnchor);
                                        r.mergeCharFormat(a);
                                        QTextCharFormat b;
                                        b.setFont(Font("DejaVu Serif", 20));
                                        // setFont writes the whole set of font properties into the
                                        // format, strike-out and capitals among them, so these two
                                        // must be set after it or they would be lost.
                                        b.setFontStrikeOut(true);
                                        b.setFontCapitalization(QFont::AllUppercase);
                                        // Moving without KeepAnchor drops the old selection; the
                                        // next call then selects up to 14. The paragraph break
                                        // counts as one position: "First line" takes 0 to 9, the
                                        // break 10, "Sec" 11 to 13 and "ond" 14 to 16.
                                        r.setPosition(5);
                                        r.setPosition(14, QTextCursor::KeepAnchor);
                                        r.mergeCharFormat(b);
                                        QTextCharFormat s;
                                        s.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                                        r.setPosition(14);
                                        r.setPosition(17, QTextCursor::KeepAnchor);
                                        r.mergeCharFormat(s);
                                        h.angle = 30;
                                        h.shearX = 0.25;
                                        h.scaleX = 1.5;
                                        h.scaleY = 0.75;
                                    },
                                    {0, 0}, 72.0, {60, 50});
    const TextLayer& original = *Imported(source);
    Doc d;
    shared_ptr<Layer> added = source;
    d.doc.data()->internalAddLayer(added, 0, 0, InsertBefore);
    snapshots_t snapshots;
    snapshots.snapshots.append(SnapshotInfo(d.doc, "doc"));
    const PixelPlane merged(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, kDoc);

    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        FileFormatPSD psd;
        FileFormatPSB psb;
        FileFormatBase& format = version == 1 ? static_cast<FileFormatBase&>(psd) : psb;
        format.SetLoadingCapabilities(LoadCapTextLayers);
        QTemporaryDir dir;
        const QString path = dir.path() + (version == 1 ? "/text.psd" : "/text.psb");
        {
            // The braces end the file's life before Load opens the path again: QFile buffers
            // writes, and the rest is handed on when it is closed.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
                ColorSpaceRGB, ChannelTypeUInt8, kDoc, BaseCapsFlags(0x2F), LostFeaturesFlags());
            options->SetUsedOptions(0x2F);
            format.FinalizeSaveOptions(options, snapshots, merged);
            options->SetTargetDevice(&file);
            ASSERT_TRUE(format.Save(options, nullptr)) << format.LastError().toStdString();
        }
        const snapshots_t reopened = Load(format, path);
        const auto layers = TextOf(reopened);
        ASSERT_EQ(layers.size(), 1u);
        const TextLayer& back = *layers[0];
        const TextLayer::sDataHolder& o = *original.dataHolder();
        const TextLayer::sDataHolder& b = *back.dataHolder();
        EXPECT_EQ(b.document->toPlainText(), o.document->toPlainText());
        // The file holds a matrix and no angle, scale or shear. The reader has to take these back
        // out of it, which costs a little precision; the offset is in whole pixels and may be off
        // by one through rounding.
        EXPECT_NEAR(b.angle, 30.0, 1e-4);
        EXPECT_NEAR(b.scaleX, 1.5, 1e-4);
        EXPECT_NEAR(b.scaleY, 0.75, 1e-4);
        EXPECT_NEAR(b.shearX, 0.25, 1e-4);
        EXPECT_LE(std::abs(back.offset().x - original.offset().x), 1);
        EXPECT_LE(std::abs(back.offset().y - original.offset().y), 1);

        // Paragraphs and runs.
        QTextBlock ob = o.document->begin(), bb = b.document->begin();
        // The loop stops at the shorter document, so the check after it is what catches a missing
        // or extra paragraph. The runs inside are handled the same way.
        for (; ob.isValid() && bb.isValid(); ob = ob.next(), bb = bb.next()) {
            EXPECT_EQ(bb.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                      ob.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
            EXPECT_EQ(bb.blockFormat().leftMargin(), ob.blockFormat().leftMargin());
            EXPECT_EQ(bb.blockFormat().rightMargin(), ob.blockFormat().rightMargin());
            EXPECT_EQ(bb.blockFormat().textIndent(), ob.blockFormat().textIndent());
            QTextBlock::iterator oi = ob.begin(), bi = bb.begin();
            for (; !oi.atEnd() && !bi.atEnd(); ++oi, ++bi) {
                const QTextCharFormat of = oi.fragment().charFormat(), bf = bi.fragment().charFormat();
                EXPECT_EQ(bi.fragment().text(), oi.fragment().text());
                EXPECT_EQ(bf.font().family(), of.font().family());
                EXPECT_EQ(bf.font().bold(), of.font().bold());
                EXPECT_EQ(bf.font().italic(), of.font().italic());
                EXPECT_EQ(bf.fontUnderline(), of.fontUnderline());
                EXPECT_EQ(bf.fontStrikeOut(), of.fontStrikeOut());
                EXPECT_EQ(bf.fontCapitalization(), of.fontCapitalization());
                EXPECT_EQ(bf.verticalAlignment(), of.verticalAlignment());
                EXPECT_EQ(bf.foreground().color(), of.foreground().color());
                // The first run of the original sets no size itself; its 20 points come from the
                // document's default font. font() includes that, while fontPointSize() gives just
                // what the format sets. The layer read back must have the size in the format
                // itself.
                EXPECT_DOUBLE_EQ(bf.fontPointSize(), of.font().pointSizeF());
            }
            EXPECT_TRUE(oi.atEnd() && bi.atEnd());
        }
        EXPECT_FALSE(ob.isValid() || bb.isValid());

        // The reference reader sees a type layer with our text, runs and fonts.
        const auto reference = Reference(path);
        ASSERT_EQ(reference.size(), 1u);
        EXPECT_EQ(reference[0]["text"].toString(), FileText(&original));
        // First has 5 letters, the serif run 9 with the paragraph break, and ond 3 plus the
        // closing paragraph end, which makes 4.
        EXPECT_EQ(reference[0]["runs"].toVariant().toList(), (QVariantList{5, 9, 4}));
        EXPECT_EQ(reference[0]["fonts"].toVariant().toStringList(),
                  (QStringList{"DejaVuSans-BoldOblique", "DejaVuSerif", "DejaVuSans"}));
    }

    // The record's pixels are the layer's rendering.
    const auto records = Records(source);
    ASSERT_EQ(records.size(), 1u);
    const PixelPlane& plane = original.RasterPlane();
    // A record holds the part of the plane inside the opacity bounds, so its sample (0, 0) is the
    // plane's (left, top).
    const RectT<int> bounds = source->OpacityBounds();
    for (const ChannelStruct& entry : records[0].channels) {
        SCOPED_TRACE(entry.id);
        const DataChannel& data = *entry.data;
        const DataChannel& rendered = *plane.channelReadOnly(entry.channel);
        for (int y = 0; y < data.height(); ++y)
            for (int x = 0; x < data.width(); ++x)
                ASSERT_EQ(data.getElementT<quint8>(PointT<int>(x, y)),
                          rendered.getElementT<quint8>(PointT<int>(bounds.left + x, bounds.top + y)));
    }
}

} // namespace
