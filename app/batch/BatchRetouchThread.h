// The application's batch: every image of the batch is retouched with one
// and the same set of marks, laid over it as the stroke map of a retouching
// filter of the batch's own, whose Run fills the marked areas.
#pragma once

#include "app/batch/BatchThread.h"
#include "pixels/store/DataChannel.h"
#include "retouch/filter/Larkfen.h"

class QImage;

namespace Qorva {

// filter and mask are set up by the starter on the GUI thread before the
// batch starts and then touched by the batch thread only.
class BatchRetouchThread : public BatchThread
{
    Q_OBJECT

public:
    explicit BatchRetouchThread(QObject* parent = nullptr);
    ~BatchRetouchThread() override;

    // Never attached to a workspace or shown.
    Document::Filters::Larkfen filter;
    // 1 marked for retouching, 2 protected, 0 free; stretched to each image.
    DataStorage::DataChannel mask;

    // Reads a strokes file: a PNG of 8-bit indexed colour (or 8-bit grey),
    // at least 1 x 1, no larger than maskSizeAllowed and no larger than its
    // compressed rows can hold, whose pixel indices become an 8-bit channel
    // of its size. False, with out left alone, for anything else. The map is
    // decoded row by row into the channel, whose tiles of one value are
    // shared: it costs what its file holds, not its picture. The main
    // window's import reads through here too, with fit its document's size:
    // a map of more elements than fit is read straight at fit's size, as
    // strokeMapFor would stretch it, without decoding it whole.
    static bool readMask(const QString& path, DataStorage::DataChannel& out,
                         const SizeT<int>& fit = SizeT<int>());
    // The part of readMask after decoding: the decoded image's checks and
    // its conversion into the map, under the same rules.
    static bool maskFromImage(const QImage& image, DataStorage::DataChannel& out);
    // Whether a map of that size can be decoded and stored at all.
    static bool maskSizeAllowed(int width, int height);
    // The marks laid over an image of the given size: the mask itself when
    // it has that size, else the mask stretched to it by nearest neighbour.
    static DataStorage::DataChannel strokeMapFor(const DataStorage::DataChannel& mask,
                                                 const SizeT<int>& size);

protected:
    bool makeImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData& progress,
                   QString& error) override;
};

} // namespace Qorva
