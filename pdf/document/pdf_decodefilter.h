// Building the progressive decoding chain of a stream: one CPDF_DataFilter per
// entry of its Filter, in order. Filters are recognised by the first four
// bytes of their names; unlike the whole-buffer chain, CCITTFaxDecode and
// DCTDecode are decoded here, RunLengthDecode only by its full name, and an
// unknown filter ends the chain.
#ifndef PDF_DOCUMENT_PDF_DECODEFILTER_H_
#define PDF_DOCUMENT_PDF_DECODEFILTER_H_

#include <memory>

#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_DataFilter;

// Returns an owned filter for the filter name with its DecodeParms (params,
// may be null); width and height are the image's, used by the fax filter
// when Columns is 0 or Rows absent. A FlateDecode or LZWDecode filter with a
// Predictor above 1 comes with its predictor filter after it. Null for a
// name that is not decoded here, for refused parameters (as the whole-buffer
// decoders refuse them), when the registry has no JPEG module (DCTDecode),
// or when memory runs out.
std::unique_ptr<CPDF_DataFilter> PDF_NewDecodeFilter(const CKL_ByteString& name,
                                                     const CPDF_Dictionary* params, KL_INT32 width,
                                                     KL_INT32 height);

// Returns the owned chain for the stream dictionary's Filter and DecodeParms
// (first filter; the others hang behind it). The first filter that cannot
// be made ends the chain there. Null when there is no Filter or no filter
// could be made.
std::unique_ptr<CPDF_DataFilter> PDF_NewDecodeFilterChain(const CPDF_Dictionary* dict);

#endif  // PDF_DOCUMENT_PDF_DECODEFILTER_H_
