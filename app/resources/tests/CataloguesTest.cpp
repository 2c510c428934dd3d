// The application's catalogues: each language's loads, carries its language
// and translates its sample texts, texts looked up by key included.
#include "app/resources/AppResources.h"

#include <QTranslator>

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char* code;
    const char* context;
    const char* source;
    const char* expected; // the translation, or its beginning when it ends with "..."
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.code << " " << c.context << "/" << c.source;
}

class Catalogue : public ::testing::TestWithParam<TextCase>
{
};

QString languageOf(const char* code)
{
    return qstrcmp(code, "jp") == 0 ? QStringLiteral("ja") : QString::fromLatin1(code);
}

} // namespace

TEST_P(Catalogue, TranslatesTheSample)
{
    const TextCase& c = GetParam();
    Qorva::initApplicationResources();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/larkfen_") + QLatin1String(c.code) +
                                QStringLiteral(".qm")));
    EXPECT_EQ(translator.language(), languageOf(c.code));
    const QString text = translator.translate(c.context, c.source);
    QString expected = QString::fromUtf8(c.expected);
    if (expected.endsWith(QLatin1String("..."))) {
        expected.chop(3);
        EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    } else {
        EXPECT_EQ(text, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppResources, Catalogue,
    ::testing::Values(
        // English: the texts behind the keys, the tool hints and the start text.
        TextCase{
            "en", "LarkfenTools", "HINT_btnSelectionBrush",
            "<FONT COLOR=\"#18115A\"><b>Selection Brush</b></FONT><br><br>The tool (hotkey: <b>B</b>)..."},
        TextCase{"en", "DocumentTools", "HINT_ZoomTool",
                 "<FONT COLOR=\"#18115A\"><b>Zoom</b></FONT><br><br>..."},
        TextCase{"en", "UndoRedo", "Clone Stamp Tool", "Clone Stamp"},
        TextCase{"en", "PluginUI", "startTEXT",
                 "<FONT COLOR=\"#18115A\"><b>Welcome to Larkfen</b></FONT>..."},
        TextCase{"en", "DocumentFilters", "HINT_Larkfen", "<FONT COLOR=\"#18115A\"><b>Larkfen</b></FONT>..."},
        // Each other language: a tool name of its own, and its own start text.
        TextCase{"de", "LarkfenTools", "Eraser", "Radiergummi"},
        TextCase{"fr", "LarkfenTools", "Magic Wand", "Baguette magique"},
        TextCase{"es", "UndoRedo", "Hand Tool", "Mano"},
        TextCase{"it", "DocumentFilters", "Not applicable to the mask", "Non applicabile alla maschera"},
        TextCase{"pt", "PluginUI", "Tool Palette", "Ferramentas"},
        TextCase{"ru", "PluginUI", "startTEXT",
                 "<FONT COLOR=\"#18115A\"><b>Добро пожаловать в Larkfen</b>..."},
        TextCase{"jp", "LarkfenTools", "Selection Brush", "選択ブラシ"},
        // A hint looked up by key reads in the language, not as its key.
        TextCase{"de", "LarkfenTools", "HINT_btnEraserTool",
                 "<FONT COLOR=\"#18115A\"><b>Radiergummi</b></FONT><br><br>Das Werkzeug löscht Striche..."},
        TextCase{"jp", "LarkfenTools", "HINT_btnLocalRun",
                 "<FONT COLOR=\"#18115A\"><b>ローカル実行</b>..."}));
