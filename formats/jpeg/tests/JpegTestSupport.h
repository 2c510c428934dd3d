// Shared helpers of the JPEG tests: fixture bytes, the reference tools, PNM
// parsing, planes to bytes and small JPEGs encoded straight through libjpeg.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace jpegtest {

using namespace Qorva;
using namespace Qorva::DataStorage;

inline QString dataPath(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("LARKFEN_TEST_DATA")) + "/" + name;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QByteArray fixture(const QString& name)
{
    return readFile(dataPath(name));
}

// Runs a tool with the bytes as a file argument (appended last); its stdout.
inline QByteArray runTool(const QString& program, QStringList arguments, const QByteArray& input)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/in.jpg";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(input);
    file.close();
    arguments << path;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// A script as long as cjpeg and jpegtran take, a hundred scans, that codes
// each AC coefficient of the first component in a scan of its own a bit
// short of full precision and then refines them. Grey: the DC first, its
// refinement after the AC's first scans. Colour: the DC of all three two
// bits short, the colour components' AC in one band each, and the DC's two
// refinements last.
inline QByteArray hundredScanScript(bool grey)
{
    QByteArray script = grey ? "0: 0 0 0 1;\n" : "0 1 2: 0 0 0 2;\n";
    const auto band = [](int k, int ah, int al) {
        return "0: " + QByteArray::number(k) + " " + QByteArray::number(k) + " " + QByteArray::number(ah) +
               " " + QByteArray::number(al) + ";\n";
    };
    for (int k = 1; k < 64; ++k)
        script += band(k, 0, 1);
    script += grey ? "0: 0 0 1 0;\n" : "1: 1 63 0 1;\n2: 1 63 0 1;\n";
    for (int k = 1; k <= (grey ? 35 : 30); ++k)
        script += band(k, 1, 0);
    if (!grey) script += "1: 1 63 1 0;\n2: 1 63 1 0;\n0 1 2: 0 0 2 1;\n0 1 2: 0 0 1 0;\n";
    return script;
}

// One of the desktop backgrounds the setup script installs, of smooth sky
// and sea, 1920 x 1280, as a PNM file at the scale djpeg takes ("1/2");
// empty without it.
inline QByteArray smoothPhotograph(const QString& scale)
{
    const QByteArray jpeg = readFile("/usr/share/backgrounds/mate/nature/Storm.jpg");
    return jpeg.isEmpty() ? QByteArray() : runTool("djpeg", {"-pnm", "-scale", scale}, jpeg);
}

struct Image
{
    int width = 0;
    int height = 0;
    int components = 0;
    QByteArray samples;
};

// A binary P5 or P6 file as djpeg writes it.
inline Image parsePnm(const QByteArray& pnm)
{
    Image image;
    if (pnm.size() < 2 || pnm[0] != 'P') return image;
    image.components = pnm[1] == '6' ? 3 : 1;
    int fields[3] = {};
    int at = 2;
    for (int& field : fields) {
        while (at < pnm.size() && !std::isdigit(static_cast<unsigned char>(pnm[at])))
            ++at;
        while (at < pnm.size() && std::isdigit(static_cast<unsigned char>(pnm[at])))
            field = field * 10 + (pnm[at++] - '0');
    }
    image.width = fields[0];
    image.height = fields[1];
    image.samples = pnm.mid(at + 1);
    return image;
}

// The colour channels of a plane, interleaved 8-bit.
inline Image planeImage(const PixelPlane& plane)
{
    Image image;
    image.width = plane.width();
    image.height = plane.height();
    const ChannelSet colors = plane.channelSet(ChannelFilterColor);
    const PixelFormat format(colors, ChannelTypeUInt8);
    image.components = format.pixelSize;
    image.samples = QByteArray(image.width * image.height * image.components, '\0');
    getData(plane, RectT<int>(0, 0, image.width, image.height), image.samples.data(),
            unsigned(image.width * image.components), format);
    return image;
}

// Encodes samples straight through libjpeg; adjust may change the
// compressor after the defaults and before the start.
inline QByteArray encode(int width, int height, int components, J_COLOR_SPACE space,
                         const QByteArray& samples,
                         const std::function<void(jpeg_compress_struct&)>& adjust = {})
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    if (adjust) adjust(info);
    jpeg_start_compress(&info, TRUE);
    const int stride = width * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(const_cast<char*>(samples.constData())) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
    std::free(buffer);
    return bytes;
}

// A deterministic smooth test pattern.
inline QByteArray pattern(int width, int height, int components)
{
    QByteArray samples(width * height * components, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                samples[(y * width + x) * components + c] = char((x * 5 + y * 3 + c * 60) & 0xFF);
    return samples;
}

// The marker segments before the first scan: code and payload (no length).
struct Segment
{
    int marker;
    QByteArray payload;
};

inline std::vector<Segment> segments(const QByteArray& jpeg)
{
    std::vector<Segment> list;
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        list.push_back({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return list;
}

// The bytes of one marker segment with its length.
inline QByteArray segment(int marker, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.append(char(0xFF)).append(char(marker));
    const int length = payload.size() + 2;
    bytes.append(char(length >> 8)).append(char(length & 0xFF));
    return bytes + payload;
}

// A JPEG with extra segments right after SOI.
inline QByteArray withSegments(const QByteArray& jpeg, const QByteArray& inserted)
{
    return jpeg.left(2) + inserted + jpeg.mid(2);
}

} // namespace jpegtest
