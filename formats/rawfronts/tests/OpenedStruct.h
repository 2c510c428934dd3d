// A maker's file structure over an in-memory file, with the buffer it reads
// and the metadata tree it fills: what every raw front's tests open their
// test files with; and the count of values a tree holds, the work a read
// of crafted records did; and a buffer that counts what its reader takes.
#pragma once

#include "document/metadata/NodeTree.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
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

// A buffer, open for reading, that counts the bytes its reader takes.
class CountingBuffer : public QBuffer
{
public:
    explicit CountingBuffer(QByteArray* bytes) : QBuffer(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 taken = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 n = QBuffer::readData(data, size);
        taken += std::max<qint64>(n, 0);
        return n;
    }
};

// The values of every data node in container and below it.
inline int ValuesIn(const Qorva::Document::FileFormat::PContainerNode& container)
{
    int n = 0;
    for (const Qorva::Document::FileFormat::PDataNode& node : container->dataNodes)
        n += node->values.size();
    for (const Qorva::Document::FileFormat::PContainerNode& sub : container->containers)
        n += ValuesIn(sub);
    return n;
}

} // namespace RawTestFiles
