// Fuzz target of the layered document format: one input probed, asked for
// its image facts, thumbnail sizes, thumbnails from the stored JPEG and from
// the flattened image, its metadata, its flattened plane and its whole
// document, each from a fresh device over the same bytes. Seeded with files
// of the writer and damaged copies of them.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/qorva/FileFormatQorva.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <memory>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

// GCC tells of AddressSanitizer by the macro, clang by the feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARKFEN_QORVA_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LARKFEN_QORVA_FUZZ_ASAN)
// The font configuration's cache and the offscreen platform's screen are
// not ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Text layers lay out through the font system, which needs the GUI
    // application object.
    static int argc = 1;
    static char name[] = "layered_format_fuzzer";
    static char* argv[] = {name, nullptr};
    // Never destroyed: fonts loaded through it stay reachable to the end.
    static QGuiApplication* const app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatQorva format;
    auto device = [&bytes] {
        auto buffer = std::make_unique<QBuffer>(&bytes);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    };
    {
        ImageInfoStruct info;
        format.GetImageInfo(device().get(), info);
    }
    format.GetThumbnailSizes(device().get());
    for (unsigned side : {64u, 300u}) {
        QImage image;
        format.LoadThumbnail(device().get(), image, side, nullptr);
    }
    {
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        format.LoadMetaInfo(device().get(), metadata);
    }
    {
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        QImage thumbnail;
        format.LoadPlane(device().get(), plane, profile, metadata, &thumbnail, nullptr);
    }
    {
        snapshots_t snapshots;
        format.LoadData(device().get(), snapshots, nullptr);
    }
    return 0;
}
