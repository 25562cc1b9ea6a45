#include "pdf/document/cpdf_decryptfilter.h"

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_objectcipher.h"

CPDF_DecryptFilter::CPDF_DecryptFilter(CPDF_ObjectCipher* cipher, KL_UINT32 objnum,
                                       KL_UINT32 generation)
    : cipher_(cipher), objnum_(objnum), generation_(generation) {}

CPDF_DecryptFilter::~CPDF_DecryptFilter() {
  if (!open_) return;
  CKL_BinaryBuf scratch;
  (void)cipher_->EndDecrypt(context_, scratch);
}

void CPDF_DecryptFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (!open_) {
    context_ = cipher_->BeginDecrypt(objnum_, generation_);
    open_ = true;
  }
  if (!cipher_->DecryptChunk(context_, src, size, out)) ReportEOF(0);
}

void CPDF_DecryptFilter::Finish(CKL_BinaryBuf& out) {
  if (!open_) return;
  open_ = false;
  (void)cipher_->EndDecrypt(context_, out);
}
