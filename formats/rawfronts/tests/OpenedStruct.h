// A maker's file structure over an in-memory file, with the buffer it reads
// and the metadata tree it fills: what every raw front's tests open their
// test files with.
#pragma once

#include "document/metadata/NodeTree.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

namespace RawTestFiles {

template <class Struct> struct OpenedStruct
{
    explicit OpenedStruct(const QByteArray& data) : bytes(data)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        file.reset(new Struct(&buffer));
    }
    bool Read() { return file->ReadMetaData(root); }

    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Struct> file;
    Qorva::Document::FileFormat::PContainerNode root;
};

} // namespace RawTestFiles
