// The application object: the language from the settings and its switch, the
// chooser and the icon, file-open forwarding, message boxes from other threads,
// and a whole start-to-quit run in a child process.
#include "app/core/QorvaApplication.h"

#include "app/core/QorvaLogger.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "pixels/identity/AppVars.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileOpenEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <memory>
#include <thread>
#include <vector>

using AppTest::PrivateHome;

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind each time an application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its exact name, hence the C linkage. Each line drops
    // the leaks whose allocation stack passes through a matching library.
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

// What the toolkit's German, Spanish and other texts say for its Cancel button.
QString toolkitCancel()
{
    // The box is built anew on each call, so its text comes from the translators installed at that
    // moment. It is a widget and needs a live application object.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// Builds an application on prepared settings and arguments. The application is a local of the test
// body, so it is destroyed before the fixture members that its argc and argv refer to.
class QorvaApplicationTest : public ::testing::Test
{
protected:
    // argv as the program gets it; the application may take its own options out.
    std::unique_ptr<QorvaApplication> start(const char* storedLang, std::vector<std::string> args = {})
    {
        PrivateHome::ofThisProcess();
        {
            // The inner scope destroys this object, which writes its changes out before the
            // application reads the settings.
            QSettings settings(QStringLiteral("QORVA"), QStringLiteral("Larkfen"));
            settings.clear();
            // A null storedLang leaves the key absent, which is the state of a first start.
            if (storedLang) settings.setValue(QStringLiteral("LangNo"), QString::fromUtf8(storedLang));
        }
        m_args = {"app_core_tests"};
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        // The pointers are taken only after m_args has its final size. Adding a string later could
        // reallocate the vector and leave m_argv pointing at moved text.
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        // argv ends with a null pointer by C convention. The count below comes from m_args, so the
        // terminator is not counted.
        m_argv.push_back(nullptr);
        m_argc = int(m_args.size());
        // Banners and log entries go to the error stream; keep the output readable.
        testing::internal::CaptureStderr();
        // The capture must be ended after construction, because GoogleTest allows only one capture
        // of the error stream at a time and a test may start its own.
        auto app = std::make_unique<QorvaApplication>(m_argc, m_argv.data());
        testing::internal::GetCapturedStderr();
        return app;
    }

    // Owns the argument text that m_argv points into. Both, and m_argc, must stay unchanged in
    // place while the application lives, since Qt keeps references to them.
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

// Stands in for the window that opens files: it records the name in each file-open event in order
// of arrival, so a test can tell both what was delivered and when.
class FileOpenReceiver : public QObject
{
public:
    QStringList files;

protected:
    bool event(QEvent* e) override
    {
        // Everything else goes to QObject, which keeps its normal event handling working.
        if (e->type() != QEvent::FileOpen) return QObject::event(e);
        files << static_cast<QFileOpenEvent*>(e)->file();
        return true;
    }
};

// Counts the toolkit's language-change events: each translator load posts one.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    // Installed on the application object. Returning false lets the event continue to its target,
    // so counting does not change how the toolkit reacts to a new language.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange) ++count;
        return false;
    }
};

// One value of the LangNo setting and the language code that the application must derive from it.
struct StoredCase
{
    // Null means that the setting is not stored at all.
    const char* stored;
    const char* lang;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing case. The null check is needed because streaming a null char pointer is undefined.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << (c.stored ? c.stored : "(nothing)") << " -> " << c.lang;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StoredLanguageTest : public QorvaApplicationTest, public ::testing::WithParamInterface<StoredCase>
{
};

} // namespace

// The constructor alone does the work here: it reads the stored value, turns it into a language
// code, loads the translators and writes the code back. A stored "3" therefore reads "es"
// afterwards.
TEST_P(StoredLanguageTest, SelectsTheLanguageAndStoresItsCode)
{
    const StoredCase& c = GetParam();
    auto app = start(c.stored);
    const QString lang = QString::fromLatin1(c.lang);
    EXPECT_EQ(app->currentLang, lang);
    EXPECT_EQ(app->property("currentLang").toString(), lang);
    // The product page, below the shell, reads the language through the property.
    EXPECT_TRUE(Qorva::AppVars::productUrl().contains(QLatin1Char('/') + lang + QStringLiteral("/larkfen/")));
    EXPECT_EQ(app->settings.value(QStringLiteral("LangNo")).toString(), lang);
    // The translation files carry their language: the right ones were loaded.
    const QString locale = lang == QLatin1String("jp") ? QStringLiteral("ja") : lang;
    // The program's own code for Japanese is "jp", while the translation files name the language
    // "ja"; for the other codes both names agree.
    EXPECT_EQ(app->appTranslator.language(), locale);
    EXPECT_EQ(app->libTranslator.language(), locale);
    // The toolkit's source texts are English, so for "en" its translator stays empty; every other
    // language in the cases must have loaded a file.
    const bool toolkitFile = lang != QLatin1String("en");
    EXPECT_EQ(app->qtTranslator.isEmpty(), !toolkitFile);
}

INSTANTIATE_TEST_SUITE_P(LangNo, StoredLanguageTest,
                         ::testing::Values(StoredCase{"3", "es"}, StoredCase{"9", "en"},
                                           StoredCase{"8", "en"}, StoredCase{"4", "ru"},
                                           StoredCase{"7", "jp"}, StoredCase{"sp", "es"},
                                           StoredCase{"DE", "de"}, StoredCase{"pt", "pt"},
                                           StoredCase{"zh", "en"}, StoredCase{nullptr, "en"}),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, and names must be unique, so a new stored value has to keep
                             // to both.
                             return std::string("Stored_") +
                                    (info.param.stored ? info.param.stored : "nothing");
                         });

// One call of switchLanguage: the state before it, the code passed in and everything that must be
// observable afterwards.
struct SwitchCase
{
    // Stored as the setting before the start. It must already be a final code such as "es",
    // because the test first checks that the application took it over unchanged.
    const char* before;
    const char* code;
    // The arguments of languageChanged in order of emission; empty when the call must have no
    // effect.
    std::vector<const char*> emitted;
    const char* current;
    const char* cancel; // the toolkit's Cancel button afterwards
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.before << " -> " << c.code;
}

class SwitchLanguageTest : public QorvaApplicationTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchLanguageTest, EmitsForEveryEffectiveSwitchAndTranslatesTheToolkit)
{
    const SwitchCase& c = GetParam();
    auto app = start(c.before);
    ASSERT_EQ(app->currentLang, QString::fromLatin1(c.before));
    LanguageChangeCounter changes;
    app->installEventFilter(&changes);
    // The translators loaded during the start have posted their events already. They are delivered
    // here and the count is then reset, so that only events caused by the switch remain.
    QCoreApplication::processEvents();
    changes.count = 0;

    QSignalSpy spy(app.get(), &QorvaApplication::languageChanged);
    app->switchLanguage(QString::fromLatin1(c.code));
    // Language-change events are posted, so the counter sees them only after another round of
    // event processing.
    QCoreApplication::processEvents();

    // An assertion that ends the test, because the loop below indexes the spy with the expected
    // count.
    ASSERT_EQ(spy.count(), int(c.emitted.size()));
    for (size_t i = 0; i < c.emitted.size(); ++i)
        EXPECT_EQ(spy.at(int(i)).at(0).toString(), QString::fromLatin1(c.emitted[i]));
    // Only zero or not zero is compared, since one switch may load several translators. Switching
    // from "de" to "DE" counts as a switch: the codes differ as written, so the translators reload
    // and "de" is emitted.
    EXPECT_EQ(changes.count > 0, !c.emitted.empty()) << "reloads exactly when it emits";
    EXPECT_EQ(app->currentLang, QString::fromLatin1(c.current));
    EXPECT_EQ(app->settings.value(QStringLiteral("LangNo")).toString(), QString::fromLatin1(c.current));
    // Going from "de" to "zh" must give "Cancel" again, which shows that the German toolkit texts
    // are removed when the language falls back to English.
    EXPECT_EQ(toolkitCancel(), QString::fromUtf8(c.cancel));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SwitchLanguageTest,
    ::testing::Values(
        SwitchCase{"en", "sp", {"es"}, "es", "Cancelar"},
        SwitchCase{"es", "es", {}, "es", "Cancelar"},      // in use: nothing
        SwitchCase{"de", "DE", {"de"}, "de", "Abbrechen"}, // compared before lowering
        SwitchCase{"de", "zh", {"en"}, "en", "Cancel"}, SwitchCase{"de", "it", {"it"}, "it", "Annulla"},
        SwitchCase{"en", "de", {"de"}, "de", "Abbrechen"}, SwitchCase{"en", "fr", {"fr"}, "fr", "Annuler"},
        SwitchCase{"en", "jp", {"jp"}, "jp", "キャンセル"}, SwitchCase{"en", "pt", {"pt"}, "pt", "Cancelar"},
        SwitchCase{"en", "ru", {"ru"}, "ru", "Отмена"}, SwitchCase{"de", "en", {"en"}, "en", "Cancel"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // Gives names such as "en_to_sp"; each pair of codes may therefore occur only once in the
        // list.
        return std::string(info.param.before) + "_to_" + info.param.code;
    });

TEST_F(QorvaApplicationTest, ChooserListsTheLanguagesInOrderWithFlagsAndSelectsTheOneInUse)
{
    auto app = start("fr");
    QComboBox box;
    // An entry from before the call must vanish; if the list were only appended to, the count
    // below would be 9.
    box.addItem(QStringLiteral("left over"));
    app->fillLangList(&box);

    const char* const codes[] = {"en", "de", "fr", "es", "it", "pt", "jp", "ru"};
    const char* const names[] = {"English",  "Deutsch",   "Français", "Español",
                                 "Italiano", "Português", "日本語",   "Русский"};
    ASSERT_EQ(box.count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(box.itemData(i).toString(), QString::fromLatin1(codes[i]));
        EXPECT_EQ(box.itemText(i), QString::fromUtf8(names[i]));
        EXPECT_FALSE(box.itemIcon(i).isNull()) << codes[i];
    }
    // "fr" is the third code of the list, so index 2 shows that the language in use is selected.
    EXPECT_EQ(box.currentIndex(), 2);

    // A current language that is not in the list selects the first entry.
    app->currentLang = QStringLiteral("xx");
    app->fillLangList(&box);
    EXPECT_EQ(box.currentIndex(), 0);

    // The enabled codes are separated by spaces. They only filter the list: "ru de" still gives
    // "de" before "ru", the order of the full chooser.
    app->enabledLangs = QStringLiteral("ru de");
    app->fillLangList(&box);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemData(0).toString(), QStringLiteral("de"));
    EXPECT_EQ(box.itemData(1).toString(), QStringLiteral("ru"));
    // A language no longer enabled falls back to English when switched to.
    app->switchLanguage(QStringLiteral("fr"));
    // English is the fallback although "ru de" does not contain it.
    EXPECT_EQ(app->currentLang, QStringLiteral("en"));
}

TEST_F(QorvaApplicationTest, WindowIconHoldsEightSizesAndQuittingNeedsTheQuitCall)
{
    auto app = start("en");
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    ASSERT_EQ(sizes.size(), 8);
    EXPECT_EQ(sizes.front(), QSize(16, 16));
    EXPECT_EQ(sizes.back(), QSize(256, 256));
    EXPECT_EQ(
        QorvaApplication::multiResIcon(QStringLiteral(":/qorvaicon/qorva_icon_")).availableSizes().size(), 8);
    // A prefix under which no picture exists gives a null icon, not one with empty sizes.
    EXPECT_TRUE(QorvaApplication::multiResIcon(QStringLiteral(":/nothing/here_")).isNull());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("QORVA"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Larkfen"));

    QSignalSpy quitting(app.get(), &QorvaApplication::quitting);
    // The zero timer fires only once exec() is processing events, so quit is called from inside
    // the running loop.
    QTimer::singleShot(0, app.get(), &QorvaApplication::quit);
    EXPECT_EQ(app->exec(), 0);
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(QorvaApplicationTest, FileOpenRequestsReachTheRegisteredReceiverPostedAndOnlyForExistingFiles)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("photo.tif"));
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(existing).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("gone.tif"));
    auto app = start("en", {existing.toStdString(), missing.toStdString()});
    EXPECT_EQ(app->arguments, (QStringList{QStringLiteral("app_core_tests"), existing, missing}));

    FileOpenReceiver receiver;
    QFileOpenEvent early(existing);
    // sendEvent delivers directly to the application, as the platform would, with no receiver
    // known yet.
    QCoreApplication::sendEvent(app.get(), &early);
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.files.isEmpty()) << "dropped before a receiver registers";

    // Registration turns the arguments into requests: only the existing file arrives.
    app->postEventsOpenFileFromParams(&receiver);
    // The second round covers events that are themselves posted while the first one runs.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.files, QStringList{existing});

    receiver.files.clear();
    QFileOpenEvent request(existing), absent(missing);
    // A true result means that the application took the request, even though the receiver gets it
    // later from the event queue.
    EXPECT_TRUE(QCoreApplication::sendEvent(app.get(), &request));
    QCoreApplication::sendEvent(app.get(), &absent);
    EXPECT_TRUE(receiver.files.isEmpty()) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.files, QStringList{existing});

    // Registering again does not open the arguments a second time, and a
    // receiver that is gone is never reached.
    {
        // Replaces the first receiver and is destroyed at the end of the scope, which leaves the
        // application with no receiver.
        FileOpenReceiver shortLived;
        app->postEventsOpenFileFromParams(&shortLived);
    }
    QFileOpenEvent afterwards(existing);
    // With no receiver left the request is reported as not handled, and the earlier receiver does
    // not get it either.
    EXPECT_FALSE(QCoreApplication::sendEvent(app.get(), &afterwards));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.files, QStringList{existing});
}

TEST_F(QorvaApplicationTest, ShowDialogFromAnotherThreadOpensOnTheGuiThreadWithoutBlockingTheCaller)
{
    auto app = start("en");
    // A value that no dialog result here uses, so any write through the pointer shows.
    int result = -7;
    std::thread caller([&] {
        app->show_dialog(QStringLiteral("Title"), QStringLiteral("From a worker"), QMessageBox::Ok,
                         QMessageBox::Warning, &result);
    });
    caller.join(); // returns although no box was shown yet
    // The request is still waiting for the GUI thread, which has processed no events since the
    // call.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);

    QString shownTitle, shownText;
    bool onGuiThread = false;
    QTimer closer;
    // A box runs its own nested event loop and would wait for a user. This timer also fires inside
    // that loop, notes what is shown and closes the box.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shownTitle = box->windowTitle();
                shownText = box->text();
                onGuiThread = box->thread() == app->thread();
                box->accept();
            }
    });
    closer.start(20);
    QSignalSpy done(&closer, &QTimer::timeout);
    // The limit of 200 rounds ends the wait if no box appears.
    for (int i = 0; i < 200 && shownTitle.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(shownTitle, QStringLiteral("Title"));
    EXPECT_EQ(shownText, QStringLiteral("From a worker"));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(result, -7) << "the caller did not wait, so nothing is stored";

    // On the GUI thread the box opens at once and stores the pressed button.
    shownTitle.clear();
    // The closer timer is still running and must be: this call returns only after the box has been
    // closed from within its nested loop.
    app->show_dialog(QStringLiteral("Here"), QStringLiteral("Direct"), QMessageBox::Ok | QMessageBox::Cancel,
                     QMessageBox::NoIcon, &result);
    EXPECT_EQ(shownTitle, QStringLiteral("Here"));
    // The closer calls accept() without pressing a button, so the stored value is
    // QDialog::Accepted and not the value of QMessageBox::Ok.
    EXPECT_EQ(result, int(QDialog::Accepted));
}

// Runs the program as a separate process on a prepared home folder and judges it by its output,
// its log folder and its settings file. This process needs no application object for that.
TEST(QorvaApplicationEndToEndTest, ChildRunRotatesLogsWritesEntriesOpensTheArgumentAndStoresTheLanguage)
{
    PrivateHome home;
    const QString logs = home.logFolder();
    ASSERT_TRUE(QDir().mkpath(logs));
    for (int i = 1; i <= 55; ++i)
        QFile(logs + QStringLiteral("/Qorva_%1.log").arg(i)).open(QIODevice::WriteOnly);
    // QFile does not create folders, so the settings folder must exist before the file is opened.
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("config/QORVA"))));
    {
        QFile settings(home.settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The number 3 stands for "es", as in the stored-language cases; the last check expects
        // the child to have replaced it with the code. Leaving the scope closes the file before
        // the child starts.
        settings.write("[General]\nLangNo=3\n");
    }
    const QString photo = home.path(QStringLiteral("home/photo.png"));
    QFile(photo).open(QIODevice::WriteOnly);

    QProcess child;
    QProcessEnvironment environment = home.environment();
    // Lets the child create its application and windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The second argument names a file that does not exist; the child must pass over it, so only
    // one "opened" line is expected.
    child.start(QStringLiteral(APP_CORE_CHILD), {photo, home.path(QStringLiteral("home/missing.png"))});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    // The exit code means something only after a normal exit, so the status is checked first. The
    // child's error text is attached to explain a failure.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << err.toStdString();

    EXPECT_EQ(out, QStringLiteral("opened ") + photo + QLatin1Char('\n'));
    // 55 logs: the six lowest go, this run is 56 and the folder holds 50.
    const QStringList left = QDir(logs).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 50);
    EXPECT_FALSE(left.contains(QStringLiteral("Qorva_6.log")));
    QFile log(logs + QStringLiteral("/Qorva_56.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n\n\nAPPLICATION: Larkfen\nREVISION:    7.0.986.10608\n")));
    // The two line feeds in front are the end of the header, so the critical message is both the
    // first and the last entry.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n C: end-to-end critical\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" F: ")));
    // Warnings are no entries: the log keeps what went wrong, not the toolkit's notes.
    EXPECT_FALSE(text.contains(QStringLiteral("end-to-end warning")));
    EXPECT_FALSE(err.contains(QStringLiteral("end-to-end warning")));
    EXPECT_TRUE(err.contains(QStringLiteral("\n* * *\n") + log.fileName() + QStringLiteral("\n* * *\n")));

    // The path and format are given explicitly so that the child's file is read and not the
    // settings of this process.
    QSettings settings(home.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("LangNo")).toString(), QStringLiteral("es"));
}
