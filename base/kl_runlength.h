// The RunLength byte scheme over plain byte buffers: a length byte 0-127
// copies the next n + 1 bytes, 129-255 repeats the next byte 257 - n times,
// 128 ends the data. The PDF filters and the resource packages both use it.
#ifndef BASE_KL_RUNLENGTH_H_
#define BASE_KL_RUNLENGTH_H_

#include <cstddef>
#include <cstdint>

// What a RunLength stream decodes to: the output size (literal runs cut off
// by the end of the input count in full: they are completed with zeros), the
// input bytes used (the end code included) and whether the end code was seen.
struct KL_RunLengthMeasure {
  uint64_t decoded_size = 0;
  uint64_t consumed = 0;
  bool ended = false;
};

// Walks the run headers only; never reads past src + size.
KL_RunLengthMeasure KL_RunLengthScan(const uint8_t* src, size_t size);

// Writes exactly KL_RunLengthScan(src, size).decoded_size bytes to out.
void KL_RunLengthDecodeInto(const uint8_t* src, size_t size, uint8_t* out);

// Encodes size bytes followed by the end code; with out null only counts.
// Returns the encoded length. Pairs of equal bytes become repeat runs, so
// the same input always gives the same bytes.
size_t KL_RunLengthEncode(const uint8_t* src, size_t size, uint8_t* out);

#endif  // BASE_KL_RUNLENGTH_H_
