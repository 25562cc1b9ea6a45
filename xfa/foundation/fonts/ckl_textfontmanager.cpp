#include "xfa/foundation/fonts/ckl_textfontmanager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/kl_unicoderange.h"

namespace ckl_textfontmanager_detail {

KL_UINT32 CodePageKey(KL_UINT16 code_page, KL_UINT32 styles) {
  KL_UINT32 key = code_page | (styles & 0xF) << 16;
  if (styles & KL_FONTSTYLE_ITALIC) key |= 1u << 20;
  if (styles & KL_FONTSTYLE_BOLD) key |= 1u << 21;
  return key;
}

KL_UINT32 DerivedKey(const CKL_TextFont* font, KL_UINT32 styles, KL_UINT16 code_page) {
  struct {
    KL_UINT64 address;
    KL_UINT32 styles;
    KL_UINT32 code_page;
  } key{reinterpret_cast<KL_UINTPTR>(font), styles, code_page};
  static_assert(sizeof(key) == 16);
  return KL_ByteStringHash(reinterpret_cast<const char*>(&key), sizeof(key), false);
}

// The face names of two descriptors in exact case.
bool SameName(const char16_t* a, const char16_t* b) {
  for (int i = 0; i < 32; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace ckl_textfontmanager_detail

using namespace ckl_textfontmanager_detail;

KL_UINT32 KL_FontFamilyKey(const char16_t* family, KL_UINT32 styles, KL_UINT16 extra) {
  std::u16string text = family ? family : u"";
  if (styles & KL_FONTSTYLE_BOLD) text += u"Bold";
  if (styles & KL_FONTSTYLE_ITALIC) text += u"Italic";
  text += static_cast<char16_t>(extra);
  return KL_WideStringHash(text.data(), static_cast<KL_INT32>(text.size()), false);
}

CKL_TextFontManager::CKL_TextFontManager(KL_FontEnumerator enumerator, KL_FontMatchFunc match,
                                         void* user_data)
    : enumerator_(enumerator),
      match_(match ? match : KL_MatchFontDefault),
      user_data_(user_data),
      link_(std::make_shared<CKL_TextFontManager*>(this)) {
  if (enumerator_) enumerator_(descriptors_, user_data_, nullptr);
}

CKL_TextFontManager::~CKL_TextFontManager() {
  // From here on no font reaches the manager, so releasing them below
  // cannot change the list being walked.
  *link_ = nullptr;
  for (FontMap* map :
       {&by_code_page_, &by_family_, &by_unicode_, &by_data_, &by_path_, &by_stream_, &derived_}) {
    map->clear();
  }
  std::vector<CKL_TextFont*> fonts;
  fonts.swap(fonts_);
  for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) (*it)->Release();
}

CKL_TextFontManager* KL_CreateTextFontManager(KL_FontEnumerator enumerator, KL_FontMatchFunc match,
                                              void* user_data) {
  return new CKL_TextFontManager(enumerator, match, user_data);
}

void CKL_TextFontManager::AddToList(CKL_TextFont* font) { fonts_.push_back(font); }

bool CKL_TextFontManager::IsListed(const CKL_TextFont* font) const {
  return std::find(fonts_.begin(), fonts_.end(), font) != fonts_.end();
}

const KL_FontDescriptor* CKL_TextFontManager::FindDescriptor(const char16_t* family,
                                                             KL_UINT32 styles, bool exact,
                                                             KL_UINT16 code_page,
                                                             KL_UINT32 range_bit, char16_t ch) {
  KL_FontMatchRequest request{family, styles, range_bit, ch, code_page, exact};
  const KL_FontDescriptor* found =
      match_(request, descriptors_.data(), static_cast<KL_INT32>(descriptors_.size()), user_data_);
  if (found || !family || !enumerator_) return found;
  // The face may be listed under another name form: enumerate it alone and
  // match without the name, then take the system list's record of the face.
  std::vector<KL_FontDescriptor> faces;
  enumerator_(faces, user_data_, family);
  request.face_name = nullptr;
  const KL_FontDescriptor* match =
      match_(request, faces.data(), static_cast<KL_INT32>(faces.size()), user_data_);
  if (!match) return nullptr;
  for (auto it = descriptors_.rbegin(); it != descriptors_.rend(); ++it) {
    if (it->charset == match->charset && it->styles == match->styles &&
        SameName(it->face_name, match->face_name) &&
        std::memcmp(it->unicode_bits, match->unicode_bits, sizeof(it->unicode_bits)) == 0 &&
        std::memcmp(it->code_page_bits, match->code_page_bits, sizeof(it->code_page_bits)) == 0) {
      return &*it;
    }
  }
  return nullptr;
}

CKL_TextFont* CKL_TextFontManager::GetDefFontByCodePage(KL_UINT16 code_page, KL_UINT32 styles,
                                                        const char16_t* family) {
  const KL_UINT32 key = CodePageKey(code_page, styles);
  if (auto it = by_code_page_.find(key); it != by_code_page_.end())
    return GetDerivedFont(it->second, styles, code_page);
  const KL_FontDescriptor* descriptor =
      FindDescriptor(family, styles, true, code_page, KL_UNICODERANGE_NONE, 0);
  if (!descriptor)
    descriptor = FindDescriptor(nullptr, styles, true, code_page, KL_UNICODERANGE_NONE, 0);
  if (!descriptor)
    descriptor = FindDescriptor(nullptr, styles, false, code_page, KL_UNICODERANGE_NONE, 0);
  if (!descriptor) return nullptr;
  CKL_TextFont* font = KL_LoadTextFont(*descriptor, styles, code_page, this);
  if (!font) return nullptr;
  AddToList(font);
  by_code_page_[key] = font;
  by_family_[KL_FontFamilyKey(descriptor->face_name, styles, code_page)] = font;
  return GetDerivedFont(font, styles, code_page);
}

CKL_TextFont* CKL_TextFontManager::GetDefFontByCharset(KL_UINT8 charset, KL_UINT32 styles,
                                                       const char16_t* family) {
  return GetDefFontByCodePage(KL_GetCodePageFromCharset(charset), styles, family);
}

CKL_TextFont* CKL_TextFontManager::GetDefFontByLanguage(KL_UINT16 language, KL_UINT32 styles,
                                                        const char16_t* family) {
  return GetDefFontByCodePage(KL_GetCodePageFromLanguage(language), styles, family);
}

CKL_TextFont* CKL_TextFontManager::GetDefFontByUnicode(char16_t ch, KL_UINT32 styles,
                                                       const char16_t* family) {
  const KL_UnicodeRange* range = KL_GetUnicodeRange(ch);
  if (!range || range->range_bit == KL_UNICODERANGE_NONE) return nullptr;
  const KL_UINT32 key = KL_FontFamilyKey(family, styles, range->range_bit);
  if (auto it = by_unicode_.find(key); it != by_unicode_.end())
    return GetDerivedFont(it->second, styles, range->code_page);
  const KL_FontDescriptor* descriptor =
      FindDescriptor(family, styles, false, range->code_page, range->range_bit, ch);
  if (!descriptor && family)
    descriptor = FindDescriptor(nullptr, styles, false, range->code_page, range->range_bit, ch);
  if (!descriptor) return nullptr;
  const KL_UINT16 code_page = KL_GetCodePageFromCharset(descriptor->charset);
  CKL_TextFont* font = KL_LoadTextFont(*descriptor, styles, code_page, this);
  if (!font) return nullptr;
  AddToList(font);
  by_unicode_[key] = font;
  by_code_page_[CodePageKey(code_page, styles)] = font;
  by_family_[KL_FontFamilyKey(descriptor->face_name, styles, code_page)] = font;
  return GetDerivedFont(font, styles, code_page);
}

CKL_TextFont* CKL_TextFontManager::LoadFont(const char16_t* family, KL_UINT32 styles,
                                            KL_UINT16 code_page) {
  const KL_UINT32 key = KL_FontFamilyKey(family, styles, code_page);
  if (auto it = by_family_.find(key); it != by_family_.end())
    return GetDerivedFont(it->second, styles, code_page);
  const KL_FontDescriptor* descriptor =
      FindDescriptor(family, styles, true, code_page, KL_UNICODERANGE_NONE, 0);
  if (!descriptor)
    descriptor = FindDescriptor(family, styles, false, code_page, KL_UNICODERANGE_NONE, 0);
  if (!descriptor) return nullptr;
  const KL_UINT16 font_code_page =
      code_page == 0xFFFF ? KL_GetCodePageFromCharset(descriptor->charset) : code_page;
  CKL_TextFont* font = KL_LoadTextFont(*descriptor, styles, font_code_page, this);
  if (!font) return nullptr;
  AddToList(font);
  by_family_[key] = font;
  by_code_page_[CodePageKey(font_code_page, styles)] = font;
  return GetDerivedFont(font, styles, font_code_page);
}

CKL_TextFont* CKL_TextFontManager::GetDerivedFont(CKL_TextFont* font, KL_UINT32 styles,
                                                  KL_UINT16 code_page) {
  if (!font) return nullptr;
  if (font->GetFontStyles() == styles) return font->Retain();
  const KL_UINT32 key = DerivedKey(font, styles, code_page);
  if (auto it = derived_.find(key); it != derived_.end()) return it->second->Retain();
  CKL_TextFont* derived = font->DeriveFont(styles);
  if (!derived) return nullptr;
  derived_[key] = derived;
  if (IsListed(derived)) return derived;  // DeriveFont's reference is the caller's
  AddToList(derived);
  return derived->Retain();
}

CKL_TextFont* CKL_TextFontManager::LoadFontFromStream(CKL_Stream* stream, const char16_t* family,
                                                      KL_UINT32 styles, KL_UINT16 code_page,
                                                      bool take_over) {
  if (!stream) return nullptr;
  CKL_TextFont* font = nullptr;
  const auto key = reinterpret_cast<KL_UINTPTR>(stream);
  if (auto it = by_stream_.find(key); it != by_stream_.end()) {
    font = it->second;
    // The font made earlier holds the stream already.
    if (take_over) stream->Release();
  } else {
    font = KL_LoadFontFromStream(stream, this, take_over);
    if (!font) return nullptr;
    AddToList(font);
    by_stream_[key] = font;
  }
  if (family) by_family_[KL_FontFamilyKey(family, styles, code_page)] = font;
  return GetDerivedFont(font, styles, code_page);
}

CKL_TextFont* CKL_TextFontManager::LoadFontFromFile(const char16_t* path) {
  if (!path) return nullptr;
  const KL_UINT32 key = KL_WideStringHash(
      path, static_cast<KL_INT32>(std::char_traits<char16_t>::length(path)), false);
  if (auto it = by_path_.find(key); it != by_path_.end()) return it->second->Retain();
  // Made without the manager: a file font looks for no substitutes.
  CKL_TextFont* font = KL_LoadFontFromFile(path, nullptr);
  if (!font) return nullptr;
  AddToList(font);
  by_path_[key] = font;
  return font->Retain();
}

CKL_TextFont* CKL_TextFontManager::LoadFontFromMemory(const KL_BYTE* data, KL_INT32 size) {
  if (!data || size <= 0) return nullptr;
  const auto key = reinterpret_cast<KL_UINTPTR>(data);
  if (auto it = by_data_.find(key); it != by_data_.end()) return it->second->Retain();
  CKL_TextFont* font = KL_LoadFontFromMemory(data, size, this);
  if (!font) return nullptr;
  AddToList(font);
  by_data_[key] = font;
  return font->Retain();
}

void CKL_TextFontManager::ClearFontCache() {
  for (CKL_TextFont* font : fonts_) font->ResetCaches();
}

void CKL_TextFontManager::RemoveFont(CKL_TextFont* font) {
  for (FontMap* map :
       {&by_code_page_, &by_family_, &by_unicode_, &by_data_, &by_path_, &by_stream_, &derived_}) {
    for (auto it = map->begin(); it != map->end();) {
      it = it->second == font ? map->erase(it) : std::next(it);
    }
  }
  fonts_.erase(std::remove(fonts_.begin(), fonts_.end(), font), fonts_.end());
}
