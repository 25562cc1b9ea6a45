#include "xfa/foundation/fonts/kl_enumsystemfonts.h"

#include <cstring>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"

namespace xfa_fontenum {

int AddFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM param) {
  if (type != TRUETYPE_FONTTYPE || !font || !metrics) return 1;
  if (font->lfFaceName[0] == u'@') return 1;
  auto& list = *reinterpret_cast<std::vector<KL_FontDescriptor>*>(param);
  const auto* signature = &reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics)->ntmFontSig;
  KL_FontDescriptor d{};
  for (int i = 0; i < 31 && font->lfFaceName[i]; ++i) d.face_name[i] = font->lfFaceName[i];
  d.charset = font->lfCharSet;
  std::memcpy(d.unicode_bits, signature->fsUsb, sizeof(d.unicode_bits));
  std::memcpy(d.code_page_bits, signature->fsCsb, sizeof(d.code_page_bits));
  const BYTE family = font->lfPitchAndFamily & 0xF0;
  if (family == FF_ROMAN) d.styles |= KL_FONTSTYLE_SERIF;
  if (family == FF_SCRIPT) d.styles |= KL_FONTSTYLE_SCRIPT;
  if ((font->lfPitchAndFamily & 0x3) == FIXED_PITCH) d.styles |= KL_FONTSTYLE_FIXEDPITCH;
  if (font->lfCharSet == SYMBOL_CHARSET) d.styles |= KL_FONTSTYLE_SYMBOLIC;
  list.push_back(d);
  return 1;
}

}  // namespace xfa_fontenum

void KL_EnumSystemFonts(std::vector<KL_FontDescriptor>& list, void* /*user_data*/,
                        const char16_t* face_name) {
  LOGFONTW request{};
  request.lfCharSet = DEFAULT_CHARSET;
  if (face_name) {
    for (int i = 0; i < 31 && face_name[i]; ++i) request.lfFaceName[i] = face_name[i];
  }
  // A memory context stands for the screen's: both see the same fonts.
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  EnumFontFamiliesExW(dc, &request, xfa_fontenum::AddFace, reinterpret_cast<LPARAM>(&list), 0);
  DeleteDC(dc);
}

KL_FontEnumerator KL_GetDefaultFontEnumerator() { return KL_EnumSystemFonts; }
