// What the file dialog's benchmarks share: their smoke sizes, the meter of
// the GUI thread's longest gap, the process's memory and CPU, and a folder of
// the fuzz corpora's files.
#pragma once

#include "formats/manager/FileFormatManager.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <map>

#include <sys/resource.h>

namespace DialogBench {

// The full size, or the small one of a CTest smoke run.
inline int smokeOr(int full, int smoke)
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? smoke : full;
}

// The longest gap between ticks of a 5 ms GUI-thread timer while it lives.
struct GapMeter
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    GapMeter()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

// Megabytes of a field of /proc/self/status ("VmHWM:", "VmRSS:").
inline double statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return double(line.mid(int(qstrlen(field))).trimmed().split(' ').front().toLongLong()) / 1024.0;
    return -1;
}

// Sets the peak resident memory the kernel reports ("VmHWM:") back to what
// is resident now, so that a measure's peak is its own.
inline void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Serves the GUI thread's events until done() holds, asked every 20 ms, or
// for ten minutes at most.
template <class Done> void serveUntil(const Done& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The peak and the resident memory in megabytes once the events of half a
// second more are served: what the work left behind it.
inline void memoryAfterTheWork(double& peak, double& after)
{
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    peak = statusMegabytes("VmHWM:");
    after = statusMegabytes("VmRSS:");
}

// Seconds of CPU the process has used, all its threads.
inline double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Folders of the source tree (a fuzz target's corpus) whose files are whole
// files of one format but carry no extension, or the harness's own: the
// extension they are given in the folder. Other corpora hold the input
// streams of a decoder or a block reader; of them only files whose own
// extension the formats read are taken.
inline const std::map<QString, QString>& corpusExtensions()
{
    static const std::map<QString, QString> extensions = {
        {QStringLiteral("formats/bmp/tests/data/fuzz-corpus"), QStringLiteral("bmp")},
        {QStringLiteral("formats/dng/tests/data/fuzz-corpus"), QStringLiteral("dng")},
        {QStringLiteral("formats/hdr/tests/data/fuzz-corpus"), QStringLiteral("hdr")},
        {QStringLiteral("formats/jpeg/tests/data/fuzz-corpus"), QStringLiteral("jpg")},
        {QStringLiteral("formats/png/tests/data/fuzz-corpus"), QStringLiteral("png")},
        {QStringLiteral("formats/psd/tests/data/format-fuzz-corpus"), QStringLiteral("psd")},
        {QStringLiteral("formats/psd/tests/data/fuzz-corpus"), QStringLiteral("psd")},
        {QStringLiteral("formats/qorva/tests/data/fuzz-corpus"), QStringLiteral("qorva")},
        {QStringLiteral("formats/rawfronts/tests/data/cr2-fuzz-corpus"), QStringLiteral("cr2")},
        {QStringLiteral("formats/rawfronts/tests/data/crw-fuzz-corpus"), QStringLiteral("crw")},
        {QStringLiteral("formats/rawfronts/tests/data/dng-fuzz-corpus"), QStringLiteral("dng")},
        {QStringLiteral("formats/rawfronts/tests/data/fuzz-corpus"), QStringLiteral("kdc")},
        {QStringLiteral("formats/rawfronts/tests/data/mos-fuzz-corpus"), QStringLiteral("mos")},
        {QStringLiteral("formats/rawfronts/tests/data/raf-fuzz-corpus"), QStringLiteral("raf")},
        {QStringLiteral("formats/rawfronts/tests/data/rw2-fuzz-corpus"), QStringLiteral("rw2")},
        {QStringLiteral("formats/rawfronts/tests/data/srw-fuzz-corpus"), QStringLiteral("srw")},
        {QStringLiteral("formats/tags/tests/data/fuzz-corpus"), QStringLiteral("tif")},
        {QStringLiteral("formats/tiff/tests/data/fuzz-corpus"), QStringLiteral("tif")},
    };
    return extensions;
}

// Copies every file of the source tree's fuzz corpora that the dialog reads
// into dir, each under its corpus's path and its name, with the extension by
// which the formats read it. Returns the number copied, or -1 with why in
// error: no source tree, or a corpus folder the table names is missing.
inline int copyCorporaInto(const QTemporaryDir& dir, QString* error)
{
#ifdef LARKFEN_SOURCE_DIR
    const QString root = QStringLiteral(LARKFEN_SOURCE_DIR);
#else
    const QString root;
#endif
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        *error = QStringLiteral("the source tree is missing");
        return -1;
    }
    for (const auto& folder : corpusExtensions()) {
        if (!QFileInfo(root + QLatin1Char('/') + folder.first).isDir()) {
            *error = QStringLiteral("the corpus folder %1 is missing").arg(folder.first);
            return -1;
        }
    }
    Qorva::Document::FileFormat::FileFormatManager formats;
    const QDir tree(root);
    int copied = 0;
    // The tree's own folders only: builds and the repository keep none.
    QStringList tops = tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    tops.erase(std::remove_if(tops.begin(), tops.end(),
                              [](const QString& name) { return name.startsWith(QLatin1String("build")); }),
               tops.end());
    for (const QString& top : tops) {
        for (QDirIterator it(tree.filePath(top), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo file(it.next());
            const QString folder = tree.relativeFilePath(file.absolutePath());
            if (!folder.contains(QLatin1String("corpus"))) continue;
            // A name the formats do not read keeps its own suffix before the
            // folder's: layered.psb beside layered.psd stays a file of its own.
            QString name = folder + QLatin1Char('/') + file.fileName();
            if (!formats.IsSupportedExtension(file.suffix(),
                                              Qorva::Document::FileFormat::FileFormatManager::LoadAction)) {
                const auto known = corpusExtensions().find(folder);
                if (known == corpusExtensions().end()) continue;
                name += QLatin1Char('.') + known->second;
            }
            name.replace(QLatin1Char('/'), QLatin1Char('_'));
            if (!QFile::copy(file.filePath(), dir.filePath(name))) {
                *error = QStringLiteral("cannot copy %1").arg(file.filePath());
                return -1;
            }
            ++copied;
        }
    }
    return copied;
}

} // namespace DialogBench
