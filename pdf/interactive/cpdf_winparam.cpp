#include "pdf/interactive/cpdf_winparam.h"

#include "pdf/document/cpdf_dictionary.h"

CKL_ByteString CPDF_WinParam::Entry(const char* key) const {
  return dict_ ? dict_->GetString(key) : CKL_ByteString();
}

void CPDF_WinParam::Store(const char* key, const CKL_ByteString& bytes) {
  if (dict_) dict_->PutString(key, bytes);
}

CKL_ByteString CPDF_WinParam::GetFileName() const { return Entry("F"); }
void CPDF_WinParam::SetFileName(const CKL_ByteString& name) { Store("F", name); }
CKL_ByteString CPDF_WinParam::GetDefaultDir() const { return Entry("D"); }
void CPDF_WinParam::SetDefaultDir(const CKL_ByteString& dir) { Store("D", dir); }
CKL_ByteString CPDF_WinParam::GetOperation() const { return Entry("O"); }
void CPDF_WinParam::SetOperation(const CKL_ByteString& operation) { Store("O", operation); }
CKL_ByteString CPDF_WinParam::GetParameter() const { return Entry("P"); }
void CPDF_WinParam::SetParameter(const CKL_ByteString& parameter) { Store("P", parameter); }
