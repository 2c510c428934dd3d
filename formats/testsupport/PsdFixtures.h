// The public PSD test files for the tests of any subsystem: a file's layers
// as a document and its stored merged image, read through a format manager
// with the PSD group on, and the merge of a document's layers by the
// compositing graph to hold against that image.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"

#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace testsupport {

// One opened file: its layered document (the active layers in the snapshot)
// and the merged image stored in it, or the error that stopped either load.
struct PsdFixture
{
    snapshots_t snapshots;
    DataStorage::PixelPlane merged;
    QString error;

    const shared_ptr<DocumentData>& document() const { return snapshots.snapshots.front().document; }
};

// The path of a file below the shared fixtures' "psd-tools/psd_files"
// folder, for example "blend-modes/multiply.psd"; the folder comes from the
// test environment (LARKFEN_FIXTURES).
QString PsdFixturePath(const QString& name);

// Opens the file by name (as for PsdFixturePath) or by a full path; false
// with out.error set when either load fails.
bool OpenPsdFixture(const QString& name, PsdFixture& out);

// The document's layers merged by the compositing graph, as the workspace
// shows them: the colour channels and Alpha of the document's sample type.
DataStorage::PixelPlane MergeLayers(const shared_ptr<DocumentData>& document);

// The largest difference, in 8-bit levels, between the merged layers and a
// stored merged image. The stored image of a file without transparency is
// flattened onto white, so the merge is flattened onto white first when the
// stored image is opaque; where both are transparent, colour is not compared.
double MergedDifference(const DataStorage::PixelPlane& merge, const DataStorage::PixelPlane& stored);

} // namespace testsupport
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
