// The image decoding of `pdfprobe stream --image`: a stream's whole filter
// chain, image filter included, through the codec modules the page layer
// uses, so that each image decoder can be checked file by file against
// other decoders.
#ifndef BENCH_PDFPROBE_IMAGE_H_
#define BENCH_PDFPROBE_IMAGE_H_

#include <string>
#include <vector>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_CodecModules;

// The samples of an image stream, without header:
// - DCTDecode: Width x N 8-bit samples a row, interleaved, as the JPEG
//   library delivers them after its colour transform (the ColorTransform
//   parameter, default 1; CMYK of an Adobe-marked file is not inverted);
// - JPXDecode: Width x N 8-bit samples a row, interleaved; N is the
//   codestream's colour channels, plus its opacity channel as the last one
//   when the image dictionary's SMaskInData is 1 or 2 or the codestream
//   declares one;
// - JBIG2Decode (with its JBIG2Globals) and CCITTFaxDecode: 1-bit rows
//   padded to a byte, 0 = black (CCITT: BlackIs1 applied).
// is_image is false, with nothing decoded, for a stream whose chain ends in
// no image filter; the caller then writes it as an ordinary stream. False
// with a text in *error when the stream cannot be read or decoded.
bool PDFProbe_DecodeImage(CKL_CodecModules* modules, const CPDF_Stream* stream, bool* is_image,
                          std::vector<KL_BYTE>* samples, std::string* error);

#endif  // BENCH_PDFPROBE_IMAGE_H_
