// The parameter panel, the value interface, the control modes and the
// settings.
#include "FilterUiSession.h"

#include "gui/controls/PowerParam.h"
#include "gui/values/QorvaParam.h"
#include "pixels/settings/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace FilterUiTest;

namespace {

// Checks how the filter's parameters are restored, saved, reset and offered as values, and how the
// standalone and host modes differ. SettingsFile gives a test its own ini file in a temporary
// directory: the filter works on settings, while the test plants and inspects raw keys through qs.
// Its members depend on their order, since qs takes its path from dir and settings takes the
// address of qs; dir must be built first and destroyed last. After SaveParameters the tests call
// sync() before they read the keys.
struct SettingsFile
{
    SettingsFile() : qs(dir.filePath(QStringLiteral("larkfen.ini")), QSettings::IniFormat), settings(&qs) {}
    QTemporaryDir dir;
    QSettings qs;
    Qorva::Settings settings;
};

} // namespace

TEST(LarkfenParameters, FreshSettingsGiveTheDefaults)
{
    Session s;
    SettingsFile file;
    // The file has no keys yet, so each value read below is a fallback.
    s.f().RestoreParameters(file.settings);
    const Ui_Larkfen& ui = s.f().form();
    EXPECT_TRUE(ui.chkCoarsening->isChecked());
    EXPECT_EQ(ui.ns_PatchSize->intValue(), 3);
    EXPECT_EQ(ui.ns_NumPoints->intValue(), 5);
    EXPECT_EQ(ui.ns_SRegion->intValue(), 100);
    EXPECT_FALSE(ui.ns_levinten->isChecked());
    EXPECT_FLOAT_EQ(s.f().penAlpha(), 0.6f);
    EXPECT_TRUE(s.f().actionOf(1)->isChecked());
    EXPECT_EQ(ui.toolsPenSize->intValue(), 50);
    // Restoring fills the core options too, not just the widgets of the panel.
    EXPECT_EQ(s.f().coreOptions().SRegion, 100);
}

TEST(LarkfenParameters, PenAlphaIsLimitedWhenRestored)
{
    struct Case
    {
        QVariant stored;
        float restored;
    };
    // The limits are 0.2 and 1.0: 0.05 is raised, 3 is lowered and 0.45 passes unchanged. Text
    // that is no number counts as 0 and so ends at 0.2, not at the default of 0.6.
    for (const Case& c :
         {Case{0.05, 0.2f}, Case{3, 1.0f}, Case{0.45, 0.45f}, Case{QStringLiteral("x"), 0.2f}}) {
        // A new session and file for each case keep the opacity of the case before from hiding a
        // failed restore.
        Session s;
        SettingsFile file;
        file.qs.setValue(QStringLiteral("Tools/PenAlpha"), c.stored);
        s.f().RestoreParameters(file.settings);
        EXPECT_FLOAT_EQ(s.f().penAlpha(), c.restored) << c.stored.toString().toStdString();
        EXPECT_NEAR(s.f().form().toolsPenAlpha->doubleValue(), c.restored, 0.01);
    }
}

TEST(LarkfenParameters, ValueInterface)
{
    Session s;
    // Held as a reference, so the checks below see the canvas as it is after each call.
    auto& items = s.window.canvas.items;
    EXPECT_TRUE(s.f().setParamValue(LarkfenUI::ParamPenAlpha, 0.3));
    EXPECT_FLOAT_EQ(items[&s.f().selectionDisplay()].opacity, 0.3f);
    const QVariant alpha = s.f().getParamValue(LarkfenUI::ParamPenAlpha);
    // The value was set as a double but is returned as a float, so a caller that compares the type
    // must expect Float.
    EXPECT_EQ(alpha.userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(alpha.toFloat(), 0.3f);
    // Wrong types, invalid variants and unknown selectors change nothing.
    EXPECT_FALSE(s.f().setParamValue(LarkfenUI::ParamPenAlpha, true));
    EXPECT_FALSE(s.f().setParamValue(LarkfenUI::ParamPenAlpha, QVariant()));
    EXPECT_FALSE(s.f().setParamValue(LarkfenUI::ParamStrokeVisible, 1.0));
    EXPECT_FALSE(s.f().setParamValue(2, true));
    EXPECT_FLOAT_EQ(s.f().penAlpha(), 0.3f);
    EXPECT_FALSE(s.f().getParamValue(2).isValid());

    EXPECT_TRUE(s.f().setParamValue(LarkfenUI::ParamStrokeVisible, false));
    EXPECT_FALSE(items[&s.f().selectionDisplay()].visible);
    EXPECT_FALSE(items[&s.f().exclusionDisplay()].visible);
    // Setting the value also moves the button in the panel, which keeps the two from contradicting
    // each other.
    EXPECT_FALSE(s.f().form().btnShowStroke->isChecked());
    // The panel's own switch works the other way round.
    s.f().form().btnShowStroke->setChecked(true);
    EXPECT_TRUE(s.f().getParamValue(LarkfenUI::ParamStrokeVisible).toBool());
    EXPECT_TRUE(items[&s.f().selectionDisplay()].visible);
}

TEST(LarkfenParameters, SavingWritesTheCurrentToolAndNoStaleKeys)
{
    Session s;
    SettingsFile file;
    // Three leftovers are planted: a current mark on another tool, a group that belongs to no tool
    // and an unknown filter key. If saving merely added its keys, the eraser and the wand would
    // both be marked as current.
    file.qs.setValue(QStringLiteral("Tools/Eraser/isCurrent"), true);
    file.qs.setValue(QStringLiteral("Tools/Old Tool/stale"), 1);
    file.qs.setValue(QStringLiteral("Filter/old"), 1);
    s.select(5);
    edit(s.f().form().ns_SRegion, 40);
    s.f().SaveParameters(file.settings);
    file.qs.sync();
    QSettings& q = file.qs;
    EXPECT_TRUE(q.value(QStringLiteral("Tools/Magic Wand/isCurrent")).toBool());
    EXPECT_EQ(q.value(QStringLiteral("Tools/Magic Wand/toolsWandRange")).toInt(), 10);
    EXPECT_TRUE(q.value(QStringLiteral("Tools/Magic Wand/toolsContiguous")).toBool());
    EXPECT_FALSE(q.contains(QStringLiteral("Tools/Eraser/isCurrent")));
    EXPECT_FALSE(q.contains(QStringLiteral("Tools/Old Tool/stale")));
    EXPECT_FALSE(q.contains(QStringLiteral("Filter/old")));
    EXPECT_EQ(q.value(QStringLiteral("Filter/SRegion")).toInt(), 40);
    // The brush is not the current tool and was not edited, yet its options are written: saving
    // covers more than the selected tool.
    EXPECT_EQ(q.value(QStringLiteral("Tools/Selection Brush/toolsPenSize")).toInt(), 50);
    int current = 0;
    // Adds up the marks over all tool groups, each true counting as 1, so a second current tool
    // under whatever name would show. The group has to be closed again, since an open one is put
    // before the keys of later reads.
    q.beginGroup(QStringLiteral("Tools"));
    for (const QString& group : q.childGroups())
        current += q.value(group + QStringLiteral("/isCurrent"), false).toBool();
    q.endGroup();
    EXPECT_EQ(current, 1);

    // And back: a fresh filter restores the tool, its options and the fill parameters.
    Session t;
    t.f().RestoreParameters(file.settings);
    // The mark alone selects the tool here; the new session starts with the brush.
    EXPECT_TRUE(t.f().actionOf(5)->isChecked());
    EXPECT_EQ(t.f().jobKind, Larkfen::JobMagicWand);
    EXPECT_EQ(t.f().form().ns_SRegion->intValue(), 40);
    EXPECT_EQ(t.f().coreOptions().SRegion, 40);
}

namespace {

// Japanese tool names, as a run in that language shows them.
class JapaneseTools : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, and the search goes on to the
        // source text. Texts of other contexts therefore stay English.
        if (qstrcmp(context, "LarkfenTools") != 0) return QString();
        if (qstrcmp(source, "Selection Brush") == 0) return QString::fromUtf8("選択ブラシ");
        if (qstrcmp(source, "Magic Wand") == 0) return QString::fromUtf8("自動選択");
        return QString();
    }
    // The base class reports a translator without loaded data as empty, and installTranslator()
    // would then return false and send no language change event.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(LarkfenParameters, ToolGroupsKeepTheirNamesInEveryLanguage)
{
    SettingsFile file;
    {
        // Saved while the texts are Japanese: the groups keep the untranslated names.
        JapaneseTools japanese;
        QCoreApplication::installTranslator(&japanese);
        Session s;
        s.f().Retranslate();
        // Makes sure the translation is in force. Without it the names would be English anyway and
        // the checks on the groups would prove nothing.
        ASSERT_EQ(s.f().actionOf(1)->text(), QString::fromUtf8("選択ブラシ"));
        s.select(1);
        PowerParam* size = s.f().form().toolsPenSize;
        size->setValue(20);
        emit size->valueChanged(20);
        s.f().SaveParameters(file.settings);
        // Taken out before the English session is created below, which must see the source texts.
        QCoreApplication::removeTranslator(&japanese);
    }
    file.qs.sync();
    EXPECT_EQ(file.qs.value(QStringLiteral("Tools/Selection Brush/toolsPenSize")).toInt(), 20);
    EXPECT_TRUE(file.qs.value(QStringLiteral("Tools/Selection Brush/isCurrent")).toBool());
    EXPECT_FALSE(file.qs.contains(QString::fromUtf8("Tools/選択ブラシ/toolsPenSize")));

    // Back in English the size is still there.
    Session english;
    english.f().RestoreParameters(file.settings);
    EXPECT_TRUE(english.f().actionOf(1)->isChecked());
    EXPECT_EQ(english.f().form().toolsPenSize->intValue(), 20);
}

TEST(LarkfenParameters, OldTranslatedToolGroupsAreReadOnceAndReplaced)
{
    // Written by an earlier version running in Japanese.
    SettingsFile file;
    // These groups carry the tool names as translated, with the size under the brush and the
    // current mark under the wand.
    file.qs.setValue(QString::fromUtf8("Tools/選択ブラシ/toolsPenSize"), 20);
    file.qs.setValue(QString::fromUtf8("Tools/自動選択/isCurrent"), true);
    file.qs.setValue(QString::fromUtf8("Tools/自動選択/toolsWandRange"), 33);
    JapaneseTools japanese;
    // The old groups can be matched to tools by the translated names, so the translator is
    // installed before the restore.
    QCoreApplication::installTranslator(&japanese);
    Session s;
    s.f().Retranslate();
    s.f().RestoreParameters(file.settings);
    EXPECT_TRUE(s.f().actionOf(5)->isChecked());
    EXPECT_EQ(s.f().form().toolsWandRange->intValue(), 33);
    // The size belongs to a tool that was not current, and shows up once that tool is selected.
    s.select(1);
    EXPECT_EQ(s.f().form().toolsPenSize->intValue(), 20);
    // Saving moves both values to the untranslated groups and drops the translated ones, so a
    // later run in another language finds them.
    s.f().SaveParameters(file.settings);
    QCoreApplication::removeTranslator(&japanese);
    file.qs.sync();
    EXPECT_EQ(file.qs.value(QStringLiteral("Tools/Selection Brush/toolsPenSize")).toInt(), 20);
    EXPECT_EQ(file.qs.value(QStringLiteral("Tools/Magic Wand/toolsWandRange")).toInt(), 33);
    file.qs.beginGroup(QStringLiteral("Tools"));
    EXPECT_FALSE(file.qs.childGroups().contains(QString::fromUtf8("選択ブラシ")));
    EXPECT_FALSE(file.qs.childGroups().contains(QString::fromUtf8("自動選択")));
    file.qs.endGroup();
}

TEST(LarkfenParameters, DefaultsKeepTheOpacityInStandaloneMode)
{
    Session s;
    ASSERT_EQ(s.f().modeControl(), LarkfenUI::ModeStandalone);
    s.f().setParamValue(LarkfenUI::ParamPenAlpha, 0.9);
    s.f().form().btnDefaults->click();
    // The button leaves the 0.9 alone in standalone mode; the same click in host mode puts it back
    // to 0.6.
    EXPECT_FLOAT_EQ(s.f().penAlpha(), 0.9f);
    s.f().setModeControl(LarkfenUI::ModeHost);
    s.f().form().btnDefaults->click();
    EXPECT_FLOAT_EQ(s.f().penAlpha(), 0.6f);
}

TEST(LarkfenParameters, ControlModeConnectsTheRunButtonOnlyInHostMode)
{
    Session s;
    EXPECT_TRUE(s.f().form().widgetInnerCtrl->isHidden());
    s.f().setModeControl(LarkfenUI::ModeHost);
    // Host mode is set twice and left once. The repeated call must not leave a second connection
    // behind that would still answer the click.
    s.f().setModeControl(LarkfenUI::ModeHost);
    EXPECT_FALSE(s.f().form().widgetInnerCtrl->isHidden());
    s.f().setModeControl(LarkfenUI::ModeStandalone);
    // A click in standalone mode queues no Run.
    s.f().form().btnRun->click();
    EXPECT_EQ(s.f().jobKind, Larkfen::JobPenStroke);
}
