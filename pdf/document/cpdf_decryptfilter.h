// The first stage of the chain of an encrypted stream: progressive decryption
// of its raw bytes through the object cipher.
#ifndef PDF_DOCUMENT_CPDF_DECRYPTFILTER_H_
#define PDF_DOCUMENT_CPDF_DECRYPTFILTER_H_

#include "pdf/document/cpdf_datafilter.h"
#include "pdf/document/fwd.h"

class CPDF_DecryptFilter final : public CPDF_DataFilter {
 public:
  // Borrowed: the cipher must outlive the filter. objnum and generation
  // choose the object's key.
  CPDF_DecryptFilter(CPDF_ObjectCipher* cipher, KL_UINT32 objnum, KL_UINT32 generation);
  // Ends a decryption that is still open.
  ~CPDF_DecryptFilter() override;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf& out) override;

 private:
  CPDF_ObjectCipher* cipher_;
  KL_UINT32 objnum_;
  KL_UINT32 generation_;
  bool open_ = false;
  void* context_ = nullptr;  // owned by the cipher while open_
};

#endif  // PDF_DOCUMENT_CPDF_DECRYPTFILTER_H_
