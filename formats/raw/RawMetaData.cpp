// The as-shot development parameters in "TMP" / "FILTER_Raw" of the reader's
// node tree; the document's metadata shows them as "/TMP/FILTER_Raw".
#include "formats/raw/CameraSensor.h"

#include "document/metadata/NodeTree.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The named sub-container, created and attached when it is absent or empty.
PContainerNode subContainer(PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (!child) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

} // namespace

void CameraSensor::SetRawMetaData(PContainerNode container, bool withToneCurve) const
{
    PContainerNode tmp = subContainer(container, "TMP");
    PContainerNode raw = subContainer(tmp, "FILTER_Raw");
    const auto add = [&raw](const char* name, const QVariant& value) { raw.AddNode(PDataNode(name, value)); };

    add("Type", QStringLiteral("Qorva::Document::Filters::PostProcessing"));
    add("Orientation", int(orientation));
    add("BitsPerSample", bitsPerSample);
    add("WhiteBalance0", multipliers[0]);
    add("WhiteBalance1", multipliers[1]);
    add("WhiteBalance2", multipliers[2]);
    if (fourColors) add("WhiteBalance3", multipliers[3]);
    add("ExposureTime", exposureTime);
    add("ColorTempAsShot", int(colorTempAsShot));
    add("TintAsShot", int(tintAsShot));
    add("ISO", iso);
    add("FocalLength", focalLength);
    add("ApertureValue", apertureValue);
    add("FNumber", fNumber);
    add("Make", make);
    add("Model", model);
    if (!lensInfo.isEmpty()) {
        PDataNode lens("LensInfo");
        for (float value : lensInfo)
            lens.AddValue(value);
        raw.AddNode(lens);
    }
    if (shutterCount != 0) add("ShutterCount", shutterCount);
    if (withToneCurve) {
        PDataNode curve("ToneCurve");
        for (unsigned short value : toneCurve)
            curve.AddValue(int(value));
        raw.AddNode(curve);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
