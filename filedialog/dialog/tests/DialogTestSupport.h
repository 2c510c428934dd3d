// What the dialog's tests share: a format that stores thumbnails of declared sizes (and
// can hold a load until released), and small helpers for files and waits.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/manager/FileFormatManager.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <ostream>

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace DialogTest {

// A test format's options panel. Like every format's panel it has the signal
// that draws the dialog's attention to what a save would lose, which the
// dialog connects when it shows the panel.
class TestPanel : public QWidget
{
    Q_OBJECT

signals:
    void Attention(int lostFeatures);
};

// Writes a thumbnail-format file: "THB" and the stored sizes, such as "160x120 1024x768".
void writeThumbFile(const QString& path, const QString& sizes);
void writeFile(const QString& path, const QByteArray& content = QByteArray("x"));
// Sets a key of the application's settings (the tests' private folder).
void setApplicationSetting(const QString& key, const QVariant& value);
// Runs the event loop until the condition holds or the time runs out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Calls action on the next modal dialog or message box that shows up.
void onNextModal(const std::function<void(QWidget*)>& action);

// The child process's part of the deletion check: in every folder of the
// list (separated by ':'), the dialog selects every entry and deletes the
// selection. Returns the process's exit code.
int deleteEverythingIn(const QString& folders);

// A format known by its extension, filter text, capabilities and largest
// side; it reads nothing and its save options carry an optional panel.
class TestFormat : public Qorva::Document::FileFormat::FileFormatBase
{
public:
    TestFormat(const char* extension, const char* filter, int caps, uint32_t largest = 0xFFFFFFFF,
               bool panel = false);
    int Priority() const override { return 0; }
    const char* Extension() const override { return m_extension; }
    const char* SupportedExtensions() const override { return m_filter; }
    bool CanLoadFile(QIODevice*) const override { return false; }
    Qorva::Document::FileFormat::BaseCapsFlags BaseCaps() const override { return m_caps; }
    uint32_t MaxImageDimension() const override { return m_largest; }
    Qorva::Document::FileFormat::eFileType FileFormatType() const override
    {
        return Qorva::Document::FileFormat::eFileType(0);
    }
    bool LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*, ProgressData*) const override
    {
        return false;
    }
    bool LoadMetaInfo(QIODevice*, MetaDataPtr&) const override { return false; }
    OptionsPtr CreateNativeSaveOptions(Qorva::DataStorage::ColorSpace space,
                                       Qorva::DataStorage::ChannelType type, const Qorva::SizeT<int>& size,
                                       Qorva::Document::FileFormat::BaseCapsFlags features,
                                       Qorva::Document::FileFormat::LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(Qorva::DataStorage::ColorSpace space, Qorva::DataStorage::ChannelType type,
                                 const Qorva::SizeT<int>& size,
                                 Qorva::Document::FileFormat::BaseCapsFlags features,
                                 Qorva::Document::FileFormat::LostFeaturesFlags lost) const override;
    bool Save(const OptionsPtr&, ProgressData*) const override { return false; }

private:
    const char* m_extension;
    const char* m_filter;
    Qorva::Document::FileFormat::BaseCapsFlags m_caps;
    uint32_t m_largest;
    bool m_panel;
};

// Files "*.thb" starting with "THB": stored sizes from the file, thumbnails
// drawn in a flat colour at the largest stored size not above the request
// (the largest one scaled down when all are larger). While the gate is
// closed every load waits for it or for its stop flag.
class ThumbFormat : public TestFormat
{
public:
    ThumbFormat();
    bool CanLoadFile(QIODevice* device) const override;
    std::list<Qorva::SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;

    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool closed = false;
        std::atomic<int> waiting{0};
        std::atomic<int> loads{0};
        std::atomic<int> cancels{0};
        // While set, a cancelled load waits for release before it reports its
        // failure, as a reader that cleans up slowly would.
        bool holdCancelled = false;
        void close();
        void holdCancels();
        void release();
        void open();
    };
    static Gate& gate();
};

// A manager holding one ThumbFormat (and a PNG and JPEG format for the fronts).
std::unique_ptr<Qorva::Document::FileFormat::FileFormatManager> thumbManager();

} // namespace DialogTest
