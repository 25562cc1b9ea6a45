// CPDF_WinParam: the "Win" dictionary of a Launch action read and written
// entry by entry: the file ("F"), its folder ("D"), the verb ("O") and the
// parameters ("P"), each as bytes in the system code page. Plug-ins and the
// action editors change a launch through it.
//
// The handle holds one pointer and owns nothing; over a null dictionary
// every getter answers an empty string and every setter does nothing.
#ifndef PDF_INTERACTIVE_CPDF_WINPARAM_H_
#define PDF_INTERACTIVE_CPDF_WINPARAM_H_

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"

class CPDF_WinParam {
 public:
  // Borrowed: the "Win" dictionary (CPDF_Action::GetWinParam), may be null.
  explicit CPDF_WinParam(CPDF_Dictionary* dict) : dict_(dict) {}

  CPDF_Dictionary* GetDict() const { return dict_; }

  CKL_ByteString GetFileName() const;
  void SetFileName(const CKL_ByteString& name);
  CKL_ByteString GetDefaultDir() const;
  void SetDefaultDir(const CKL_ByteString& dir);
  CKL_ByteString GetOperation() const;
  void SetOperation(const CKL_ByteString& operation);
  CKL_ByteString GetParameter() const;
  void SetParameter(const CKL_ByteString& parameter);

 private:
  CKL_ByteString Entry(const char* key) const;
  // Stores the bytes as a string object (never hexadecimal).
  void Store(const char* key, const CKL_ByteString& bytes);

  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_WINPARAM_H_
