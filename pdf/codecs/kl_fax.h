// CCITT fax coding (ITU-T T.4 one- and two-dimensional, ITU-T T.6): the line
// decoders, the whole-image Group 4 decoder and the Group 4 line encoder.
//
// Conventions shared by every function here:
// - Coded data is read and written most significant bit first. Positions in
//   coded data are bit positions counted from the first byte; they are passed
//   by reference and advanced. Sizes of coded data are in bits (KL_INT32)
//   unless a byte count is named.
// - A line buffer holds one bit per pixel, most significant bit first, with
//   1 = white and 0 = black. A fresh line and the initial reference line are
//   all white (bytes 0xFF). Pixel positions count from 0; -1 stands for the
//   imaginary white pixel before the line.
// - A line buffer of width w is at least (w + 7) / 8 bytes long; nothing here
//   reads or writes past that, whatever the coded data says.
#ifndef PDF_CODECS_KL_FAX_H_
#define PDF_CODECS_KL_FAX_H_

#include "base/kl_types.h"

// The first position at or after start (a negative start counts as 0) whose
// pixel is 1 (bit true) or 0 (bit false); width when start >= width or there is
// none before width. Never fails.
KL_INT32 KL_FaxFindBit(const KL_BYTE* line, KL_INT32 width, KL_INT32 start, bool bit);

// The changing elements b1 and b2 of the reference line for the coding
// position a0 whose current colour is a0_white (T.4 4.2.1.3.1). When no b1
// exists both are width.
void KL_FaxFindB1B2(const KL_BYTE* ref, KL_INT32 width, KL_INT32 a0, bool a0_white, KL_INT32& b1,
                    KL_INT32& b2);

// Clears the bits [start, end) of the line, clamped to [0, width); an empty
// range does nothing.
void KL_FaxFillBlack(KL_BYTE* line, KL_INT32 width, KL_INT32 start, KL_INT32 end);

// Reads one run length of the given colour: make-up codes followed by the
// terminating code. -1 when a code is not a run code (the position then moves
// on by the longest code length, 12 bits for white and 13 for black) or when
// the data ends inside a code (the position is then at the end).
KL_INT32 KL_FaxGetRun(bool white, const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos);

// Skips an EOL (at least 11 zero bits and a 1). True when a 1 bit was found:
// the EOL is consumed when at least 11 zero bits came before it, otherwise the
// position stays. False when the data ends first; the position is then at the
// end.
bool KL_FaxSkipEOL(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos);

// Whether an end of block starts at bitpos: two EOLs in a row (Group 4's
// EOFB, the first two of Group 3's RTC), counting one already skipped after
// the previous line when eol_skipped. With K > 0 (two-dimensional Group 3)
// each EOL after the first may carry its one-dimensional tag bit. Fill
// before an EOL makes it longer, not two of them. False when a line starts
// there or the data ends first. Never fails.
bool KL_FaxAtEndOfBlock(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 bitpos, KL_INT32 K,
                        bool eol_skipped);

// The position a byte-aligned coding puts the next line at. Writers pad in
// front of an EOL so that the EOL ends on the boundary: when such an EOL
// starts at bitpos the position stays, since rounding up would eat the EOL's
// zeros and leave its tail to be read as data. Otherwise bitpos rounded up
// to a byte.
// Never fails.
KL_INT32 KL_FaxAlignedLineStart(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 bitpos);

// Decodes one two-dimensional line (T.4 4.2 / T.6) against the reference line
// into line, which must be white on entry (only black is written). True when
// the line is complete (or an EOL ended it), false when the data ran out; the
// decoded part stays in the line either way. Bad run codes count as a run of
// -1; extension codes are skipped (uncompressed mode is not supported).
bool KL_FaxDecode2DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                        const KL_BYTE* ref, KL_INT32 width);

// Decodes one one-dimensional (Modified Huffman) line into line, which must be
// white on entry. True when the line is complete, or when a bad code was met
// and decoding resynchronised after the next 1 bit; false when the data ran
// out.
bool KL_FaxDecode1DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                        KL_INT32 width);

// Decodes height rows of Group 4 (T.6, MMR) data into dest, row r at
// dest + r x pitch (pitch 0 means (width + 7) / 8), starting at bit bitpos of
// the src_size bytes at src; bitpos is left after the last row. Rows come out
// with 1 = white; rows after the data runs out stay white. There is no EOL
// handling. Nothing is decoded (and bitpos stays) when width or height is not
// positive, when pitch is below (width + 7) / 8 or when the reference line
// cannot be allocated. The context is not used.
void KL_FaxG4DecodeImage(void* context, const KL_BYTE* src, KL_UINT32 src_size, KL_INT32& bitpos,
                         KL_BYTE* dest, KL_INT32 width, KL_INT32 height, KL_INT32 pitch);

// Writes the length low bits of code at bitpos into dest, which holds
// dest_bits bits and is zero from bitpos on (only 1 bits are set); bitpos
// advances by length. Bits that would land at or past dest_bits are dropped.
void KL_FaxPutBits(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_UINT32 code,
                   KL_INT32 length);

// Writes a run length of the given colour: a 2560 make-up code per whole 2560,
// then a make-up code for the remaining multiple of 64 when there is one, then
// the terminating code of the remainder modulo 64.
void KL_FaxPutRun(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_INT32 run, bool white);

// Bytes of a zeroed bit buffer that always hold one line of width pixels
// coded by KL_FaxEncode2DLine, plus 7 bits carried from the line before; 0
// when width is not positive or so large that bit positions cannot address
// the buffer.
KL_INT32 KL_FaxEncodeLineBytes(KL_INT32 width);

// Codes one line (src, 1 = white) two-dimensionally against ref (T.6) into the
// zeroed bit buffer dest of dest_bits bits, from bitpos on.
void KL_FaxEncode2DLine(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, const KL_BYTE* src,
                        const KL_BYTE* ref, KL_INT32 width);

#endif  // PDF_CODECS_KL_FAX_H_
