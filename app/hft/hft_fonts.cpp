// Categories 99 to 106: fonts, encoding tables, the Type 1, TrueType, Type 3
// and CID-keyed kinds, and Type 3 characters. A font handle is the core's
// font itself; an encoding table is 256 UTF-16 values from the memory
// manager (or the font's own, for the kinds' GetEncodingTable). The
// operations every kind shares are rows of hft_entries.txt calling the
// steps of internal/hft_fonts.h.
#include <cstring>
#include <memory>
#include <new>

#include "app/hft/hft_table_fonts.h"
#include "app/hft/internal/hft_fonts.h"
#include "app/hft/internal/hft_pdf.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_path.h"
#include "pdf/page/cpdf_simplefont.h"
#include "pdf/page/cpdf_truetypefont.h"
#include "pdf/page/cpdf_type1font.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/cpdf_type3font.h"
#include "pdf/page/pdf_encodingobject.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;
using hft_pdf::MatrixOut;

namespace hft_fonts {

constexpr size_t kTableBytes = 256 * sizeof(KL_UINT16);

CPDF_Font* FontOf(HFT_PDFFont font) { return Host<CPDF_Font>(font); }
HFT_PDFFont FontOut(CPDF_Font* font) { return ToHandle<HFT_PDFFont>(font); }
CPDF_Type3Char* CharOf(HFT_PDFType3Char character) { return Host<CPDF_Type3Char>(character); }
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

HFT_PDFFont OfType(HFT_PDFFont font, KL_INT32 type) {
  return font && FontOf(font)->GetFontType() == type ? font : nullptr;
}
CPDF_SimpleFont* Simple(HFT_PDFFont font) {
  CPDF_Font* f = FontOf(font);
  const KL_INT32 type = f ? f->GetFontType() : 0;
  return type >= CPDF_Font::kType1 && type <= CPDF_Font::kType3 ? static_cast<CPDF_SimpleFont*>(f)
                                                                : nullptr;
}
CPDF_CIDFont* CID(HFT_PDFFont font) {
  return OfType(font, CPDF_Font::kCIDFont) ? static_cast<CPDF_CIDFont*>(FontOf(font)) : nullptr;
}
CPDF_Type3Font* Type3(HFT_PDFFont font) {
  return OfType(font, CPDF_Font::kType3) ? static_cast<CPDF_Type3Font*>(FontOf(font)) : nullptr;
}

HFT_IntRect IntRectOut(const PDF_FontRect& r) {
  return HFT_IntRect{r.left, r.top, r.right, r.bottom};
}
HFT_IntRect IntRectOut(const KL_RECT& r) { return HFT_IntRect{r.left, r.top, r.right, r.bottom}; }

CKL_ByteStringView View(const char* text, int32_t length) {
  if (!text || length <= 0) return CKL_ByteStringView();
  return CKL_ByteStringView(text, length);
}

// The operations the kinds share with every font, at their own indexes.
int32_t CharWidth(HFT_PDFFont font, int32_t code) {
  return FontOf(font)->CodeAdvance(static_cast<KL_DWORD>(code), 0);
}
HFT_IntRect CharBBox(HFT_PDFFont font, int32_t code) {
  PDF_FontRect rect;
  FontOf(font)->CodeBox(static_cast<KL_DWORD>(code), rect, 0);
  return IntRectOut(rect);
}
int32_t Glyph(HFT_PDFFont font, int32_t code) {
  return FontOf(font)->CodeToGlyph(static_cast<KL_DWORD>(code), nullptr);
}
KL_BOOL UnicodeCompatible(HFT_PDFFont font) { return Bool(FontOf(font)->HasUnicodeMapping()); }
uint16_t* EncodingTable(HFT_PDFFont font) {
  CPDF_SimpleFont* simple = Simple(font);
  return simple ? simple->GetUnicodeTable() : nullptr;
}
int32_t NextChar(HFT_PDFFont font, HFT_ByteString string, int32_t* position) {
  if (!string || !position) return 0;
  const CKL_ByteString& bytes = hft_objects::Bytes(string);
  if (*position < 0 || *position >= bytes.GetLength()) return 0;
  KL_INT32 at = *position;
  const KL_DWORD code = FontOf(font)->NextCode(CKL_ByteStringView(bytes), at);
  *position = at;
  return static_cast<int32_t>(code);
}
int32_t CountChars(HFT_PDFFont font, const char* string, int32_t length) {
  return FontOf(font)->CountChars(View(string, length));
}
int32_t AppendChar(HFT_PDFFont font, char* buffer, int32_t code) {
  return buffer ? FontOf(font)->WriteCode(buffer, static_cast<KL_DWORD>(code)) : 0;
}
int32_t CharSize(HFT_PDFFont font, int32_t code) {
  return FontOf(font)->CodeLength(static_cast<KL_DWORD>(code));
}
void Destroy(HFT_PDFFont font) { delete FontOf(font); }

size_t WideLength(const char16_t* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}

}  // namespace hft_fonts

namespace hfn = hft_fonts;

// Category 99.
HFT_PDFFont HFT_Font_Load(HFT_PDFDocument document, HFT_PDFDictionary fontDict) {
  if (!fontDict) return nullptr;
  return hfn::FontOut(PDF_LoadFontByDict(hft_pdf::Doc(document), hft_pdf::Dict(fontDict)));
}
HFT_PDFFont HFT_Font_GetStandardFont(const char* name) {
  if (!name) return nullptr;
  return hfn::FontOut(CPDF_Font::GetStockFont(hft_pdf::Key(name)));
}
int32_t HFT_Font_GetFontType(HFT_PDFFont font) { return hfn::FontOf(font)->GetFontType(); }
void HFT_Font_GetFontTypeName(HFT_PDFFont font, HFT_ByteString* name) {
  if (name) BytesOut(name) = CKL_ByteString(hfn::FontOf(font)->GetSubtypeName());
}
void HFT_Font_GetBaseFont(HFT_PDFFont font, HFT_ByteString* name) {
  if (name) BytesOut(name) = hfn::FontOf(font)->GetBaseFont();
}
HFT_SubstFont HFT_Font_GetSubstFont(HFT_PDFFont font) {
  return ToHandle<HFT_SubstFont>(hfn::FontOf(font)->GetFont()->GetSubstFont());
}
int32_t HFT_Font_GetFlags(HFT_PDFFont font) {
  return static_cast<int32_t>(hfn::FontOf(font)->GetFlags());
}
HFT_PDFFont HFT_Font_AsType1Font(HFT_PDFFont font) { return hfn::OfType(font, CPDF_Font::kType1); }
HFT_PDFFont HFT_Font_AsTrueTypeFont(HFT_PDFFont font) {
  return hfn::OfType(font, CPDF_Font::kTrueType);
}
HFT_PDFFont HFT_Font_AsCIDFont(HFT_PDFFont font) { return hfn::OfType(font, CPDF_Font::kCIDFont); }
HFT_PDFFont HFT_Font_AsType3Font(HFT_PDFFont font) { return hfn::OfType(font, CPDF_Font::kType3); }
KL_BOOL HFT_Font_IsEmbedded(HFT_PDFFont font) {
  const CPDF_Font* f = hfn::FontOf(font);
  return hfn::Bool(f->GetFontType() == CPDF_Font::kType3 || f->GetFontFile() != nullptr);
}
HFT_PDFStream HFT_Font_GetFontFile(HFT_PDFFont font) {
  const CPDF_StreamAccessor* file = hfn::FontOf(font)->GetFontFile();
  return file ? hft_pdf::StrmOut(file->GetStream()) : nullptr;
}
HFT_PDFDictionary HFT_Font_GetFontDict(HFT_PDFFont font) {
  return hft_pdf::DictOut(hfn::FontOf(font)->GetFontDict());
}
KL_BOOL HFT_Font_IsStandardFont(HFT_PDFFont font) {
  return hfn::Bool(hfn::FontOf(font)->IsUnembeddedStandard());
}
HFT_FontFace HFT_Font_GetFace(HFT_PDFFont font) {
  return reinterpret_cast<HFT_FontFace>(hfn::FontOf(font)->GetFont()->GetFace());
}
void HFT_Font_UnicodeFromCharCode(HFT_PDFFont font, int32_t code, HFT_WideString* text) {
  if (text) WideOut(text) = hfn::FontOf(font)->GetUnicodeForCode(static_cast<KL_DWORD>(code));
}
int32_t HFT_Font_CharCodeFromUnicode(HFT_PDFFont font, char16_t unicode) {
  return hfn::FontOf(font)->GetCodeForUnicode(unicode);
}
KL_BOOL HFT_Font_HasGlyph(HFT_PDFFont font, int32_t code) {
  return hfn::Bool(hfn::FontOf(font)->IsGlyphAvailable(static_cast<KL_DWORD>(code)));
}
HFT_CharMap HFT_Font_GetCharMap(HFT_PDFFont font) {
  return ToHandle<HFT_CharMap>(const_cast<CKL_CharMap*>(hfn::FontOf(font)->GetCharMap()));
}
void HFT_Font_EncodeString(HFT_PDFFont font, const char16_t* text, HFT_ByteString* out) {
  if (!out) return;
  const size_t n = hfn::WideLength(text);
  BytesOut(out) = hfn::FontOf(font)->EncodeString(
      n ? CKL_WideStringView(text, static_cast<KL_INT32>(n)) : CKL_WideStringView());
}
void HFT_Font_DecodeString(HFT_PDFFont font, const char* text, HFT_WideString* out) {
  if (out) WideOut(out) = hfn::FontOf(font)->DecodeString(hft_pdf::Key(text));
}
int32_t HFT_Font_Reserved29(void) { return 0; }
HFT_IntRect HFT_Font_GetFontBBox(HFT_PDFFont font) {
  return hfn::IntRectOut(hfn::FontOf(font)->GetFontBBox());
}
int32_t HFT_Font_GetAscent(HFT_PDFFont font) { return hfn::FontOf(font)->GetAscent(); }
int32_t HFT_Font_GetDescent(HFT_PDFFont font) { return hfn::FontOf(font)->GetDescent(); }
int32_t HFT_Font_GetItalicAngle(HFT_PDFFont font) { return hfn::FontOf(font)->GetItalicAngle(); }
int32_t HFT_Font_MeasureString(HFT_PDFFont font, const char* string, int32_t length) {
  return hfn::FontOf(font)->MeasureString(hfn::View(string, length));
}
int32_t HFT_Font_GetCharTypeWidth(HFT_PDFFont font, int32_t code) {
  return hfn::FontOf(font)->GlyphFileWidth(static_cast<KL_DWORD>(code));
}
HFT_PDFDocument HFT_Font_GetDocument(HFT_PDFFont font) {
  return reinterpret_cast<HFT_PDFDocument>(hfn::FontOf(font)->GetDocument());
}
HFT_PDFPath HFT_Font_GetGlyphPath(HFT_PDFFont font, int32_t code, int32_t destWidth) {
  std::unique_ptr<CKL_PathData> outline =
      hfn::FontOf(font)->LoadGlyphPath(static_cast<KL_DWORD>(code), destWidth);
  if (!outline) return nullptr;
  CPDF_Path* path = hft_objects::New<CPDF_Path>();
  if (!path) return nullptr;
  CKL_PathData* data = path->New() ? path->GetModify() : nullptr;
  if (!data || !data->Append(outline.get(), nullptr)) {
    hft_objects::Delete(path);
    return nullptr;
  }
  return ToHandle<HFT_PDFPath>(path);
}

// Category 100.
uint16_t* HFT_FontEncoding_New(void) {
  auto* table = static_cast<uint16_t*>(KL_Alloc(hfn::kTableBytes));
  if (table) std::memset(table, 0, hfn::kTableBytes);
  return table;
}
uint16_t* HFT_FontEncoding_NewPredefined(int32_t number) {
  auto* table = static_cast<uint16_t*>(KL_Alloc(hfn::kTableBytes));
  if (table && !PDF_GetEncodingUnicodes(number, table)) {
    KL_Free(table);
    table = nullptr;
  }
  return table;
}
void HFT_FontEncoding_Destroy(uint16_t* table) { KL_Free(table); }
void HFT_FontEncoding_Reserved3(void) {}
KL_BOOL HFT_FontEncoding_IsSame(const uint16_t* table, const uint16_t* other) {
  return hfn::Bool(table && other && PDF_IsSameEncodingTable(table, other));
}
int32_t HFT_FontEncoding_GetUnicode(const uint16_t* table, int32_t code) {
  return table[code & 0xFF];
}
int32_t HFT_FontEncoding_GetCharCode(const uint16_t* table, int32_t unicode) {
  return PDF_FindCodeInEncodingTable(table, static_cast<KL_UINT32>(unicode));
}
void HFT_FontEncoding_SetUnicode(uint16_t* table, int32_t code, int32_t unicode) {
  table[code & 0xFF] = static_cast<uint16_t>(unicode);
}
HFT_PDFObject HFT_FontEncoding_CreateObject(const uint16_t* table) {
  return table ? hft_pdf::ObjOut(PDF_CreateEncodingObject(table)) : nullptr;
}

// Category 101.
HFT_PDFFont HFT_Type1Font_New(void) { return hfn::FontOut(new CPDF_Type1Font()); }
int32_t HFT_Type1Font_GetStandardFontIndex(HFT_PDFFont font) {
  if (!hfn::OfType(font, CPDF_Font::kType1)) return -1;
  return static_cast<CPDF_Type1Font*>(hfn::FontOf(font))->GetStandardIndex();
}

// Category 102.
HFT_PDFFont HFT_TrueTypeFont_New(void) { return hfn::FontOut(new CPDF_TrueTypeFont()); }

// Category 103.
HFT_PDFType3Char HFT_Type3Char_New(void) {
  return ToHandle<HFT_PDFType3Char>(new (std::nothrow) CPDF_Type3Char());
}
void HFT_Type3Char_Destroy(HFT_PDFType3Char character) { delete hfn::CharOf(character); }
KL_BOOL HFT_Type3Char_IsColored(HFT_PDFType3Char character) {
  return hfn::Bool(hfn::CharOf(character)->colored_ != 0);
}
KL_BOOL HFT_Type3Char_NeedsPageResources(HFT_PDFType3Char character) {
  return hfn::Bool(hfn::CharOf(character)->resource_missing_ != 0);
}
HFT_PDFFormXObject HFT_Type3Char_GetForm(HFT_PDFType3Char character) {
  return ToHandle<HFT_PDFFormXObject>(hfn::CharOf(character)->form_.get());
}
HFT_Matrix HFT_Type3Char_GetImageMatrix(HFT_PDFType3Char character) {
  return MatrixOut(hfn::CharOf(character)->image_matrix_);
}
HFT_Bitmap HFT_Type3Char_GetBitmap(HFT_PDFType3Char character) {
  return ToHandle<HFT_Bitmap>(static_cast<CKL_DIBSource*>(hfn::CharOf(character)->bitmap_));
}
int32_t HFT_Type3Char_GetWidth(HFT_PDFType3Char character) {
  return hfn::CharOf(character)->width_;
}
HFT_IntRect HFT_Type3Char_GetBBox(HFT_PDFType3Char character) {
  return hfn::IntRectOut(hfn::CharOf(character)->bbox_);
}

// Category 104.
HFT_PDFFont HFT_Type3Font_New(void) { return hfn::FontOut(new CPDF_Type3Font()); }
void HFT_Type3Font_SetPageResources(HFT_PDFFont font, HFT_PDFDictionary resources) {
  if (CPDF_Type3Font* type3 = hfn::Type3(font)) type3->SetPageResources(hft_pdf::Dict(resources));
}
HFT_PDFType3Char HFT_Type3Font_LoadChar(HFT_PDFFont font, int32_t code) {
  CPDF_Type3Font* type3 = hfn::Type3(font);
  if (!type3) return nullptr;
  return ToHandle<HFT_PDFType3Char>(type3->LoadChar(static_cast<KL_DWORD>(code), 0));
}
int32_t HFT_Type3Font_GetCharTypeWidth(HFT_PDFFont font, int32_t code) {
  return hfn::FontOf(font)->GlyphFileWidth(static_cast<KL_DWORD>(code));
}
HFT_Matrix HFT_Type3Font_GetFontMatrix(HFT_PDFFont font) {
  CPDF_Type3Font* type3 = hfn::Type3(font);
  return MatrixOut(type3 ? type3->GetFontMatrix() : CKL_Matrix());
}

// Category 105.
HFT_PDFFont HFT_CIDFont_New(void) { return hfn::FontOut(new CPDF_CIDFont()); }
KL_BOOL HFT_CIDFont_LoadGB(HFT_PDFFont font) {
  CPDF_CIDFont* cid = hfn::CID(font);
  return hfn::Bool(cid && cid->LoadGB());
}
int32_t HFT_CIDFont_CIDFromCharCode(HFT_PDFFont font, int32_t code) {
  CPDF_CIDFont* cid = hfn::CID(font);
  return cid ? cid->CIDFromCode(static_cast<KL_DWORD>(code)) : code;
}
KL_BOOL HFT_CIDFont_IsTrueTypeBased(HFT_PDFFont font) {
  CPDF_CIDFont* cid = hfn::CID(font);
  return hfn::Bool(cid && !cid->IsType0());
}
int32_t HFT_CIDFont_GetCharset(HFT_PDFFont font) {
  CPDF_CIDFont* cid = hfn::CID(font);
  return cid ? cid->GetCharset() : 0;
}
const uint8_t* HFT_CIDFont_GetCIDTransform(HFT_PDFFont font, int32_t cid) {
  CPDF_CIDFont* f = hfn::CID(font);
  return f ? f->GetVertAdjust(static_cast<KL_UINT16>(cid)) : nullptr;
}
KL_BOOL HFT_CIDFont_IsVertWriting(HFT_PDFFont font) {
  return hfn::Bool(hfn::FontOf(font)->IsVertical());
}
int32_t HFT_CIDFont_GetVertWidth(HFT_PDFFont font, int32_t cid) {
  CPDF_CIDFont* f = hfn::CID(font);
  return f ? f->GetVertWidth(static_cast<KL_UINT16>(cid)) : 0;
}
void HFT_CIDFont_GetVertOrigin(HFT_PDFFont font, int32_t cid, int16_t* vx, int16_t* vy) {
  CPDF_CIDFont* f = hfn::CID(font);
  KL_INT16 x = 0, y = 0;
  if (f) f->GetVertOrigin(static_cast<KL_UINT16>(cid), x, y);
  if (vx) *vx = x;
  if (vy) *vy = y;
}

// Category 106.
int32_t HFT_FontSpare_Reserved0(void) { return 0; }
