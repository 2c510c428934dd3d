/*
 * Gives the dialog tests a made-up thumbnail format and small helpers. The format reads a short
 * text file that lists thumbnail sizes, and each load with sizes passes a process-wide gate before
 * it draws a flat picture. A test can close the gate, watch loads gather there through its
 * counters, then open it or stop the loads by their progress flag. The helpers write files and
 * settings, run the event loop until a condition holds and act on modal windows.
 */
#include "filedialog/dialog/tests/DialogTestSupport.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/identity/AppVars.h"
#include "pixels/testsupport/OnModal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include "pixels/core/ProgressData.h"

namespace DialogTest {

using namespace Qorva::Document::FileFormat;

void writeThumbFile(const QString& path, const QString& sizes)
{
    // "THB" and the space are the four bytes that GetThumbnailSizes skips before it splits the
    // rest.
    writeFile(path, "THB " + sizes.toLatin1());
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
}

void setApplicationSetting(const QString& key, const QVariant& value)
{
    QSettings settings(QSettings::UserScope, Qorva::AppVars::companyName(),
                       Qorva::AppVars::applicationName());
    settings.setValue(key, value);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns without running
    // any event, and one that comes true in the last pass still counts.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void onNextModal(const std::function<void(QWidget*)>& action)
{
    // The action is copied into the watcher because it runs after this call has returned; whatever
    // the action itself refers to must live until then.
    Qorva::TestSupport::watchModals<QWidget>([action](QWidget* modal) {
        action(modal);
        return true;
    });
}

TestFormat::TestFormat(const char* extension, const char* filter, int caps, uint32_t largest, bool panel)
    : m_extension(extension), m_filter(filter), m_caps(BaseCapsFlags(caps)), m_largest(largest),
      m_panel(panel)
{
}

FileFormatBase::OptionsPtr TestFormat::CreateNativeSaveOptions(Qorva::DataStorage::ColorSpace,
                                                               Qorva::DataStorage::ChannelType,
                                                               const Qorva::SizeT<int>&,
                                                               BaseCapsFlags features,
                                                               LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsBase(this, features, lost));
}

FileFormatBase::OptionsPtr TestFormat::CreateSaveOptions(Qorva::DataStorage::ColorSpace space,
                                                         Qorva::DataStorage::ChannelType type,
                                                         const Qorva::SizeT<int>& size,
                                                         BaseCapsFlags features, LostFeaturesFlags lost) const
{
    OptionsPtr options = CreateNativeSaveOptions(space, type, size, features, lost);
    if (m_panel) {
        auto* widget = new TestPanel;
        widget->setObjectName(QStringLiteral("testPanel"));
        widget->setFixedSize(240, 120);
        options->SetPanel(widget);
    }
    return options;
}

ThumbFormat::ThumbFormat() : TestFormat("thb", "Thumb test (*.thb)", 0) {}

bool ThumbFormat::CanLoadFile(QIODevice* device) const
{
    if (!device || !device->seek(0)) return false;
    const bool mine = device->peek(3) == "THB";
    return mine;
}

std::list<Qorva::SizeT<int>> ThumbFormat::GetThumbnailSizes(QIODevice* device) const
{
    std::list<Qorva::SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    // CanLoadFile went to the start and only peeked, so readAll begins at byte 0. "THB 160x120
    // 1024x768" gives two sizes; a word without exactly one "x" is passed over.
    const QList<QByteArray> words = device->readAll().mid(4).split(' ');
    for (const QByteArray& word : words) {
        const QList<QByteArray> wh = word.trimmed().split('x');
        if (wh.size() == 2) sizes.emplace_back(wh[0].toInt(), wh[1].toInt());
    }
    return sizes;
}

bool ThumbFormat::LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const
{
    const std::list<Qorva::SizeT<int>> sizes = GetThumbnailSizes(device);
    if (sizes.empty()) return false;
    Gate& g = gate();
    {
        std::unique_lock<std::mutex> lock(g.mutex);
        ++g.waiting;
        // The stop flag does not notify the condition variable, so the wait wakes every 5 ms to
        // look at it.
        while (g.closed && !(progress && progress->stop))
            g.opened.wait_for(lock, std::chrono::milliseconds(5));
        --g.waiting;
    }
    if (progress && progress->stop) {
        // Counted before the hold below, so a test can see that a load was cancelled while that
        // load is still kept from returning.
        ++g.cancels;
        std::unique_lock<std::mutex> lock(g.mutex);
        while (g.holdCancelled)
            g.opened.wait_for(lock, std::chrono::milliseconds(5));
        return false;
    }
    ++g.loads;
    // The smallest stored thumbnail that covers the request, scaled down to
    // it, as a reader of a stored preview would; else the largest stored.
    Qorva::SizeT<int> best = sizes.front();
    // With 160x120 and 1024x768 stored, a request of 256 first takes 160, then 1024 as the first
    // to cover it, and scales that to 256x192. A request of 2000 gets 1024x768 unscaled.
    int bestSide = -1;
    for (const auto& s : sizes) {
        const int side = std::max(s.width, s.height);
        if (side >= int(size) && (bestSide < int(size) || side < bestSide)) {
            best = s;
            bestSide = side;
        } else if (bestSide < int(size) && side > bestSide) {
            best = s;
            bestSide = side;
        }
    }
    QImage image(best.width, best.height, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    if (bestSide > int(size)) image = image.scaled(size, size, Qt::KeepAspectRatio);
    out = image;
    return true;
}

void ThumbFormat::Gate::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    // The counters start again with each closing, but waiting does not: a load still inside the
    // gate will take itself off that count.
    loads = 0;
    cancels = 0;
}

void ThumbFormat::Gate::open()
{
    std::lock_guard<std::mutex> lock(mutex);
    closed = false;
    holdCancelled = false;
    opened.notify_all();
}

void ThumbFormat::Gate::holdCancels()
{
    std::lock_guard<std::mutex> lock(mutex);
    holdCancelled = true;
}

void ThumbFormat::Gate::release()
{
    std::lock_guard<std::mutex> lock(mutex);
    holdCancelled = false;
    opened.notify_all();
}

ThumbFormat::Gate& ThumbFormat::gate()
{
    // One gate serves all ThumbFormat objects, so its state carries over from test to test until
    // it is opened again.
    static Gate g;
    return g;
}

std::unique_ptr<FileFormatManager> thumbManager()
{
    return std::make_unique<FileFormatManager>(std::vector<FileFormatBase*>{new ThumbFormat});
}

} // namespace DialogTest
