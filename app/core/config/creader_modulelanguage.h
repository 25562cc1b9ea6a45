// A plug-in's own language: its language files lie beside its module file
// and translate its own strings, dialogs and menus.
#ifndef APP_CORE_CONFIG_CREADER_MODULELANGUAGE_H_
#define APP_CORE_CONFIG_CREADER_MODULELANGUAGE_H_

#include <memory>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;

class CReader_ModuleLanguage {
 public:
  explicit CReader_ModuleLanguage(HMODULE module);
  ~CReader_ModuleLanguage();
  CReader_ModuleLanguage(const CReader_ModuleLanguage&) = delete;
  CReader_ModuleLanguage& operator=(const CReader_ModuleLanguage&) = delete;

  // The module path up to its last "." followed by the language's file
  // name; empty for ids outside the language table.
  CKL_WideString GetFilePath(KL_UINT16 id) const;
  // Loads the language's file; English (49011), an unknown id or a missing
  // file leave the module untranslated.
  void SelectLanguage(KL_UINT16 id);
  // Menu entries keyed by command id, pop-ups by position ("|0|2").
  void TranslateMenu(HMENU menu, LPCWSTR id);
  void TranslateDialog(HWND hwnd, LPCWSTR id);
  // The module's string: its language file, else its own string table.
  void LoadString(CKL_WideString& text, UINT id);

 private:
  HMODULE module_;
  std::unique_ptr<CKL_XMLElement> document_;
};

#endif  // APP_CORE_CONFIG_CREADER_MODULELANGUAGE_H_
