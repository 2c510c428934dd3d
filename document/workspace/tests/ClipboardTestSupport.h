// Fixtures of the clipboard tests: layers whose every pixel tells where it
// came from, selections over a given rectangle, and one-sample reads.
#pragma once

#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "pixels/store/DataChannel.h"

#include <functional>

namespace ClipboardTest {

using namespace WorkspaceTest;

// Red (3x + 5y) & 255, Green x & 255, Blue y & 255 of the layer's own
// coordinates; alpha from the function (opaque without one).
RasterLayer* patternRaster(unsigned id, const SizeT<int>& size, const PointT<int>& offset,
                           const std::function<int(int, int)>& alpha = nullptr);
int redAt(int x, int y);
// An 8-bit raster of size holding value over rect (0 elsewhere), or the
// function's value at every pixel of rect.
DataChannel* rectRaster(const SizeT<int>& size, const RectT<int>& rect, int value,
                        const std::function<int(int, int)>& values = nullptr);
// A selection with that raster at offset, added to doc and made active.
void addActiveSelection(shared_ptr<DocumentData>& doc, unsigned id, DataChannel* raster,
                        const PointT<int>& offset);
// One sample of a channel, converted to int (8-bit channels).
int at(const DataChannel& channel, int x, int y);
int at(const PixelPlane& plane, int channel, int x, int y);
// A layer's sample at a document position; layers are re-placed on the tile
// grid when a workspace takes them, so tests read them where they show.
int docAt(const RasterLayer* layer, int channel, int x, int y);
// The layer's opaque box in document coordinates.
RectT<int> docBounds(const RasterLayer* layer);

} // namespace ClipboardTest
