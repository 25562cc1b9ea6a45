#include "xfa/foundation/fonts/ckl_textfont.h"

#include "base/ckl_bytestring.h"
#include "base/kl_stream.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_unicodeencoding.h"
#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/base/ckl_sparsearray.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/kl_fontdescriptor.h"
#include "xfa/foundation/fonts/kl_unicoderange.h"

namespace ckl_textfont_detail {

// Width cache entries: 0 not yet measured, kNoWidth measured and unknown.
constexpr KL_UINT16 kNoWidth = 0xFFFF;
constexpr KL_UINT32 kLoadStyleMask = 0xF | KL_FONTSTYLE_ITALIC | KL_FONTSTYLE_BOLD;
constexpr KL_UINT32 kSubstItalicFlag = 2;
constexpr KL_INT32 kTagShift = 24;
constexpr KL_INT32 kGlyphMask = 0xFFFFFF;

}  // namespace ckl_textfont_detail

using namespace ckl_textfont_detail;

CKL_TextFont::CKL_TextFont(CKL_TextFontManager* manager)
    : manager_link_(manager ? manager->GetLink() : nullptr) {}

CKL_TextFont::~CKL_TextFont() {
  for (CKL_TextFont* subst : substitutes_) subst->Release();
  substitutes_.clear();
  subst_by_range_.clear();
  encoding_.reset();
  widths_.reset();
  boxes_.reset();
  // The face reads through the adapter, which reads the stream: free them
  // in that order.
  if (owns_font_) delete font_;
  font_ = nullptr;
  if (file_read_) file_read_->Release();
  if (stream_ && owns_stream_) stream_->Release();
  if (base_font_) base_font_->Release();
}

KL_INT32 CKL_TextFont::Release() {
  const KL_INT32 count = --ref_count_;
  if (count > 0) return count;
  if (CKL_TextFontManager* manager = GetManager()) manager->RemoveFont(this);
  delete this;
  return 0;
}

CKL_TextFont* CKL_TextFont::Retain() {
  ++ref_count_;
  return this;
}

bool CKL_TextFont::CreateCaches() {
  encoding_.reset(KL_CreateUnicodeEncoding(font_));
  widths_ = std::make_unique<CKL_SparseArray>(1024, 2);
  boxes_ = std::make_unique<CKL_BlockArray>(16, static_cast<KL_INT32>(sizeof(CKL_Rect)));
  return encoding_ != nullptr;
}

bool CKL_TextFont::LoadByName(const KL_FontDescriptor& descriptor, KL_UINT32 styles,
                              KL_UINT16 code_page) {
  if (font_) return false;
  KL_ScopedLock lock(&lock_);
  CKL_ByteString name = CKL_ByteString::FromUnicode(descriptor.face_name);
  // A code page with no character set of its own loads with the default
  // character set.
  KL_UINT16 charset = KL_GetCharsetFromCodePage(code_page);
  if (charset == 0xFFFF) charset = 1;
  charset_ = charset;
  auto font = std::make_unique<CKL_Font>();
  const bool bold = styles & KL_FONTSTYLE_BOLD;
  const bool italic = styles & KL_FONTSTYLE_ITALIC;
  if (bold && italic) {
    name += ",BoldItalic";
  } else if (bold) {
    name += ",Bold";
  } else if (italic) {
    name += ",Italic";
  }
  // The engine's loader takes the code page of the character set.
  if (!font->LoadSubst(name, true, styles & kLoadStyleMask, bold ? 700 : 400, 0,
                       KL_GetCodePageFromCharset(static_cast<KL_UINT8>(charset)), false))
    return false;
  if (CKL_SubstFont* subst = font->GetSubstFont()) {
    if (italic) subst->flags_ |= kSubstItalicFlag;
    italic_angle_ = subst->italic_angle_;
    subst->italic_angle_ = 0;
  }
  font_ = font.release();
  owns_font_ = true;
  return CreateCaches();
}

bool CKL_TextFont::LoadFromMemory(const KL_BYTE* data, KL_INT32 size) {
  if (font_ || !data || size <= 0) return false;
  KL_ScopedLock lock(&lock_);
  auto font = std::make_unique<CKL_Font>();
  if (!font->LoadEmbedded(data, static_cast<KL_UINT32>(size))) return false;
  font_ = font.release();
  owns_font_ = true;
  return CreateCaches();
}

bool CKL_TextFont::LoadFromFileRead(CKL_Stream* stream, bool take_over) {
  if (font_ || !stream || stream->GetLength() <= 0) return false;
  KL_ScopedLock lock(&lock_);
  IKL_FileRead* file = KL_CreateFileReadFromStream(stream, false);
  if (!file) return false;
  auto font = std::make_unique<CKL_Font>();
  if (!font->LoadFile(file)) {
    font.reset();
    file->Release();
    return false;
  }
  font_ = font.release();
  owns_font_ = true;
  file_read_ = file;
  // The font always holds one reference to the stream it reads: the
  // caller's when it hands it over, else its own.
  stream_ = take_over ? stream : stream->Retain();
  owns_stream_ = true;
  return CreateCaches();
}

bool CKL_TextFont::AttachFont(CKL_Font* font) {
  if (font_ || !font) return false;
  KL_ScopedLock lock(&lock_);
  font_ = font;
  owns_font_ = false;
  return CreateCaches();
}

CKL_TextFont* KL_LoadTextFont(const KL_FontDescriptor& descriptor, KL_UINT32 styles,
                              KL_UINT16 code_page, CKL_TextFontManager* manager) {
  auto* font = new CKL_TextFont(manager);
  if (!font->LoadByName(descriptor, styles, code_page)) {
    font->DetachManager();
    font->Release();
    return nullptr;
  }
  return font;
}

CKL_TextFont* KL_LoadFontFromMemory(const KL_BYTE* data, KL_INT32 size,
                                    CKL_TextFontManager* manager) {
  auto* font = new CKL_TextFont(manager);
  if (!font->LoadFromMemory(data, size)) {
    font->DetachManager();
    font->Release();
    return nullptr;
  }
  return font;
}

CKL_TextFont* KL_LoadFontFromFile(const char16_t* path, CKL_TextFontManager* manager) {
  if (!path) return nullptr;
  CKL_Stream* stream = KL_CreateStreamFromPath(path, KL_STREAM_READ);
  if (!stream) return nullptr;
  auto* font = new CKL_TextFont(manager);
  if (!font->LoadFromFileRead(stream, true)) {
    stream->Release();
    font->DetachManager();
    font->Release();
    return nullptr;
  }
  return font;
}

CKL_TextFont* KL_LoadFontFromStream(CKL_Stream* stream, CKL_TextFontManager* manager,
                                    bool take_over) {
  auto* font = new CKL_TextFont(manager);
  if (!font->LoadFromFileRead(stream, take_over)) {
    font->DetachManager();
    font->Release();
    return nullptr;
  }
  return font;
}

CKL_TextFont* KL_CreateFont(CKL_Font* face, CKL_TextFontManager* manager) {
  auto* font = new CKL_TextFont(manager);
  if (!font->AttachFont(face)) {
    font->DetachManager();
    font->Release();
    return nullptr;
  }
  return font;
}

CKL_TextFont* CKL_TextFont::DeriveFont(KL_UINT32 styles) {
  if (styles == GetFontStyles()) return Retain();
  auto* derived = new CKL_TextFont(GetManager());
  auto face = std::make_unique<CKL_Font>();
  if (!face->LoadClone(font_)) {
    derived->DetachManager();
    derived->Release();
    return nullptr;
  }
  CKL_SubstFont* subst = face->GetSubstFont();
  if (!subst && (subst = face->EnsureSubstFont()) != nullptr)
    subst->family_ = face->GetFamilyName();
  if (subst) {
    // A face that is bold already is not emboldened a second time.
    subst->weight_ = (styles & KL_FONTSTYLE_BOLD) && !font_->IsBold() ? 700 : 400;
    if (styles & KL_FONTSTYLE_ITALIC)
      subst->flags_ |= kSubstItalicFlag;
    else
      subst->flags_ &= ~kSubstItalicFlag;
  }
  derived->font_ = face.release();
  derived->owns_font_ = true;
  derived->charset_ = charset_;
  // The clone reads this font's face: keep it alive as long as the clone.
  derived->base_font_ = Retain();
  derived->CreateCaches();
  return derived;
}

void CKL_TextFont::GetFamilyName(CKL_WideString& name) const {
  if (!font_) {
    name.Empty();
    return;
  }
  const CKL_SubstFont* subst = font_->GetSubstFont();
  const CKL_ByteString family = subst ? subst->family_ : font_->GetFamilyName();
  name = CKL_WideString::FromLocal(family, family.GetLength());
}

void CKL_TextFont::GetPsName(CKL_WideString& name) const {
  if (!font_ || !font_->GetFace()) {
    name.Empty();
    return;
  }
  const CKL_ByteString ps = font_->GetPsName();
  name = CKL_WideString::FromLocal(ps, ps.GetLength());
}

KL_UINT32 CKL_TextFont::GetFontStyles() const {
  if (!font_) return 0;
  KL_UINT32 styles = 0;
  // The engine records a weight only when it differs from the face's, so a
  // bold face found for a bold request is bold by its own flags.
  if (font_->IsBold()) styles |= KL_FONTSTYLE_BOLD;
  if (font_->IsItalic()) styles |= KL_FONTSTYLE_ITALIC;
  if (const CKL_SubstFont* subst = font_->GetSubstFont()) {
    if (subst->weight_ == 700) styles |= KL_FONTSTYLE_BOLD;
    if (subst->flags_ & kSubstItalicFlag) styles |= KL_FONTSTYLE_ITALIC;
  }
  return styles;
}

KL_UINT8 CKL_TextFont::GetCharset() const {
  if (charset_ != 0xFFFF) return static_cast<KL_UINT8>(charset_);
  if (font_ && font_->GetSubstFont()) return static_cast<KL_UINT8>(font_->GetSubstFont()->charset_);
  return 1;
}

KL_INT32 CKL_TextFont::GlyphIndex(char16_t ch, bool allow_fallback) {
  if (!encoding_) return KL_TEXTFONT_NOGLYPH;
  const KL_UINT32 glyph = encoding_->GlyphFromCharCode(ch);
  if (glyph > 0 && glyph != 0xFFFFFFFF) return static_cast<KL_INT32>(glyph);
  const KL_UnicodeRange* range = KL_GetUnicodeRange(ch);
  if (!range || range->range_bit >= 128) return KL_TEXTFONT_NOGLYPH;
  const KL_UINT32 bit = range->range_bit;
  auto it = subst_by_range_.find(bit);
  if (it != subst_by_range_.end() && it->second != this) {
    const KL_INT32 sub_glyph = it->second->GlyphIndex(ch, false);
    if (sub_glyph != KL_TEXTFONT_NOGLYPH) {
      for (size_t i = 0; i < substitutes_.size(); ++i) {
        if (substitutes_[i] == it->second)
          return sub_glyph | static_cast<KL_INT32>((i + 1) << kTagShift);
      }
    }
    return KL_TEXTFONT_NOGLYPH;
  }
  // A range whose substitute lacks the character is not looked up again.
  CKL_TextFontManager* manager = GetManager();
  if (it != subst_by_range_.end() || !allow_fallback || !manager) return KL_TEXTFONT_NOGLYPH;
  CKL_WideString family;
  GetFamilyName(family);
  CKL_TextFont* subst = manager->GetDefFontByUnicode(ch, GetFontStyles(), family);
  if (!subst) return KL_TEXTFONT_NOGLYPH;
  if (subst == this) {
    subst->Release();
    return KL_TEXTFONT_NOGLYPH;
  }
  {
    KL_ScopedLock lock(&lock_);
    subst_by_range_[bit] = subst;
    substitutes_.push_back(subst);
  }
  const KL_INT32 sub_glyph = subst->GlyphIndex(ch, false);
  if (sub_glyph == KL_TEXTFONT_NOGLYPH) return KL_TEXTFONT_NOGLYPH;
  return sub_glyph | static_cast<KL_INT32>(substitutes_.size() << kTagShift);
}

bool CKL_TextFont::CharWidth(char16_t ch, KL_INT32& width, bool allow_fallback) {
  width = -1;
  if (!widths_) return false;
  if (const auto* cached = static_cast<const KL_UINT16*>(widths_->GetAt(ch))) {
    if (*cached == kNoWidth) return false;
    if (*cached != 0) {
      width = *cached;
      return true;
    }
  }
  const KL_INT32 glyph = GlyphIndex(ch, allow_fallback);
  if (glyph != KL_TEXTFONT_NOGLYPH) {
    CKL_TextFont* holder = GetSubstFont(glyph);
    if (holder == this) {
      const int advance = font_->GetGlyphWidth(static_cast<KL_UINT32>(glyph & kGlyphMask));
      width = advance < 0 ? -1 : advance;
    } else if (holder && holder->CharWidth(ch, width, false)) {
      // The substitute keeps the width in its own cache.
      return true;
    }
  }
  KL_ScopedLock lock(&lock_);
  if (auto* entry = static_cast<KL_UINT16*>(widths_->GetOrCreateAt(ch))) {
    *entry = (width < 0 || width >= kNoWidth) ? kNoWidth : static_cast<KL_UINT16>(width);
  }
  return width > 0;
}

bool CKL_TextFont::CharBBox(char16_t ch, CKL_Rect& box, bool allow_fallback) {
  if (!boxes_) return false;
  auto it = box_index_.find(ch);
  if (it != box_index_.end()) {
    box = *static_cast<const CKL_Rect*>(boxes_->GetAt(it->second));
    return true;
  }
  const KL_INT32 glyph = GlyphIndex(ch, allow_fallback);
  if (glyph == KL_TEXTFONT_NOGLYPH) return false;
  CKL_TextFont* holder = GetSubstFont(glyph);
  if (!holder) return false;
  if (holder != this) return holder->CharBBox(ch, box, false);
  KL_RECT rect;
  if (!font_->GetGlyphBBox(static_cast<KL_UINT32>(glyph & kGlyphMask), rect)) return false;
  // The engine hands the lower edge in top and the upper in bottom.
  box.left = rect.left;
  box.top = rect.top;
  box.width = rect.right - rect.left;
  box.height = rect.bottom - rect.top;
  KL_ScopedLock lock(&lock_);
  const KL_INT32 index = boxes_->GetSize();
  auto* slot = static_cast<CKL_Rect*>(boxes_->EnsureItem(index));
  if (!slot) return true;
  *slot = box;
  box_index_[ch] = index;
  return true;
}

KL_INT32 CKL_TextFont::GetAscent() const { return font_ ? font_->GetAscent() : 0; }

KL_INT32 CKL_TextFont::GetDescent() const { return font_ ? font_->GetDescent() : 0; }

bool CKL_TextFont::GetBBox(CKL_Rect& box) const {
  KL_RECT rect;
  if (!font_ || !font_->GetBBox(rect)) return false;
  box.left = rect.left;
  box.top = rect.top;
  box.width = rect.right - rect.left;
  box.height = rect.bottom - rect.top;
  return true;
}

KL_INT32 CKL_TextFont::GetItalicAngle() const {
  if (base_font_) return base_font_->GetItalicAngle();
  return italic_angle_;
}

void CKL_TextFont::ResetCaches() {
  KL_ScopedLock lock(&lock_);
  for (CKL_TextFont* subst : substitutes_) subst->ResetCaches();
  if (widths_) widths_->RemoveAll();
  box_index_.clear();
  if (boxes_) boxes_->RemoveAll(true);
}

CKL_TextFont* CKL_TextFont::GetSubstFont(KL_INT32 glyph_index) {
  const KL_UINT32 tag = static_cast<KL_UINT32>(glyph_index) >> kTagShift;
  if (tag == 0) return this;
  return tag <= substitutes_.size() ? substitutes_[tag - 1] : nullptr;
}
