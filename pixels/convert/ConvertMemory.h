// Conversion of runs and blocks of samples between the element types of the
// pixel store (-1 unsigned 8-bit, -2 unsigned 16-bit, -3 float, -4 double,
// and opaque n-byte elements, which are only copied to the same type). This is
// the one place where the arithmetic of a type change is defined.
//
// Float samples stored into an integer type are rounded half away from zero
// and saturate to the integer range; NaN gives 0.
#pragma once

namespace Qorva {
namespace DataStorage {

// count contiguous elements. False, with a critical message and nothing
// written, for an unsupported pair of types.
bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count);

// count elements, read srcStep and written dstStep bytes apart.
bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count, int dstStep, int srcStep);

// A block of width x height elements: element (r, c) is read at
// src + r * srcStride + c * srcStep and written at dst + r * dstStride + c * dstStep.
bool convertMemory2D(void* dst, const void* src, int dstType, int srcType, int width, int height, int dstStep,
                     int srcStep, int dstStride, int srcStride);

} // namespace DataStorage
} // namespace Qorva
