// Moving 8-bit samples between pixels of three or four interleaved samples
// and one row per sample: the layout change that every 8-bit RGB or CMYK
// scanline makes on its way into or out of the store's planar tiles. A
// byte-shuffle version is chosen at run time where the processor has one.
#pragma once

namespace Qorva {
namespace DataStorage {

// count pixels of n samples (n is 3 or 4) at src into n rows: sample c of
// pixel i goes to dst[c][i]. With `streaming`, rows that start 16-byte
// aligned are written past the cache straight to memory, for rows that will
// not be read again soon and are far larger in all than the cache (an
// image's new tiles); the caller then fences the stores (_mm_sfence) before
// another thread may read the rows.
void splitSamples8(const unsigned char* src, unsigned char* const* dst, int n, int count,
                   bool streaming = false);

// The reverse: src[c][i] becomes sample c of pixel i of the count pixels of
// n samples (n is 3 or 4) at dst.
void joinSamples8(const unsigned char* const* src, unsigned char* dst, int n, int count);

// One sample of each of count pixels n bytes apart (n is 3 or 4): src[i * n]
// to dst[i]. Reads no byte past the last sample read.
void pickSamples8(const unsigned char* src, unsigned char* dst, int n, int count);

} // namespace DataStorage
} // namespace Qorva
