// Private to the base library: the strict UTF-8 codec in the form file names
// take, for the file functions' wide paths (kl_file.h).
#ifndef BASE_KL_ENCODING_IMP_H_
#define BASE_KL_ENCODING_IMP_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"

namespace encoding_detail {

// The bytes as UTF-16: well-formed UTF-8 decoded, every other byte carried
// as U+DC00 + the byte. Empty on allocation failure.
CKL_WideString DecodeFileName(const CKL_ByteStringView& name);
// The inverse: UTF-8, with U+DC80..U+DCFF back to their bytes. False (and
// *bytes empty) for another unpaired surrogate or on allocation failure.
bool EncodeFileName(const CKL_WideStringView& name, CKL_ByteString* bytes);

}  // namespace encoding_detail

#endif  // BASE_KL_ENCODING_IMP_H_
