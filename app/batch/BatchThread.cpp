/*
 * Runs a batch of images on its own thread: it scans the source folder into nodes, then loads,
 * processes and saves one file after another. The scan finishes before anything is written, and
 * its file ids later keep a save from landing on a source. Stages share one stop flag and one
 * pause gate, both looked at between stages, so a cancel takes effect there. A failure ends work
 * on the current folder in most cases, not on the batch, while the result lists gather what
 * happened. The text builders at the end of a batch read those lists, so they belong after the
 * thread has been joined.
 */
#include "app/batch/BatchThread.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/workthread/WorkThreadBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFailureText.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "pixels/core/QueuedPost.h"
#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <sys/stat.h>

namespace Qorva {

using Document::FileFormat::FileFailureText;
using Document::FileFormat::FileFormatManager;
using Document::FileFormat::FileSaveOptionsJpeg;

namespace {

QString batchText(const char* text)
{
    // Callers wrap their literals in QT_TRANSLATE_NOOP because the text arrives here as a
    // variable, which the translation extractor cannot follow; the context there must stay
    // "Batching" or the lookup misses.
    return QCoreApplication::translate("Batching", text);
}

// A file or folder named in a text, in the quotes of the user's language:
// the format's and the system's texts around it use the same.
QString quoted(const QString& path)
{
    return batchText(QT_TRANSLATE_NOOP("Batching", "'%1'")).arg(path);
}

BatchThread::FileId idOf(const struct stat& st)
{
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// One expression for all patterns, so that each name is matched once.
QRegularExpression patternExpression(const QStringList& patterns)
{
    QStringList parts;
    // Each converted wildcard is anchored to the whole name, so joining them with '|' cannot let
    // one match a fragment: "*.jpg" takes "a.jpg" but not "a.jpg.bak".
    for (const QString& p : patterns)
        parts << QRegularExpression::wildcardToRegularExpression(p);
    // Joining an empty list would give an empty expression, which matches every name; "(?!)"
    // matches none.
    if (parts.isEmpty()) return QRegularExpression(QStringLiteral("(?!)"));
    return QRegularExpression(parts.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
}

// A failure's text with the file it happened to; a cancelled stage leaves no
// text and gets none.
QString fileError(const QString& text, const QString& path)
{
    return text.isEmpty() ? text : text + QLatin1Char(' ') + quoted(path);
}

QFileInfoList matchingFiles(const QDir& dir, const QRegularExpression& expression)
{
    // Without QDir::Hidden the dot files stay out; without QDir::System so do
    // broken links, while links to files count as files.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QFileInfoList files;
    files.reserve(entries.size());
    for (const QFileInfo& entry : entries)
        if (expression.match(entry.fileName()).hasMatch()) files.append(entry);
    return files;
}

} // namespace

BatchThread::BatchThread(QObject* parent) : QThread(parent) {}

BatchThread::~BatchThread()
{
    // Blocks until the batch has ended by itself; the stop flag is not raised here, so a quick end
    // needs setCancel first.
    join();
}

void BatchThread::join()
{
    wait();
    // The value is of no interest: the acquire read pairs with the release store in run, which
    // makes all that runBatch wrote visible here.
    m_ended.load(std::memory_order_acquire);
}

void BatchThread::setCancel()
{
    // The flag goes up before the pause is lifted. In the other order the batch thread could wake,
    // find no stop and begin another stage.
    progress.stop.store(true);
    setPaused(false);
}

void BatchThread::setPaused(bool paused)
{
    {
        // The flag changes under the lock that the waiter holds while testing it; otherwise a
        // change between its test and its sleep would go unnoticed and the batch would sleep on.
        // The notification comes after the lock is released, so the woken thread need not wait for
        // it.
        std::lock_guard<std::mutex> locker(m_pauseLock);
        m_paused = paused;
    }
    m_resumed.notify_all();
}

void BatchThread::postLabelText(int num, const QString& text)
{
    // The text is built before the scope, so that the sender's own work stays
    // checked.
    QueuedPost post;
    emit setLabelText(num, text);
}

void BatchThread::waitWhilePaused()
{
    std::unique_lock<std::mutex> locker(m_pauseLock);
    // The condition is tested before sleeping and after each wake-up, so this returns at once when
    // nothing is paused and a spurious wake-up does not end a pause.
    m_resumed.wait(locker, [this] { return !m_paused; });
}

QStringList BatchThread::namePatterns(const QStringList& supportedExtensions)
{
    // An entry may hold several patterns: "*.tif; *.tiff" splits at both ';' and ' ', and the
    // empty piece between the two is dropped, leaving two patterns.
    static const QRegularExpression separators(QStringLiteral("[; ]"));
    QStringList patterns;
    for (const QString& entry : supportedExtensions)
        patterns << entry.split(separators, Qt::SkipEmptyParts);
    return patterns;
}

QFileInfoList BatchThread::imageFiles(const QDir& dir, const QStringList& patterns)
{
    return matchingFiles(dir, patternExpression(patterns));
}

bool BatchThread::fileId(const QString& path, FileId& out)
{
    struct stat st;
    // stat follows links, so a link and the file it points to give the same id. On failure out is
    // left as it was.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    out = idOf(st);
    return true;
}

std::vector<BatchThread::FileId> BatchThread::idsAt(const QString& path)
{
    std::vector<FileId> ids;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the entry itself, so even a broken link counts as something standing there;
    // it yields its own id alone, because the stat two lines on fails.
    if (::lstat(name.constData(), &st) != 0) return ids;
    ids.push_back(idOf(st));
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) == 0) ids.push_back(idOf(st));
    return ids;
}

std::vector<s_scanNode> BatchThread::scanFolders(const QString& source, bool subdirs,
                                                 const QStringList& patterns, std::set<FileId>* ids)
{
    const QRegularExpression expression = patternExpression(patterns);
    std::vector<s_scanNode> nodes;
    // The canonical start path matters to processNodes, which cuts the canonical source root off
    // the front of each folder's path to find its place in the target.
    std::vector<QString> stack{QDir(source).canonicalPath()};
    while (!stack.empty()) {
        // A copy, since pop_back destroys the element and the pushes below may move the stack's
        // storage.
        const QString folder = stack.back();
        stack.pop_back();
        s_scanNode node{QDir(folder), {}};
        node.files = matchingFiles(node.dir, expression);
        // File ids include both a link and its destination, so that a save reaching a source by
        // either way is recognised in processNodes.
        if (ids) {
            FileId id;
            if (fileId(folder, id)) ids->insert(id);
            for (const QFileInfo& file : node.files)
                for (const FileId& fid : idsAt(file.absoluteFilePath()))
                    ids->insert(fid);
        }
        if (subdirs) {
            // Leaving links out keeps the walk from running in circles and keeps every folder
            // below the source root. The stack takes the last name first: with sub-folders a and
            // b, and c inside b, the order is root, b, b/c, a.
            const QStringList names = node.dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                         QDir::Name | QDir::IgnoreCase);
            for (const QString& name : names)
                stack.push_back(folder + QLatin1Char('/') + name);
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::int64_t BatchThread::remainingSeconds(std::int64_t elapsedMs, std::int64_t total, std::int64_t done)
{
    // Also keeps the division below from a zero divisor; the caller shows no time for -1.
    if (done <= 0) return -1;
    const double e = double(elapsedMs);
    // Projects the whole duration from the part done, then takes off the time spent: 30,000 ms for
    // 25 of 100 bytes gives 120,000 - 30,000 = 90,000 ms, so 90 seconds. Working in double avoids
    // overflow in the product of two 64-bit counts, and the lower bound of 0 covers done exceeding
    // total.
    const double r = e * double(total) / double(done) - e;
    return std::max<std::int64_t>(0, std::llround(r / 1000.0));
}

QString BatchThread::remainingTimeText(std::int64_t s)
{
    const QString head = batchText(QT_TRANSLATE_NOOP("Batching", "Time remain"));
    // Each arg call fills the lowest marker still left, so the chains below must keep the order
    // number, unit, number, unit.
    const QString four = batchText(QT_TRANSLATE_NOOP("Batching", ": %1 %2 %3 %4"));
    if (s < 60)
        return head + batchText(QT_TRANSLATE_NOOP("Batching", ": %1 %2"))
                          .arg(s)
                          .arg(batchText(QT_TRANSLATE_NOOP("Batching", "sec")));
    if (s < 3600)
        return head + four.arg(s / 60)
                          .arg(batchText(QT_TRANSLATE_NOOP("Batching", "min")))
                          .arg(s % 60)
                          .arg(batchText(QT_TRANSLATE_NOOP("Batching", "sec")));
    if (s < 86400) {
        // The total is rounded before it is split, so the minutes never show as 60: 7,199 s
        // becomes 120 min, hence 2 hours 0 min, not 1 hour 60 min.
        const std::int64_t m = std::llround(double(s) / 60.0);
        return head + four.arg(m / 60)
                          .arg(batchText(QT_TRANSLATE_NOOP("Batching", "hour(s)")))
                          .arg(m % 60)
                          .arg(batchText(QT_TRANSLATE_NOOP("Batching", "min")));
    }
    // Rounded to whole hours first for the same reason: 90,000 s is 25 hours, shown as 1 day 1
    // hour.
    const std::int64_t h = std::llround(double(s) / 3600.0);
    return head + four.arg(h / 24)
                      .arg(batchText(QT_TRANSLATE_NOOP("Batching", "day(s)")))
                      .arg(h % 24)
                      .arg(batchText(QT_TRANSLATE_NOOP("Batching", "hour(s)")));
}

namespace {

// At most the first ten names, then how many more there are.
QString nameList(const QStringList& paths, const QString& root)
{
    constexpr int kShown = 10;
    const QDir folder(root);
    QStringList names;
    // Stops at the shorter of the two limits; with 12 paths, ten are named and the text ends with
    // 2 more.
    for (int i = 0; i < paths.size() && i < kShown; ++i)
        names << QDir::toNativeSeparators(folder.relativeFilePath(paths[i]));
    const QString list = names.join(QStringLiteral(", "));
    if (paths.size() <= kShown) return list;
    return batchText(QT_TRANSLATE_NOOP("Batching", "%1 and %2 more")).arg(list).arg(paths.size() - kShown);
}

} // namespace

QString BatchThread::reportText() const
{
    QStringList lines;
    // The detail explains the error and is shown only below one. Warnings follow in either case,
    // since a batch without errors can still have opened damaged files.
    if (!errorText.isEmpty()) {
        lines << errorText;
        if (!errorDetail.isEmpty()) lines << errorDetail;
    }
    lines << warnings;
    // A batch that stopped short says what it left undone, so that the user
    // knows which files to look at before running it again.
    if (!errorText.isEmpty() && !unprocessedFiles.isEmpty()) {
        // The scan began at the canonical source path, so the names are made relative to that same
        // form; against a source given through a link they could come out with "../" steps.
        const QString root = QDir(sourceDir).canonicalPath();
        const int total = processedFiles.size() + unprocessedFiles.size();
        // With nothing processed there is no list to show, so the text without the list marker is
        // used.
        if (processedFiles.isEmpty())
            lines << batchText(QT_TRANSLATE_NOOP("Batching", "Processed %1 of %2 files.")).arg(0).arg(total);
        else
            lines << batchText(QT_TRANSLATE_NOOP("Batching", "Processed %1 of %2 files: %3"))
                         .arg(processedFiles.size())
                         .arg(total)
                         .arg(nameList(processedFiles, root));
        lines << batchText(QT_TRANSLATE_NOOP("Batching", "Not processed: %1"))
                     .arg(nameList(unprocessedFiles, root));
    }
    return lines.join(QLatin1Char('\n'));
}

QString BatchThread::skippedText() const
{
    const QString root = QDir(sourceDir).canonicalPath();
    QStringList lines;
    for (const sSkippedFiles& skipped : skippedFiles) {
        // Holds the untranslated key for the cause; batchText translates it once after the switch.
        const char* text = nullptr;
        switch (skipped.cause) {
        case SkippedAfterUnreadable:
            text = QT_TRANSLATE_NOOP(
                "Batching", "Skipped because %1, before them in their folder, could not be read: %2");
            break;
        case SkippedAfterJobFailure:
            text = QT_TRANSLATE_NOOP(
                "Batching", "Skipped because %1, before them in their folder, could not be processed: %2");
            break;
        case SkippedAfterSaveFailure:
            text = QT_TRANSLATE_NOOP(
                "Batching", "Skipped because %1, before them in their folder, could not be saved: %2");
            break;
        }
        // The two-argument arg fills both markers in one pass, so a file name that itself contains
        // "%2" is left as it is.
        lines << batchText(text).arg(nameList({skipped.failedFile}, root), nameList(skipped.files, root));
    }
    return lines.join(QLatin1Char('\n'));
}

void BatchThread::run()
{
    // The batch's fills start the worker pool when no Run did before them,
    // and the pool's workers keep the nice value of the thread that starts
    // them: a Run in the window later must still find them below the
    // window's thread.
    Document::lowerCurrentThread(QThread::LowPriority);
    runBatch();
    m_ended.store(true, std::memory_order_release);
    QueuedPost::threadEnds();
}

void BatchThread::runBatch()
{
    // Clears the outcome of an earlier run of the same object. Since result starts false, each
    // early return below reports failure without setting it.
    errorText.clear();
    errorDetail.clear();
    warnings.clear();
    processedFiles.clear();
    unprocessedFiles.clear();
    skippedFiles.clear();
    result = false;

    // Made here so that it lives on this thread; silent, since only the
    // starter may show what went wrong.
    FileFormatManager manager;
    manager.SetSilentMode(true);
    const QStringList patterns = namePatterns(manager.SupportedExtensions(FileFormatManager::LoadAction));

    if (sourceDir.isEmpty() || !QFileInfo(sourceDir).isDir()) {
        errorText = batchText(QT_TRANSLATE_NOOP("Batching", "Invalid source folder name"));
        return;
    }
    if (targetDir.isEmpty() || !QFileInfo(targetDir).isDir()) {
        errorText = batchText(QT_TRANSLATE_NOOP("Batching", "Invalid target folder name"));
        return;
    }
    // By identity, not by name: bind mounts and volumes that ignore case
    // defeat a comparison of canonical names.
    FileId sourceId, targetId;
    // True only if both folders could be examined and are the same one; it decides whether results
    // go beside the originals under a changed name.
    const bool inPlace = fileId(sourceDir, sourceId) && fileId(targetDir, targetId) && sourceId == targetId;

    postLabelText(1, batchText(QT_TRANSLATE_NOOP("Batching", "Scanning of folders")));
    std::set<FileId> sourceIds;
    // The list is complete before the first save, so files that this batch writes into the source
    // tree are not picked up as further input.
    const std::vector<s_scanNode> nodes = scanFolders(sourceDir, subdirScan, patterns, &sourceIds);
    std::int64_t totalSize = 0;
    int totalCount = 0;
    // The byte total weights the progress and the time estimate; the file count serves the status
    // line and the shares when all files are empty.
    for (const s_scanNode& node : nodes) {
        for (const QFileInfo& file : node.files)
            totalSize += file.size();
        totalCount += node.files.size();
    }
    if (totalCount == 0) {
        errorText = batchText(QT_TRANSLATE_NOOP("Batching", "There are no files of supported types"));
        return;
    }

    progress.startIsolation();
    // A cancel or a failure comes back as a plain return, so the lists below are completed and the
    // range is closed however the batch ends.
    processNodes(manager, nodes, sourceIds, totalSize, totalCount, inPlace);
    // processNodes records absoluteFilePath, and the lookup must use the same form; a canonical
    // path would differ for links and list written files as unprocessed.
    const QSet<QString> written(processedFiles.begin(), processedFiles.end());
    for (const s_scanNode& node : nodes)
        for (const QFileInfo& file : node.files)
            if (!written.contains(file.absoluteFilePath())) unprocessedFiles << file.absoluteFilePath();
    // result still holds the outcome of the last file tried, so a success there could hide an
    // earlier failure; the kept errorText and the stop flag turn it false.
    if (result) result = !progress.stop.load() && errorText.isEmpty();
    progress.endIsolation();
}

void BatchThread::processNodes(FileFormatManager& manager, const std::vector<s_scanNode>& nodes,
                               const std::set<FileId>& sourceIds, std::int64_t totalSize, int totalCount,
                               bool inPlace)
{
    QElapsedTimer timer;
    timer.start();

    const QString sourceRoot = QDir(sourceDir).canonicalPath();
    const QString targetRoot = QDir(targetDir).canonicalPath();
    // For an application named "My App" the suffix is "_MyApp", so in place "photo.jpg" is saved
    // as "photo_MyApp.jpg".
    const QString appSuffix = QLatin1Char('_') + AppVars::applicationName().remove(QLatin1Char(' '));
    auto canSave = [&manager](const QString& extension) {
        return manager.IsSupportedExtension(extension, FileFormatManager::SaveAction);
    };
    auto stopped = [this] { return progress.stop.load(); };

    int completed = 0;
    std::int64_t done = 0;
    for (const s_scanNode& node : nodes) {
        const QString nodePath = node.dir.canonicalPath();
        // Sub-folders of the source are mirrored below the target. With source root /a/src and
        // target /b, the folder /a/src/x/y is written to /b/x/y.
        QString folder = inPlace ? nodePath : targetRoot;
        if (subdirScan && !inPlace && nodePath != sourceRoot) {
            folder += nodePath.mid(sourceRoot.size());
            // Done before the files are looked at, so a folder without images is created in the
            // target as well.
            if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
                // Unlike a file that fails, this ends the whole batch. No skip entry is made; the
                // files left appear among the unprocessed ones only.
                result = false;
                errorText = batchText(QT_TRANSLATE_NOOP("Batching", "Cannot create folder")) +
                            QLatin1Char(' ') + quoted(folder);
                errorDetail.clear();
                return;
            }
        }

        // The rest of this folder is left after a file that fails.
        auto skipRest = [this, &node](int failed, eSkipCause cause) {
            // The failed file is named apart from those after it: a failure at index 1 of four
            // files lists 2 and 3. When the last file of a folder fails nothing was skipped, and
            // no entry is made.
            sSkippedFiles skipped{node.files[failed].absoluteFilePath(), cause, {}};
            for (int k = failed + 1; k < node.files.size(); ++k)
                skipped.files << node.files[k].absoluteFilePath();
            if (!skipped.files.isEmpty()) skippedFiles.push_back(std::move(skipped));
        };
        int saved = 0;
        for (int j = 0; j < node.files.size(); ++j) {
            const QFileInfo& file = node.files[j];
            postLabelText(1, batchText(QT_TRANSLATE_NOOP("Batching", "Processing %1 of %2"))
                                 .arg(completed + j + 1)
                                 .arg(totalCount));
            // For a link this is the file behind it, so the label, the loader and the error texts
            // name the real file.
            const QString path = file.canonicalFilePath();
            postLabelText(3, path);
            // The estimate is renewed from a folder's second file on; at this point done covers
            // the files before the current one, whose size is added further down.
            if (j >= 1) {
                const std::int64_t seconds = remainingSeconds(timer.elapsed(), totalSize, done);
                if (seconds >= 0) postLabelText(2, remainingTimeText(seconds));
            }
            // With nothing but empty files, each takes an equal share.
            const double share = totalSize > 0 ? double(file.size()) / double(totalSize) : 1.0 / totalCount;
            done += file.size();

            // A stage that fails while the stop flag is up was cancelled, not
            // broken: that ends the batch without a message.
            FileFormatManager::MetaDataPtr metadata(new Document::MetaData);
            DataStorage::PixelPlane plane;
            // The three stages split a file's share into 0.1, 0.7 and 0.2, which add up to the
            // whole: a file with a quarter of all bytes gets 0.025 for loading, 0.175 for the job
            // and 0.05 for saving.
            progress.setComplexity(share * 0.1);
            // The wait comes before the stop test, because a cancel given during a pause is what
            // ends the wait and must be seen right after it.
            waitWhilePaused();
            if (stopped()) return;
            result = manager.LoadPlane(path, plane, metadata, nullptr, &progress);
            if (stopped()) return;
            if (!result) {
                // A failure in a later folder replaces this text, so errorText tells of the latest
                // one, while skippedFiles keeps the entries of earlier folders.
                errorText = fileError(manager.LastError(), path);
                errorDetail = FileFailureText::OpeningReason(path, manager.LastError());
                skipRest(j, SkippedAfterUnreadable);
                // Leaves only this folder; the outer loop goes on with the next.
                break;
            }
            if (!manager.LastWarning().isEmpty())
                warnings << quoted(path) + QStringLiteral(": ") + manager.LastWarning();

            progress.setComplexity(share * 0.7);
            waitWhilePaused();
            if (stopped()) return;
            // The job's own text, so that an earlier failure's is never
            // given this file's name.
            QString jobError;
            result = makeImage(plane, progress, jobError);
            if (!result && !jobError.isEmpty()) {
                errorText = fileError(jobError, path);
                errorDetail.clear();
            }
            if (stopped()) return;
            if (!result) {
                skipRest(j, SkippedAfterJobFailure);
                break;
            }

            // The entry's own name, not the one behind a link, so that the result is called what
            // the user sees in the folder.
            const QString name = file.fileName();
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            // Cuts at the last dot only: "a.b.jpg" keeps "a.b", and a name without a dot is kept
            // whole.
            QString target = folder + QLatin1Char('/') + (dot < 0 ? name : name.left(dot));
            if (inPlace) target += appSuffix;
            target += targetExtension(saveMode, name, canSave);

            progress.setComplexity(share * 0.2);
            // A run in place over its own earlier results, or a target inside
            // the source tree, would otherwise write over a file of this batch.
            bool isSource = false;
            // Nothing standing at the target gives no ids and so no clash. A link there is
            // compared by both its ids, which catches a link that leads to a source.
            for (const FileId& id : idsAt(target))
                isSource = isSource || sourceIds.count(id) > 0;
            if (isSource) {
                // Only this one file is affected, so the loop goes on with the next in the folder
                // and no skip entry is made. A later success sets result again, but errorText
                // stays.
                result = false;
                errorText = batchText(QT_TRANSLATE_NOOP("Batching", "Target file is a source file")) +
                            QLatin1Char(' ') + quoted(target);
                errorDetail.clear();
                continue;
            }
            const FileFormatManager::OptionsPtr options =
                manager.GetNativeSaveOptions(target, plane, metadata);
            if (!options) {
                result = false;
                errorText = fileError(manager.LastError(), path);
                errorDetail.clear();
                skipRest(j, SkippedAfterSaveFailure);
                break;
            }
            // Mode 0 may also write a JPEG, and then the quality that came with the options is
            // kept.
            if (saveMode >= 1 && saveMode <= 3) {
                if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(options.get()))
                    jpeg->quality = saveMode == 1 ? 100 : saveMode == 2 ? 80 : 60;
            }
            // The last point at which a pause or a cancel can hold back this file before saving
            // begins.
            waitWhilePaused();
            if (stopped()) return;
            result = manager.Save(options, &progress);
            if (stopped()) return;
            if (!result) {
                errorText = fileError(manager.LastError(), path);
                errorDetail = FileFailureText::SavingReason(target, manager.LastError());
                skipRest(j, SkippedAfterSaveFailure);
                break;
            }
            ++saved;
            processedFiles << file.absoluteFilePath();
        }
        // Carries the saved files into the numbering of the next folder, where j starts at 0
        // again: after three saved files the next status line reads 4.
        completed += saved;
    }
}

} // namespace Qorva
