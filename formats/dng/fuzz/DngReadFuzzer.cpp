// Fuzz target of the DNG reader: the metadata pass, the codec choice, the
// check of the data present against the declared size, the raw read at full
// and reduced size, and the level steps that follow it, each from a fresh
// device over the same bytes. Seeded with small files of the test writer. A
// raw image the harness cannot afford to develop under the sanitizers (a
// million pixels take seconds) stops after the metadata pass, so real-sized
// seeds fuzz their structure instead of timing out.
#include "formats/dng/fuzz/RawFuzzCap.h"
#include "formats/dng/tests/DngOpen.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>

using namespace Qorva::Document::FileFormat;

namespace {

void develop(DngFileStruct& dng, Qorva::DataStorage::PixelPlane& plane)
{
    dng.ApplyOpcodeList(plane, dng.opcodeList1);
    dng.Linearize(plane, nullptr);
    dng.ApplyOpcodeList(plane, dng.opcodeList2);
    const bool four = plane.channelSet(Qorva::DataStorage::ChannelFilterColor).count == 4;
    if (dng.demosaiced) {
        if (four)
            dng.FindWhiteLevel<4, SensorColor3, 4>(plane);
        else
            dng.FindWhiteLevel<3, SensorColor3, 3>(plane);
    } else if (four) {
        dng.FindWhiteLevel<4, SensorColor, 1>(plane);
    } else if (dng.cfa6x6) {
        dng.FindWhiteLevel<3, SensorColor6x6, 1>(plane);
    } else if (dng.exrLayout) {
        dng.FindWhiteLevel<3, SensorColorEXR, 1>(plane);
    } else if (dng.cfaLayout == 2) {
        dng.FindWhiteLevel<3, SensorColor2, 1>(plane);
    } else {
        dng.FindWhiteLevel<3, SensorColor, 1>(plane);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (int reduced = 0; reduced < 2; ++reduced) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        try {
            DngFileStruct dng(&device);
            PContainerNode root;
            if (!dng.ReadMetaData(root) || !LarkfenFuzz::AffordableSides(dng.sensorWidth, dng.sensorHeight))
                continue;
            dng.SetCodec();
            dng.CheckDataPresent();
            Qorva::DataStorage::PixelPlane plane;
            if (reduced)
                DngTestFiles::ReadChosenReducedImage(dng, plane);
            else
                DngTestFiles::ReadChosenImage(dng, plane);
            develop(dng, plane);
        } catch (...) {
            // Every refusal is an exception or false; only crashes count.
        }
    }
    return 0;
}
