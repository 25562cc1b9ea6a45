#include "base/ckl_charmap.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"

namespace charmap_detail {

constexpr CKL_CharMap kSystemMap = {CKL_CharMap::GetWideString, CKL_CharMap::GetByteString,
                                    nullptr};
constexpr CKL_CharMap kMap932 = {CKL_CharMap::GetWideString, CKL_CharMap::GetByteString,
                                 CKL_CharMap::GetCodePage932};
constexpr CKL_CharMap kMap936 = {CKL_CharMap::GetWideString, CKL_CharMap::GetByteString,
                                 CKL_CharMap::GetCodePage936};
constexpr CKL_CharMap kMap949 = {CKL_CharMap::GetWideString, CKL_CharMap::GetByteString,
                                 CKL_CharMap::GetCodePage949};
constexpr CKL_CharMap kMap950 = {CKL_CharMap::GetWideString, CKL_CharMap::GetByteString,
                                 CKL_CharMap::GetCodePage950};

// The system code page is read once per conversion, so that both passes
// (measuring, then converting) use the same one.
KL_INT32 MapCodePage(const CKL_CharMap* map) {
  KL_INT32 code_page = map && map->get_code_page ? map->get_code_page() : KL_CODEPAGE_SYSTEM;
  return code_page == KL_CODEPAGE_SYSTEM ? KL_GetSystemCodePage() : code_page;
}

}  // namespace charmap_detail

const CKL_CharMap* CKL_CharMap::GetDefaultMapper(KL_INT32 code_page) {
  switch (code_page) {
    case 0:
      return &charmap_detail::kSystemMap;
    case 932:
      return &charmap_detail::kMap932;
    case 936:
      return &charmap_detail::kMap936;
    case 949:
      return &charmap_detail::kMap949;
    case 950:
      return &charmap_detail::kMap950;
    default:
      return nullptr;
  }
}

CKL_WideString CKL_CharMap::GetWideString(const CKL_CharMap* map, const CKL_ByteStringView& bytes) {
  const KL_INT32 code_page = charmap_detail::MapCodePage(map);
  const int length = KL_MultiByteToWide(code_page, bytes, nullptr, 0);
  if (length <= 0) return CKL_WideString();
  CKL_WideString result;
  char16_t* buffer = result.GetBuffer(length);
  if (!buffer) return CKL_WideString();
  result.ReleaseBuffer(KL_MultiByteToWide(code_page, bytes, buffer, length));
  return result;
}

CKL_ByteString CKL_CharMap::GetByteString(const CKL_CharMap* map, const CKL_WideStringView& text) {
  const KL_INT32 code_page = charmap_detail::MapCodePage(map);
  const int length = KL_WideToMultiByte(code_page, text, nullptr, 0);
  if (length <= 0) return CKL_ByteString();
  CKL_ByteString result;
  char* buffer = result.GetBuffer(length);
  if (!buffer) return CKL_ByteString();
  result.ReleaseBuffer(KL_WideToMultiByte(code_page, text, buffer, length));
  return result;
}

KL_INT32 CKL_CharMap::GetCodePage932() { return 932; }
KL_INT32 CKL_CharMap::GetCodePage936() { return 936; }
KL_INT32 CKL_CharMap::GetCodePage949() { return 949; }
KL_INT32 CKL_CharMap::GetCodePage950() { return 950; }
