// Filling memory with copies of one sample (an element or a whole pixel) of
// any size: the innermost loop of fills, monotone tiles and background colours.
#pragma once

namespace Qorva {

// count copies of the size-byte sample, one after another.
void fillBySample(void* destination, const void* sample, int size, int count);

// rows rows of count consecutive copies; each row starts rowStride bytes after the previous one.
void fillBySample2D(void* destination, const void* sample, int size, int count, int rows, int rowStride);

// As above, but the copies inside a row lie sampleStride bytes apart; the bytes
// between them are left alone (one channel of interleaved pixels).
void fillBySample2D(void* destination, const void* sample, int size, int count, int rows, int sampleStride,
                    int rowStride);

// Greatest common divisor of two non-negative integers.
int gcd(int a, int b);

} // namespace Qorva
