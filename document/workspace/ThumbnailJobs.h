// How a queued preview request of a workspace becomes a job for the
// thumbnail thread: which objects get one and which pixels it holds.
#pragma once

#include "document/compositing/cSceneGraph.h"
#include "document/thumbnails/ThumbnailThread.h"

namespace Qorva {
namespace DataStorage {
class DataPyramid;
} // namespace DataStorage

namespace Document {

class WorkSpace;

namespace Detail {

// Fills job for the request on the workspace's current document; false when
// the request makes no job (no such object, no pixels of its own, wholly
// outside the document, or no composite yet). The pixels are shared with the
// object when it lies inside the document, else a copy of the inside part.
bool MakeThumbnailJob(WorkSpace& ws, const cSceneGraph::sThumbnailInfo& request, ThumbnailThread::sJob& job);

// The display pyramid's level for the document preview: the coarsest one
// whose longer side reaches 256 pixels, or a finer one while that is still
// mostly unbuilt.
int PreviewLevel(const DataStorage::DataPyramid& pyramid);

} // namespace Detail
} // namespace Document
} // namespace Qorva
