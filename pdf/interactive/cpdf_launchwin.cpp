#include "pdf/interactive/cpdf_launchwin.h"

#include "pdf/document/cpdf_dictionary.h"

CKL_ByteString CPDF_LaunchWin::Entry(const char* key) const {
  return dict_ ? dict_->GetString(key) : CKL_ByteString();
}

CKL_ByteString CPDF_LaunchWin::GetFileName() const { return Entry("F"); }

CKL_ByteString CPDF_LaunchWin::GetDefaultDir() const { return Entry("D"); }

CKL_ByteString CPDF_LaunchWin::GetOperation() const { return Entry("O"); }

CKL_ByteString CPDF_LaunchWin::GetParameters() const { return Entry("P"); }
