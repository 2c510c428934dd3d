#include "app/mainparts/OpenExternalUrl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

bool openExternalUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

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
