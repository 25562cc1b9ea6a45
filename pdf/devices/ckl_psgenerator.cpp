#include "pdf/devices/ckl_psgenerator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/ikl_icctranslator.h"

namespace psgenerator_detail {

constexpr char kProlog[] =
    "\nsave\n"
    "/im/initmatrix load def\n"
    "/n/newpath load def/m/moveto load def/l/lineto load def/c/curveto load def/h/closepath load "
    "def\n"
    "/f/fill load def/F/eofill load def/s/stroke load def/W/clip load def/W*/eoclip load def\n"
    "/rg/setrgbcolor load def/k/setcmykcolor load def\n"
    "/J/setlinecap load def/j/setlinejoin load def/w/setlinewidth load def/M/setmiterlimit load "
    "def/d/setdash load def\n"
    "/q/gsave load def/Q/grestore load def/iM/imagemask load def\n"
    "/Tj/show load def/Ff/findfont load def/Fs/scalefont load def/Sf/setfont load def\n"
    "/cm/concat load def/Cm/currentmatrix load def/mx/matrix load def/sm/setmatrix load def\n";
static_assert(sizeof(kProlog) - 1 == 605);

constexpr char kFontDefinition[] =
    "8 dict begin/FontType 3 def/FontMatrix[1 0 0 1 0 0]def\n"
    "/FontBBox[0 0 0 0]def/Encoding 256 array def 0 1 255{Encoding exch/.notdef put}for\n"
    "/CharProcs 1 dict def CharProcs begin/.notdef {} def end\n"
    "/BuildGlyph{1 0 -10 -10 10 10 setcachedevice exch/CharProcs get exch 2 copy known "
    "not{pop/.notdef}if get exec}bind def\n"
    "/BuildChar{1 index/Encoding get exch get 1 index/BuildGlyph get exec}bind def\n"
    "currentdict end\n";

// The short float text of value.
void Num(std::string& out, double value) {
  const CKL_ByteString text = CKL_ByteString::FormatFloat(static_cast<KL_FLOAT>(value));
  out.append(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

void Int(std::string& out, long long value) { out += std::to_string(value); }

void MatrixText(std::string& out, const CKL_Matrix& m) {
  out += '[';
  Num(out, m.a);
  out += ' ';
  Num(out, m.b);
  out += ' ';
  Num(out, m.c);
  out += ' ';
  Num(out, m.d);
  out += ' ';
  Num(out, m.e);
  out += ' ';
  Num(out, m.f);
  out += "]cm ";
}

bool FiniteMatrix(const CKL_Matrix* m) {
  return !m || (std::isfinite(m->a) && std::isfinite(m->b) && std::isfinite(m->c) &&
                std::isfinite(m->d) && std::isfinite(m->e) && std::isfinite(m->f));
}

// Every point of the path, mapped through matrix, is finite.
bool FinitePath(const CKL_PathData* path, const CKL_Matrix* matrix) {
  if (!FiniteMatrix(matrix)) return false;
  for (KL_INT32 i = 0; i < path->GetPointCount(); ++i) {
    KL_FLOAT x = path->GetPointX(i), y = path->GetPointY(i);
    if (matrix) matrix->TransformPoint(x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
  }
  return true;
}

CKL_CodecModules* Codecs() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return module ? module->GetCodecModules() : nullptr;
}

// The effective fill and stroke alphas of Part-style alpha flags.
KL_INT32 FillAlpha(KL_UINT32 color, KL_INT32 alpha_flag) {
  return (alpha_flag >> 8) & 0xFF ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
}
KL_INT32 StrokeAlpha(KL_UINT32 color, KL_INT32 alpha_flag) {
  return (alpha_flag >> 8) & 0xFF ? (alpha_flag >> 16) & 0xFF : static_cast<KL_INT32>(color >> 24);
}

struct FreeBlock {
  void operator()(KL_BYTE* block) const { KL_Free(block); }
};

}  // namespace psgenerator_detail

bool KL_PSCompressData(KL_INT32 ps_level, const KL_BYTE* data, KL_UINT32 size,
                       std::vector<KL_BYTE>* out, std::string* filter) {
  using psgenerator_detail::FreeBlock;
  if (size < 1024) return false;
  CKL_CodecModules* codecs = psgenerator_detail::Codecs();
  if (!codecs) return false;
  KL_BYTE* encoded = nullptr;
  KL_UINT32 encoded_size = 0;
  bool ok = false;
  const char* name = nullptr;
  if (ps_level < 3) {
    if (CKL_BasicModule* basic = codecs->GetBasicModule()) {
      ok = basic->RunLengthEncode(data, size, &encoded, &encoded_size);
      name = "/RunLengthDecode filter ";
    }
  } else if (CKL_FlateModule* flate = codecs->GetFlateModule()) {
    ok = flate->Encode(data, size, &encoded, &encoded_size);
    name = "/FlateDecode filter ";
  }
  std::unique_ptr<KL_BYTE, FreeBlock> owned(encoded);
  if (!ok || !encoded || encoded_size >= size) return false;
  out->assign(encoded, encoded + encoded_size);
  *filter = name;
  return true;
}

bool KL_PSFaxCompress(const KL_BYTE* data, KL_INT32 width, KL_INT32 height,
                      std::vector<KL_BYTE>* out) {
  using psgenerator_detail::FreeBlock;
  if (static_cast<KL_INT64>(width) * height <= 128) return false;
  CKL_CodecModules* codecs = psgenerator_detail::Codecs();
  CKL_FaxModule* fax = codecs ? codecs->GetFaxModule() : nullptr;
  if (!fax) return false;
  KL_BYTE* encoded = nullptr;
  KL_UINT32 encoded_size = 0;
  const bool ok = fax->Encode(data, width, height, (width + 7) / 8, &encoded, &encoded_size);
  std::unique_ptr<KL_BYTE, FreeBlock> owned(encoded);
  if (!ok || !encoded) return false;
  out->assign(encoded, encoded + encoded_size);
  return true;
}

CKL_PSGenerator::CKL_PSGenerator() = default;

CKL_PSGenerator::~CKL_PSGenerator() = default;

void CKL_PSGenerator::Init(IKL_PSOutput* output, KL_INT32 ps_level, KL_INT32 width, KL_INT32 height,
                           bool cmyk_output) {
  output_ = output;
  ps_level_ = ps_level;
  cmyk_output_ = cmyk_output;
  clip_box_ = KL_RECT{0, 0, width, height};
}

void CKL_PSGenerator::Output(const std::string& text) {
  if (output_ && !text.empty()) output_->OutputPS(text.data(), static_cast<KL_INT32>(text.size()));
}

bool CKL_PSGenerator::StartRendering() {
  if (prolog_sent_) return true;
  Output(psgenerator_detail::kProlog);
  prolog_sent_ = true;
  return true;
}

void CKL_PSGenerator::EndRendering() {
  if (prolog_sent_) Output("\nrestore\n");
  prolog_sent_ = false;
  // The fonts defined inside the save are gone with the restore.
  fonts_.clear();
  glyph_index_.clear();
}

void CKL_PSGenerator::SaveState() {
  StartRendering();
  Output("q\n");
  clip_box_stack_.push_back(clip_box_);
}

void CKL_PSGenerator::RestoreState(bool keep_saved) {
  StartRendering();
  if (clip_box_stack_.empty()) return;
  Output(keep_saved ? "Q\nq\n" : "Q\n");
  color_sent_ = false;
  graph_state_sent_ = false;
  clip_box_ = clip_box_stack_.back();
  if (!keep_saved) clip_box_stack_.pop_back();
}

void CKL_PSGenerator::OutputPath(const CKL_PathData* path, const CKL_Matrix* matrix) {
  using psgenerator_detail::Num;
  const KL_INT32 count = path->GetPointCount();
  std::string text;
  text.reserve(static_cast<size_t>(count) * 10);
  auto point = [&](KL_INT32 i) {
    KL_FLOAT x = path->GetPointX(i), y = path->GetPointY(i);
    if (matrix) matrix->TransformPoint(x, y);
    Num(text, x);
    text += ' ';
    Num(text, y);
  };
  for (KL_INT32 i = 0; i < count; ++i) {
    point(i);
    const KL_INT32 flag = path->GetFlag(i);
    switch (flag & KL_PT_TYPE) {
      case KL_PT_MOVETO:
        text += " m ";
        break;
      case KL_PT_LINETO:
        text += (flag & KL_PT_CLOSEFIGURE) ? " l h " : " l ";
        break;
      case KL_PT_BEZIERTO:
        if (i + 2 < count) {
          text += ' ';
          point(i + 1);
          text += ' ';
          point(i + 2);
          text += (path->GetFlag(i + 2) & KL_PT_CLOSEFIGURE) ? " c h\n" : " c\n";
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  Output(text);
}

namespace psgenerator_detail {

// The graph state as PostScript accepts it: the miter limit the other
// strokers draw with (at least 1 and finite), a width that is a number, dash
// values that are non-negative numbers and not all zero (else no dashes),
// caps and joins in range. The operators stop the job with a range check
// otherwise.
void MakePostScriptSafe(CKL_GraphStateData* gs) {
  gs->miter_limit_ = gs->GetStrokeMiterLimit();
  if (!std::isfinite(gs->line_width_)) gs->line_width_ = 0;
  if (gs->line_cap_ < 0 || gs->line_cap_ > 2) gs->line_cap_ = 0;
  if (gs->line_join_ < 0 || gs->line_join_ > 2) gs->line_join_ = 0;
  if (!std::isfinite(gs->dash_phase_)) gs->dash_phase_ = 0;
  double total = 0;
  for (KL_INT32 i = 0; i < gs->dash_count_; ++i) {
    KL_FLOAT& v = gs->dash_array_[i];
    if (!std::isfinite(v) || v < 0) v = 0;
    total += v;
  }
  if (gs->dash_count_ && !(total > 0)) gs->SetDashCount(0);
}

}  // namespace psgenerator_detail

void CKL_PSGenerator::SetGraphState(const CKL_GraphStateData* state) {
  using psgenerator_detail::Int;
  using psgenerator_detail::Num;
  if (!state) return;
  CKL_GraphStateData safe(*state);
  psgenerator_detail::MakePostScriptSafe(&safe);
  const CKL_GraphStateData* gs = &safe;
  std::string text;
  const CKL_GraphStateData& cur = current_graph_state_;
  if (!graph_state_sent_ || cur.line_cap_ != gs->line_cap_) {
    Int(text, gs->line_cap_);
    text += " J\n";
  }
  bool dash_differs = !graph_state_sent_ || cur.dash_count_ != gs->dash_count_ ||
                      cur.dash_phase_ != gs->dash_phase_;
  for (KL_INT32 i = 0; !dash_differs && i < gs->dash_count_; ++i)
    dash_differs = cur.dash_array_[i] != gs->dash_array_[i];
  if (dash_differs) {
    text += '[';
    for (KL_INT32 i = 0; i < gs->dash_count_; ++i) {
      Num(text, gs->dash_array_[i]);
      text += ' ';
    }
    text += ']';
    Num(text, gs->dash_phase_);
    text += " d\n";
  }
  if (!graph_state_sent_ || cur.line_join_ != gs->line_join_) {
    Int(text, gs->line_join_);
    text += " j\n";
  }
  if (!graph_state_sent_ || cur.line_width_ != gs->line_width_) {
    Num(text, gs->line_width_);
    text += " w\n";
  }
  if (!graph_state_sent_ || cur.miter_limit_ != gs->miter_limit_) {
    Num(text, gs->miter_limit_);
    text += " M\n";
  }
  current_graph_state_.Copy(*gs);
  graph_state_sent_ = true;
  Output(text);
}

void CKL_PSGenerator::SetColor(KL_UINT32 color, KL_INT32 alpha_flag,
                               CKL_IccTransform* icc_transform) {
  using psgenerator_detail::Num;
  bool cmyk = ((alpha_flag >> 8) & 0xFF) != 0;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* translator = module ? module->GetIccTranslator() : nullptr;
  if (translator && icc_transform) {
    KL_BYTE bytes[4];
    if (cmyk) {
      // Cyan first in memory.
      bytes[0] = static_cast<KL_BYTE>(color >> 24);
      bytes[1] = static_cast<KL_BYTE>(color >> 16);
      bytes[2] = static_cast<KL_BYTE>(color >> 8);
      bytes[3] = static_cast<KL_BYTE>(color);
    } else {
      std::memcpy(bytes, &color, 4);
    }
    translator->TranslateScanline(icc_transform, bytes, bytes, 1);
    cmyk = cmyk_output_;
    if (cmyk) {
      color = static_cast<KL_UINT32>(bytes[0]) << 24 | static_cast<KL_UINT32>(bytes[1]) << 16 |
              static_cast<KL_UINT32>(bytes[2]) << 8 | bytes[3];
    } else {
      std::memcpy(&color, bytes, 4);
    }
  }
  const bool output_model = cmyk == cmyk_output_;
  if (output_model && color_sent_ && color == last_color_) return;
  std::string text;
  const double scale = 1.0 / 255;
  auto component = [&](int shift) { Num(text, ((color >> shift) & 0xFF) * scale); };
  if (cmyk) {
    component(24);
    text += ' ';
    component(16);
    text += ' ';
    component(8);
    text += ' ';
    component(0);
    text += " k\n";
  } else {
    component(16);
    text += ' ';
    component(8);
    text += ' ';
    component(0);
    text += " rg\n";
  }
  if (output_model) {
    color_sent_ = true;
    last_color_ = color;
  }
  Output(text);
}

void CKL_PSGenerator::IntersectClipBox(const KL_RECT& rect) {
  KL_RECT box = clip_box_;
  box.Intersect(rect);
  if (box.left >= box.right || box.top >= box.bottom) box = KL_RECT{0, 0, 0, 0};
  clip_box_ = box;
}

bool CKL_PSGenerator::SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                                      KL_INT32 fill_mode) {
  StartRendering();
  if (!path) return true;
  if (!psgenerator_detail::FinitePath(path, matrix)) {
    // A path that cannot be placed clips everything away.
    clip_box_ = KL_RECT{0, 0, 0, 0};
    Output("0 0 m W n\n");
    return true;
  }
  OutputPath(path, matrix);
  CKL_FloatRect box = path->GetBoundingBox();
  if (matrix) box.Transform(*matrix);
  IntersectClipBox(box.GetOuterRect());
  Output(fill_mode == 2 ? "W n\n" : "W* n\n");
  return true;
}

bool CKL_PSGenerator::SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                                        const CKL_GraphStateData* graph_state) {
  StartRendering();
  if (!path || !graph_state) return true;
  if (!psgenerator_detail::FinitePath(path, matrix) || !std::isfinite(graph_state->line_width_)) {
    clip_box_ = KL_RECT{0, 0, 0, 0};
    Output("0 0 m W n\n");
    return true;
  }
  SetGraphState(graph_state);
  if (matrix) {
    std::string text = "mx Cm ";
    psgenerator_detail::MatrixText(text, *matrix);
    Output(text);
  }
  OutputPath(path, nullptr);
  CKL_FloatRect box =
      path->GetBoundingBoxStroked(graph_state->line_width_, graph_state->miter_limit_);
  if (matrix) box.Transform(*matrix);
  IntersectClipBox(box.GetOuterRect());
  Output(matrix ? "strokepath W n sm\n" : "strokepath W n\n");
  return true;
}

bool CKL_PSGenerator::DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                               const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                               KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                               CKL_IccTransform* icc_transform) {
  StartRendering();
  // As the render device works them out: no fill rule, no fill; no graph
  // state, no stroke.
  const KL_INT32 fill_alpha = fill_mode ? psgenerator_detail::FillAlpha(fill_color, alpha_flag) : 0;
  const KL_INT32 stroke_alpha =
      graph_state ? psgenerator_detail::StrokeAlpha(stroke_color, alpha_flag) : 0;
  if ((fill_alpha && fill_alpha < 255) || (stroke_alpha && stroke_alpha < 255)) return false;
  if (!fill_alpha && !stroke_alpha) return false;
  if (!path || !psgenerator_detail::FinitePath(path, matrix)) return false;
  if (stroke_alpha) {
    SetGraphState(graph_state);
    if (matrix) {
      std::string text = "mx Cm ";
      psgenerator_detail::MatrixText(text, *matrix);
      Output(text);
    }
  }
  OutputPath(path, stroke_alpha ? nullptr : matrix);
  if (fill_alpha) {
    SetColor(fill_color, alpha_flag, icc_transform);
    if (fill_mode & 2) {
      Output(stroke_alpha ? "q f Q " : "f");
    } else {
      Output(stroke_alpha ? "q F Q " : "F");
    }
  }
  if (stroke_alpha) {
    SetColor(stroke_color, alpha_flag, icc_transform);
    Output(matrix ? "s sm" : "s");
  }
  Output("\n");
  return true;
}

bool CKL_PSGenerator::SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 left,
                                KL_INT32 top, KL_INT32 alpha_flag,
                                CKL_IccTransform* icc_transform) {
  StartRendering();
  if (!bitmap) return false;
  const CKL_Matrix matrix(static_cast<KL_FLOAT>(bitmap->GetWidth()), 0, 0,
                          -static_cast<KL_FLOAT>(bitmap->GetHeight()), static_cast<KL_FLOAT>(left),
                          static_cast<KL_FLOAT>(static_cast<KL_INT64>(top) + bitmap->GetHeight()));
  return DrawDIBits(bitmap, color, &matrix, 0, alpha_flag, icc_transform);
}

bool CKL_PSGenerator::StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                    KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 dest_width,
                                    KL_INT32 dest_height, KL_INT32 flags, KL_INT32 alpha_flag,
                                    CKL_IccTransform* icc_transform) {
  StartRendering();
  const CKL_Matrix matrix(static_cast<KL_FLOAT>(dest_width), 0, 0,
                          -static_cast<KL_FLOAT>(dest_height), static_cast<KL_FLOAT>(dest_left),
                          static_cast<KL_FLOAT>(static_cast<KL_INT64>(dest_top) + dest_height));
  return DrawDIBits(bitmap, color, &matrix, flags, alpha_flag, icc_transform);
}

bool CKL_PSGenerator::EncodeA85(const KL_BYTE* data, KL_UINT32 size, std::string* text) const {
  CKL_CodecModules* codecs = psgenerator_detail::Codecs();
  CKL_BasicModule* basic = codecs ? codecs->GetBasicModule() : nullptr;
  if (!basic) return false;
  KL_BYTE* encoded = nullptr;
  KL_UINT32 encoded_size = 0;
  const bool ok = basic->A85Encode(data, size, &encoded, &encoded_size);
  std::unique_ptr<KL_BYTE, psgenerator_detail::FreeBlock> owned(encoded);
  if (!ok || !encoded) return false;
  text->assign(reinterpret_cast<const char*>(encoded), encoded_size);
  return true;
}

bool CKL_PSGenerator::DrawDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                 const CKL_Matrix* matrix, KL_INT32 flags, KL_INT32 alpha_flag,
                                 CKL_IccTransform* icc_transform) {
  using psgenerator_detail::Int;
  StartRendering();
  if (!bitmap || !matrix || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return false;
  if (!psgenerator_detail::FiniteMatrix(matrix)) return false;
  if ((matrix->a == 0 && matrix->b == 0) || (matrix->c == 0 && matrix->d == 0)) return true;
  const KL_INT32 format = bitmap->GetFormat();
  if (bitmap->HasAlpha()) return false;
  const bool mask = (format >> 8) == KL_DIB_FLAG_MASK;
  if (mask && (bitmap->GetBPP() != 1 || psgenerator_detail::FillAlpha(color, alpha_flag) != 255))
    return false;
  const KL_INT32 width = bitmap->GetWidth();
  const KL_INT32 height = bitmap->GetHeight();
  std::string header;
  psgenerator_detail::MatrixText(header, *matrix);
  Int(header, width);
  header += ' ';
  Int(header, height);
  std::vector<KL_BYTE> block;
  std::string a85;
  bool set_mask_colour = false;
  if (bitmap->GetBPP() == 1 && !bitmap->GetPalette()) {
    const size_t row_bytes = (static_cast<size_t>(width) + 7) / 8;
    // The image is held whole before it is encoded: past the allocator's
    // limit for one block, which every bitmap is made under, it is skipped
    // before anything is allocated or read (a declared size far beyond the
    // data would otherwise take gigabytes for nothing).
    if (!KL_CheckArraySize(row_bytes, static_cast<size_t>(height))) return false;
    block.resize(row_bytes * height);
    for (KL_INT32 y = 0; y < height; ++y) {
      const KL_BYTE* row = bitmap->GetScanline(y);
      if (row) std::memcpy(&block[y * row_bytes], row, row_bytes);
    }
    std::vector<KL_BYTE> fax;
    const bool faxed = KL_PSFaxCompress(block.data(), width, height, &fax);
    if (faxed) block.swap(fax);
    set_mask_colour = mask;
    header += mask ? " true[" : " 1[";
    Int(header, width);
    header += " 0 0 -";
    Int(header, height);
    header += " 0 ";
    Int(header, height);
    header += "]currentfile/ASCII85Decode filter ";
    if (faxed) {
      header += "<</K -1/EndOfBlock false/Columns ";
      Int(header, width);
      header += "/Rows ";
      Int(header, height);
      header += ">>/CCITTFaxDecode filter ";
    }
    header += mask ? "iM\n" : "false 1 colorimage\n";
  } else {
    std::unique_ptr<CKL_Bitmap> converted;
    if (icc_transform) {
      converted =
          bitmap->CloneConvert(cmyk_output_ ? KL_DIB_Cmyk : KL_DIB_Rgb, nullptr, icc_transform);
      if (!converted) {
        // As a failed conversion does: the bracket opens and closes.
        Output("q\n");
        Output("\nQ\n");
        return false;
      }
    } else {
      KL_INT32 target = 0;
      switch (format) {
        case KL_DIB_1bppRgb:
        case KL_DIB_Rgb32:
          target = KL_DIB_Rgb;
          break;
        case KL_DIB_8bppRgb:
          if (bitmap->GetPalette()) target = KL_DIB_Rgb;
          break;
        case KL_DIB_1bppCmyk:
          target = KL_DIB_Cmyk;
          break;
        case KL_DIB_8bppCmyk:
          if (bitmap->GetPalette()) target = KL_DIB_Cmyk;
          break;
        default:
          break;
      }
      if (target) {
        converted = bitmap->CloneConvert(target);
        if (!converted) {
          Output("q\n");
          Output("\nQ\n");
          return false;
        }
      }
    }
    const CKL_DIBSource* source = converted ? converted.get() : bitmap;
    const KL_INT32 bytes = source->GetBPP() / 8;
    if (bytes != 1 && bytes != 3 && bytes != 4) return false;
    std::string filter;
    bool jpeg = false;
    if (flags & 0x1000) {
      CKL_CodecModules* codecs = psgenerator_detail::Codecs();
      if (CKL_JpegModule* jpeg_module = codecs ? codecs->GetJpegModule() : nullptr) {
        KL_BYTE* encoded = nullptr;
        KL_UINT32 encoded_size = 0;
        if (jpeg_module->Encode(source, &encoded, &encoded_size, 75, nullptr, 0, nullptr) &&
            encoded) {
          block.assign(encoded, encoded + encoded_size);
          filter = "/DCTDecode filter ";
          jpeg = true;
        }
        KL_Free(encoded);
      }
    }
    if (!jpeg) {
      const size_t row_bytes = static_cast<size_t>(width) * bytes;
      if (!KL_CheckArraySize(row_bytes, static_cast<size_t>(height))) return false;
      block.resize(row_bytes * height);
      for (KL_INT32 y = 0; y < height; ++y) {
        const KL_BYTE* row = source->GetScanline(y);
        KL_BYTE* out = &block[y * row_bytes];
        if (!row) continue;
        std::memcpy(out, row, row_bytes);
        if (bytes == 3) {
          for (KL_INT32 x = 0; x < width; ++x) std::swap(out[x * 3], out[x * 3 + 2]);
        }
      }
      std::vector<KL_BYTE> compressed;
      if (KL_PSCompressData(ps_level_, block.data(), static_cast<KL_UINT32>(block.size()),
                            &compressed, &filter))
        block.swap(compressed);
    }
    header += " 8[";
    Int(header, width);
    header += " 0 0 -";
    Int(header, height);
    header += " 0 ";
    Int(header, height);
    header += "]currentfile/ASCII85Decode filter ";
    header += filter;
    header += "false ";
    Int(header, bytes);
    header += " colorimage\n";
  }
  // The ASCII85 text is made before anything of the image goes out: data
  // sent raw behind the decoder would stop the job.
  if (!EncodeA85(block.data(), static_cast<KL_UINT32>(block.size()), &a85)) return false;
  Output("q\n");
  if (set_mask_colour) {
    SetColor(color, alpha_flag, icc_transform);
    // The colour is lost with the closing Q.
    color_sent_ = false;
  }
  Output(header);
  Output(a85);
  Output("\nQ\n");
  return true;
}

std::pair<KL_INT32, KL_INT32> CKL_PSGenerator::FindPSFontGlyph(CKL_GlyphCache* glyph_cache,
                                                               CKL_Font* font,
                                                               const CKL_TextCharPos& char_pos) {
  using psgenerator_detail::Int;
  using psgenerator_detail::Num;
  const KL_UINTPTR serial = KL_GetFaceSerial(font->GetFace());
  const auto key = std::make_pair(serial, char_pos.glyph_index);
  auto found = glyph_index_.find(key);
  if (found != glyph_index_.end()) {
    for (const auto& [n, k] : found->second) {
      const CKL_PSGlyph& glyph = fonts_[static_cast<size_t>(n)]->glyphs[k];
      if (!glyph.adjusted && !char_pos.glyph_adjust) return {n, k};
      if (glyph.adjusted && char_pos.glyph_adjust) {
        bool same = true;
        for (int i = 0; i < 4; ++i)
          if (!(std::fabs(glyph.adjust_matrix[i] - char_pos.adjust_matrix[i]) < 0.01f))
            same = false;
        if (same) return {n, k};
      }
    }
  }
  if (fonts_.empty() || fonts_.back()->glyph_count == 256) {
    fonts_.push_back(std::make_unique<CKL_PSFont>());
    std::string text = psgenerator_detail::kFontDefinition;
    text += "/X";
    Int(text, static_cast<long long>(fonts_.size() - 1));
    text += " exch definefont pop\n";
    Output(text);
  }
  const KL_INT32 n = static_cast<KL_INT32>(fonts_.size() - 1);
  CKL_PSFont& ps_font = *fonts_.back();
  const KL_INT32 k = ps_font.glyph_count++;
  CKL_PSGlyph& glyph = ps_font.glyphs[k];
  glyph.font = font;
  glyph.face_serial = serial;
  glyph.glyph_index = char_pos.glyph_index;
  glyph.adjusted = char_pos.glyph_adjust;
  if (glyph.adjusted)
    std::memcpy(glyph.adjust_matrix, char_pos.adjust_matrix, sizeof(glyph.adjust_matrix));
  glyph_index_[key].emplace_back(n, k);

  const CKL_PathData* outline =
      glyph_cache ? glyph_cache->LoadGlyphPath(font, char_pos.glyph_index, char_pos.font_char_width)
                  : nullptr;
  if (!outline) return {n, k};
  CKL_PathData path(*outline);
  if (glyph.adjusted) {
    const CKL_Matrix adjust(glyph.adjust_matrix[0], glyph.adjust_matrix[1], glyph.adjust_matrix[2],
                            glyph.adjust_matrix[3], 0, 0);
    path.Transform(&adjust);
  }
  std::string text = "/X";
  Int(text, n);
  text += " Ff/CharProcs get begin/";
  Int(text, k);
  text += "{n ";
  const KL_INT32 count = path.GetPointCount();
  auto point = [&](KL_INT32 i) {
    Num(text, path.GetPointX(i));
    text += ' ';
    Num(text, path.GetPointY(i));
  };
  for (KL_INT32 i = 0; i < count; ++i) {
    switch (path.GetFlag(i) & KL_PT_TYPE) {
      case KL_PT_MOVETO:
        point(i);
        text += " m\n";
        break;
      case KL_PT_LINETO:
        point(i);
        text += " l\n";
        break;
      case KL_PT_BEZIERTO:
        if (i + 2 < count) {
          point(i);
          text += ' ';
          point(i + 1);
          text += ' ';
          point(i + 2);
          text += " c\n";
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  text += "f}bind def end\n/X";
  Int(text, n);
  text += " Ff/Encoding get ";
  Int(text, k);
  text += '/';
  Int(text, k);
  text += " put\n";
  Output(text);
  return {n, k};
}

bool CKL_PSGenerator::DrawText(KL_INT32 char_count, const CKL_TextCharPos* char_pos, CKL_Font* font,
                               CKL_FontCache* cache, const CKL_Matrix* matrix, KL_FLOAT font_size,
                               KL_UINT32 color, KL_INT32 alpha_flag,
                               CKL_IccTransform* icc_transform) {
  using psgenerator_detail::Int;
  using psgenerator_detail::Num;
  StartRendering();
  if (psgenerator_detail::FillAlpha(color, alpha_flag) != 255) return false;
  if (!font || !char_pos || char_count <= 0) return true;
  const CKL_Matrix identity;
  const CKL_Matrix& m = matrix ? *matrix : identity;
  if (!psgenerator_detail::FiniteMatrix(&m) || !std::isfinite(font_size)) return false;
  if ((m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0)) return true;
  // A size written as 0 scales the font by nothing, which the printer
  // refuses with an error that ends the whole job: the caller draws such
  // text another way.
  std::string size_text;
  Num(size_text, font_size);
  if (size_text == "0") return false;
  for (KL_INT32 i = 0; i < char_count; ++i)
    if (!std::isfinite(char_pos[i].origin_x) || !std::isfinite(char_pos[i].origin_y)) return false;
  SetColor(color, alpha_flag, icc_transform);
  std::string text = "q[";
  Num(text, m.a);
  text += ' ';
  Num(text, m.b);
  text += ' ';
  Num(text, m.c);
  text += ' ';
  Num(text, m.d);
  text += ' ';
  Num(text, m.e);
  text += ' ';
  Num(text, m.f);
  text += "]cm\n";
  if (!cache) {
    CKL_GraphicsModule* module = KL_GetGraphicsModule();
    cache = module ? module->GetFontCache() : nullptr;
  }
  CKL_GlyphCache* glyph_cache = cache ? cache->GetGlyphCache(font) : nullptr;
  KL_INT32 last_font = -1;
  for (KL_INT32 i = 0; i < char_count; ++i) {
    const auto [n, k] = FindPSFontGlyph(glyph_cache, font, char_pos[i]);
    if (n != last_font) {
      text += "/X";
      Int(text, n);
      text += " Ff " + size_text + " Fs Sf ";
      last_font = n;
    }
    Num(text, char_pos[i].origin_x);
    text += ' ';
    Num(text, char_pos[i].origin_y);
    text += " m";
    char hex[8];
    std::snprintf(hex, sizeof(hex), "<%02X>", static_cast<unsigned>(k));
    text += hex;
    text += "Tj\n";
  }
  text += "Q\n";
  Output(text);
  return true;
}
