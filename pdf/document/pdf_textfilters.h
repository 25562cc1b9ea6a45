// Whole-buffer decoders of the ASCII85Decode, ASCIIHexDecode and
// RunLengthDecode filters (ISO 32000 7.4.2, 7.4.3, 7.4.5), used by the stream
// filter chain and by inline-image parsing, where the consumed count tells
// where the encoded data ends.
#ifndef PDF_DOCUMENT_PDF_TEXTFILTERS_H_
#define PDF_DOCUMENT_PDF_TEXTFILTERS_H_

#include "base/kl_types.h"

// Decodes ASCII85 data up to the first byte that cannot be part of it (such
// as the "~" of the end mark "~>"). White space (tab, LF, CR, space) is
// skipped, "z" stands for four zero bytes, and a final partial group of n
// digits gives n - 1 bytes. Returns the bytes consumed (the stopping byte
// counts, and a ">" right after it too); *dest is an owned block of
// *dest_size bytes, release with KL_Free. 0, with *dest null, when the input
// holds no ASCII85 byte at all; -1, with *dest null, when the output would
// be too large for one block or memory runs out.
KL_INT32 PDF_DecodeASCII85(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                           KL_UINT32* dest_size);

// Decodes hexadecimal digit pairs (either case) up to ">" or the end, skipping
// every other byte; an odd last digit is completed with 0. Returns the bytes
// consumed (through the ">"); *dest is an owned block (also for no output) of
// *dest_size bytes, release with KL_Free. -1, with *dest null, when memory
// runs out.
KL_INT32 PDF_DecodeASCIIHex(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                            KL_UINT32* dest_size);

// Decodes runs up to the end-of-data byte 128: a length byte n of 0-127
// copies the next n + 1 bytes, 129-255 repeats the next byte 257 - n times.
// A run cut short by the end of the input is completed with zero bytes.
// Returns the bytes consumed (through the end-of-data byte, or the whole
// input when it has none); *dest is an owned block (also for no output) of
// *dest_size bytes, release with KL_Free. -1, with *dest null, when the
// output would be too large for one block or memory runs out.
KL_INT32 PDF_DecodeRunLength(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                             KL_UINT32* dest_size);

#endif  // PDF_DOCUMENT_PDF_TEXTFILTERS_H_
