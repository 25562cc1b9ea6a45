// Version-4 (random) GUIDs as 16 bytes, and their text form.
#ifndef BASE_KL_GUID_H_
#define BASE_KL_GUID_H_

#include "base/fwd.h"
#include "base/kl_types.h"

// Fills 16 bytes from KL_Random_GenerateCrypto, or from KL_Random_GenerateMT
// when that fails, then sets the version: the high half of byte 6 becomes 4.
// The variant bits of byte 8 are left as generated. Never fails.
void KL_GUID_CreateV4(KL_BYTE guid[16]);

// Replaces text by the 16 bytes in order as 32 upper-case hexadecimal digits;
// with dashes, a "-" follows bytes 4, 6, 8 and 10 (8-4-4-4-12, 36
// characters). On allocation failure text is left empty.
void KL_GUID_ToString(const KL_BYTE guid[16], CKL_ByteString& text, bool dashes);

#endif  // BASE_KL_GUID_H_
