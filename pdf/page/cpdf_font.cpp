#include "pdf/page/cpdf_font.h"

namespace font_detail {

CKL_WideString DecodeThroughFont(const CKL_CharMap* map, const CKL_ByteStringView& bytes) {
  return static_cast<const PDF_FontCharMap*>(map)->font->DecodeString(bytes);
}

CKL_ByteString EncodeThroughFont(const CKL_CharMap* map, const CKL_WideStringView& text) {
  return static_cast<const PDF_FontCharMap*>(map)->font->EncodeString(text);
}

}  // namespace font_detail

CPDF_Font::CPDF_Font() {
  char_map_.get_wide_string = font_detail::DecodeThroughFont;
  char_map_.get_byte_string = font_detail::EncodeThroughFont;
  char_map_.get_code_page = nullptr;
  char_map_.font = this;
}

CPDF_Font::~CPDF_Font() = default;

KL_DWORD CPDF_Font::NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const {
  if (position < 0 || position >= bytes.GetLength()) return 0;
  return bytes[position++];
}

KL_INT32 CPDF_Font::GlyphFileWidth(KL_DWORD code) {
  if (!font_.GetFace()) return 0;
  const KL_INT32 glyph = CodeToGlyph(code, nullptr);
  return glyph == -1 ? 0 : font_.GetGlyphWidth(static_cast<KL_UINT32>(glyph));
}

KL_INT32 CPDF_Font::WriteCode(char* buffer, KL_DWORD code) const {
  buffer[0] = static_cast<char>(code);
  return 1;
}

CKL_WideString CPDF_Font::GetUnicodeForCode(KL_DWORD code) const {
  const char16_t unicode = CodeToUnicode(code);
  CKL_WideString text;
  if (unicode) text += unicode;
  return text;
}

KL_INT32 CPDF_Font::GetCodeForUnicode(KL_DWORD unicode) const { return UnicodeToCode(unicode); }

CKL_WideString CPDF_Font::DecodeString(const CKL_ByteStringView& bytes) const {
  CKL_WideString text;
  KL_INT32 position = 0;
  while (position < bytes.GetLength()) {
    const KL_DWORD code = NextCode(bytes, position);
    CKL_WideString unicode = GetUnicodeForCode(code);
    if (unicode.IsEmpty()) {
      text += static_cast<char16_t>(code);
    } else {
      text += unicode;
    }
  }
  return text;
}

CKL_ByteString CPDF_Font::EncodeString(const CKL_WideStringView& text) const {
  CKL_ByteString bytes;
  for (int i = 0; i < text.GetLength(); ++i) {
    const KL_INT32 code = GetCodeForUnicode(text[i]);
    if (code >= 0) AppendCodeBytes(bytes, static_cast<KL_DWORD>(code));
  }
  return bytes;
}

void CPDF_Font::AppendCodeBytes(CKL_ByteString& bytes, KL_DWORD code) const {
  char buffer[4];
  const KL_INT32 count = WriteCode(buffer, code);
  bytes += CKL_ByteStringView(buffer, count);
}

KL_INT32 CPDF_Font::MeasureString(const CKL_ByteStringView& bytes) {
  KL_INT32 width = 0;
  KL_INT32 position = 0;
  while (position < bytes.GetLength()) width += CodeAdvance(NextCode(bytes, position), 0);
  return width;
}

const char* CPDF_Font::GetSubtypeName() const {
  switch (font_type_) {
    case kType1:
      return "Type1";
    case kTrueType:
      return "TrueType";
    case kType3:
      return "Type3";
    case kCIDFont:
      return "Type0";
    default:
      return "";
  }
}
