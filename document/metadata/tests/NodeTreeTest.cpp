#include "document/metadata/NodeTreeBridge.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

TEST(NodeTree, AddNodeReplacesTheSameNameAndMovesItToTheEnd)
{
    PContainerNode c;
    c.AddNode(PDataNode("Orientation", 1));
    c.AddNode(PDataNode("Make", "X"));
    c.AddNode(PDataNode("Orientation", 6));
    ASSERT_EQ(c->dataNodes.size(), 2u);
    EXPECT_EQ(c->dataNodes[0]->name, "Make");
    EXPECT_EQ(c->dataNodes[1]->name, "Orientation");
    EXPECT_EQ(c.GetDataNode("Orientation").GetUIntValue(0), 6u);
    // Adding a handle already in the list moves it, even one taken from the list itself.
    c.AddNode(c->dataNodes[0]);
    EXPECT_EQ(c->dataNodes[1]->name, "Make");
    EXPECT_EQ(c->dataNodes.size(), 2u);
    c.AddNode(PContainerNode("IFD0"));
    c.AddNode(PContainerNode("IFD1"));
    c.AddNode(PContainerNode("IFD0"));
    ASSERT_EQ(c->containers.size(), 2u);
    EXPECT_EQ(c->containers[1]->name, "IFD0");
}

TEST(NodeTree, FailedLookupsAnswerDetachedEmptyNodes)
{
    PContainerNode c("root");
    EXPECT_FALSE(c); // a name alone does not count
    PContainerNode missing = c.GetSubContainer("TMP");
    EXPECT_FALSE(missing);
    missing.AddNode(PDataNode("X", 1));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(c->containers.empty());
    EXPECT_FALSE(c.GetSubContainer(0));
    EXPECT_FALSE(c.GetSubContainer(-1));

    PDataNode d = c.GetDataNode("Nope");
    EXPECT_TRUE(d.isEmpty());
    d.SetValue(5);
    EXPECT_TRUE(c->dataNodes.empty());
    EXPECT_TRUE(c.GetDataNode(3).isEmpty());
    EXPECT_FALSE(c.GetDataNode(0).GetValue(0).isValid());
    EXPECT_EQ(PDataNode("N", "text").GetUIntValue(0), 0u);
    EXPECT_EQ(PDataNode("N", "2.5").GetDoubleValue(0), 2.5);
    EXPECT_EQ(PDataNode("N").GetDoubleValue(1), 0.0);
    c.SetAttribute("Id", 1);
    EXPECT_TRUE(c);
}

TEST(NodeTree, HandlesShareTheirNode)
{
    PDataNode a("Tag");
    PDataNode b = a;
    b.AddValue(1);
    b.AddValue(2);
    EXPECT_EQ(a->values.size(), 2);
    EXPECT_TRUE(a.sameNode(b));
    a.SetValue(7);
    EXPECT_EQ(b->values.size(), 1);
    EXPECT_EQ(b.GetValue(0).toInt(), 7);
}

TEST(NodeTree, DataNodeByAttribute)
{
    PContainerNode c;
    PDataNode first("A", 1), second("B", 2), third("C", 3);
    first.SetAttribute("Id", 271);
    second.SetAttribute("Id", 274);
    third.SetAttribute("Id", 274);
    c.AddNode(first);
    c.AddNode(second);
    c.AddNode(third);
    EXPECT_TRUE(c.GetDataNode("Id", 274).sameNode(second));
    EXPECT_TRUE(c.GetDataNode("Id", 999).isEmpty());
    EXPECT_TRUE(c.GetDataNode("Type", QVariant()).isEmpty());
}

TEST(NodeTree, FindContainerByPath)
{
    PContainerNode root;
    PContainerNode tmp("TMP"), ifd0("IFD0"), blank("");
    ifd0.AddNode(PDataNode("Make", "X"));
    blank.AddNode(PContainerNode("Deep"));
    tmp.AddNode(ifd0);
    tmp.AddNode(blank);
    root.AddNode(tmp);
    for (const char* p : {"TMP/IFD0", "/TMP/IFD0", "//TMP/IFD0"})
        EXPECT_TRUE(root.FindContainer(p).sameNode(ifd0)) << p;
    EXPECT_FALSE(root.FindContainer("/TMP/IFD0/"));
    EXPECT_FALSE(root.FindContainer("/TMP/IFD1/X"));
    EXPECT_FALSE(root.FindContainer("/tmp/IFD0")); // exact names
    EXPECT_TRUE(root.FindContainer("/TMP//Deep").sameNode(blank->containers[0]));
}

TEST(NodeTree, TakeContainerKeepsAFilledOneAndReplacesAnEmptyOne)
{
    PContainerNode root;
    PContainerNode filled("STD");
    filled.AddNode(PDataNode("Width", 5u));
    root.AddNode(filled);
    root.AddNode(PContainerNode("TMP"));
    EXPECT_EQ(TakeContainer(root, "STD").GetDataNode("Width").GetUIntValue(0), 5u);
    ASSERT_EQ(root->containers.size(), 2u);
    // The empty "TMP" gives way to a new one at the end; "GPS" is added there too.
    PContainerNode tmp = TakeContainer(root, "TMP");
    tmp.AddNode(PDataNode("FileFormat", "PSD"));
    TakeContainer(root, "GPS");
    ASSERT_EQ(root->containers.size(), 3u);
    EXPECT_EQ(root->containers[0]->name, "STD");
    EXPECT_EQ(root->containers[1]->name, "TMP");
    EXPECT_EQ(root->containers[2]->name, "GPS");
    EXPECT_FALSE(root.GetSubContainer("TMP").GetDataNode("FileFormat").isEmpty());
}

// The names of the order a list must show, for comparison at a glance.
template <class List> std::vector<QByteArray> NamesOf(const List& list)
{
    std::vector<QByteArray> names;
    for (const auto& node : list)
        names.push_back(node->name);
    return names;
}

// "50,000 names, then each again in the same order": every replacement takes
// a node out of the middle, as a file that repeats a long list of entries
// makes them do; the order and the values are those of one replacement
// after another, and the lookups find the last value of each name.
TEST(NodeTree, ManyReplacementsKeepTheOrderOfOneAfterAnother)
{
    constexpr int kNames = 50000;
    PContainerNode c;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kNames; ++i)
            c.AddNode(PDataNode("Unknown (" + QByteArray::number(i) + ")", round * kNames + i));
    c.AddNode(PDataNode("Unknown (7)", -1));
    ASSERT_EQ(c->dataNodes.size(), std::size_t(kNames));
    std::vector<QByteArray> expected;
    for (int i = 0; i < kNames; ++i)
        if (i != 7) expected.push_back("Unknown (" + QByteArray::number(i) + ")");
    expected.push_back("Unknown (7)");
    EXPECT_EQ(NamesOf(c->dataNodes), expected);
    EXPECT_EQ(c.GetDataNode("Unknown (49999)").GetValue(0).toInt(), 2 * kNames - 1);
    EXPECT_EQ(c.GetDataNode("Unknown (7)").GetValue(0).toInt(), -1);
    EXPECT_EQ(c.GetDataNode(0)->name, "Unknown (0)");
    EXPECT_EQ(c.GetDataNode(kNames - 1)->name, "Unknown (7)");
    EXPECT_TRUE(c.GetDataNode("Unknown (50000)").isEmpty());
    EXPECT_TRUE(c.GetDataNode("unknown (1)").isEmpty()) << "names compare exactly";
}

// "A, B, C, D; B again; then B, D removed by name, by place and by test":
// the lists' own removals keep the others' order and their lookups.
TEST(NodeTree, RemovalsKeepTheOthersInOrderAndFound)
{
    PContainerNode c;
    for (const char* name : {"A", "B", "C", "D", "E"})
        c.AddNode(PDataNode(name, 1));
    c.AddNode(PDataNode("B", 2));
    EXPECT_TRUE(c->dataNodes.remove("D"));
    EXPECT_FALSE(c->dataNodes.remove("D"));
    EXPECT_EQ(NamesOf(c->dataNodes), (std::vector<QByteArray>{"A", "C", "E", "B"}));
    c->dataNodes.erase(c->dataNodes.begin());
    EXPECT_EQ(NamesOf(c->dataNodes), (std::vector<QByteArray>{"C", "E", "B"}));
    EXPECT_EQ(c.GetDataNode("B").GetValue(0).toInt(), 2);
    EXPECT_EQ(c.GetDataNode(2)->name, "B");
    c->dataNodes.removeIf([](const PDataNode& node) { return node->name == "E"; });
    EXPECT_EQ(NamesOf(c->dataNodes), (std::vector<QByteArray>{"C", "B"}));
    EXPECT_TRUE(c.GetDataNode("E").isEmpty());
    EXPECT_TRUE(c.GetDataNode("A").isEmpty());
    c.AddNode(PDataNode("A", 3));
    EXPECT_EQ(c.GetDataNode("A").GetValue(0).toInt(), 3);
    EXPECT_EQ(c->dataNodes.back()->name, "A");
    c->dataNodes.clear();
    EXPECT_FALSE(c);
    EXPECT_TRUE(c.GetDataNode("C").isEmpty());
}

// "A container renamed after it was added": its new name finds it before
// its old one was ever looked up, its old name finds nothing, and adding a
// container of the new name replaces it, as a walk over the names would.
TEST(NodeTree, ANodeRenamedInItsListIsFoundByItsNewName)
{
    PContainerNode root;
    PContainerNode renamed("Old");
    root.AddNode(PContainerNode("First"));
    root.AddNode(renamed);
    root.AddNode(PContainerNode("Last"));
    renamed->name = "New";
    EXPECT_TRUE(root.GetSubContainer("New").sameNode(renamed));
    EXPECT_FALSE(root.GetSubContainer("Old"));
    EXPECT_TRUE(root.GetSubContainer("First").sameNode(root->containers[0]));

    PContainerNode again("New");
    root.AddNode(again);
    EXPECT_EQ(NamesOf(root->containers), (std::vector<QByteArray>{"First", "Last", "New"}));
    EXPECT_TRUE(root.GetSubContainer("New").sameNode(again));
    // The node that left the list may change its name without the list.
    renamed->name = "Last";
    EXPECT_TRUE(root.GetSubContainer("Last").sameNode(root->containers[1]));
    EXPECT_FALSE(root->containers.remove("Old"));
}

// "B renamed to A behind A, in two containers at once": the first A in order
// is found and replaced; then the renamed one is the A that stands.
TEST(NodeTree, ARenameOntoAnotherNameKeepsTheFirstInOrder)
{
    PContainerNode one, two;
    PDataNode a("A", 1), b("B", 2);
    for (PContainerNode* c : {&one, &two}) {
        c->AddNode(a);
        c->AddNode(PDataNode("C", 3));
        c->AddNode(b);
    }
    b->name = "A";
    for (PContainerNode* c : {&one, &two}) {
        EXPECT_TRUE(c->GetDataNode("A").sameNode(a));
        EXPECT_TRUE(c->GetDataNode("B").isEmpty());
    }
    one.AddNode(PDataNode("A", 4));
    EXPECT_EQ(NamesOf(one->dataNodes), (std::vector<QByteArray>{"C", "A", "A"}));
    EXPECT_TRUE(one.GetDataNode("A").sameNode(b)) << "the renamed node now comes first";
    EXPECT_TRUE(two->dataNodes.remove("A"));
    EXPECT_TRUE(two.GetDataNode("A").sameNode(b));
    EXPECT_TRUE(two->dataNodes.remove("A"));
    EXPECT_TRUE(two.GetDataNode("A").isEmpty());
    EXPECT_EQ(NamesOf(two->dataNodes), (std::vector<QByteArray>{"C"}));
    // Renamed back, it is found under its first name again, and only there.
    b->name = "B";
    EXPECT_TRUE(one.GetDataNode("B").sameNode(b));
    EXPECT_EQ(one.GetDataNode("A").GetValue(0).toInt(), 4);
    one->dataNodes.removeIf([](const PDataNode& node) { return node->name == "A"; });
    EXPECT_EQ(NamesOf(one->dataNodes), (std::vector<QByteArray>{"C", "B"}));
}

// A name reads as its bytes and changes only by assignment, which tells the
// lists: no reference to the bytes themselves can change them past the
// lists' indexes.
static_assert(!std::is_base_of<QByteArray, NodeName>::value, "a name is no QByteArray to change");
static_assert(!std::is_convertible<NodeName&, QByteArray&>::value, "a name gives no changeable bytes");
static_assert(!std::is_convertible<NodeName*, QByteArray*>::value, "a name gives no changeable bytes");
static_assert(std::is_convertible<const NodeName&, const QByteArray&>::value, "a name reads as its bytes");

// "Node X held by containers C, G and H; C replaced in G, so G's gap holds
// C's last handle; X renamed onto a name G holds": G's index, made again,
// drops C, whose list stops watching X while X's lists are still being
// told. In every order the three took X (the order of the watches) each
// list left finds X by its new name, and by the names it takes later.
TEST(NodeTree, ARenameThatEndsAnotherListsWatchTellsEveryListLeft)
{
    int order[] = {0, 1, 2};
    do {
        SCOPED_TRACE(std::string("C, G, H took X in the order ") + char('0' + order[0]) +
                     char('0' + order[1]) + char('0' + order[2]));
        PContainerNode x("X"), g, h;
        {
            PContainerNode c("C");
            PContainerNode* holders[] = {&c, &g, &h};
            for (int k : order)
                holders[k]->AddNode(x);
            g.AddNode(c);
            g.AddNode(PContainerNode("C"));
        }
        PContainerNode y("Y");
        g.AddNode(y);
        x->name = "Y";
        EXPECT_EQ(x->handleCount, 3) << "C went with G's gap";
        EXPECT_EQ(NamesOf(g->containers), (std::vector<QByteArray>{"Y", "C", "Y"}));
        EXPECT_TRUE(g.GetSubContainer("Y").sameNode(x)) << "X comes before the other Y";
        EXPECT_TRUE(h.GetSubContainer("Y").sameNode(x));
        EXPECT_FALSE(h.GetSubContainer("X"));
        x->name = "Z";
        EXPECT_TRUE(g.GetSubContainer("Z").sameNode(x));
        EXPECT_TRUE(g.GetSubContainer("Y").sameNode(y));
        EXPECT_TRUE(h.GetSubContainer("Z").sameNode(x));
        EXPECT_FALSE(h.GetSubContainer("Y"));
        g.AddNode(PContainerNode("Z"));
        EXPECT_EQ(NamesOf(g->containers), (std::vector<QByteArray>{"C", "Y", "Z"}));
        EXPECT_EQ(x->handleCount, 2);
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST(NodeTreeBridge, ListsRoundTripAndAttributesAreLost)
{
    shared_ptr<MetaData> tree(new MetaData);
    MetaDataSection* exif = tree.data()->rwGetSection("/EXIF").data();
    exif->SetValue("LensInfo", QVariantList{24, 70, 2.8});
    exif->SetValue("Single", QVariantList{5});
    exif->SetValue("None", QVariantList{});
    exif->SetValue("Make", "X", "attr");

    PContainerNode nodes;
    MetaDataToNodeContainer(nodes, tree);
    PContainerNode exifNode = nodes.FindContainer("EXIF");
    ASSERT_TRUE(exifNode);
    PDataNode lens = exifNode.GetDataNode("LensInfo");
    ASSERT_EQ(lens->values.size(), 3);
    EXPECT_EQ(lens.GetDoubleValue(2), 2.8);
    EXPECT_TRUE(exifNode.GetDataNode("Make")->attributes.isEmpty());
    EXPECT_EQ(exifNode.GetDataNode("None")->values.size(), 0);

    lens.SetAttribute("Id", 0xA432);
    shared_ptr<MetaData> back(new MetaData);
    NodeContainerToMetaData(back, nodes);
    const MetaDataSection::Ptr& exifBack = back->GetSection("/EXIF");
    ASSERT_TRUE(exifBack);
    EXPECT_EQ(exifBack->GetValue("LensInfo"), QVariant(QVariantList{24, 70, 2.8}));
    EXPECT_FALSE(exifBack->GetAttribute("LensInfo").isValid());
    EXPECT_EQ(exifBack->GetValue("Single"), QVariant(5));
    EXPECT_FALSE(exifBack->GetValue("None").isValid());
    EXPECT_FALSE(exifBack->GetAttribute("Make").isValid());
}

TEST(NodeTreeBridge, NodesMergeBesideTheTargetSections)
{
    shared_ptr<MetaData> target(new MetaData);
    target.data()->rwGetSection("/STD").data()->SetValue("Width", 10);
    target.data()->rwGetSection("/TMP").data()->SetValue("Keep", 1);
    shared_ptr<MetaData> other = target; // another version holds the same tree

    PContainerNode root("ignored");
    root.SetAttribute("ignored", 1);
    PContainerNode tmp("TMP"), hints("FileHints");
    hints.AddNode(PDataNode("FileFormat", "PNG"));
    tmp.AddNode(hints);
    root.AddNode(tmp);
    root.AddNode(PDataNode("RootKey", 3));
    NodeContainerToMetaData(target, root);

    EXPECT_NE(target.get(), other.get());
    EXPECT_EQ(target->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PNG");
    EXPECT_EQ(target->GetSection("/TMP")->GetValue("Keep").toInt(), 1);
    EXPECT_EQ(target->GetSection("/STD")->GetValue("Width").toInt(), 10);
    EXPECT_EQ(target->GetSection("/")->GetValue("RootKey").toInt(), 3);
    EXPECT_FALSE(other->IsExistSection("/TMP/FileHints"));
    EXPECT_EQ(target->GetSection("/STD").get(), other->GetSection("/STD").get());
}

TEST(NodeTreeBridge, ContainerWithoutSectionNameIsLeftOut)
{
    shared_ptr<MetaData> target(new MetaData);
    PContainerNode root, unnamed(" / ");
    unnamed.AddNode(PDataNode("Lost", 1));
    root.AddNode(unnamed);
    root.AddNode(PDataNode("Kept", 2));
    {
        Qorva::TestSupport::MessageCapture quiet;
        NodeContainerToMetaData(target, root);
    }
    EXPECT_TRUE(target->GetSection("/")->subsections().empty());
    EXPECT_EQ(target->GetSection("/")->GetValue("Kept").toInt(), 2);
}

} // namespace
