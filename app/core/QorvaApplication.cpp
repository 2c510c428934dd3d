#include "app/core/QorvaApplication.h"

#include "app/core/QorvaLogger.h"
#include "pixels/identity/AppVars.h"

#include <QComboBox>
#include <QFile>
#include <QFileOpenEvent>
#include <QIcon>
#include <QThread>

#include <cstdio>

// The result pointer of show_dialog's queued form.
Q_DECLARE_METATYPE(int*)

// The resource bundles compiled into this library (rcc's registration functions).
int qInitResources_QorvaLib();
int qInitResources_Qt4Lib();
int qInitResources_Larkfen();

namespace {

struct Language
{
    const char* code;
    const char* name;
};

// The chooser's order; Russian comes last although the enabled-language text
// names it fifth, where its legacy digit comes from.
const Language kLanguages[] = {
    {"en", "English"},  {"de", "Deutsch"},   {"fr", "Français"}, {"es", "Español"},
    {"it", "Italiano"}, {"pt", "Português"}, {"jp", "日本語"},   {"ru", "Русский"},
};

// Settings written by earlier versions name the language by its place in this text.
const char kLegacyOrder[] = "en de fr es ru it pt jp";

const char kTranslations[] = ":/translate/Translations/";
const int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

int s_noArguments = 0;

QString translationBase()
{
    QString base = Qorva::AppVars::applicationName().toLower();
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    return base;
}

} // namespace

QorvaApplication::QorvaApplication(int& argc, char** argv)
    : QApplication(argc, argv), enabledLangs(QString::fromLatin1(kLegacyOrder)),
      settings(QSettings::UserScope, Qorva::AppVars::companyName(), Qorva::AppVars::applicationName())
{
    init(argc, argv);
}

QorvaApplication::QorvaApplication()
    : QApplication(s_noArguments, nullptr), enabledLangs(QString::fromLatin1(kLegacyOrder)),
      settings(QSettings::UserScope, Qorva::AppVars::companyName(), Qorva::AppVars::applicationName())
{
    init(0, nullptr);
}

QorvaApplication::~QorvaApplication()
{
    removeTranslator(&appTranslator);
    removeTranslator(&libTranslator);
    removeTranslator(&qtTranslator);
    settings.sync();
}

void QorvaApplication::init(int argc, char** argv)
{
    // The desktop finds the program through its installed desktop entry: there
    // is no launch service to register with here.

    const QString log = QorvaLogger::SetupLog(QorvaLogger::LogFolder());
    // The start names the log: the file is made now, not with the first
    // entry, which many runs never write. Where it cannot be made, say so
    // right under the name.
    const QString why = QorvaLogger::StartLogFile();
    if (!why.isEmpty())
        std::fprintf(stderr, "The log file %s cannot be made (%s): messages go to this stream only.\n",
                     qPrintable(log), qPrintable(why));
    qInstallMessageHandler(&QorvaLogger::qorvaMessageOutput);

    // Every type that travels through a queued connection is registered, since
    // the toolkit reports a missing one as a failed connection, which is fatal.
    qRegisterMetaType<QMessageBox::StandardButtons>("QMessageBox::StandardButtons");
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    qRegisterMetaType<int*>("int*");

    // A bundle of a static library is linked in only when something calls its
    // registration; calling it again has no effect.
    qInitResources_QorvaLib();
    qInitResources_Qt4Lib();
    qInitResources_Larkfen();

    // The translator installed last is asked first: the application's texts
    // win over the library's, and those over the toolkit's.
    installTranslator(&qtTranslator);
    installTranslator(&libTranslator);
    installTranslator(&appTranslator);

    initEnabledLanguages();
    switchLanguage(settings.value(QStringLiteral("LangNo"), QStringLiteral("en")).toString().toLower());

    setOrganizationName(Qorva::AppVars::companyName());
    setOrganizationDomain(QStringLiteral("qorva.com"));
    setApplicationName(Qorva::AppVars::applicationName());

    // Quitting goes through quit(), which tells the windows first.
    setQuitOnLastWindowClosed(false);

    QIcon icon = multiResIcon(QStringLiteral(":/appicon/Resources/") + Qorva::AppVars::applicationName() +
                              QLatin1Char('_'));
    if (icon.isNull()) icon = multiResIcon(QStringLiteral(":/qorvaicon/qorva_icon_"));
    setWindowIcon(icon);

    arguments.clear();
    for (int i = 0; i < argc && argv; ++i)
        arguments << QString::fromUtf8(argv[i]);
}

void QorvaApplication::initEnabledLanguages()
{
    QFile file(QString::fromLatin1(kTranslations) + QStringLiteral("lang.txt"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.isEmpty()) enabledLangs = text;
}

void QorvaApplication::switchLanguage(const QString& code)
{
    // Compared before lowering: "DE" while "de" is in use reloads on purpose.
    if (code == currentLang) return;

    QString lang = code.toLower();
    if (lang.size() == 1 && lang[0] >= QLatin1Char('0') && lang[0] <= QLatin1Char('9')) {
        const int digit = lang[0].unicode() - '0';
        lang = digit >= 8 ? QStringLiteral("en") : QString::fromLatin1(kLegacyOrder).mid(3 * digit, 2);
    }
    if (lang == QLatin1String("sp")) lang = QStringLiteral("es");
    if (!enabledLangs.contains(lang)) lang = QStringLiteral("en");

    // A missing translation leaves its translator empty: those texts show in
    // their source language. English and Italian have no toolkit file.
    const QString prefix = QString::fromLatin1(kTranslations);
    qtTranslator.load(prefix + QStringLiteral("qt4_") + lang + QStringLiteral(".qm"));
    libTranslator.load(prefix + QStringLiteral("qorvalib_") + lang + QStringLiteral(".qm"));
    loadTranslator(appTranslator, lang, translationBase());

    settings.setValue(QStringLiteral("LangNo"), lang);
    currentLang = lang;
    emit languageChanged(currentLang);
}

bool QorvaApplication::loadTranslator(QTranslator& translator, QString& code, const QString& base)
{
    return translator.load(QString::fromLatin1(kTranslations) + base + QLatin1Char('_') + code +
                           QStringLiteral(".qm"));
}

void QorvaApplication::fillLangList(QComboBox* box)
{
    box->clear();
    for (const Language& language : kLanguages) {
        const QString code = QString::fromLatin1(language.code);
        if (!enabledLangs.contains(code)) continue;
        box->addItem(QIcon(QStringLiteral(":/flags/flag_%1.png").arg(code)), QString::fromUtf8(language.name),
                     code);
    }
    const int current = box->findData(currentLang);
    box->setCurrentIndex(current >= 0 ? current : 0);
}

QIcon QorvaApplication::multiResIcon(const QString& prefix)
{
    QIcon icon;
    for (int n : kIconSizes) {
        const QString path = prefix + QStringLiteral("%1x%1.png").arg(n);
        if (QFile::exists(path)) icon.addFile(path, QSize(n, n), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

void QorvaApplication::postEventsOpenFileFromParams(QObject* receiver)
{
    openFileReceiver = receiver;
    if (!receiver || m_argumentsForwarded) return;
    m_argumentsForwarded = true;
    // Posted to ourselves, so that they take the road of a desktop's request
    // and a missing file is dropped there.
    for (int i = 1; i < arguments.size(); ++i)
        postEvent(this, new QFileOpenEvent(arguments[i]));
}

void QorvaApplication::setShowIconsInMenus(bool show)
{
    setAttribute(Qt::AA_DontShowIconsInMenus, !show);
}

QMetaObject::Connection QorvaApplication::onLanguageChanged(QObject* receiver, std::function<void()> slot)
{
    return connect(this, &QorvaApplication::languageChanged, receiver, [slot = std::move(slot)] { slot(); });
}

void QorvaApplication::emitStyleChanged()
{
    emit styleChanged();
}

void QorvaApplication::quit()
{
    emit quitting();
    QApplication::quit();
}

void QorvaApplication::show_dialog(const QString& title, const QString& msg,
                                   QMessageBox::StandardButtons buttons, QMessageBox::Icon ico, int* pRes)
{
    if (QThread::currentThread() != thread()) {
        // The caller does not wait, so its result variable may be gone by the
        // time the box closes: nothing is stored.
        QMetaObject::invokeMethod(
            this, [this, title, msg, buttons, ico] { show_dialog(title, msg, buttons, ico, nullptr); },
            Qt::QueuedConnection);
        return;
    }
    QMessageBox box(ico, title, msg, buttons, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const int result = box.exec();
    if (pRes) *pRes = result;
}

bool QorvaApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen && openFileReceiver) {
        const QString file = static_cast<QFileOpenEvent*>(event)->file();
        if (QFile::exists(file)) {
            postEvent(openFileReceiver, new QFileOpenEvent(file));
            return true;
        }
    }
    return QApplication::event(event);
}
