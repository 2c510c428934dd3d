// The translation catalogues as a translator leaves them: every message of
// the application's and the library's catalogues is translated in every
// language, and keeps the placeholders, the accelerator and the markup of the
// text it translates; quotes are the language's own, and a command is named
// alike wherever it appears.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

const char* const kCodes[] = {"en", "de", "fr", "es", "it", "pt", "jp", "ru"};

struct Message
{
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// context, source, disambiguation
using Key = std::tuple<QString, QString, QString>;

struct Catalogue
{
    QString language;
    std::map<Key, Message> messages;
};

Catalogue readCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QString comment;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("TS")) {
                catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (name == QLatin1String("message")) {
                source.clear();
                comment.clear();
                message = Message();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            catalogue.messages[Key(context, source, comment)] = message;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return catalogue;
}

QString catalogueFile(const char* base, const char* code)
{
    return QStringLiteral(LARKFEN_CATALOGUES "/%1_%2.ts").arg(QLatin1String(base), QLatin1String(code));
}

std::string describe(const Key& key)
{
    return (std::get<0>(key) + QStringLiteral(" / ") + std::get<1>(key)).toStdString();
}

// "%1" to "%99", with or without the locale flag; "%%" is no placeholder.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?[1-9][0-9]?|%n"));
    QSet<QString> found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

// The markup of a rich-text hint, tag by tag, in sorted order: a translation
// may move a tag but not lose, add or misspell one.
QStringList tags(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("<[^>]+>"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured());
    found.sort();
    return found;
}

// An accelerator is "&" before a character that is neither a blank nor a
// second "&", and is not an HTML entity such as "&nbsp;".
bool hasAccelerator(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("&(?![&\\s])(?![A-Za-z]+;|#[0-9]+;)"));
    return pattern.match(text).hasMatch();
}

class CatalogueFiles : public ::testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(CatalogueFiles, EveryLanguageTranslatesEveryMessage)
{
    const char* base = GetParam();
    std::map<std::string, Catalogue> catalogues;
    std::set<Key> all;
    for (const char* code : kCodes) {
        catalogues[code] = readCatalogue(catalogueFile(base, code));
        for (const auto& entry : catalogues[code].messages)
            if (entry.second.type != QLatin1String("vanished") &&
                entry.second.type != QLatin1String("obsolete"))
                all.insert(entry.first);
    }
    ASSERT_FALSE(all.empty()) << base;
    const Catalogue& english = catalogues["en"];

    for (const char* code : kCodes) {
        const Catalogue& catalogue = catalogues[code];
        const QString language = qstrcmp(code, "jp") == 0 ? QStringLiteral("ja") : QLatin1String(code);
        EXPECT_EQ(catalogue.language, language) << base << "_" << code;
        for (const Key& key : all) {
            const auto it = catalogue.messages.find(key);
            if (it == catalogue.messages.end()) {
                ADD_FAILURE() << base << "_" << code << ": missing " << describe(key);
                continue;
            }
            const Message& m = it->second;
            EXPECT_NE(m.type, QLatin1String("unfinished")) << base << "_" << code << ": " << describe(key);
            EXPECT_NE(m.type, QLatin1String("vanished")) << base << "_" << code << ": " << describe(key);
            EXPECT_NE(m.type, QLatin1String("obsolete")) << base << "_" << code << ": " << describe(key);
            EXPECT_FALSE(m.translation.isEmpty()) << base << "_" << code << ": empty " << describe(key);

            // Texts looked up by key are translated from their English text.
            QString reference = std::get<1>(key);
            const auto en = english.messages.find(key);
            if (en != english.messages.end() && !en->second.translation.isEmpty())
                reference = en->second.translation;
            const QSet<QString> wanted = placeholders(reference);
            const QSet<QString> given = placeholders(m.translation);
            EXPECT_EQ(given, wanted) << base << "_" << code << ": placeholders of " << describe(key)
                                     << " in \"" << m.translation.toStdString() << "\"";
            EXPECT_EQ(tags(m.translation), tags(reference))
                << base << "_" << code << ": markup of " << describe(key);
            if (hasAccelerator(reference)) {
                EXPECT_TRUE(hasAccelerator(m.translation))
                    << base << "_" << code << ": accelerator of " << describe(key) << " in \""
                    << m.translation.toStdString() << "\"";
            }
        }
    }
}

// A name or a word quoted with ASCII apostrophes, as English quotes; an
// apostrophe inside a word is none.
bool hasEnglishQuotes(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(^|[\\s(>\u00a1\u00bf])'[^'\\n]+'"));
    return pattern.match(text).hasMatch();
}

TEST_P(CatalogueFiles, EveryLanguageQuotesWithItsOwnMarks)
{
    const char* base = GetParam();
    for (const char* code : kCodes) {
        if (qstrcmp(code, "en") == 0) continue;
        for (const auto& entry : readCatalogue(catalogueFile(base, code)).messages)
            EXPECT_FALSE(hasEnglishQuotes(entry.second.translation))
                << base << "_" << code << ": " << describe(entry.first) << " in \""
                << entry.second.translation.toStdString() << "\"";
    }
}

// The File menu's title, left as the English menu bar has it there, takes
// its letter in every other language, as Run and Help do.
TEST(CatalogueFilesTerms, TheFileMenuHasAMnemonicInEveryTranslation)
{
    const Key file(QStringLiteral("MacMenuBar"), QStringLiteral("File"), QString());
    for (const char* code : kCodes) {
        if (qstrcmp(code, "en") == 0) continue;
        const Catalogue catalogue = readCatalogue(catalogueFile("larkfen", code));
        const auto it = catalogue.messages.find(file);
        ASSERT_NE(it, catalogue.messages.end()) << code;
        EXPECT_TRUE(hasAccelerator(it->second.translation))
            << code << ": " << it->second.translation.toStdString();
    }
}

// The strokes file's commands: the dialogs' titles say what the top bar's
// buttons say.
TEST(CatalogueFilesTerms, TheMarksHaveOneNameInEveryLanguage)
{
    const Key exportTitle(QStringLiteral("Larkfen"), QStringLiteral("Export Strokes"), QString());
    const Key saveButton(QStringLiteral("PluginUIClass"), QStringLiteral("Save selection"), QString());
    const Key importTitle(QStringLiteral("Larkfen"), QStringLiteral("Import Strokes"), QString());
    const Key loadButton(QStringLiteral("PluginUIClass"), QStringLiteral("Load selection"), QString());
    for (const char* code : kCodes) {
        const Catalogue catalogue = readCatalogue(catalogueFile("larkfen", code));
        const auto text = [&](const Key& key) {
            const auto it = catalogue.messages.find(key);
            EXPECT_NE(it, catalogue.messages.end()) << code << ": missing " << describe(key);
            return it == catalogue.messages.end() ? QString() : it->second.translation;
        };
        EXPECT_EQ(text(exportTitle), text(saveButton)) << code;
        EXPECT_EQ(text(importTitle), text(loadButton)) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueFiles, ::testing::Values("larkfen", "qorvalib"));

TEST(CatalogueFilesHelpers, PlaceholdersAndAccelerators)
{
    EXPECT_EQ(placeholders(QStringLiteral("%1 of %2, 100%")), (QSet<QString>{"%1", "%2"}));
    EXPECT_EQ(placeholders(QStringLiteral("%L1x%1 %12")), (QSet<QString>{"%L1", "%1", "%12"}));
    EXPECT_TRUE(hasAccelerator(QStringLiteral("Do&n't save")));
    EXPECT_TRUE(hasAccelerator(QStringLiteral("ファイル(&F)")));
    EXPECT_FALSE(hasAccelerator(QStringLiteral("Black && white")));
    EXPECT_FALSE(hasAccelerator(QStringLiteral("a&nbsp;b & c")));
    EXPECT_TRUE(hasEnglishQuotes(QStringLiteral("Die Gruppe '%1' löschen")));
    EXPECT_TRUE(hasEnglishQuotes(QStringLiteral("'IDAT'-Block fehlt")));
    EXPECT_FALSE(hasEnglishQuotes(QStringLiteral("l'image de l'utilisateur")));
    EXPECT_FALSE(hasEnglishQuotes(QString::fromUtf8("Die Gruppe „%1“ löschen")));
    EXPECT_EQ(tags(QStringLiteral("<b>A</b><br><br>x")), (QStringList{"</b>", "<b>", "<br>", "<br>"}));
}
