// Character maps: conversions between byte strings in a code page and wide
// strings, as a table of three functions so that other modules (plug-ins
// among them) can supply their own maps.
#ifndef BASE_CKL_CHARMAP_H_
#define BASE_CKL_CHARMAP_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

struct CKL_CharMap {
  // The bytes as a wide string.
  CKL_WideString (*get_wide_string)(const CKL_CharMap* map, const CKL_ByteStringView& bytes);
  // The wide string as bytes.
  CKL_ByteString (*get_byte_string)(const CKL_CharMap* map, const CKL_WideStringView& text);
  // The map's code page; null in a map that converts with the system code
  // page.
  KL_INT32 (*get_code_page)();

  // Borrowed, never released: the constant map of code page 0 (the system
  // code page), 932 (Japanese), 936 (simplified Chinese), 949 (Korean) or
  // 950 (traditional Chinese); null for any other number.
  static const CKL_CharMap* GetDefaultMapper(KL_INT32 code_page);

  // The conversions of the constant maps, in the map's code page (the system
  // code page for a null map or one without get_code_page). Unmappable
  // input becomes U+FFFD or "?" (see KL_MultiByteToWide); the result is empty
  // for empty input, an unknown code page or allocation failure.
  static CKL_WideString GetWideString(const CKL_CharMap* map, const CKL_ByteStringView& bytes);
  static CKL_ByteString GetByteString(const CKL_CharMap* map, const CKL_WideStringView& text);

  static KL_INT32 GetCodePage932();
  static KL_INT32 GetCodePage936();
  static KL_INT32 GetCodePage949();
  static KL_INT32 GetCodePage950();
};

#endif  // BASE_CKL_CHARMAP_H_
