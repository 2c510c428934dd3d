// The single application object: before any window exists it starts this run's
// log and its message handler, registers the resource bundles, installs the
// translators and sets the interface language from the settings; while the
// program runs it switches languages, fills the language chooser, forwards
// files the desktop asks to open to the main window and shows message boxes
// on the GUI thread.
#pragma once

#include "pixels/settings/ApplicationServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

class QComboBox;
class QIcon;

// Owns the three translators and the application's settings. Everything runs
// on the GUI thread except show_dialog, which may be called from any thread.
// The members are public: the preferences, the main window, the dialogs and
// the save options read and write `settings` directly; the libraries below
// the application reach it through its ApplicationServices.
class QorvaApplication : public QApplication, public Qorva::ApplicationServices
{
    Q_OBJECT
    // Read by the product page address (it lies below the shell and knows the
    // application only as a QObject).
    Q_PROPERTY(QString currentLang READ currentLanguage NOTIFY languageChanged)

public:
    QorvaApplication(int& argc, char** argv);
    // Without arguments; not used by the program itself.
    QorvaApplication();
    ~QorvaApplication() override;

    void init(int argc, char** argv);
    void initEnabledLanguages();
    // Fills the preferences' chooser with the enabled languages (flag, native
    // name, code as user data) and selects the one in use, else the first.
    void fillLangList(QComboBox* box);
    bool loadTranslator(QTranslator& translator, QString& code, const QString& base);
    // One file per size of 16 to 256 pixels that exists under the prefix; null
    // when none does.
    static QIcon multiResIcon(const QString& prefix);
    // Registers the receiver of file-open requests. On this platform the
    // desktop hands files over as arguments: at the first registration each
    // argument after the program's name becomes a file-open request.
    void postEventsOpenFileFromParams(QObject* receiver);
    void setShowIconsInMenus(bool show);
    void emitStyleChanged();

    QString currentLanguage() const { return currentLang; }

    QSettings& applicationSettings() override { return settings; }
    QMetaObject::Connection onLanguageChanged(QObject* receiver, std::function<void()> slot) override;
    void announceStyleChange() override { emitStyleChanged(); }

    // Codes of the languages offered, separated by blanks.
    QString enabledLangs;
    QTranslator appTranslator;
    QTranslator libTranslator;
    QTranslator qtTranslator;
    QSettings settings;
    // Empty until the first language switch, which init makes.
    QString currentLang;
    QStringList arguments;
    QPointer<QObject> openFileReceiver;

signals:
    void languageChanged(const QString& code);
    void styleChanged();
    void quitting();

public slots:
    void switchLanguage(const QString& code);
    void quit();
    // A modal message box on the GUI thread. Called from another thread it is
    // queued there and the caller goes on at once, so no result is stored.
    void show_dialog(const QString& title, const QString& msg,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::Icon ico = QMessageBox::NoIcon, int* pRes = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    bool m_argumentsForwarded = false;
};
