#include "app/mainparts/OpenExternalUrl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

bool openExternalUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

// Whether the program a command line starts is installed: its first word,
// quotes removed, as a path or found on the PATH. Nothing is run.
bool commandInstalled(const QString& command)
{
    const QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty()) return false;
    const QString& program = words.first();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The file of a desktop entry id. An id names a file in a subfolder of
// "applications" with the folder's name and a dash in front of the file's:
// "vendor-web.desktop" may be vendor/web.desktop.
QString desktopEntryFile(const QString& id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/'))) return QString();
    // The XDG data folders (XDG_DATA_HOME, then XDG_DATA_DIRS), the user's first.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString applications = folder + QStringLiteral("/applications/");
        QString relative = id;
        for (int dash = 0; dash >= 0; dash = relative.indexOf(QLatin1Char('-'), dash + 1)) {
            if (dash > 0) relative[dash] = QLatin1Char('/');
            if (QFileInfo(applications + relative).isFile()) return applications + relative;
        }
    }
    return QString();
}

// Whether the entry's program is installed: TryExec where it has one, and
// the first word of Exec.
bool desktopEntryRuns(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    bool inEntry = false;
    QString exec, tryExec;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry) continue;
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (line.startsWith(QLatin1String("TryExec=")))
            tryExec = line.mid(8);
    }
    if (!tryExec.isEmpty() && !commandInstalled(tryExec)) return false;
    return commandInstalled(exec);
}

enum class Handler
{
    None,
    Installed,
    Unknown
};

// The default application xdg-mime names for a media type, run with its
// arguments as a list (no shell) and given a few seconds.
Handler defaultHandler(const QString& xdgMime, const QString& type)
{
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type}, QIODevice::ReadOnly);
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return Handler::Unknown;
    }
    if (query.exitStatus() != QProcess::NormalExit) return Handler::Unknown;
    const QString id =
        QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString file = desktopEntryFile(id);
    return !file.isEmpty() && desktopEntryRuns(file) ? Handler::Installed : Handler::None;
}

void showHelpWindow(QWidget* parent, const QString& path)
{
    auto* window = new QDialog(parent, Qt::Window);
    window->setObjectName(QStringLiteral("helpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("HelpPage", "Help"));
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(path));
    layout->addWidget(browser);
    auto* where = new QLabel(
        QCoreApplication::translate("HelpPage", "No web browser could be started. The help page is at %1")
            .arg(QDir::toNativeSeparators(path)),
        window);
    where->setObjectName(QStringLiteral("helpLocation"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->resize(720, 560);
    window->show();
}

} // namespace

bool desktopHasWebBrowser()
{
    for (const QString& command : qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (commandInstalled(command)) return true;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return true;
    bool unknown = false;
    for (const char* type : {"text/html", "x-scheme-handler/http"}) {
        const Handler handler = defaultHandler(xdgMime, QLatin1String(type));
        if (handler == Handler::Installed) return true;
        unknown = unknown || handler == Handler::Unknown;
    }
    return unknown || commandInstalled(QStringLiteral("x-www-browser"));
}

bool openInWebBrowser(const QUrl& url)
{
    return desktopHasWebBrowser() && openExternalUrl(url);
}

void openWebPage(QWidget* parent, const QUrl& url, const std::function<bool(const QUrl&)>& open)
{
    if (open(url)) return;
    const QString address = url.toString();
    auto* box = new QMessageBox(
        QMessageBox::Warning, QCoreApplication::translate("HelpPage", "Web page"),
        QCoreApplication::translate("HelpPage", "No web browser could be started to show the page. Copy its "
                                                "address into a web browser:\n%1")
            .arg(address),
        QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("webAddress"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Selecting, not following: the box opens nothing by itself.
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->show();
}

void openHelpPage(QWidget* parent, const QString& path, const std::function<bool(const QUrl&)>& open)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // Not modal: the shortcut may come while another box is open.
        auto* box =
            new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("HelpPage", "Help"),
                            QCoreApplication::translate("HelpPage", "The help page is not installed."),
                            QMessageBox::Ok, parent);
        box->setObjectName(QStringLiteral("helpMissing"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    if (open(QUrl::fromLocalFile(path))) return;
    showHelpWindow(parent, path);
}
