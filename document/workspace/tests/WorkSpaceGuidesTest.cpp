// Guides stored in the document's metadata: the stored form, the guides the
// image window is given, and the guide tool's undo steps.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/history/UndoRedo.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/workspace/GuideToolWS.h"

#include <gtest/gtest.h>

using namespace WorkspaceTest;
using DataView::Guideline;

namespace {

// The guide tests drag against this size: a vertical guide at 500 lies past the width of 400 and
// is refused, one at 120 is accepted.
const SizeT<int> kSize(400, 300);

// An invalid QVariant comes back when the document has no metadata or no "/QORVA" section, so
// isValid() tells "nothing stored" from a stored text.
QVariant stored(const WorkSpace& ws, const char* key)
{
    const auto& meta = ws.CurrentDocument()->metaData();
    if (!meta) return QVariant();
    const auto& section = meta->GetSection("/QORVA");
    return section ? section->GetValue(key) : QVariant();
}

Guideline guide(double position, Qt::Orientation orientation)
{
    Guideline g;
    g.position = position;
    g.orientation = orientation;
    return g;
}

// A document whose "/QORVA" section holds the given values.
shared_ptr<DocumentData> withGuides(const QString& horizontal, const QString& vertical)
{
    auto doc = newDocument(kSize, {newRaster(1, kSize, 10)});
    shared_ptr<MetaData> meta(new MetaData);
    MetaDataSection* section = meta.data()->rwGetSection("/QORVA").data();
    // A null string leaves its key unwritten, while an empty but non-null string would still be
    // stored. The test is therefore isNull() and not isEmpty().
    if (!horizontal.isNull()) section->SetValue("GuidelinesHorz", horizontal);
    if (!vertical.isNull()) section->SetValue("GuidelinesVert", vertical);
    doc.data()->SetMetaData(meta);
    return doc;
}

} // namespace

TEST(WorkSpaceGuides, StoredValuesParseSkippingEmptyAndForeignParts)
{
    std::vector<Guideline> list;
    // Splitting at the semicolons gives two empty parts, 12.5, abc and 7. Only the two numbers
    // become guides, and the last one counts without a closing semicolon.
    _InvokeGuides(Qt::Vertical, QVariant(";;12.5;abc;7"), list);
    // An invalid value must neither add to the list nor clear it: the two guides from the call
    // above are still expected afterwards.
    _InvokeGuides(Qt::Vertical, QVariant(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], guide(12.5, Qt::Vertical));
    EXPECT_EQ(list[1], guide(7, Qt::Vertical));
    EXPECT_EQ(GuidePositionText(120), "120;");
    EXPECT_EQ(GuidePositionText(340.5), "340.5;");
    // The text keeps six significant digits, so a large position is stored rounded and in exponent
    // form.
    EXPECT_EQ(GuidePositionText(1234567.8), "1.23457e+06;");
}

TEST(WorkSpaceGuides, NewGuideIsOneStepAndUndoRemovesIt)
{
    FakeImageWindow window; // outlives the workspace, which may redraw while it ends
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    ws.SetImageWindow(&window);
    ws.GuideTool().OnConnectImageWindow(&window);
    EXPECT_EQ(window.assistant.guideTool, &ws.GuideTool());

    ws.GuideTool().BeginDrag(Qt::Vertical);
    EXPECT_TRUE(ws.InTransaction());
    // The plain guide tool tested in WorkSpaceHostingTest.cpp has 0xC7 | 0x200 during a vertical
    // drag. The 0x30 bits are what the workspace's own tool adds.
    EXPECT_EQ(int(ws.GuideTool().GetSnapMode()), 0xC7 | 0x30 | 0x200);
    EXPECT_TRUE(ws.GuideTool().EndDrag(guide(120, Qt::Vertical), kSize));
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(stored(ws, "GuidelinesVert").toString(), "120;");
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, "New Guidelines");
    EXPECT_EQ(window.assistant.guides, std::vector<Guideline>({guide(120, Qt::Vertical)}));

    // Outside the image, or equal to an existing guide: no step.
    const int steps = ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->count();
    // Both guides go through a full BeginDrag and EndDrag. The refusal shows in the false result
    // and in the unchanged step count.
    for (const Guideline& g : {guide(500, Qt::Vertical), guide(120, Qt::Vertical)}) {
        ws.GuideTool().BeginDrag(g.orientation);
        EXPECT_FALSE(ws.GuideTool().EndDrag(g, kSize));
    }
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->count(), steps);

    ws.Undo();
    // The document had no such value before the drag, so undo has to take the value away and not
    // leave an empty text.
    EXPECT_FALSE(stored(ws, "GuidelinesVert").isValid());
    EXPECT_TRUE(window.assistant.guides.empty());
    ws.Redo();
    EXPECT_EQ(window.assistant.guides, std::vector<Guideline>({guide(120, Qt::Vertical)}));
}

TEST(WorkSpaceGuides, WindowGetsHorizontalFirstAndUnparsableValuesClear)
{
    FakeImageWindow window; // outlives the workspace, which may redraw while it ends
    WorkSpace ws;
    ws.SetImageWindow(&window);
    // The window is set first, so opening the document is what hands it the guides. They keep
    // their stored order (30 before 10) and are not sorted by position.
    open(ws, withGuides("30;10;", "5;"));
    EXPECT_EQ(window.assistant.guides,
              std::vector<Guideline>(
                  {guide(30, Qt::Horizontal), guide(10, Qt::Horizontal), guide(5, Qt::Vertical)}));
    // Neither text holds a number. The three guides of the previous document must be replaced by
    // an empty list and not stay in the window.
    open(ws, withGuides("x;", ";"));
    EXPECT_TRUE(window.assistant.guides.empty());
}

TEST(WorkSpaceGuides, DragDuringAFiltersTransactionJoinsIt)
{
    FakeImageWindow window; // outlives the workspace, which may redraw while it ends
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    ws.SetImageWindow(&window);
    ws.GuideTool().OnConnectImageWindow(&window);
    // With a transaction already open, the tool may neither start nor commit one of its own, or
    // the filter's step would be cut in two.
    ws.BeginTransaction("Filter", QString(), BusyFilterJob);
    ws.GuideTool().BeginDrag(Qt::Horizontal);
    // The position is 123.45678, inside the height of 300, and is stored with six significant
    // digits as 123.457.
    EXPECT_TRUE(ws.GuideTool().EndDrag(guide(1234567.8 / 10000, Qt::Horizontal), kSize));
    EXPECT_TRUE(ws.InTransaction()) << "the filter's transaction stays open";
    // This commit records the guide together with the filter's work, which is why the step is
    // named "Filter" and not "New Guidelines".
    ws.Commit();
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, "Filter");
    EXPECT_EQ(stored(ws, "GuidelinesHorz").toString(), "123.457;");
}
