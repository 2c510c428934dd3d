// The publish dialog's construction, image path, settings and browser.
#include "publish/dialog/PublishDialog.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "gui/values/QorvaComboBox.h"
#include "pixels/identity/AppVars.h"
#include "pixels/store/DataChannel.h"
#include "publish/core/PermaNetworkCookieJar.h"
#include "publish/core/PublishHelpers.h"
#include "publish/core/Rescale.h"
#include "publish/dialog/PublishNetworkManager.h"
#include "publish/dialog/SaveThread.h"
#include "publish/dialog/Ui_publishui.h"
#include "raster/qt/QImageBridge.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

#include <algorithm>
#include <cstring>

// Takes an image from its pyramid to a service's upload and leads the user through the steps
// around it. SetDataSource picks the format, StartSaving encodes a size-limited plane on a worker
// thread into encodeBuffer, WaitSaving joins that thread, and PostUpload sends a body and reports
// progress; they are meant to run in that order. The embedded web view and the uploads share one
// network manager and cookie jar, so cookies from a sign-in page serve later requests. Settings
// are split by key between the settings file and the token store.
static void initPublishResources()
{
    // The macro declares a function of the global namespace, so it cannot be used inside
    // Qorva::Publish; the constructor calls this wrapper instead.
    Q_INIT_RESOURCE(publish);
}

namespace Qorva {
namespace Publish {

namespace {

bool isWebAddress(const QUrl& url)
{
    // A relative or empty address has an empty scheme and is refused as well.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Whether the alpha channel of the level makes the image need PNG.
bool needsAlpha(const DataStorage::PyramidLevel& level)
{
    using namespace DataStorage;
    if (!level.hasChannel(ChannelAlpha)) return false;
    const DataChannel* alpha = level.channelReadOnly(level.bounds(), ChannelAlpha);
    if (!alpha) return false;
    // Room for one sample of the widest type read below; memcpy then reads it without any demand
    // on alignment.
    unsigned char value[8] = {};
    // Alpha that varies always needs PNG. Uniform alpha needs it only when it is not full: in 8
    // bits, 128 everywhere gives PNG and 255 everywhere gives JPEG.
    if (!alpha->isMonotone(value)) return true;
    switch (level.channelType(0)) {
    case ChannelTypeUInt8:
        return value[0] != 255;
    case ChannelTypeUInt16: {
        unsigned short v;
        std::memcpy(&v, value, sizeof v);
        return v != 65535;
    }
    case ChannelTypeFloat: {
        float v;
        std::memcpy(&v, value, sizeof v);
        return v != 1.0f;
    }
    // Uniform alpha of any other sample type does not count as a reason for PNG.
    default:
        return false;
    }
}

} // namespace

PublishDialog::PublishDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog), form(new Ui_publishui),
      settings(QSettings::UserScope, AppVars::companyName(), QStringLiteral("Publish"))
{
    initPublishResources();
    form->setupUi(this);
    form->logoLabel->hide();
    form->smallPrintLabel->hide();
    form->btnBack->setEnabled(false);
    form->albumCheckBox->hide();
    form->comboBox->setIconSize(QSize(0, 0));
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setSizeGripEnabled(true);

    // The buffer writes into encodedBytes and has no parent, so the destructor deletes it.
    encodeBuffer = new QBuffer(&encodedBytes);

    // addWidget below needs a layout, so one is made if the form brought none.
    if (!form->webkitWidget->layout()) {
        auto* hostLayout = new QVBoxLayout(form->webkitWidget);
        hostLayout->setContentsMargins(0, 0, 0, 0);
    }
    webView = new QWebView(form->webkitWidget);
    webView->setRenderHint(QPainter::SmoothPixmapTransform, true);
    form->webkitWidget->layout()->addWidget(webView);
    // A sign-in page needs scripts and nothing more: no plug-ins, no local files.
    QWebSettings* web = webView->settings();
    web->setAttribute(QWebSettings::PluginsEnabled, false);
    web->setAttribute(QWebSettings::JavaEnabled, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    // Must be installed before networkManager is read back from the page below; AnswerInProcess
    // relies on that pointer being this object.
    auto* manager = new PublishNetworkManager(webView->page());
    webView->page()->setNetworkAccessManager(manager);
    // Clicked links are not followed by the page but arrive at linkClicked, which decides whether
    // to load them.
    webView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(webView, &QWebView::linkClicked, this, &PublishDialog::linkClicked);
    connect(webView, &QWebView::loadStarted, this, &PublishDialog::OnLoadStarted);
    connect(webView, &QWebView::loadFinished, this, &PublishDialog::OnLoadFinished);

    // A child of the view but in no layout, so it floats above the page and centreLoader has to
    // place it.
    loader = new QLabel(webView);
    auto* movie = new QMovie(QStringLiteral(":/images/loader.gif"), QByteArray(), loader);
    loader->setMovie(movie);
    movie->start();
    loader->adjustSize();

    networkManager = webView->page()->networkAccessManager();
    cookieJar = new PermaNetworkCookieJar(networkManager);
    // The stored cookies are read before the jar is put to use, so the first page request can
    // already carry them.
    cookieJar->LoadCookies();
    networkManager->setCookieJar(cookieJar);

    connect(form->btnLogin, &QPushButton::clicked, this, &PublishDialog::OnLoginPressed);
    connect(form->btnUpload, &QPushButton::clicked, this, &PublishDialog::OnUploadPressed);
    connect(form->btnCancel, &QPushButton::clicked, this, &PublishDialog::OnCancelPressed);
    connect(form->btnFinish, &QPushButton::clicked, this, &PublishDialog::OnFinishPressed);
    connect(form->btnEdit, &QPushButton::clicked, this, &PublishDialog::OnEditPressed);
    connect(form->btnSignOut, &QPushButton::clicked, this, &PublishDialog::OnSignOut);
    connect(form->btnBack, &QPushButton::clicked, this, &PublishDialog::OnBackPressed);
    connect(form->albumCheckBox, &QCheckBox::stateChanged, this, &PublishDialog::OnNewAlbumChecked);
    connect(form->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PublishDialog::OnComboChanged);
    // The manager serves the web view too, so OnReplyFinished also hears of the page's own
    // requests, not only those the publisher sends.
    connect(networkManager, &QNetworkAccessManager::finished, this, &PublishDialog::OnReplyFinished);
    connect(networkManager, &QNetworkAccessManager::sslErrors, this, &PublishDialog::OnSslErrors);

    // The translation keeps its trailing space, hence two spaces after "with".
    form->textEdit->setPlainText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Made with ")) +
                                 QLatin1Char(' ') + AppVars::companyName() + QLatin1Char(' ') +
                                 AppVars::applicationName());
    form->comboLabel->hide();
    form->comboBox->hide();

    QPalette framePalette = palette();
    framePalette.setBrush(QPalette::WindowText,
                          QBrush(framePalette.color(QPalette::Inactive, QPalette::Dark)));
    form->pixmapLabel->setPalette(framePalette);
}

// The cookies are saved first, while the jar still exists: it goes with the child widgets, after
// this body. The worker writes into encodeBuffer, so it has to end before the buffer is deleted.
PublishDialog::~PublishDialog()
{
    cookieJar->SaveCookies();
    if (saveThread) {
        if (saveThread->isRunning()) {
            saveThread->progress.stop = true;
            saveThread->quit();
            // Destroying a QThread that still runs aborts the program, so the delete below has to
            // wait for its end.
            saveThread->wait();
        }
        delete saveThread;
    }
    delete encodeBuffer;
    delete form;
}

void PublishDialog::SetDataSource(MetaDataPtr data, const DataStorage::DataPyramid& source)
{
    // Only the address is kept: the pyramid must outlive every later use of image, StartSaving
    // above all.
    image = &source;
    metadata = data;
    if (metadata) {
        std::vector<QString> paths;
        metadata->FindByValueName("OriginalFilename", paths, true);
        if (!paths.empty()) {
            const auto& section = metadata->GetSection(paths.front().toUtf8().constData());
            if (section) {
                const QString original = section->GetValue("OriginalFilename").toString();
                // Both separators count on every platform. With neither present the result is -1,
                // and mid(0) below keeps the whole name.
                const int slash =
                    std::max(original.lastIndexOf(QLatin1Char('/')), original.lastIndexOf(QLatin1Char('\\')));
                const QStringList parts = original.mid(slash + 1).split(QLatin1Char('.'), Qt::KeepEmptyParts);
                // Only a name with exactly one dot is taken: "C:\shots\IMG_1.jpg" gives "IMG_1",
                // while "a.b.jpg" and "README" leave fileBaseName as it was.
                if (parts.size() == 2) fileBaseName = parts.front();
            }
        }
    }
    uploadFormat = QStringLiteral("jpeg");
    if (source.levelCount() > 0 && needsAlpha(source.level(source.baseLevel())))
        uploadFormat = QStringLiteral("png");
}

// Finds a level small enough to convert quickly yet larger than the 200 pixel preview. Here m is
// half the long side of level k: for 6000 x 4000 it goes 3000, 1500, 750, 375 and stops at k = 3,
// whose long side is about 750. The source must have at least one level.
int PublishDialog::PreviewLevel(const DataStorage::DataPyramid& source)
{
    const DataStorage::PyramidLevel& base = source.level(0);
    int m = std::max(base.width(), base.height()) / 2;
    int k = 0;
    while (m > 400 && k + 1 < source.levelCount()) {
        m /= 2;
        ++k;
    }
    return k;
}

DataStorage::PixelPlane PublishDialog::UploadPlane(const DataStorage::DataPyramid& source, int maxWidth,
                                                   int maxHeight, int* sourceLevel)
{
    using namespace DataStorage;
    if (sourceLevel) *sourceLevel = 0;
    if (source.levelCount() == 0) return PixelPlane();
    const PyramidLevel& base = source.level(0);
    const int W = base.width();
    const int H = base.height();
    // A limit of zero or less on either side means no limit. An image that already fits is never
    // enlarged.
    if (maxWidth <= 0 || maxHeight <= 0 || (W <= maxWidth && H <= maxHeight)) return PixelPlane(base);

    int w = W, h = H, n = 0;
    // The levels end at one tile; the search stops at the last one.
    while ((w > 2 * maxWidth || h > 2 * maxHeight) && n + 1 < source.levelCount()) {
        w /= 2;
        h /= 2;
        ++n;
    }
    // The tighter side sets the scale, taken from the full size so that the rounding of the levels
    // does not add up. In the same example r = max(6, 4) = 6 and the target is 1000 x 666.
    const double r = std::max(double(W) / maxWidth, double(H) / maxHeight);
    // A side that would truncate to nothing keeps one sample.
    const SizeT<int> target(std::max(1, int(W / r)), std::max(1, int(H / r)));
    const int type = base.channelType(0);
    PixelPlane reduced(base.channelSet(ChannelFilterColor | ChannelFilterExtra), type, target);
    const PixelPlane from(source.level(n));
    switch (type) {
    case ChannelTypeUInt8:
        rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&from, &reduced, nullptr, false);
        break;
    case ChannelTypeUInt16:
        rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(&from, &reduced, nullptr, false);
        break;
    case ChannelTypeFloat:
        rescaleBicubic<float, PixelPlane, PixelPlane>(&from, &reduced, nullptr, false);
        break;
    default:
        break;
    }
    if (sourceLevel) *sourceLevel = n;
    return reduced;
}

void PublishDialog::StartSaving()
{
    // saveThread is not reset after the encoding, so a dialog encodes once and further calls
    // return here.
    if (saveThread || !image || image->levelCount() == 0) return;
    form->progressBar->setRange(0, 10000);
    form->progressBar->setValue(0);

    QImage preview;
    DataStorage::DataStorage2QImage(preview, image->level(PreviewLevel(*image)), /*forceRGB=*/true);
    if (!preview.isNull())
        form->pixmapLabel->setPixmap(
            QPixmap::fromImage(preview.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    // The plane is made here, on the calling thread, so the worker is handed the reduced plane and
    // not the pyramid.
    const DataStorage::PixelPlane plane = UploadPlane(*image, maxUploadWidth, maxUploadHeight);
    // Must be open before the worker starts; it stays open until WaitSaving closes it.
    encodeBuffer->open(QIODevice::WriteOnly);
    saveThread = new SaveThread(encodeBuffer, uploadFormat, plane, metadata);
    saveThread->start(QThread::InheritPriority);
}

// Blocks its caller but not the dialog: each wait ends after at most 100 ms, then the bar moves
// and pending events run, so the window repaints and its buttons respond. Returns false if no
// encoding was ever started.
bool PublishDialog::WaitSaving()
{
    if (saveThread) {
        while (!saveThread->wait(100)) {
            form->progressBar->setValue(saveThread->progress.displayValue());
            QCoreApplication::processEvents();
        }
    }
    // Closed only once the worker has ended, since it writes into this buffer.
    encodeBuffer->close();
    return saveThread && saveThread->succeeded();
}

QString PublishDialog::GetSettingValue(const QString& group, const QString& key)
{
    if (TokenStore::isSecretKey(key)) return tokens.value(group, key);
    // The settings object is shared, so each beginGroup needs its endGroup; one left open would
    // put later keys under the wrong group. A key that is not there reads as an empty string.
    settings.beginGroup(group);
    const QString value = DecryptXOR(settings.value(key).toString());
    settings.endGroup();
    return value;
}

void PublishDialog::PutSettingValue(const QString& group, const QString& key, const QString& value)
{
    settings.beginGroup(group);
    if (TokenStore::isSecretKey(key)) {
        // A token never stands in the settings file, not even scrambled.
        settings.remove(key);
        // This branch returns early and so has to close the group itself.
        settings.endGroup();
        tokens.setValue(group, key, value);
        return;
    }
    settings.setValue(key, EncryptXOR(value));
    settings.endGroup();
}

void PublishDialog::RemoveSettingValue(const QString& group, const QString& key)
{
    settings.beginGroup(group);
    // For QSettings an empty key means the whole current group. The token store is given the same
    // meaning below, so one call with an empty key clears a service in both places.
    settings.remove(key);
    settings.endGroup();
    if (key.isEmpty())
        tokens.removeGroup(group);
    else if (TokenStore::isSecretKey(key))
        tokens.remove(group, key);
}

void PublishDialog::PurgeCookiesForDomain(const QString& domain)
{
    cookieJar->purgeCookiesForDomain(domain);
}

void PublishDialog::centreLoader()
{
    loader->move(webView->width() / 2 - loader->width() / 2, webView->height() / 2 - loader->height() / 2);
}

void PublishDialog::SetWebView(bool show)
{
    form->webkitWidget->setVisible(show);
    form->btnBack->setVisible(show);
    centreLoader();
    // Over the window it publishes from, kept on the screen, as the toolkit
    // places a dialog over its parent; a dialog without one is centred on
    // the screen. Placed again once the step's layout has settled, at the
    // size it then has.
    adjustPosition(parentWidget());
    // Queued, so it runs once control is back in the event loop. With this as the context object,
    // the call is dropped if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { adjustPosition(parentWidget()); }, Qt::QueuedConnection);
}

// Each control's visibility follows from the step alone, except that btnEdit also needs canShow.
// Without access keys the login button stays visible but disabled, matching the text PlaceStep
// shows.
void PublishDialog::ShowStepControls(Step step, bool canShow)
{
    const bool ready = step == Step::Ready;
    const bool published = step == Step::Published;
    form->btnLogin->setVisible(step == Step::Login);
    form->btnLogin->setEnabled(configured());
    form->btnUpload->setVisible(ready);
    form->btnEdit->setVisible(published && canShow);
    form->btnFinish->setVisible(published);
    form->btnCancel->setVisible(!published);
    form->progressBar->setVisible(step == Step::Preparing || step == Step::Uploading);
    form->textEdit->setVisible(ready);
    form->textLabel->setVisible(step != Step::WebLogin);
    form->pixmapLabel->setVisible(ready);
    form->usernameLabel->setVisible(ready);
    form->btnSignOut->setVisible(ready);
}

// Sizes the window before SetWebView, because that call positions the dialog by its current size.
// The error text matters only at Login and readyHeight only at Ready.
void PublishDialog::PlaceStep(Step step, const QString& error, int readyHeight)
{
    if (step == Step::WebLogin)
        resize(1024, 700);
    else if (step == Step::Ready)
        resize(450, readyHeight);
    else
        resize(300, 100);
    SetWebView(step == Step::WebLogin);

    switch (step) {
    case Step::Preparing:
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Preparing image...")));
        break;
    case Step::Login:
        // Without its keys no sign-in can work, whatever the user tries: say
        // so instead of offering Login.
        if (!configured()) {
            // A single arg call fills both %1 marks with the service name.
            form->textLabel->setText(
                publishTr(QT_TRANSLATE_NOOP("Qorva::Publish",
                                            "Publishing to %1 is not set up: this installation "
                                            "has no access keys for %1, so you cannot log in."))
                    .arg(serviceName));
            break;
        }
        // The reason goes under the general line: "Can't get albums" tells
        // the user what to do, the line alone does not.
        form->textLabel->setText(
            error.isEmpty() ? publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Press 'Login' to log in %1"))
                                  .arg(serviceName)
                            : publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "An error occurred!")) +
                                  QLatin1Char('\n') + error);
        break;
    case Step::Connecting:
    case Step::WebLogin:
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Connecting...")));
        break;
    case Step::Ready:
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Write something:")));
        break;
    case Step::Uploading:
        form->textLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Uploading...")));
        break;
    case Step::Published:
        form->textLabel->setText(
            publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "Image published. Press 'Show' to check it out")));
        break;
    }
}

void PublishDialog::FillChoices(const QString& label, const QList<QPair<QString, QVariant>>& items,
                                int current)
{
    form->comboLabel->setText(label);
    // Clearing and filling the box change its current index, which would run OnComboChanged and
    // untick the new album box. An index of -1 for current selects nothing.
    form->comboBox->blockSignals(true);
    form->comboBox->clear();
    for (const auto& item : items)
        form->comboBox->addItem(item.first, item.second);
    form->comboBox->setCurrentIndex(current);
    form->comboBox->blockSignals(false);
}

void PublishDialog::ShowSignedIn(const QString& user)
{
    // The translation keeps its trailing space, hence two spaces after "as".
    form->usernameLabel->setText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "You've signed in as ")) +
                                 QLatin1Char(' ') + user);
}

void PublishDialog::AnswerInProcess(const QString& address)
{
    // The member has the base type, while registerCallback belongs to PublishNetworkManager, hence
    // the cast.
    if (auto* manager = qobject_cast<PublishNetworkManager*>(networkManager))
        manager->registerCallback(address);
}

void PublishDialog::PostUpload(const QNetworkRequest& request, const QByteArray& body)
{
    // The caller's request is const, so the length is set on a copy.
    QNetworkRequest sized(request);
    sized.setRawHeader("Content-Length", QByteArray::number(body.size()));
    currentReply = networkManager->post(sized, body);
    connect(currentReply, &QNetworkReply::uploadProgress, this, &PublishDialog::OnUploadProgress);
    // The bar still shows the encoding's progress; its maximum is adapted by OnUploadProgress.
    form->progressBar->setValue(0);
}

void PublishDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the program's own first show starts the publisher: a second would
    // start a second encoding.
    if (!event->spontaneous() && !m_showBegun) {
        m_showBegun = true;
        // The publisher starts from the event loop, after this handler has returned, and not at
        // all if the dialog is gone by then.
        QTimer::singleShot(50, this, &PublishDialog::OnShowBegins);
    }
}

void PublishDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    centreLoader();
}

void PublishDialog::OnCancelPressed()
{
    // Stops the page load before the dialog closes. An encoding still running is ended by the
    // destructor.
    webView->stop();
    reject();
}

void PublishDialog::OnFinishPressed()
{
    accept();
}

void PublishDialog::OnBackPressed()
{
    webView->page()->triggerAction(QWebPage::Back);
}

void PublishDialog::OnSslErrors(QNetworkReply*, const QList<QSslError>&)
{
    // Nothing is ignored: the reply ends with its TLS error and reaches the
    // publisher as a failed request.
}

void PublishDialog::OnUploadProgress(qint64 sent, qint64 total)
{
    // The bar counts bytes during an upload, so its range changes from the 0 to 10000 of the
    // encoding to the size reported.
    if (form->progressBar->maximum() != int(total)) form->progressBar->setMaximum(int(total));
    form->progressBar->setValue(int(sent));
}

void PublishDialog::OnNewAlbumChecked(int state)
{
    const bool checked = state == Qt::Checked;
    // Only an editable box has a text field for the new name, so this must come before
    // setEditText. Unticking turns the box back into a plain list.
    form->comboBox->setEditable(checked);
    if (checked) form->comboBox->setEditText(publishTr(QT_TRANSLATE_NOOP("Qorva::Publish", "New Album")));
}

void PublishDialog::OnComboChanged(int)
{
    // Picking an entry means an existing album is wanted. Unticking runs OnNewAlbumChecked, which
    // ends the editing of the box.
    form->albumCheckBox->setChecked(false);
}

void PublishDialog::OnLoadStarted()
{
    loader->show();
}

void PublishDialog::OnLoadFinished(bool)
{
    // Hidden whether or not the load succeeded; the result flag is not looked at.
    loader->hide();
    form->btnBack->setEnabled(webView->history()->canGoBack());
}

void PublishDialog::linkClicked(const QUrl& url)
{
    // A link with any other scheme, such as file or mailto, is dropped without a message.
    if (isWebAddress(url)) webView->load(url);
}

} // namespace Publish
} // namespace Qorva
