// The standard menu texts: each in its context with its English text, the
// four that name the product wrapped as the table says, and every text
// following a language switch at the next call.
#include "app/mainparts/MacMenuStrings.h"
#include "app/mainparts/tests/MarkingTranslator.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Qorva::MacMenuStrings;

// One menu text: the function that returns it and what it should return before and during the
// language switch.
struct Text
{
    const char* function;
    // The function itself and not its result, so each loop calls it anew and sees the translators
    // installed at that moment.
    QString (*text)();
    const char* english;
    // The text under the marking translator. The brackets enclose exactly the part that was looked
    // up; what stands outside them is added by the function.
    const char* marked;
};

// The source between the brackets may differ from the English text, as in "Batch processing..."
// and "Batch Processing...", so the English column needs the English catalogue. For Quit, "Quit"
// is translated and the product name appended. For About, the source "About QORVA" becomes "About
// QOR&VA" in English and " Larkfen..." follows untranslated. ProductWebPage is translated as a
// whole.
const Text kTexts[] = {
    {"BatchProcessing", &MacMenuStrings::BatchProcessing, "Batch Processing...",
     "[MacMenu:Batch processing...]"},
    {"ClearRecent", &MacMenuStrings::ClearRecent, "Clear Recent", "[MacMenu:Clear Recent]"},
    {"OpenRecent", &MacMenuStrings::OpenRecent, "Recent Files", "[OptionsUIClass:Recent Files]"},
    {"Cancel", &MacMenuStrings::Cancel, "Cancel", "[MacMenu:Cancel]"},
    {"Preferences", &MacMenuStrings::Preferences, "Preferences...", "[MacMenu:Preferences...]"},
    {"Site", &MacMenuStrings::Site, "QORVA web-site", "[MacMenu:QORVA web-site]"},
    {"Help_menu", &MacMenuStrings::Help_menu, "&Help", "[MacMenu:&Help]"},
    {"Run", &MacMenuStrings::Run, "&Run", "[MacMenu:&Run]"},
    {"Print", &MacMenuStrings::Print, "&Print...", "[MacMenu:&Print...]"},
    {"Save", &MacMenuStrings::Save, "&Save...", "[MacMenu:&Save...]"},
    {"Open", &MacMenuStrings::Open, "&Open...", "[MacMenu:&Open...]"},
    {"NewImg", &MacMenuStrings::NewImg, "&New...", "[MacMenu:&New...]"},
    {"Apply", &MacMenuStrings::Apply, "Apply", "[MacMenu:Apply]"},
    {"Presets_Save", &MacMenuStrings::Presets_Save, "Save Preset...", "[MacMenuBar:Save preset...]"},
    {"Presets_Load", &MacMenuStrings::Presets_Load, "Load Preset...", "[MacMenuBar:Load preset...]"},
    {"Presets", &MacMenuStrings::Presets, "Presets", "[MacMenuBar:Presets]"},
    {"File", &MacMenuStrings::File, "File", "[MacMenuBar:File]"},
    {"Help_item", &MacMenuStrings::Help_item, "QORVA Larkfen &Help...", "QORVA Larkfen [MacMenu:&help...]"},
    {"ProductWebPage", &MacMenuStrings::ProductWebPage, "Go To QORVA Larkfen Home Page",
     "[MacMenu:QORVA Larkfen home page...]"},
    {"Quit", &MacMenuStrings::Quit, "Quit QORVA Larkfen", "[MacMenu:Quit] QORVA Larkfen"},
    {"About", &MacMenuStrings::About, "About QOR&VA Larkfen...", "[MacMenu:About QORVA] Larkfen..."},
};

TEST(MacMenuStrings, EnglishTextsAndProductNames)
{
    for (const Text& t : kTexts)
        EXPECT_EQ(t.text(), QString::fromUtf8(t.english)) << t.function;
}

TEST(MacMenuStrings, EachTextLooksItsTranslationUpInItsContextAtEveryCall)
{
    // Only the three menu contexts are switched: a text looked up in another
    // context would stay English and show here.
    MainPartsTest::MarkingTranslator switched({"MacMenu", "MacMenuBar", "OptionsUIClass"});
    // From here on the marking translator is asked before the English one, as Qt searches the
    // newest first.
    QCoreApplication::installTranslator(&switched);
    for (const Text& t : kTexts)
        EXPECT_EQ(t.text(), QString::fromUtf8(t.marked)) << t.function;
    QCoreApplication::removeTranslator(&switched);
    // The second pass shows that nothing was kept from the switch: a text stored at its first call
    // would still carry its mark here.
    for (const Text& t : kTexts)
        EXPECT_EQ(t.text(), QString::fromUtf8(t.english)) << t.function << " back";
}

} // namespace
