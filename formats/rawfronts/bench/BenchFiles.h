// Where the raw benchmarks' files come from: the photograph their mosaics
// are sampled from, the private folder they are written to for the run,
// whether the reference raw library's developer reads one of them, and the
// timed runs of the reference tools on them.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The photograph scaled to width x height; a flat grey where the system
// does not have it.
inline QImage BenchPhoto(int width, int height)
{
    QImage image(QStringLiteral("/usr/share/wallpapers/FallenLeaf/contents/images/2560x1600.jpg"));
    if (image.isNull()) {
        image = QImage(64, 64, QImage::Format_RGB888);
        image.fill(Qt::gray);
    }
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One folder for the whole run, removed at exit.
inline QTemporaryDir& BenchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes bytes under name in that folder; returns the file's path.
inline QString WriteBenchFile(const char* name, const QByteArray& bytes)
{
    const QString p = BenchDir().filePath(name);
    QFile file(p);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return p;
}

// Whether the reference raw library's developer reads the file at path.
inline bool ReferenceReads(const QString& path)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start("dcraw_emu", {"-v", "-T", "-Z", "/dev/null", "-q", "0", path});
    // The tool ends with 0 also when it cannot open the file.
    return probe.waitForFinished(600000) && probe.exitCode() == 0 && !probe.readAll().contains("Cannot open");
}

// Times tool with arguments on the file at path, or, where the reference
// developer does not read that file, on the DNG of the same mosaic that dng
// makes; the label says which. Each run is timed by hand, as a whole process.
inline void TimeReferenceTool(benchmark::State& state, const QString& path,
                              const std::function<QString()>& dng, const QString& tool, QStringList arguments)
{
    const QString source = ReferenceReads(path) ? path : dng();
    state.SetLabel(source == path ? "same file" : "DNG of the same mosaic");
    arguments << source;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start(tool, arguments);
        if (!p.waitForFinished(600000) || p.exitCode() != 0) state.SkipWithError("reference tool failed");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
