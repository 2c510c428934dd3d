// The libjpeg source managers: libjpeg reads a JPEG through them from a whole
// device or from a byte stream at an offset, and the marker parsers collect
// the metadata segments into them while a header is read.
#pragma once

#include "formats/jpeg/ExtendedXmp.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// Owns the 4,096-byte input buffer and the payloads that the marker parsers
// collect during a header read. Positions count from the JPEG's first byte.
// The callbacks never let a C++ exception into libjpeg: the read functions of
// the derived classes catch everything and report an end of data.
class MyJpegSourceMgr : public jpeg_source_mgr
{
public:
    static constexpr std::size_t BufferSize = 4096;
    MyJpegSourceMgr();
    virtual ~MyJpegSourceMgr();
    MyJpegSourceMgr(const MyJpegSourceMgr&) = delete;
    MyJpegSourceMgr& operator=(const MyJpegSourceMgr&) = delete;

    virtual bool seek(long long position) = 0;
    virtual long long Position() = 0;
    // The count read; 0 or -1 at the end or on an error.
    virtual long long read(char* data, long long maxSize) = 0;
    virtual bool getChar(unsigned char& c) = 0;
    // The bytes the JPEG can hold at most: from its first byte to the end of
    // what is stored; -1 when unknown.
    virtual long long size() = 0;

    unsigned char buffer[BufferSize];
    std::vector<std::vector<unsigned char>> iccChunks;
    QByteArray exifData;
    // At most MaxComments; the segments past them are counted in
    // commentsLeftOut, so that a file of thousands of segments costs no
    // node and no metadata entry for each.
    static constexpr std::size_t MaxComments = 1000;
    std::vector<QString> comments;
    std::size_t commentsLeftOut = 0;
    // The image-resource blocks of every Photoshop segment, joined in file order.
    QByteArray photoshopData;
    // The first APP2 "MPF" segment after its identifier: the index of the
    // further images stored after the picture's data; and where its TIFF
    // header stands, from which its offsets count (-1 without one).
    QByteArray mpfData;
    long long mpfAt = -1;
    // Whether the picture's header holds an APP2 block of ISO 21496-1
    // gain-map metadata: the picture has a gain map.
    bool isoGainMap = false;
    // The records of the last "Ducky" segment.
    QByteArray duckyData;
    QByteArray xmpData;
    // The standard XMP packets before the last one, in file order: some
    // writers add a packet of their own beside the one a file had.
    std::vector<QByteArray> earlierXmp;
    // The extension segments of XMP packets too long for one, as read.
    std::vector<ExtendedXmpPart> xmpExtension;
    // The zero bytes given to an arithmetic scan past the end of the data
    // since the last header read, and how many the scan that met the end
    // may take; once the end has been told no more come.
    long long impliedZeros = 0;
    long long impliedZeroBudget = 0;
};

// Reads a whole device from its position 0; the device is not owned.
class FileJpegSourceMgr : public MyJpegSourceMgr
{
public:
    explicit FileJpegSourceMgr(QIODevice* device);
    bool seek(long long position) override;
    long long Position() override;
    long long read(char* data, long long maxSize) override;
    bool getChar(unsigned char& c) override;
    long long size() override;

private:
    QIODevice* device;
};

// Reads the JPEG that starts at offset in a byte stream that is not owned.
class ExternalJpegSourceMgr : public MyJpegSourceMgr
{
public:
    ExternalJpegSourceMgr(BaseReadWrite* stream, unsigned offset);
    bool seek(long long position) override;
    long long Position() override;
    long long read(char* data, long long maxSize) override;
    bool getChar(unsigned char& c) override;
    long long size() override;

private:
    BaseReadWrite* stream;
    unsigned offset;
};

// libjpeg's destination: 4,096 bytes gathered, then written to the device.
struct my_jpeg_destination_mgr : jpeg_destination_mgr
{
    static constexpr std::size_t BufferSize = 4096;
    explicit my_jpeg_destination_mgr(QIODevice* target);

    QIODevice* device;
    unsigned char buffer[BufferSize];
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
