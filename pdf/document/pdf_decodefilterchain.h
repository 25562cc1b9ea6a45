// Decoding of a stream's data held whole in memory through the Filter and
// DecodeParms entries of its dictionary (ISO 32000 7.4), and the scanline
// decoders that image loading uses for an image's last, undecoded filter.
//
// The decoders are the codec modules the PDF module registry holds (flate,
// LZW and predictors; CCITT fax) and the ASCII85, ASCIIHex and RunLength
// whole-buffer decoders. The chain applies those filters here and hands
// every other filter (DCTDecode, JPXDecode, JBIG2Decode, CCITTFaxDecode,
// Crypt ...) back undecoded, by name, for the image loader.
#ifndef PDF_DOCUMENT_PDF_DECODEFILTERCHAIN_H_
#define PDF_DOCUMENT_PDF_DECODEFILTERCHAIN_H_

#include <memory>

#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_ScanlineReader;

// Applies the stream dictionary's filters in order to size bytes at data.
// A filter this chain does not decode stops it: its name (the abbreviations
// DCT and CCF written out) goes to *image_filter and its DecodeParms to
// *image_params (borrowed from dict; null when it has none). With
// keep_last_flate a FlateDecode that is the last filter is handed back the
// same way, for a flate scanline decoder. estimated_size (0 = none) is the
// expected output of the last filter.
// True when a Filter entry was processed: *decoded is data itself when no
// filter was applied, else an owned block of *decoded_size bytes, release
// with KL_Free; *image_filter is empty and *image_params null when the
// whole chain was applied. False, with *decoded null, when there is no
// Filter (or it is neither a name nor an array of names), when a decoder
// fails or its parameters are refused, or when memory runs out.
[[nodiscard]] bool PDF_DecodeFilterChain(const KL_BYTE* data, KL_UINT32 size,
                                         const CPDF_Dictionary* dict, KL_BYTE** decoded,
                                         KL_UINT32* decoded_size, CKL_ByteString* image_filter,
                                         const CPDF_Dictionary** image_params,
                                         KL_UINT32 estimated_size, bool keep_last_flate);

// Inflates (or, with lzw, LZW-decodes) size bytes at data with the
// predictor and EarlyChange of params (may be null: no predictor), through
// the registry's flate module. Returns the source bytes consumed; *decoded
// is an owned block of *decoded_size bytes, release with KL_Free. 0 with
// *decoded null when the parameters are refused (a negative Colors,
// BitsPerComponent or Columns, or a product above 0x7FFFFFF8) or there is no
// flate module; -1 with *decoded null when decoding fails.
KL_INT32 PDF_InflateOrUnLZW(bool lzw, const KL_BYTE* data, KL_UINT32 size,
                            const CPDF_Dictionary* params, KL_UINT32 estimated_size,
                            KL_BYTE** decoded, KL_UINT32* decoded_size);

// Returns an owned scanline decoder for a FlateDecode image of width x
// height pixels of components x bits_per_component bits over data, which
// is borrowed and must outlive it; params (may be null) is the filter's
// DecodeParms. Null when the parameters are refused, there is no flate
// module, or the module makes no decoder.
std::unique_ptr<CKL_ScanlineReader> PDF_NewFlateReader(const KL_BYTE* data, KL_UINT32 size,
                                                       KL_INT32 width, KL_INT32 height,
                                                       KL_INT32 components,
                                                       KL_INT32 bits_per_component,
                                                       const CPDF_Dictionary* params);

// Whether a CCITTFaxDecode image of Columns x Rows may be decoded: Columns
// in 1..65535 and Rows in 0..65535 (0: up to the end of the data).
bool PDF_FaxParamsAcceptable(KL_INT32 Columns, KL_INT32 Rows);

// Returns an owned scanline decoder for a CCITTFaxDecode image over data,
// which is borrowed and must outlive it; params (may be null) is the
// filter's DecodeParms. The image's height, when above 0, is the number of
// lines decoded, whatever Rows says. Null when Columns is outside 1..65535
// or Rows outside 0..65535, there is no fax module, or the module makes no
// decoder.
std::unique_ptr<CKL_ScanlineReader> PDF_NewFaxReader(const KL_BYTE* data, KL_UINT32 size,
                                                     KL_INT32 width, KL_INT32 height,
                                                     const CPDF_Dictionary* params);

// Flate-compresses size bytes at data through the registry's flate module.
// True with *encoded an owned block of *encoded_size bytes (release with
// KL_Free); false, with *encoded null, when there is no flate module or the
// module fails.
bool PDF_Deflate(const KL_BYTE* data, KL_UINT32 size, KL_BYTE** encoded, KL_UINT32* encoded_size);

// Inflates size bytes at data (no predictor, no size estimate) through the
// registry's flate module. Returns the source bytes consumed with *decoded
// an owned block of *decoded_size bytes (release with KL_Free); 0 with
// *decoded null when there is no flate module; -1 when decoding fails.
KL_INT32 PDF_Inflate(const KL_BYTE* data, KL_UINT32 size, KL_BYTE** decoded,
                     KL_UINT32* decoded_size);

#endif  // PDF_DOCUMENT_PDF_DECODEFILTERCHAIN_H_
