// The blend-mode combo box helpers on an offscreen application: the items of
// each fill, switching Pass Through on and off, the selection and its signal,
// and names taken from the translation context "Combiners".
#include "document/widgets/CombinerComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <vector>

using Qorva::Document::CombinerComboBox;
using Qorva::Document::LayerCombiner;

#if defined(__SANITIZE_ADDRESS__)
// Widgets load the system's font configuration, which keeps a cache block
// the leak checker cannot see freed; that block is not ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

// Lives until the process ends: the offscreen platform leaves its screen
// behind when the application is destroyed.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "document_widgets_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = qobject_cast<QApplication*>(QApplication::instance())
                                        ? qobject_cast<QApplication*>(QApplication::instance())
                                        : new QApplication(argc, argv);
    return *instance;
}

class ComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { app(); }
};

// The item data of the box, 0 for separators.
std::vector<int> modes(const QComboBox& box)
{
    std::vector<int> out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemData(i).isValid() ? box.itemData(i).toInt() : 0);
    return out;
}

const std::vector<int> kStandard = {2, 3, 0, 10, 11, 12, 0, 20, 21, 22, 23, 0, 30, 31, 32, 0, 40, 41, 42, 43};

// Prefixes every text of the context "Combiners" and nothing else.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "Combiners" ? QString("~") + source : QString();
    }
};

} // namespace

TEST_F(ComboBoxTest, FillsOfAnEmptyBox)
{
    struct Case
    {
        bool passThrough, withoutDissolve;
        std::vector<int> items;
        const char* tag;
    };
    std::vector<int> withoutDissolve = kStandard;
    withoutDissolve.erase(withoutDissolve.begin() + 1);
    std::vector<int> withPassThrough = {1, 0};
    withPassThrough.insert(withPassThrough.end(), kStandard.begin(), kStandard.end());
    for (const Case& c : {Case{true, false, withPassThrough, "BLEND_PassThrough"},
                          Case{false, false, kStandard, "BLEND_Standard"},
                          Case{false, true, withoutDissolve, "BLEND_Standard"}}) {
        QComboBox box;
        CombinerComboBox::ModesToComboBox(&box, c.passThrough, c.withoutDissolve, LayerCombiner::Screen);
        EXPECT_EQ(modes(box), c.items);
        EXPECT_EQ(box.count(), int(c.items.size()));
        EXPECT_EQ(box.property("typeTag").toString(), c.tag);
        EXPECT_EQ(box.currentData().toInt(), int(LayerCombiner::Screen));
        EXPECT_EQ(box.maxVisibleItems(), box.count());
        EXPECT_EQ(box.itemText(c.passThrough ? 2 : 0), "Normal");
        EXPECT_TRUE(box.itemIcon(0).isNull());
    }
    QComboBox box;
    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::Dissolve);
    EXPECT_EQ(modes(box), kStandard);
    EXPECT_EQ(box.currentText(), "Dissolve");
}

TEST_F(ComboBoxTest, SwitchingPassThroughEditsTheFirstTwoItems)
{
    QComboBox box;
    CombinerComboBox::ModesToComboBox(&box, true, LayerCombiner::PassThrough);
    EXPECT_EQ(box.count(), 22);
    EXPECT_EQ(box.currentText(), "Pass Through");

    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::Multiply);
    EXPECT_EQ(modes(box), kStandard);
    EXPECT_EQ(box.property("typeTag").toString(), "BLEND_Standard");
    EXPECT_EQ(box.currentText(), "Multiply");

    CombinerComboBox::ModesToComboBox(&box, true, LayerCombiner::Multiply);
    EXPECT_EQ(box.count(), 22);
    EXPECT_EQ(box.itemData(0).toInt(), 1);
    EXPECT_FALSE(box.itemData(1).isValid());
    EXPECT_EQ(box.property("typeTag").toString(), "BLEND_PassThrough");
    EXPECT_EQ(box.currentText(), "Multiply");

    // The tag records only Pass Through: a box without Dissolve keeps its items.
    QComboBox lean;
    CombinerComboBox::ModesToComboBox(&lean, false, true, LayerCombiner::Normal);
    CombinerComboBox::ModesToComboBox(&lean, true, false, LayerCombiner::Normal);
    EXPECT_EQ(lean.count(), 21);
    EXPECT_EQ(lean.findData(int(LayerCombiner::Dissolve)), -1);
}

TEST_F(ComboBoxTest, SameFillOnlyMovesTheSelection)
{
    QComboBox box;
    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::Normal);
    QSignalSpy changed(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    box.setItemText(3, "kept"); // proves the items are not rebuilt

    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::Normal);
    EXPECT_EQ(changed.count(), 0);
    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::Divide);
    EXPECT_EQ(changed.count(), 1); // signals are not blocked on this path
    EXPECT_EQ(box.currentData().toInt(), int(LayerCombiner::Divide));
    CombinerComboBox::ModesToComboBox(&box, false, LayerCombiner::eMode(5)); // not in the table: item 0
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.itemText(3), "kept");
}

TEST_F(ComboBoxTest, NamesComeFromTheCombinersContext)
{
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QComboBox box;
    CombinerComboBox::ModesToComboBox(&box, true, LayerCombiner::Normal);
    EXPECT_EQ(box.itemText(0), "~Pass Through");
    EXPECT_EQ(box.itemText(21), "~Divide");
    QCoreApplication::removeTranslator(&translator);

    CombinerComboBox::Retranslate(&box);
    EXPECT_EQ(box.itemText(0), "Pass Through");
    EXPECT_EQ(box.itemText(7), "Color Burn");
    EXPECT_EQ(box.itemText(1), ""); // a separator
    EXPECT_EQ(box.itemText(12), "Linear Dodge");
}
