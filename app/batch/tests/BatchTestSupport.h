// Fixtures of the batch tests and benchmarks: pictures written through the
// format manager, strokes files, a stub job, and running a batch to its end
// while the queued texts arrive.
#pragma once

#include "app/batch/BatchThread.h"

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace BatchTest {

// A textured picture: gradients with a fine pattern, so that every pixel differs from its neighbours.
QImage picture(int width, int height, bool alpha = false, int seed = 0);
// Through the application's own writers, chosen by the extension.
bool writeImage(const QString& path, const QImage& image);
// Loaded through the format manager, as 32-bit RGB(A); null when it fails.
QImage readImage(const QString& path);
// The samples of every channel (ids 1 to 13), 8-bit, as loaded: no colour
// conversion stands between the file and the comparison. Empty on failure.
struct Samples
{
    int width = 0;
    int height = 0;
    std::vector<std::vector<unsigned char>> channels;
    bool differs(int x, int y, const Samples& other) const;
};
Samples readSamples(const QString& path);
bool writeText(const QString& path, const QByteArray& bytes);
// An 8-bit indexed PNG of the given size, 1 inside marked and 0 elsewhere.
bool writeStrokes(const QString& path, int width, int height, const QRect& marked);
// An 8-bit indexed PNG that declares width x height but whose complete
// zlib stream holds only its first `rowsHeld` rows, all 0, at deflate's
// best: the decoders of the toolkit make the whole declared map all the same.
QByteArray strokesClaiming(int width, int height, int rowsHeld);
// A PNG of one sample a pixel of those samples (width x height, row by
// row, each cut to the bit depth): colour type 3 (with a palette of all its
// entries) or 0, of 1 to 8 bits, with or without Adam7 interlace.
QByteArray samplePng(const std::vector<unsigned char>& samples, int width, int height, int colourType,
                     int bitDepth, bool interlaced);
// A PNG of width x height samples all of value, of one sample a pixel
// (colour type 0, or 3 with a palette of all its entries) at 1 to 8 bits,
// with or without Adam7 interlace, deflated a row at a time: a gigabyte map
// of one value takes a few megabytes, and never stands in memory whole.
QByteArray flatPng(int width, int height, int colourType, int bitDepth, unsigned value, bool interlaced);
// The first bytes tell the format: "jpeg", "png", "tiff", "bmp" or "".
QString formatOf(const QString& path);
// Every file below root (hidden ones too), relative and sorted.
QStringList allFiles(const QString& root);
QByteArray sha256(const QString& path);

// The labels a batch emitted, in order, as "num:text".
struct LabelLog
{
    QMutex mutex;
    QStringList entries;
    void add(int num, const QString& text);
    QStringList take();
};

// Starts the thread and processes events until it has finished and its
// queued signals have arrived; poll runs on this thread between waits.
void runToEnd(Qorva::BatchThread& thread, const std::function<void()>& poll = {});

// A job that changes nothing, or inverts the colours; it fails with "job
// failed" for images of failWidth pixels across.
class StubThread : public Qorva::BatchThread
{
public:
    bool invert = false;
    int failWidth = -1;
    std::atomic<int> calls{0};
    // The nice value of the thread of the last image's job.
    std::atomic<int> nice{-100};

protected:
    bool makeImage(Qorva::DataStorage::PixelPlane& plane, Qorva::DataStorage::ProgressData& progress,
                   QString& error) override;
};

} // namespace BatchTest
