// Horizontal bands of whole tile rows, run on several threads: row-local work
// (the raw development's steps, the conversion of a page's decoded rows)
// spends most of a load, and a band of whole tile rows never shares a tile
// with another, which lets the bands write one channel at the same time.
#pragma once

#include <functional>

namespace Qorva {
namespace DataStorage {
class ProgressData;
}

namespace Document {
namespace FileFormat {

class RowBands
{
public:
    // Counts `rows` finished rows: the progress step and the cancellation
    // point of a band's work. It may throw; the work lets it pass.
    using RowsDone = std::function<void(int rows)>;
    // Computes rows [top, bottom) of the plane.
    using Work = std::function<void(int top, int bottom, const RowsDone& done)>;

    // Bands over `height` rows for at most `threads` threads (0: one per core
    // the process may run on),
    // each a whole number of `unit` rows (a multiple of the tile side, so
    // that bands still share no tile): a reader whose file divides the page
    // into taller blocks keeps each block in one band.
    explicit RowBands(int height, int threads = 0, int unit = 64);

    int count() const { return m_count; }
    int top(int band) const { return band * m_rows; }
    int bottom(int band) const;

    // Runs the bands, each once, and returns when all have finished. One band
    // or one thread runs on the calling thread alone. The progress object (may
    // be null) gets one step per row, counted on the calling thread only;
    // when its stop flag is set, or a band throws, the bands not started are
    // skipped, the others stop at their next count, and the first exception
    // ("Canceled by user" for the flag) comes out of run.
    void run(DataStorage::ProgressData* progress, const Work& work) const;

private:
    int m_height;
    int m_threads;
    int m_rows;
    int m_count;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
