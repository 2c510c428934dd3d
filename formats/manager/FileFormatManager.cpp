// The registry of the formats and the choice of a format for an extension and
// an action; the load and save entry points live beside it.
#include "formats/manager/FileFormatManager.h"

#include "formats/manager/FormatRegistry.h"
#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>

#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

FileFormatManager::FileFormatManager(QObject* parent)
    : FileFormatManager(enabledQorva(), enabledPSD(), enabledRAW(), enabledImages(), enabledHDR(), parent)
{
}

FileFormatManager::FileFormatManager(bool qorva, bool psd, bool raw, bool images, bool hdr, QObject* parent)
    : QObject(parent)
{
    Init(CreateRegisteredFormats(qorva, psd, raw, images, hdr));
}

FileFormatManager::FileFormatManager(std::vector<FileFormatBase*> formats, QObject* parent) : QObject(parent)
{
    // The destructor deletes the pointers one by one, so a format may stand in the list only once.
    Init(std::move(formats));
}

FileFormatManager::~FileFormatManager()
{
    for (FileFormatBase* format : m_formats)
        delete format;
}

void FileFormatManager::Init(std::vector<FileFormatBase*> formats)
{
    m_formats = std::move(formats);
    m_formats.reserve(20);
    for (FileFormatBase* format : m_formats) {
        // Brings each format to the manager's own starting state, whatever settings it was handed
        // in with. SetDemosaicMode relies on this when it skips a mode that is already set.
        format->SetDemosaicMode(m_demosaicMode);
        format->SetLoadingCapabilities(LoadCapabilities());
        format->SetLastError(QString());
    }

    // One entry per "*.ext" pattern between the parentheses of each filter
    // text; a text without both parentheses gives its format no entry.
    m_codecs.reserve(m_formats.size());
    for (FileFormatBase* format : m_formats) {
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf(QLatin1Char('('));
        if (open < 0) continue;
        const int close = filter.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0) continue;
        const QString patterns = filter.mid(open + 1, close - open - 1);
        // For "JPEG (*.jpg *.jpeg)" patterns is "*.jpg *.jpeg". At p = 0 the blank is at 5, so
        // mid(2, 3) gives "jpg"; the next p is 6, no blank follows, and the length -1 takes the
        // rest, "jpeg".
        int p = patterns.indexOf(QLatin1String("*."));
        while (p >= 0) {
            const int blank = patterns.indexOf(QLatin1Char(' '), p + 2);
            m_codecs.push_back({patterns.mid(p + 2, blank < 0 ? -1 : blank - p - 2), format});
            if (blank < 0) break;
            p = patterns.indexOf(QLatin1String("*."), p + 2);
        }
    }
    ConnectWarnings();
}

QString FileFormatManager::PathExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A bare "jpg" comes back unchanged, and a name that ends in a dot gives an empty text.
    return dot < 0 ? path : path.mid(dot + 1);
}

void FileFormatManager::ConnectWarnings()
{
    // Only an application object that shows warnings gets them: a manager in
    // a test or a tool must not produce a failed connection, which the
    // application's log treats as fatal.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const int slot = app->metaObject()->indexOfSlot("show_dialog(QString,QString)");
    if (slot < 0) return;
    // The slot is found by name at run time, so the connection is made with QMetaMethod objects
    // instead of a member pointer of the application's class.
    connect(this, QMetaMethod::fromSignal(&FileFormatManager::ShowWarning), app,
            app->metaObject()->method(slot));
}

FileFormatBase* FileFormatManager::GetCodec(const QString& extension, eAction action, unsigned size,
                                            bool strict) const
{
    std::vector<const CodecInfo*> candidates;
    candidates.reserve(m_codecs.size());
    for (const CodecInfo& info : m_codecs) {
        // Only saving narrows the choice. A side equal to the maximum still fits: with a maximum
        // of 30000, a size of 30000 passes and 30001 does not.
        if (action == SaveAction &&
            (!info.format->BaseCaps().testFlag(CapSave) || info.format->MaxImageDimension() < size))
            continue;
        candidates.push_back(&info);
    }
    // No format at all can do the action, so even a lenient search gives null and callers have to
    // test for it.
    if (candidates.empty()) return nullptr;

    FileFormatBase* result = nullptr;
    for (const CodecInfo* info : candidates) {
        if (info->extension.compare(extension, Qt::CaseInsensitive) == 0) result = info->format;
    }
    // The lenient fallback leaves both lists in their order. When saving, it is still a format
    // that can save this size.
    if (!result) return strict ? nullptr : candidates.front()->format;

    // The most recent match is tried first by every later search.
    if (m_codecs.front().format != result) {
        // A swap, not a shift: with A, B, C and a match on C the order becomes C, B, A. candidates
        // points into this table, so its entries must not be relied on after this step.
        for (size_t i = 1; i < m_codecs.size(); ++i) {
            if (m_codecs[i].format == result) {
                std::swap(m_codecs[0], m_codecs[i]);
                break;
            }
        }
    }
    // Moving the format here as well changes the order in which Formats and SupportedExtensions
    // list them.
    if (m_formats.front() != result) {
        for (size_t i = 1; i < m_formats.size(); ++i) {
            if (m_formats[i] == result) {
                std::swap(m_formats[0], m_formats[i]);
                break;
            }
        }
    }
    return result;
}

bool FileFormatManager::IsSupportedExtension(const QString& extension, eAction action) const
{
    // Size is not considered and nothing is reordered, so a true answer for saving does not
    // promise that GetCodec finds a format for a large image.
    if (extension.isEmpty()) return false;
    for (const CodecInfo& info : m_codecs) {
        if (info.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return action == LoadAction || info.format->BaseCaps().testFlag(CapSave);
    }
    return false;
}

QStringList FileFormatManager::SupportedExtensions(eAction action) const
{
    QStringList result;
    for (const FileFormatBase* format : m_formats) {
        if (action != LoadAction && !format->BaseCaps().testFlag(CapSave)) continue;
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf(QLatin1Char('('));
        const int close = filter.indexOf(QLatin1Char(')'));
        // A missing ")" gives -1, which close < open catches as well.
        if (open < 0 || close < open) continue;
        result << filter.mid(open + 1, close - open - 1);
    }
    return result;
}

std::map<eFileType, QString> FileFormatManager::GetFileTypesMap() const
{
    std::map<eFileType, QString> types;
    for (const FileFormatBase* format : m_formats) {
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf(QLatin1Char('('));
        const int close = filter.indexOf(QLatin1Char(')'));
        // The offset 3 skips "(*.", so "JPEG (*.jpg *.jpeg)" gives "jpg *.jpeg" and then
        // "jpg,jpeg". The test keeps the count from going negative, which would make mid take the
        // rest of the text.
        if (open < 0 || close < open + 3) continue;
        QString extensions = filter.mid(open + 3, close - open - 3);
        extensions.replace(QLatin1String(" *."), QLatin1String(","));
        types[format->FileFormatType()] = extensions;
    }
    return types;
}

void FileFormatManager::SetLoadingCapabilities(LoadCapabilities caps)
{
    // The flags are only passed on; the manager keeps no copy to read back.
    for (FileFormatBase* format : m_formats)
        format->SetLoadingCapabilities(caps);
}

void FileFormatManager::SetDemosaicMode(eDemosaicMode mode)
{
    if (mode == m_demosaicMode) return;
    m_demosaicMode = mode;
    for (FileFormatBase* format : m_formats)
        format->SetDemosaicMode(mode);
}

void FileFormatManager::ShowLoadError() const
{
    ShowError();
}

void FileFormatManager::ShowSaveError() const
{
    ShowError();
}

void FileFormatManager::ShowError() const
{
    // Silent mode holds back the signal only; the text stays in LastError.
    if (m_silent) return;
    // Message boxes belong to the thread the manager lives on.
    if (QThread::currentThread() != thread()) return;
    emit ShowWarning(QCoreApplication::translate("FileFormat", "Error"), m_lastError);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
