// Private to the PNG module and its reader: libpng set up as this system
// uses it (memory through the memory manager, errors into a module's
// last-error buffer and back to the recovery point of the guarded call,
// warnings discarded) and the attributes a PNG header tells.
//
// Library errors jump (longjmp) to the png_jmpbuf of the running call. Every
// function that sets one holds only plain data in its frame, so a jump never
// skips a destructor.
#ifndef PDF_CODECS_KL_PNG_IMP_H_
#define PDF_CODECS_KL_PNG_IMP_H_

#include <png.h>

#include "base/kl_types.h"

class CKL_ImageAttributes;

// Creates read (write false) or write structures whose error function copies
// the message into error_text (256 bytes) and jumps back. Null when libpng
// refuses or memory runs out.
png_structp KL_PngCreate(bool write, char* error_text);

// Raises a library error with message (copied into the error text first).
[[noreturn]] void KL_PngError(png_structp png, const char* message);

// Fills attrs from the chunks read so far: pHYs in pixels per metre (unit 3,
// else 0 and no resolution), the tIME chunk or a "Time" text as the time
// text, an "Author" text as the author.
void KL_PngLoadAttribute(png_structp png, png_infop info, CKL_ImageAttributes* attrs);

// The file gamma the decoders assume: 0.45455 with an sRGB chunk or without
// a gAMA chunk, else the gAMA value.
double KL_PngFileGamma(png_structp png, png_infop info);

// The bytes of filtered rows the header in info declares: a filter byte and
// the packed samples of each row of each interlace pass that has pixels.
// Saturates at the largest KL_UINT64.
KL_UINT64 KL_PngFilteredBytes(png_structp png, png_infop info);

#endif  // PDF_CODECS_KL_PNG_IMP_H_
