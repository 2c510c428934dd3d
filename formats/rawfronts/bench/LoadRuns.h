// The raw benchmarks' whole loads: the in-process loop over an open file,
// and the same LoadPlane in a new process of the benchmark program (see
// FreshProcessRun.h), from the open file or from the file's bytes as the
// in-process loop has them.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/bench/FreshProcessRun.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

inline bool LoadPlaneOnce(const FileFormatBase& format, QIODevice* device)
{
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    const bool ok = format.LoadPlane(device, plane, profile, metadata, nullptr, nullptr);
    benchmark::DoNotOptimize(plane.width());
    return ok;
}

// One load per iteration of the file at path, opened once.
inline void LoadPlaneLoop(benchmark::State& state, const FileFormatBase& format, const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    for (auto _ : state)
        if (!LoadPlaneOnce(format, &file)) {
            const QByteArray why = format.LastError().toUtf8();
            state.SkipWithError(why.constData());
        }
}

// The load of the file at path, opened by the untimed setup; format must
// outlive the work.
inline FreshProcessRun::Work FreshFileLoad(const FileFormatBase& format, const QString& path)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return {};
    return [&format, file] { return LoadPlaneOnce(format, file.get()); };
}

// The load from memory of the bytes of the file at path, read untimed;
// format must outlive the work.
inline FreshProcessRun::Work FreshBufferLoad(const FileFormatBase& format, const QString& path)
{
    return FreshProcessRun::OnBytes(path, [&format](const QByteArray& bytes) {
        QByteArray copy = bytes;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        return LoadPlaneOnce(format, &device);
    });
}

// One open per iteration of a small file from memory, as the window does
// (the load) or as the file dialog does (the thumbnail sizes and the
// thumbnail); labelled with the outcome.
inline void OpenSmallFileLoop(benchmark::State& state, const FileFormatBase& format, QByteArray bytes,
                              bool thumbnail)
{
    bool done = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        if (thumbnail) {
            benchmark::DoNotOptimize(format.GetThumbnailSizes(&device).size());
            QImage image;
            done = format.LoadThumbnail(&device, image, 160, nullptr);
        } else {
            done = LoadPlaneOnce(format, &device);
        }
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.SetLabel(done ? "opened" : format.LastError().toStdString());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
