// The constant name tables of the tag engine: the main TIFF/EXIF/DNG table,
// the GPS table, the private layer-directory table and the IPTC datasets.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {

struct TagName
{
    quint32 id;
    const char* name;
};

struct IptcDataset
{
    quint32 id; // (record << 16) | dataset number
    const char* name;
    bool written; // whether the writer maps the name back to the dataset
};

template <typename Row> struct TableView
{
    const Row* rows;
    std::size_t size;
    const Row* begin() const { return rows; }
    const Row* end() const { return rows + size; }
};

// Each table is sorted by id; a lookup answers null for an id it lacks.
TableView<TagName> MainTagNames();
TableView<TagName> GpsTagNames();
TableView<TagName> QorvaTagNames();
TableView<IptcDataset> IptcDatasets();

const char* MainTagName(quint32 id);
const char* GpsTagName(quint32 id);
const char* QorvaTagName(quint32 id);
const IptcDataset* FindIptcDataset(quint32 id);

// "Unknown (" + id in decimal + ")": the name of a number no table knows.
QByteArray UnknownTagName(quint32 id);
// Whether the name is such a name; its number into id.
bool UnknownTagNumber(const QByteArray& name, quint32& id);

// The name by which the lost-data warning shows a tag the reader named: the
// reader's own, but for numbers its tables leave unknown that other
// standards name and their users know by those names (the georeference of
// GeoTIFF, the tags of the GDAL library); the reader's nodes keep theirs.
QByteArray ShownTagName(const QByteArray& readName);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
