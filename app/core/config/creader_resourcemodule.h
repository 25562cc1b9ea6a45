// A module's resources as a caller hands them to the language services: the
// object model implements it over a plug-in's module.
#ifndef APP_CORE_CONFIG_CREADER_RESOURCEMODULE_H_
#define APP_CORE_CONFIG_CREADER_RESOURCEMODULE_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_ResourceModule {
 public:
  virtual ~CReader_ResourceModule() = default;
  virtual HRSRC FindResource(LPCWSTR name, LPCWSTR type) = 0;
  virtual HGLOBAL LoadResource(HRSRC resource) = 0;
  virtual LPVOID LockResource(HGLOBAL data) = 0;
  virtual void UnlockResource(HGLOBAL data) = 0;
  virtual BOOL FreeResource(HGLOBAL data) = 0;
  // The resource's size in bytes, so its template is never read past its
  // end; 0 when unknown (the template is then not read).
  virtual DWORD SizeofResource(HRSRC resource) = 0;
  // The module's string id into text, which is also answered; empty when
  // it has none.
  virtual CKL_WideString LoadString(CKL_WideString& text, UINT id) = 0;
};

#endif  // APP_CORE_CONFIG_CREADER_RESOURCEMODULE_H_
