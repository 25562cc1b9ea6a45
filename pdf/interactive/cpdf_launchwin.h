// CPDF_LaunchWin: a handle over the "Win" dictionary of a Launch action
// (ISO 32000-1, 12.6.4.5): the file to run or open, its folder, the verb
// and the parameters, each as bytes in the system code page.
//
// The handle holds one pointer and owns nothing; over a null dictionary
// every reader answers an empty string.
#ifndef PDF_INTERACTIVE_CPDF_LAUNCHWIN_H_
#define PDF_INTERACTIVE_CPDF_LAUNCHWIN_H_

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"

class CPDF_LaunchWin {
 public:
  // Borrowed: the "Win" dictionary (CPDF_Action::GetWinParam), may be null.
  explicit CPDF_LaunchWin(const CPDF_Dictionary* dict) : dict_(dict) {}

  const CPDF_Dictionary* GetDict() const { return dict_; }

  // "F".
  CKL_ByteString GetFileName() const;
  // "D".
  CKL_ByteString GetDefaultDir() const;
  // "O": "open" or "print" as the file gives it.
  CKL_ByteString GetOperation() const;
  // "P".
  CKL_ByteString GetParameters() const;

 private:
  CKL_ByteString Entry(const char* key) const;

  const CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_LAUNCHWIN_H_
