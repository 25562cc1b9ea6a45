// What the AES tests reach beyond the public primitive.
#ifndef PDF_DOCUMENT_KL_AES_IMP_H_
#define PDF_DOCUMENT_KL_AES_IMP_H_

#include "pdf/document/kl_aes.h"

namespace aes_imp {

// Switches a keyed context's CBC decryption to the form used on processors
// without AES instructions, so that it is tested where they exist too. Does
// nothing to an unkeyed context.
void UseChunkedDecryption(PDF_AESContext* context);

}  // namespace aes_imp

#endif  // PDF_DOCUMENT_KL_AES_IMP_H_
