// Font objects and the character-set table. Realising faces, drawing and
// measuring text build on these records.
#include <cstring>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace plat::gdi {

namespace font_detail {

void SetFace(LOGFONTW& lf, const char16_t* face) {
  for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
}

// The stock fonts' records.
std::shared_ptr<GdiObject> MakeStockFont(int id) {
  auto f = std::make_shared<FontObject>();
  LOGFONTW& lf = f->logfont;
  switch (id) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(lf, u"System");
      break;
    case DEFAULT_GUI_FONT:
      lf.lfHeight = -11;
      lf.lfWeight = FW_NORMAL;
      SetFace(lf, u"MS Shell Dlg");
      break;
    case ANSI_VAR_FONT:
      lf.lfHeight = 12;
      lf.lfWeight = FW_NORMAL;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(lf, u"MS Sans Serif");
      break;
    case ANSI_FIXED_FONT:
      lf.lfHeight = 12;
      lf.lfWeight = FW_NORMAL;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, u"Courier");
      break;
    case OEM_FIXED_FONT:
      lf.lfHeight = 12;
      lf.lfWeight = FW_NORMAL;
      lf.lfCharSet = OEM_CHARSET;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, u"Terminal");
      break;
    case SYSTEM_FIXED_FONT:
      lf.lfHeight = 15;
      lf.lfWeight = FW_NORMAL;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, u"Fixedsys");
      break;
    default:
      return nullptr;
  }
  return f;
}

struct CharsetRow {
  UINT charset;
  UINT code_page;
  int bit;  // in FONTSIGNATURE.fsCsb[0]
};

// Windows' character set, code page and signature bit table.
constexpr CharsetRow kCharsets[] = {
    {ANSI_CHARSET, 1252, 0},    {EASTEUROPE_CHARSET, 1250, 1},  {RUSSIAN_CHARSET, 1251, 2},
    {GREEK_CHARSET, 1253, 3},   {TURKISH_CHARSET, 1254, 4},     {HEBREW_CHARSET, 1255, 5},
    {ARABIC_CHARSET, 1256, 6},  {BALTIC_CHARSET, 1257, 7},      {VIETNAMESE_CHARSET, 1258, 8},
    {THAI_CHARSET, 874, 16},    {SHIFTJIS_CHARSET, 932, 17},    {GB2312_CHARSET, 936, 18},
    {HANGEUL_CHARSET, 949, 19}, {CHINESEBIG5_CHARSET, 950, 20}, {JOHAB_CHARSET, 1361, 21},
    {SYMBOL_CHARSET, 42, 31},
};

}  // namespace font_detail

std::shared_ptr<GdiObject> StockFont(int id) { return font_detail::MakeStockFont(id); }

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return Fail<HFONT>(ERROR_INVALID_PARAMETER, nullptr);
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto f = std::make_shared<FontObject>();
  f->logfont = *lf;
  // An unterminated face name is cut at the record's end.
  f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(AddObject(f));
}

HFONT CreateFontIndirectA(const LOGFONTA* a) {
  if (!a) return Fail<HFONT>(ERROR_INVALID_PARAMETER, nullptr);
  LOGFONTW w{};
  std::memcpy(&w, a, offsetof(LOGFONTA, lfFaceName));
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, a->lfFaceName, LF_FACESIZE);
  MultiByteToWideChar(0, 0, face, -1, w.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&w);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
  LOGFONTW lf{height,
              width,
              escapement,
              orientation,
              weight,
              static_cast<BYTE>(italic),
              static_cast<BYTE>(underline),
              static_cast<BYTE>(strike_out),
              static_cast<BYTE>(charset),
              static_cast<BYTE>(out_precision),
              static_cast<BYTE>(clip_precision),
              static_cast<BYTE>(quality),
              static_cast<BYTE>(pitch_and_family),
              {}};
  if (face)
    for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTW lf{};
  if (face) MultiByteToWideChar(0, 0, face, -1, lf.lfFaceName, LF_FACESIZE - 1);
  return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strike_out,
                     charset, out_precision, clip_precision, quality, pitch_and_family,
                     lf.lfFaceName);
}

BOOL TranslateCharsetInfo(DWORD* src, CHARSETINFO* out, DWORD flags) {
  if (!out) return FALSE;
  const font_detail::CharsetRow* row = nullptr;
  const uintptr_t value = reinterpret_cast<uintptr_t>(src);
  for (const auto& r : font_detail::kCharsets) {
    if ((flags == TCI_SRCCHARSET && value == r.charset) ||
        (flags == TCI_SRCCODEPAGE && value == r.code_page) ||
        (flags == TCI_SRCFONTSIG && src && (src[0] >> r.bit) & 1)) {
      row = &r;
      break;
    }
  }
  if (!row) return FALSE;
  *out =
      CHARSETINFO{row->charset, row->code_page, FONTSIGNATURE{{0, 0, 0, 0}, {1u << row->bit, 0}}};
  return TRUE;
}

}  // extern "C"

namespace plat::gdi {
// The LOGFONTW of a font object, for GetObjectW.
bool FontLogfont(const GdiObject& o, LOGFONTW* out) {
  if (o.type != OBJ_FONT) return false;
  *out = static_cast<const FontObject&>(o).logfont;
  return true;
}
}  // namespace plat::gdi
