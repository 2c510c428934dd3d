// The exposure functions the tone curve is composed of: a linear ramp with a
// rounded toe at the black point, and the exposure tone that darkens for a
// negative exposure and applies the default filmic table to scene-referred data.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

class FunctionExposureRamp
{
public:
    FunctionExposureRamp(double white, double black, double minBlack);
    virtual ~FunctionExposureRamp() = default;
    virtual double Evaluate(double x) const;

    double slope;
    double black;
    double radius;
    double qScale;
};

class FunctionExposureTone
{
public:
    FunctionExposureTone(double exposure, unsigned short outputReferred);
    virtual ~FunctionExposureTone() = default;
    virtual double Evaluate(double x) const;

    bool isNop;
    double slope = 0;
    double a = 0, b = 0, c = 0;
    unsigned short outputReferred;
};

// The default tone table: 1,025 entries, entry i the output for input i / 1024.
const float* DefaultToneTable();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
