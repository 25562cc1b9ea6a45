#include "pdf/graphics/ckl_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "base/kl_stream.h"
#include "pdf/graphics/ckl_fontmgr.h"

// FreeType reads LoadFile's fonts through this record; it lives beside the
// face and goes after it.
struct CKL_Font::StreamRecord {
  FT_StreamRec stream;
  IKL_FileRead* file;
};

void CKL_Font::StreamRecordDeleter::operator()(StreamRecord* stream) const { delete stream; }

namespace ckl_font_detail {

constexpr FT_Int32 kUnscaledLoad = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;

unsigned long ReadFileStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
  if (count == 0) return 0;
  auto* file = static_cast<IKL_FileRead*>(stream->descriptor.pointer);
  // FreeType may ask for more than is left (it checks the count it gets
  // back); the file's read refuses ranges past the end, so clip first.
  if (offset >= stream->size) return 0;
  unsigned long available = std::min<unsigned long>(count, stream->size - offset);
  if (!file->ReadBlock(buffer, static_cast<KL_FILESIZE>(offset), available)) return 0;
  return available;
}

void CloseFileStream(FT_Stream) {}

}  // namespace ckl_font_detail

int KL_ScaleFontUnits(long value, int units_per_em) {
  if (units_per_em == 0) return static_cast<int>(value);
  return static_cast<int>(static_cast<KL_INT64>(value) * 1000 / units_per_em);
}

int KL_LoadGlyphForDrawing(FT_Face face, KL_UINT32 glyph_index, KL_INT32 load_flags) {
  const FT_Error error = FT_Load_Glyph(face, glyph_index, load_flags);
  if (error == 0 || (load_flags & FT_LOAD_NO_HINTING)) return error;
  return FT_Load_Glyph(face, glyph_index, load_flags | FT_LOAD_NO_HINTING);
}

CKL_Font::CKL_Font() = default;

CKL_Font::~CKL_Font() {
  subst_font_.reset();
  if (clone_) {
    // The buffer's block belongs to the source font.
    own_data_.DetachBuffer();
    return;
  }
  if (face_) {
    if (embedded_) {
      KL_DoneFace(face_);
    } else if (CKL_FontMgr* mgr = KL_GetFontMgr()) {
      mgr->ReleaseFace(face_);
    }
    face_ = nullptr;
  }
  stream_.reset();
}

bool CKL_Font::LoadSubst(const CKL_ByteString& face_name, bool is_truetype, KL_DWORD flags,
                         int weight, int italic_angle, int code_page, bool is_vertical) {
  embedded_ = false;
  vertical_ = is_vertical;
  subst_font_.reset(new CKL_SubstFont);
  if (!subst_font_) return false;
  CKL_FontMgr* mgr = KL_GetFontMgr();
  if (!mgr) return true;
  face_ = mgr->FindSubstFont(face_name, is_truetype, flags, weight, italic_angle, code_page,
                             subst_font_.get());
  if (face_) {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    font_data_ = face_->stream->base;
    data_size_ = static_cast<KL_UINT32>(face_->stream->size);
  }
  return true;
}

bool CKL_Font::LoadEmbedded(const uint8_t* data, KL_UINT32 size) {
  CKL_FontMgr* mgr = KL_GetFontMgr();
  if (!mgr || !data || size == 0) return false;
  face_ = mgr->OpenFace(data, size, 0);
  if (!face_) return false;
  embedded_ = true;
  font_data_ = data;
  data_size_ = size;
  return true;
}

bool CKL_Font::LoadFile(IKL_FileRead* file) {
  CKL_FontMgr* mgr = KL_GetFontMgr();
  if (!mgr || !file) return false;
  FT_Library library = mgr->GetFTLibrary();
  if (!library) return false;
  KL_FILESIZE size = file->GetSize();
  if (size <= 0) return false;
  std::unique_ptr<StreamRecord, StreamRecordDeleter> stream(new (std::nothrow) StreamRecord{});
  if (!stream) return false;
  stream->file = file;
  stream->stream.base = nullptr;
  stream->stream.size = static_cast<unsigned long>(size);
  stream->stream.pos = 0;
  stream->stream.descriptor.pointer = file;
  stream->stream.read = ckl_font_detail::ReadFileStream;
  stream->stream.close = ckl_font_detail::CloseFileStream;

  FT_Open_Args args = {};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream->stream;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  FT_Face face = nullptr;
  if (FT_Open_Face(library, &args, 0, &face) != 0 || !face) return false;
  FT_Set_Pixel_Sizes(face, 0, 64);
  face_ = face;
  embedded_ = true;
  stream_ = std::move(stream);
  return true;
}

CKL_SubstFont* CKL_Font::EnsureSubstFont() {
  if (!subst_font_) subst_font_.reset(new CKL_SubstFont);
  return subst_font_.get();
}

bool CKL_Font::LoadClone(const CKL_Font* other) {
  if (!other) return false;
  clone_ = true;
  if (const CKL_SubstFont* source = other->subst_font_.get()) {
    subst_font_.reset(new CKL_SubstFont);
    if (!subst_font_) return false;
    subst_font_->ext_handle_ = source->ext_handle_;
    subst_font_->family_ = source->family_;
    subst_font_->charset_ = source->charset_;
    subst_font_->flags_ = source->flags_;
    subst_font_->weight_ = source->weight_;
    subst_font_->italic_angle_ = source->italic_angle_;
  }
  // The buffer is shared, not copied; the destructor detaches it again.
  const CKL_BinaryBuf& theirs = other->own_data_;
  if (theirs.GetBuffer()) {
    own_data_.AttachData(theirs.GetBuffer(), theirs.GetSize());
  }
  face_ = other->face_;
  embedded_ = other->embedded_;
  vertical_ = other->vertical_;
  font_data_ = other->font_data_;
  data_size_ = other->data_size_;
  std::copy(std::begin(other->extra_), std::end(other->extra_), extra_);
  return true;
}

int CKL_Font::ScaleUnits(long value) const {
  return KL_ScaleFontUnits(value, face_ ? face_->units_per_EM : 0);
}

int CKL_Font::LoadedAdvance(KL_UINT32 glyph_index) {
  if (FT_Load_Glyph(face_, glyph_index, ckl_font_detail::kUnscaledLoad) != 0) return 0;
  return ScaleUnits(face_->glyph->metrics.horiAdvance);
}

int CKL_Font::GetGlyphWidth(KL_UINT32 glyph_index) {
  if (!face_) return 0;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (subst_font_ && (subst_font_->flags_ & CKL_SubstFont::kFlagMM)) {
    AdjustMMParams(glyph_index, 0, subst_font_->weight_);
  }
  return LoadedAdvance(glyph_index);
}

bool CKL_Font::GetGlyphBBox(KL_UINT32 glyph_index, KL_RECT& bbox) {
  if (!face_) return false;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (FT_IS_TRICKY(face_)) {
    // Tricky faces need their hinting program, so the box is measured on a
    // scaled glyph (1000 points at 72 dpi).
    if (FT_Set_Char_Size(face_, 0, 64000, 72, 72) != 0) {
      FT_Set_Pixel_Sizes(face_, 0, 64);
      return false;
    }
    if (FT_Load_Glyph(face_, glyph_index, FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) != 0) {
      FT_Set_Pixel_Sizes(face_, 0, 64);
      return false;
    }
    FT_BBox cbox;
    FT_Outline_Get_CBox(&face_->glyph->outline, &cbox);
    long x_min = cbox.xMin / 64, y_min = cbox.yMin / 64;
    long x_max = cbox.xMax / 64, y_max = cbox.yMax / 64;
    int x_ppem = face_->size->metrics.x_ppem;
    int y_ppem = face_->size->metrics.y_ppem;
    if (x_ppem > 0 && y_ppem > 0) {
      x_min = x_min * 1000 / x_ppem;
      x_max = x_max * 1000 / x_ppem;
      y_min = y_min * 1000 / y_ppem;
      y_max = y_max * 1000 / y_ppem;
    }
    y_max = std::min<long>(y_max, face_->ascender);
    y_min = std::max<long>(y_min, face_->descender);
    FT_Set_Pixel_Sizes(face_, 0, 64);
    bbox.left = static_cast<KL_INT32>(x_min);
    bbox.top = static_cast<KL_INT32>(y_min);
    bbox.right = static_cast<KL_INT32>(x_max);
    bbox.bottom = static_cast<KL_INT32>(y_max);
    return true;
  }
  if (FT_Load_Glyph(face_, glyph_index, ckl_font_detail::kUnscaledLoad) != 0) return false;
  const FT_Glyph_Metrics& metrics = face_->glyph->metrics;
  bbox.left = ScaleUnits(metrics.horiBearingX);
  bbox.top = ScaleUnits(metrics.horiBearingY - metrics.height);
  bbox.right = ScaleUnits(metrics.horiBearingX + metrics.width);
  bbox.bottom = ScaleUnits(metrics.horiBearingY);
  return true;
}

int CKL_Font::GetAscent() const { return face_ ? ScaleUnits(face_->ascender) : 0; }

int CKL_Font::GetDescent() const { return face_ ? ScaleUnits(face_->descender) : 0; }

bool CKL_Font::GetBBox(KL_RECT& bbox) const {
  if (!face_) return false;
  bbox.left = ScaleUnits(face_->bbox.xMin);
  bbox.top = ScaleUnits(face_->bbox.yMin);
  bbox.right = ScaleUnits(face_->bbox.xMax);
  bbox.bottom = ScaleUnits(face_->bbox.yMax);
  return true;
}

int CKL_Font::GetHeight() const { return face_ ? ScaleUnits(face_->height) : 0; }

int CKL_Font::GetMaxAdvanceWidth() const {
  return face_ ? ScaleUnits(face_->max_advance_width) : 0;
}

int CKL_Font::GetUnderlinePos() const { return face_ ? ScaleUnits(face_->underline_position) : 0; }

int CKL_Font::GetUnderlineThickness() const {
  return face_ ? ScaleUnits(face_->underline_thickness) : 0;
}

bool CKL_Font::IsItalic() const { return face_ && (face_->style_flags & FT_STYLE_FLAG_ITALIC); }

bool CKL_Font::IsBold() const { return face_ && (face_->style_flags & FT_STYLE_FLAG_BOLD); }

bool CKL_Font::IsTTFont() const { return face_ && FT_IS_SFNT(face_); }

CKL_ByteString CKL_Font::GetFamilyName() const {
  if (face_) return CKL_ByteString(face_->family_name ? face_->family_name : "");
  if (subst_font_) return subst_font_->family_;
  return CKL_ByteString();
}

CKL_ByteString CKL_Font::GetPsName() const {
  if (!face_) return CKL_ByteString();
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  const char* name = FT_Get_Postscript_Name(face_);
  return CKL_ByteString(name ? name : "");
}

void CKL_Font::AdjustMMParams(KL_UINT32 glyph_index, int font_width, int weight) {
  if (!face_) return;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  // The face's own library: asking the manager here would take its lock
  // inside the FreeType lock, against the lock order.
  FT_Library library = face_->glyph->library;
  FT_MM_Var* mm = nullptr;
  if (!FT_HAS_MULTIPLE_MASTERS(face_) || FT_Get_MM_Var(face_, &mm) != 0 || !mm) return;
  if (mm->num_axis < 2) {
    FT_Done_MM_Var(library, mm);
    return;
  }
  const FT_Var_Axis& weight_axis = mm->axis[0];
  const FT_Var_Axis& width_axis = mm->axis[1];
  long weight_coord = weight != 0 ? weight : weight_axis.def / 65536;
  long width_coord = 0;
  FT_Fixed coords[2];
  coords[0] = weight_coord * 65536;
  if (font_width == 0) {
    width_coord = width_axis.def / 65536;
  } else {
    long min_width = width_axis.minimum / 65536;
    long max_width = width_axis.maximum / 65536;
    coords[1] = min_width * 65536;
    FT_Set_Var_Design_Coordinates(face_, 2, coords);
    int min_advance = LoadedAdvance(glyph_index);
    coords[1] = max_width * 65536;
    FT_Set_Var_Design_Coordinates(face_, 2, coords);
    int max_advance = LoadedAdvance(glyph_index);
    if (max_advance == min_advance) {
      // No width axis effect on this glyph: the face stays at the maximum.
      FT_Done_MM_Var(library, mm);
      return;
    }
    width_coord =
        static_cast<long>(min_width + static_cast<KL_INT64>(max_width - min_width) *
                                          (font_width - min_advance) / (max_advance - min_advance));
  }
  FT_Done_MM_Var(library, mm);
  coords[1] = width_coord * 65536;
  FT_Set_Var_Design_Coordinates(face_, 2, coords);
}
