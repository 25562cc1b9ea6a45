#include "pdf/page/cpdf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_pathdata.h"

#include <algorithm>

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

void CPDF_Font::LoadToUnicode() const {
  // Text extraction may ask from several threads at once; the map is read
  // once and only read afterwards.
  std::call_once(to_unicode_once_, [this] {
    if (!font_dict_) return;
    const CPDF_Stream* stream = font_dict_->GetStream("ToUnicode");
    const CPDF_Object* value = font_dict_->GetValue("ToUnicode");
    // Files in the wild name the identity CMaps here instead of giving a
    // stream; other readers take the codes as Unicode values then.
    const bool identity =
        !stream && value && value->IsName() &&
        (value->GetString() == "Identity-H" || value->GetString() == "Identity-V");
    if (!stream && !identity) return;
    std::unique_ptr<CPDF_ToUnicodeMap> map(new (std::nothrow) CPDF_ToUnicodeMap);
    if (!map) return;
    if (identity) {
      map->LoadIdentity();
      to_unicode_ = std::move(map);
    } else if (map->Load(stream)) {
      to_unicode_ = std::move(map);
    }
  });
}

const CPDF_ToUnicodeMap* CPDF_Font::GetToUnicodeMap() const {
  LoadToUnicode();
  return to_unicode_.get();
}

CKL_WideString CPDF_Font::GetUnicodeForCode(KL_DWORD code) const {
  if (const CPDF_ToUnicodeMap* map = GetToUnicodeMap()) {
    CKL_WideString text = map->Lookup(code);
    if (!text.IsEmpty()) return text;
  }
  const char16_t unicode = CodeToUnicode(code);
  CKL_WideString text;
  if (unicode) {
    text += unicode;
  } else if (const CKL_WideString* long_text = GetCodeText(code)) {
    text = *long_text;
  }
  return text;
}

const CKL_WideString* CPDF_Font::GetCodeText(KL_DWORD code) const {
  if (!code_texts_ || code > 255 || code_texts_[code].IsEmpty() || CodeToUnicode(code) != 0)
    return nullptr;
  return &code_texts_[code];
}

KL_INT32 CPDF_Font::GetCodeForUnicode(KL_DWORD unicode) const {
  if (const CPDF_ToUnicodeMap* map = GetToUnicodeMap()) {
    const KL_DWORD code = map->ReverseLookup(unicode);
    if (code) return static_cast<KL_INT32>(code);
  }
  return UnicodeToCode(unicode);
}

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

bool CPDF_Font::IsGlyphAvailable(KL_DWORD code) {
  if (font_type_ == kType3 || !font_file_ || !font_.GetFace()) return false;
  const KL_INT32 glyph = CodeToGlyph(code, nullptr);
  if (glyph == -1) return false;
  if (font_type_ != kCIDFont) return true;
  // The glyph must exist in the program, not only in the CID mapping.
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  return FT_Load_Glyph(font_.GetFace(), static_cast<FT_UInt>(glyph),
                       FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

bool CPDF_Font::Load() {
  if (!font_dict_) return false;
  base_font_ = font_dict_->GetString("BaseFont");
  return LoadFontDict();
}

void CPDF_Font::LoadFontDescriptor(const CPDF_Dictionary* descriptor) {
  flags_ = descriptor->HasKey("Flags") ? static_cast<KL_DWORD>(descriptor->GetInteger("Flags"))
                                       : default_flags_;
  if (descriptor->HasKey("ItalicAngle")) {
    const KL_INT32 angle = descriptor->GetInteger("ItalicAngle");
    if (angle < 0) {
      italic_angle_ = angle;
      flags_ |= kFlagItalic;
    }
  }
  if (descriptor->HasKey("StemV")) stem_v_ = descriptor->GetInteger("StemV");
  if (descriptor->HasKey("Ascent")) ascent_ = descriptor->GetInteger("Ascent");
  if (descriptor->HasKey("Descent")) descent_ = descriptor->GetInteger("Descent");
  if (descriptor->HasKey("ItalicAngle") && descriptor->HasKey("StemV") &&
      descriptor->HasKey("Ascent") && descriptor->HasKey("Descent") &&
      descriptor->HasKey("CapHeight")) {
    flags_ |= kFlagMetricsComplete;
  }
  // Some producers write the descent as a positive depth.
  if (descent_ > 10) descent_ = -descent_;
  if (const CPDF_Array* bbox = descriptor->GetArray("FontBBox")) {
    if (bbox->GetCount() >= 4) {
      font_bbox_.left = bbox->GetInteger(0);
      font_bbox_.bottom = bbox->GetInteger(1);
      font_bbox_.right = bbox->GetInteger(2);
      font_bbox_.top = bbox->GetInteger(3);
    }
  }
  const CPDF_Stream* file = nullptr;
  for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
    if (descriptor->HasKey(key)) {
      file = descriptor->GetStream(key);
      break;
    }
  }
  if (!file || !document_) return;
  font_file_ = document_->GetFontFileForFont(file, false);
  if (!font_file_) return;
  if (!font_.LoadEmbedded(font_file_->GetData(), font_file_->GetSize())) font_file_ = nullptr;
}

KL_INT32 CPDF_Font::ScaleToThousandths(long value) const {
  const FT_Face face = font_.GetFace();
  const int upem = face ? face->units_per_EM : 0;
  if (upem == 0) return static_cast<KL_INT32>(value);
  return static_cast<KL_INT32>((value * 1000 + upem / 2) / upem);
}

void CPDF_Font::CheckFontMetrics() {
  if (font_bbox_.left == 0 && font_bbox_.top == 0 && font_bbox_.right == 0 &&
      font_bbox_.bottom == 0) {
    if (const FT_Face face = font_.GetFace()) {
      font_bbox_.left = ScaleToThousandths(face->bbox.xMin);
      font_bbox_.bottom = ScaleToThousandths(face->bbox.yMin);
      font_bbox_.right = ScaleToThousandths(face->bbox.xMax);
      font_bbox_.top = ScaleToThousandths(face->bbox.yMax);
      ascent_ = ScaleToThousandths(face->ascender);
      descent_ = ScaleToThousandths(face->descender);
    } else {
      bool first = true;
      for (KL_DWORD code = 0; code < 256; ++code) {
        PDF_FontRect box;
        CodeBox(code, box, 0);
        if (box.left == box.right) continue;
        if (first) {
          font_bbox_ = box;
          first = false;
          continue;
        }
        font_bbox_.left = std::min(font_bbox_.left, box.left);
        font_bbox_.right = std::max(font_bbox_.right, box.right);
        font_bbox_.top = std::max(font_bbox_.top, box.top);
        font_bbox_.bottom = std::min(font_bbox_.bottom, box.bottom);
      }
    }
  }
  if (ascent_ == 0 && descent_ == 0) {
    PDF_FontRect box;
    CodeBox('A', box, 0);
    ascent_ = box.top == box.bottom ? font_bbox_.top : box.top;
    CodeBox('g', box, 0);
    descent_ = box.top == box.bottom ? font_bbox_.bottom : box.bottom;
  }
}

std::unique_ptr<CKL_PathData> CPDF_Font::LoadGlyphPath(KL_DWORD code, KL_INT32 font_width) {
  const KL_INT32 glyph = CodeToGlyph(code, nullptr);
  if (glyph < 0) return nullptr;
  // Fonts without a face would ask the platform's font interface for the
  // substitute's outline; this system has none, so they have no outlines.
  if (!font_.GetFace()) return nullptr;
  return font_.LoadGlyphPath(static_cast<KL_UINT32>(glyph), font_width);
}
