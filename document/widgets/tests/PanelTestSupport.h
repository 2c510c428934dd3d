// Helpers of the panel tests: the offscreen application, small documents
// installed on a workspace, the undo steps and the announced changes.
#pragma once

#include "document/history/UndoRedo.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/PropertyPanels.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/core/ChannelSet.h"

#include <QApplication>

#include <initializer_list>
#include <vector>

namespace PanelTest {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

// Lives until the process ends.
QApplication& app();

// An RGBA 8-bit raster layer of one grey, with a Normal combiner unless told.
RasterLayer* newRaster(unsigned id, const SizeT<int>& size, bool withCombiner = true);
// A group without a combiner.
LayerGroup* newGroup(unsigned id, std::initializer_list<Layer*> children);
// A document of that colour space (8-bit, with alpha); children top first.
shared_ptr<DocumentData> newDocument(const SizeT<int>& size, ColorSpace space,
                                     std::initializer_list<Layer*> children);
// One version installed on the workspace, marked clean.
void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc);
// The undo steps of the workspace's active group.
const UndoRedo& steps(const WorkSpace& ws);

// Every WorkSpaceChanges value.
struct Recorder
{
    explicit Recorder(WorkSpace& ws);
    ~Recorder();
    std::vector<int> changes;
    QMetaObject::Connection connection;
};

} // namespace PanelTest
