// Fuzz target of the ICC profile reader: every input is read as an embedded
// profile; what reads is written, read again, and its lookup tables are
// evaluated, so that a damaged profile that slips through shows at once.
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

void Exercise(const Qorva::CMM::cProfile& p)
{
    for (const auto& [sig, object] : p.Tags()) {
        const Qorva::CMM::cLUT* lut = p.Tag<Qorva::CMM::cLUT>(sig);
        if (!lut || !lut->IsSetUp()) continue;
        std::uint16_t in[16] = {};
        std::uint16_t out[16];
        for (std::uint16_t v : {0, 0x1234, 0x8000, 0xFFFF}) {
            for (std::uint16_t& w : in)
                w = v;
            lut->Eval(in, out);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(&Silent), true);
    (void)quiet;
    Qorva::CMM::cProfile p;
    if (!p.Load(data, (unsigned long)size)) return 0;
    Exercise(p);
    QBuffer buffer;
    if (!p.Save(buffer)) return 0;
    const QByteArray saved = buffer.data();
    Qorva::CMM::cProfile back;
    if (back.Load(reinterpret_cast<const unsigned char*>(saved.constData()), (unsigned long)saved.size()))
        Exercise(back);
    return 0;
}
