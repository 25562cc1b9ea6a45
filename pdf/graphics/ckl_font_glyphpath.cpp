// Glyph outlines in em units from FreeType, with the substitution record's
// slant, multiple-master adjustment and emboldening.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <memory>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/kl_emboldentables.h"

KL_INT32 KL_ItalicSlant(KL_INT32 angle) {
  if (angle < -30) return 58;
  if (angle > 30) return -58;
  const double slant = 100 * std::tan(-angle * 3.14159265358979323846 / 180);
  return static_cast<KL_INT32>(std::lround(slant));
}

namespace glyphpath_detail {

// The two decomposition passes: counting, then writing.
struct Outliner {
  CKL_PathData* path = nullptr;  // null while counting
  KL_INT32 count = 0;
  FT_Pos cur_x = 0, cur_y = 0;

  void Add(FT_Pos x, FT_Pos y, KL_INT32 flag) {
    if (path)
      path->SetPoint(count, static_cast<KL_FLOAT>(x / 4096.0), static_cast<KL_FLOAT>(y / 4096.0),
                     flag);
    ++count;
  }
  // Drops a move-to at the end followed only by points at its position.
  void DropDegenerateEnd() {
    if (!path) return;
    const KL_PATHPOINT* p = path->GetPoints();
    if (count >= 2 && p[count - 2].flag == KL_PT_MOVETO && p[count - 1].x == p[count - 2].x &&
        p[count - 1].y == p[count - 2].y) {
      count -= 2;
      return;
    }
    if (count >= 4 && p[count - 4].flag == KL_PT_MOVETO && p[count - 3].flag == KL_PT_BEZIERTO) {
      const KL_PATHPOINT& m = p[count - 4];
      bool same = true;
      for (int i = 1; i <= 3; ++i) same = same && p[count - i].x == m.x && p[count - i].y == m.y;
      if (same) count -= 4;
    }
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* o = static_cast<Outliner*>(user);
  o->DropDegenerateEnd();
  if (o->path && o->count > 0) {
    KL_PATHPOINT& last = o->path->GetPoints()[o->count - 1];
    last.flag |= KL_PT_CLOSEFIGURE;
  }
  o->Add(to->x, to->y, KL_PT_MOVETO);
  o->cur_x = to->x;
  o->cur_y = to->y;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* o = static_cast<Outliner*>(user);
  o->Add(to->x, to->y, KL_PT_LINETO);
  o->cur_x = to->x;
  o->cur_y = to->y;
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* o = static_cast<Outliner*>(user);
  // Raised to a cubic in 26.6 integers.
  o->Add(o->cur_x + 2 * (control->x - o->cur_x) / 3, o->cur_y + 2 * (control->y - o->cur_y) / 3,
         KL_PT_BEZIERTO);
  o->Add(control->x + (to->x - control->x) / 3, control->y + (to->y - control->y) / 3,
         KL_PT_BEZIERTO);
  o->Add(to->x, to->y, KL_PT_BEZIERTO);
  o->cur_x = to->x;
  o->cur_y = to->y;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* o = static_cast<Outliner*>(user);
  o->Add(c1->x, c1->y, KL_PT_BEZIERTO);
  o->Add(c2->x, c2->y, KL_PT_BEZIERTO);
  o->Add(to->x, to->y, KL_PT_BEZIERTO);
  o->cur_x = to->x;
  o->cur_y = to->y;
  return 0;
}

// Puts the face's transform back when the work ends.
class TransformRestorer {
 public:
  explicit TransformRestorer(FT_Face face) : face_(face) {
    FT_Get_Transform(face, &matrix_, &delta_);
  }
  ~TransformRestorer() { FT_Set_Transform(face_, &matrix_, &delta_); }
  TransformRestorer(const TransformRestorer&) = delete;
  TransformRestorer& operator=(const TransformRestorer&) = delete;

 private:
  FT_Face face_;
  FT_Matrix matrix_;
  FT_Vector delta_;
};

}  // namespace glyphpath_detail

std::unique_ptr<CKL_PathData> CKL_Font::LoadGlyphPath(KL_UINT32 glyph_index, int font_width) {
  using namespace glyphpath_detail;
  if (!face_) return nullptr;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  FT_Set_Pixel_Sizes(face_, 0, 64);
  FT_Matrix matrix{65536, 0, 0, 65536};
  CKL_SubstFont* subst = subst_font_.get();
  // Outlines take the record's italic angle, never the CJK style.
  if (subst && subst->italic_angle_ != 0) {
    const FT_Fixed s = KL_ItalicSlant(subst->italic_angle_) * 65536 / 100;
    if (vertical_)
      matrix.yx = -s;
    else
      matrix.xy = s;
  }
  if (subst && (subst->flags_ & CKL_SubstFont::kFlagMM))
    AdjustMMParams(glyph_index, font_width, subst->weight_);
  TransformRestorer restorer(face_);
  FT_Set_Transform(face_, &matrix, nullptr);
  if (KL_LoadGlyphForDrawing(face_, glyph_index, FT_LOAD_NO_BITMAP) != 0) return nullptr;
  FT_Outline* outline = &face_->glyph->outline;
  if (subst && !(subst->flags_ & CKL_SubstFont::kFlagMM) && subst->weight_ > 400) {
    FT_Pos strength;
    if (subst->charset_ == 128)
      strength = KL_EmboldenLevel(KL_EmboldenShiftJisTable, subst->weight_) * 131072 / 36655;
    else
      strength = KL_EmboldenLevel(KL_EmboldenOutlineTable, subst->weight_) * 2;
    FT_Outline_Embolden(outline, strength);
  }
  FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
  Outliner counter;
  if (FT_Outline_Decompose(outline, &funcs, &counter) != 0 || counter.count == 0) return nullptr;
  auto path = std::make_unique<CKL_PathData>();
  if (!path->SetPointCount(counter.count)) return nullptr;
  Outliner writer;
  writer.path = path.get();
  if (FT_Outline_Decompose(outline, &funcs, &writer) != 0) return nullptr;
  writer.DropDegenerateEnd();
  if (writer.count == 0) return nullptr;
  path->TrimPoints(writer.count);
  path->GetPoints()[writer.count - 1].flag |= KL_PT_CLOSEFIGURE;
  return path;
}
