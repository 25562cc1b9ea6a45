// CKL_TextFontManager: finds and shares the text fonts of the XFA engine. It
// lists the installed faces once, matches requests by code page, character
// set, language, character or family against that list, and keeps every
// font it makes in request-keyed tables so that a repeated request answers
// the same object. Used from the one thread that builds and draws forms, so
// it takes no lock.
#ifndef XFA_FOUNDATION_FONTS_CKL_TEXTFONTMANAGER_H_
#define XFA_FOUNDATION_FONTS_CKL_TEXTFONTMANAGER_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/kl_types.h"
#include "xfa/foundation/fonts/kl_enumsystemfonts.h"
#include "xfa/foundation/fonts/kl_fontdescriptor.h"

class CKL_Stream;
class CKL_TextFont;

// Every font returned carries a reference for the caller; null when nothing
// matches or loading fails.
class CKL_TextFontManager {
 public:
  CKL_TextFontManager(KL_FontEnumerator enumerator, KL_FontMatchFunc match, void* user_data);
  CKL_TextFontManager(const CKL_TextFontManager&) = delete;
  CKL_TextFontManager& operator=(const CKL_TextFontManager&) = delete;

  // Destroys the manager and drops its reference to every font it made.
  // Fonts still held elsewhere stay usable and no longer call it.
  void Release() { delete this; }
  CKL_TextFont* GetDefFontByCodePage(KL_UINT16 code_page, KL_UINT32 styles, const char16_t* family);
  CKL_TextFont* GetDefFontByCharset(KL_UINT8 charset, KL_UINT32 styles, const char16_t* family);
  CKL_TextFont* GetDefFontByUnicode(char16_t ch, KL_UINT32 styles, const char16_t* family);
  CKL_TextFont* GetDefFontByLanguage(KL_UINT16 language, KL_UINT32 styles, const char16_t* family);
  CKL_TextFont* GetDerivedFont(CKL_TextFont* font, KL_UINT32 styles, KL_UINT16 code_page);
  // With take_over the font takes the caller's stream reference (only when
  // it loads).
  CKL_TextFont* LoadFontFromStream(CKL_Stream* stream, const char16_t* family, KL_UINT32 styles,
                                   KL_UINT16 code_page, bool take_over);
  CKL_TextFont* LoadFontFromFile(const char16_t* path);
  // data is borrowed and must outlive the font.
  CKL_TextFont* LoadFontFromMemory(const KL_BYTE* data, KL_INT32 size);
  CKL_TextFont* LoadFont(const char16_t* family, KL_UINT32 styles, KL_UINT16 code_page);
  void ClearFontCache();
  // Forgets font everywhere without releasing it (a dying font calls this).
  void RemoveFont(CKL_TextFont* font);

  const std::vector<KL_FontDescriptor>& GetDescriptors() const { return descriptors_; }
  // What fonts hold to reach the manager; it reads null once the manager is
  // gone.
  std::shared_ptr<CKL_TextFontManager*> GetLink() const { return link_; }

 private:
  ~CKL_TextFontManager();

  using FontMap = std::unordered_map<KL_UINTPTR, CKL_TextFont*>;

  const KL_FontDescriptor* FindDescriptor(const char16_t* family, KL_UINT32 styles, bool exact,
                                          KL_UINT16 code_page, KL_UINT32 range_bit, char16_t ch);
  // Lists a font the manager made (the list holds the maker's reference).
  void AddToList(CKL_TextFont* font);
  bool IsListed(const CKL_TextFont* font) const;

  KL_FontEnumerator enumerator_;
  KL_FontMatchFunc match_;
  void* user_data_;
  std::vector<KL_FontDescriptor> descriptors_;
  std::vector<CKL_TextFont*> fonts_;
  FontMap by_code_page_;
  FontMap by_family_;
  FontMap by_unicode_;
  FontMap by_data_;
  FontMap by_path_;
  FontMap by_stream_;
  FontMap derived_;
  std::shared_ptr<CKL_TextFontManager*> link_;
};

// A null match function selects KL_MatchFontDefault; a null enumerator
// lists nothing. Null when memory fails.
CKL_TextFontManager* KL_CreateTextFontManager(KL_FontEnumerator enumerator, KL_FontMatchFunc match,
                                              void* user_data);

// The family key of the request tables: the hash of the family name,
// "Bold", "Italic" as the styles say, and one unit holding extra (the code
// page or the Unicode range bit).
KL_UINT32 KL_FontFamilyKey(const char16_t* family, KL_UINT32 styles, KL_UINT16 extra);

#endif  // XFA_FOUNDATION_FONTS_CKL_TEXTFONTMANAGER_H_
