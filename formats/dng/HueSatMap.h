// The hue/saturation/value table of a DNG camera profile applied to a linear
// RGB plane: each pixel's hue, saturation and value looked up in the table,
// interpolated between its divisions, and the shift and factors applied.
#pragma once

#include "formats/dng/DngFileStruct.h"

#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingProgress.h"
#include "raster/select/SimplePointProcessingT.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Hue in sixths of the circle (0 red, 2 green, 4 blue), single precision.
void RGBtoHSV(float r, float g, float b, float& h, float& s, float& v);
// False when the hue lies a full turn or more outside 0 to 6: nothing written.
bool HSVtoRGB(float h, float s, float v, float& r, float& g, float& b);

// In place on the 16-bit Red, Green and Blue channels. The table is read
// where it lies: the caller's vector outlives the processor. Needs H >= 1,
// S >= 2, V >= 1 and H x S x V entries (see Usable).
class ProcessingHueSatMap
    : public DataStorage::SimplePointProcessingT<ProcessingHueSatMap, DataStorage::ProgressIsolation>
{
public:
    ProcessingHueSatMap(DataStorage::PixelPlane& plane, uint32_t hueDivisions, uint32_t satDivisions,
                        uint32_t valDivisions, const std::vector<DngFileStruct::HSBModify>& table,
                        float scale);

    // Whether divisions and table make a table that can be applied.
    static bool Usable(uint32_t hueDivisions, uint32_t satDivisions, uint32_t valDivisions,
                       const std::vector<DngFileStruct::HSBModify>& table);

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        m_red.prepare(tile);
        m_green.prepare(tile);
        m_blue.prepare(tile);
        r = reinterpret_cast<unsigned short*>(m_red.data());
        g = reinterpret_cast<unsigned short*>(m_green.data());
        b = reinterpret_cast<unsigned short*>(m_blue.data());
        return r && g && b ? DataStorage::ProcessAll : DataStorage::SkipTile;
    }

    void processPoint(unsigned int pos);

private:
    DataStorage::RWDataChannelPositionHolder m_red, m_green, m_blue;
    uint32_t V;
    float hScale, sScale, vScale;
    int maxHueIndex, maxSatIndex, maxValIndex;
    const DngFileStruct::HSBModify* table;
    int hueStep, valStep;
    float scale;
    unsigned short *r = nullptr, *g = nullptr, *b = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
