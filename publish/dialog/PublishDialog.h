// The modal dialog through which the composited image is published to a web
// photo service, and the base of the publishers (one subclass per service):
// preview, reduction to the service's size limits, encoding on a thread of
// its own, the sign-in browser with persistent cookies, and the settings.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "publish/core/TokenStore.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QSslError>
#include <QString>
#include <QVariant>

class QBuffer;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QWebView;
class Ui_publishui;

namespace Qorva {
namespace DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace DataStorage

namespace Publish {

class PermaNetworkCookieJar;
class PublishNetworkManager;
class SaveThread;

// Everything here runs on the GUI thread. The members are protected: the
// publishers read and write them directly. The image is not owned; the
// caller keeps it alive as long as the dialog.
class PublishDialog : public QDialog
{
    Q_OBJECT

public:
    using MetaDataPtr = Document::FileFormat::FileFormatBase::MetaDataPtr;

    explicit PublishDialog(QWidget* parent);
    ~PublishDialog() override;

    void SetDataSource(MetaDataPtr metadata, const DataStorage::DataPyramid& image);
    // What SetDataSource was given; null before.
    const DataStorage::DataPyramid* dataSource() const { return image; }
    const MetaDataPtr& dataMetaData() const { return metadata; }

    QSettings* GetSettings() { return &settings; }
    // Tokens and secrets ("auth_token", "auth_secret", "refresh_token", the
    // consumer and client secrets) go to the token store; other values are
    // kept scrambled in the publish settings. An empty key removes the whole
    // group, its stored tokens included.
    QString GetSettingValue(const QString& group, const QString& key);
    void PutSettingValue(const QString& group, const QString& key, const QString& value);
    void RemoveSettingValue(const QString& group, const QString& key);
    void PurgeCookiesForDomain(const QString& domain);

    void SetWebView(bool show);
    // Starts the encoding thread (once per dialog).
    void StartSaving();
    // Returns when the encoding has ended; true when the encoded bytes hold
    // the whole file, false when the encoding failed or was stopped (the
    // bytes must then not be uploaded).
    bool WaitSaving();

    // The plane StartSaving encodes for the image and limits set, and the
    // pyramid level it reads (made public for the publishers' size checks).
    static DataStorage::PixelPlane UploadPlane(const DataStorage::DataPyramid& image, int maxWidth,
                                               int maxHeight, int* sourceLevel = nullptr);
    static int PreviewLevel(const DataStorage::DataPyramid& image);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

protected slots:
    virtual void OnShowBegins() {}
    virtual void OnFileSaved() {}
    virtual void OnLoginPressed() {}
    virtual void OnUploadPressed() {}
    virtual void OnCancelPressed();
    virtual void OnFinishPressed();
    virtual void OnEditPressed() {}
    virtual void OnBackPressed();
    virtual void OnReplyFinished(QNetworkReply*) {}
    virtual void OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    virtual void OnUploadProgress(qint64 sent, qint64 total);
    virtual void OnSaveProgressUpdate() {}
    virtual void OnSignOut() {}
    virtual void OnNewAlbumChecked(int state);
    virtual void OnComboChanged(int id);
    virtual void OnLoadStarted();
    virtual void OnLoadFinished(bool ok);
    virtual void linkClicked(const QUrl& url);

protected:
    // The steps every publisher passes through. A publisher maps its own
    // states onto them with StepOf and shows a step in two calls:
    // ShowStepControls, then what only that publisher has (album or blog
    // choice, logo), then PlaceStep. Its own widgets are thus shown before
    // the dialog is resized, so that the size allows for them.
    enum class Step
    {
        Preparing,
        Login,
        Connecting, // waiting on the service
        WebLogin,
        Ready,
        Uploading,
        Published
    };

    // The step of a publisher's state. Every publisher names the states it
    // shares with the others alike; its other states wait on the service.
    template <typename State> static Step StepOf(State s)
    {
        switch (s) {
        case State::Preparing:
            return Step::Preparing;
        case State::Login:
            return Step::Login;
        case State::WebLogin:
            return Step::WebLogin;
        case State::Ready:
            return Step::Ready;
        case State::Uploading:
            return Step::Uploading;
        case State::Published:
            return Step::Published;
        default:
            return Step::Connecting;
        }
    }

    // Whether the service's addresses and access keys are all set; without
    // them no sign-in can start.
    virtual bool configured() const { return true; }

    // Shows or hides the buttons, the message, the preview, the user's name
    // and the progress bar for the step. canShow: whether a published image
    // offers 'Show' (a publisher without a link to open passes false). Login
    // is disabled while the service is not configured.
    void ShowStepControls(Step step, bool canShow = true);
    // Resizes the dialog for the step (to readyHeight when Ready), shows the
    // sign-in browser in WebLogin only and sets the status line; in Login it
    // asks for the sign-in, or says that an error occurred, and error, when
    // error is set, or that the service is not set up.
    void PlaceStep(Step step, const QString& error, int readyHeight = 280);
    // Fills the album or blog choice with items (text and data) and selects
    // current, without the change reaching OnComboChanged.
    void FillChoices(const QString& label, const QList<QPair<QString, QVariant>>& items, int current);

    // Shows who is signed in, beside the sign-out button.
    void ShowSignedIn(const QString& user);
    // The browser's requests for addresses that begin with address (a
    // sign-in's callback) are answered in-process, so that what the service
    // sends there reaches the publisher and no server.
    void AnswerInProcess(const QString& address);
    // Posts the encoded image's request with its length and shows the
    // upload's progress from nothing; the reply becomes currentReply.
    void PostUpload(const QNetworkRequest& request, const QByteArray& body);

    void centreLoader();

    Ui_publishui* form;
    QString uploadFormat;
    QString fileBaseName;
    QString serviceName;
    QNetworkAccessManager* networkManager = nullptr;
    int maxUploadWidth = 0;
    int maxUploadHeight = 0;
    QWebView* webView = nullptr;
    QLabel* loader = nullptr;
    QBuffer* encodeBuffer = nullptr;
    QByteArray encodedBytes;
    SaveThread* saveThread = nullptr;
    const DataStorage::DataPyramid* image = nullptr;
    QNetworkReply* currentReply = nullptr;
    PermaNetworkCookieJar* cookieJar = nullptr;
    MetaDataPtr metadata;
    QSettings settings;
    TokenStore tokens;

private:
    bool m_showBegun = false;
};

} // namespace Publish
} // namespace Qorva
