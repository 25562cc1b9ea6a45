#include "markup/drawing/annots/creader_inkannot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace inkannot_detail {

constexpr float kThird = 0.33333334f;
constexpr float kPixelScale = 1.0f / 72;

bool EmptyBox(const CKL_FloatRect& box) { return box.left == box.right && box.bottom == box.top; }

CKL_FloatRect PointBox(const CKL_PointF& p) { return CKL_FloatRect(p.x, p.x, p.y, p.y); }

// A new array of the stroke's coordinates as reals; null when memory runs
// out.
CPDF_Array* StrokeArray(const Reader_InkStroke& stroke) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
    array->AppendNumber(stroke[i].x);
    array->AppendNumber(stroke[i].y);
  }
  return array;
}

// Appends to "InkList" (created when missing) the array of every stroke.
void AppendToInkList(CPDF_Dictionary* dict, const Reader_InkStroke* const* strokes,
                     KL_INT32 count) {
  if (!dict) return;
  CPDF_Array* list = dict->GetArray("InkList");
  const bool created = !list;
  if (created) list = CPDF_Array::Create();
  if (!list) return;
  for (KL_INT32 i = 0; i < count; ++i) {
    if (!strokes[i]) continue;
    if (CPDF_Array* array = StrokeArray(*strokes[i])) list->Append(array);
  }
  if (created) dict->Put("InkList", list);
}

// The content stream's text with "%.3f" numbers, remembering whether a
// number was not finite.
class InkWriter {
 public:
  void Number(float value) {
    if (!std::isfinite(value)) finite_ = false;
    Reader_AppendFixed(text_, value, 3);
    text_ += ' ';
  }
  void Point(const CKL_PointF& p) {
    Number(p.x);
    Number(p.y);
  }
  void Op(const char* op) {
    text_ += op;
    text_ += '\n';
  }
  // A straight piece from p to q as a curve-to at one and two thirds.
  void Straight(const CKL_PointF& p, const CKL_PointF& q) {
    Point({(2 * p.x + q.x) * kThird, (2 * p.y + q.y) * kThird});
    Point({(p.x + 2 * q.x) * kThird, (p.y + 2 * q.y) * kThird});
    Point(q);
    Op("c");
  }
  std::string& Text() { return text_; }
  bool Finite() const { return finite_; }

 private:
  std::string text_;
  bool finite_ = true;
};

int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool SameSigns(const CKL_PointF& a, const CKL_PointF& b) {
  return Sign(a.x) == Sign(b.x) && Sign(a.y) == Sign(b.y);
}

CKL_PointF Minus(const CKL_PointF& a, const CKL_PointF& b) { return {a.x - b.x, a.y - b.y}; }

// The unsigned angle of d with +x, 0 for a vector shorter than 0.001.
double AxisAngle(const CKL_PointF& d) {
  if (std::hypot(d.x, d.y) < 0.001) return 0;
  return std::acos(Reader_VectorCosine(d, CKL_PointF{1, 0}));
}

// The smoothing walk of a stroke of two points or more, after its move-to.
void WalkStroke(InkWriter& out, const Reader_InkStroke& p) {
  const KL_INT32 n = p.GetSize();
  CKL_PointF c = p[0];
  KL_INT32 j = 1;
  while (j < n) {
    if (j == n - 1) {
      out.Straight(c, p[j]);
      c = p[j];
      j += 1;
    } else if (j == n - 2) {
      const double a1 = AxisAngle(Minus(p[j], c));
      const double a2 = AxisAngle(Minus(p[j + 1], p[j]));
      if (std::fabs(a1 - a2) > 1.0471976f) {
        out.Straight(c, p[j]);
        c = p[j];
        j += 1;
      } else {
        out.Point(p[j]);
        out.Point(p[j + 1]);
        out.Op("v");
        c = p[j + 1];
        j += 2;
      }
    } else {
      const CKL_PointF p1 = p[j], p2 = p[j + 1], p3 = p[j + 2];
      const CKL_PointF d1 = Minus(p1, c), d2 = Minus(p2, p1), d3 = Minus(p3, p2);
      if (!SameSigns(d1, d2) || !SameSigns(d3, d2)) out.Straight(c, p1);
      if (SameSigns(d3, d2)) {
        out.Point(p1);
        out.Point(p2);
        out.Point(p3);
        out.Op("c");
        c = p3;
        j += 3;
      } else {
        out.Straight(p1, p2);
        c = p2;
        j += 2;
      }
    }
  }
}

// Borrowed: stroke `index` of "InkList" when it is a non-empty array.
const CPDF_Array* StrokeAt(const CPDF_Array* strokes, KL_INT32 index) {
  const CPDF_Object* value = strokes->GetValue(index);
  const CPDF_Array* array = value ? value->AsArray() : nullptr;
  return array && array->GetCount() > 0 ? array : nullptr;
}

// The points of a stroke array in order to `visit`, until the first pair
// that is not two numbers or until `visit` answers false.
template <class Visit>
void ReadStroke(const CPDF_Array* array, Visit visit) {
  for (KL_INT32 i = 0; i + 1 < array->GetCount(); i += 2) {
    const CPDF_Object* x = array->GetValue(i);
    const CPDF_Object* y = array->GetValue(i + 1);
    if (!x || !y || !x->IsNumber() || !y->IsNumber()) return;
    if (!visit(CKL_PointF{x->GetNumber(), y->GetNumber()})) return;
  }
}

struct ListFree {
  CReader_InkAnnot* annot;
  void operator()(Reader_InkList* list) const { annot->FreeInkList(&list); }
};
using ListPtr = std::unique_ptr<Reader_InkList, ListFree>;

}  // namespace inkannot_detail

CReader_InkAnnot::CReader_InkAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr),
      ink_box_(0, 0, 0, 0) {}

CReader_InkAnnot::~CReader_InkAnnot() = default;

int32_t CReader_InkAnnot::Width() {
  int32_t width = 1;
  GetBorderWidth(width);
  return width;
}

void CReader_InkAnnot::SetRectFromBox() {
  const float w = static_cast<float>(std::max(Width(), 1));
  const CKL_FloatRect rect = Reader_AtLeastPixels(Reader_GrowByPixels(ink_box_, w), 16);
  // A stroke of numbers no reader parses must not reach "Rect".
  if (Reader_IsFiniteRect(rect)) SetRect(rect);
}

void CReader_InkAnnot::GrowBox(const Reader_InkList& list) {
  bool first = true;
  for (KL_INT32 s = 0; s < list.GetSize(); ++s) {
    const Reader_InkStroke* stroke = list[s];
    if (!stroke) continue;
    for (KL_INT32 i = 0; i < stroke->GetSize(); ++i) {
      const CKL_PointF& p = (*stroke)[i];
      if (first && i == 0 && inkannot_detail::EmptyBox(ink_box_))
        ink_box_ = inkannot_detail::PointBox(p);
      else
        Reader_ExtendRectByPoint(p, ink_box_);
    }
    if (stroke->GetSize() > 0) first = false;
  }
}

int32_t CReader_InkAnnot::AddStroke(const Reader_InkStroke& stroke) {
  const Reader_InkStroke* one = &stroke;
  inkannot_detail::AppendToInkList(dict_, &one, 1);
  // Each stroke of AddStroke starts the box afresh when it is empty.
  Reader_InkList list;
  list.Add(const_cast<Reader_InkStroke*>(&stroke));
  GrowBox(list);
  SetRectFromBox();
  return 1;
}

Reader_InkList* CReader_InkAnnot::GetInkList() {
  CPDF_Array* strokes = GetInkListArray();
  if (!strokes) return nullptr;
  auto* list = new Reader_InkList;
  for (KL_INT32 s = 0; s < strokes->GetCount(); ++s) {
    const CPDF_Array* array = inkannot_detail::StrokeAt(strokes, s);
    if (!array) continue;
    auto* stroke = new Reader_InkStroke;
    inkannot_detail::ReadStroke(array, [stroke](const CKL_PointF& p) { return stroke->Add(p); });
    if (stroke->GetSize() == 0 || !list->Add(stroke)) delete stroke;
  }
  return list;
}

void CReader_InkAnnot::FreeInkList(Reader_InkList** list) {
  if (!list || !*list) return;
  for (KL_INT32 i = 0; i < (*list)->GetSize(); ++i) delete (**list)[i];
  delete *list;
  *list = nullptr;
}

int32_t CReader_InkAnnot::SetInkList(const Reader_InkList& list) {
  CPDF_Array* strokes = CPDF_Array::Create();
  if (!strokes) return 0;
  CKL_FloatRect box(0, 0, 0, 0);
  bool have_point = false;
  int32_t count = 0;
  for (KL_INT32 s = 0; s < list.GetSize(); ++s) {
    const Reader_InkStroke* stroke = list[s];
    if (!stroke) continue;
    if (CPDF_Array* array = inkannot_detail::StrokeArray(*stroke)) strokes->Append(array);
    ++count;
    for (KL_INT32 i = 0; i < stroke->GetSize(); ++i) {
      if (!have_point)
        box = inkannot_detail::PointBox((*stroke)[i]);
      else
        Reader_ExtendRectByPoint((*stroke)[i], box);
      have_point = true;
    }
  }
  if (count == 0 || !dict_) {
    strokes->Release();
    return 0;
  }
  dict_->Put("InkList", strokes);
  ink_box_ = box;
  SetRectFromBox();
  return 1;
}

int32_t CReader_InkAnnot::TransformInkList(int32_t grip, float left, float right, float bottom,
                                           float top) {
  inkannot_detail::ListPtr list(GetInkList(), inkannot_detail::ListFree{this});
  if (!list) return 0;
  const CKL_FloatRect r = GetRect();
  // A rectangle dragged past its opposite side is taken the right way
  // round, so the ink is scaled but never mirrored.
  const float nl = std::min(left, right), nr = std::max(left, right);
  const float nb = std::min(bottom, top), nt = std::max(bottom, top);
  const float rw = std::fabs(r.right - r.left), rh = std::fabs(r.top - r.bottom);
  const float sx = rw >= 0.0001f ? std::fabs(nr - nl) / rw : 0;
  const float sy = rh >= 0.0001f ? std::fabs(nt - nb) / rh : 0;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      CKL_PointF& p = stroke[i];
      switch (grip) {
        case 1:
        case 2:
          p = {nr + sx * (p.x - r.right), nb + sy * (p.y - r.bottom)};
          break;
        case 3:
        case 4:
          p = {nr + sx * (p.x - r.right), nt + sy * (p.y - r.top)};
          break;
        case 5:
        case 6:
          p = {nl + sx * (p.x - r.left), nt + sy * (p.y - r.top)};
          break;
        case 7:
        case 8:
          p = {nl + sx * (p.x - r.left), nb + sy * (p.y - r.bottom)};
          break;
        default:
          break;
      }
    }
  }
  SetInkList(*list);
  return 1;
}

int32_t CReader_InkAnnot::RemoveInkList() {
  if (!GetInkListArray()) return 0;
  dict_->Remove("InkList");
  ink_box_ = CKL_FloatRect(0, 0, 0, 0);
  return 1;
}

int32_t CReader_InkAnnot::HitTest(float x, float y) {
  // Every hover over the annotation asks this: the strokes are read only
  // for a point inside the box, and then in place.
  const CPDF_Array* strokes = GetInkListArray();
  if (!strokes) return 0;
  CKL_FloatRect box;
  GetHitBox(box);
  if (!Reader_PointInRect(x, y, box)) return 0;
  float t = 0;
  Reader_PixelsToPageUnits(static_cast<float>(Width() + 5), &t, inkannot_detail::kPixelScale);
  for (KL_INT32 s = 0; s < strokes->GetCount(); ++s) {
    const CPDF_Array* array = inkannot_detail::StrokeAt(strokes, s);
    if (!array) continue;
    CKL_PointF first{0, 0}, previous{0, 0};
    KL_INT32 count = 0;
    bool hit = false;
    inkannot_detail::ReadStroke(array, [&](const CKL_PointF& b) {
      if (count++ == 0) {
        first = previous = b;
        return true;
      }
      const CKL_PointF a = previous;
      previous = b;
      const CKL_FloatRect segment(std::min(a.x, b.x) - t, std::max(a.x, b.x) + t,
                                  std::min(a.y, b.y) - t, std::max(a.y, b.y) + t);
      hit =
          Reader_PointInRect(x, y, segment) && Reader_DistanceToLine(x, y, a.x, a.y, b.x, b.y) <= t;
      return !hit;
    });
    if (hit) return 1;
    if (count == 1 && std::fabs(x - first.x) <= t && std::fabs(y - first.y) <= t) return 1;
  }
  return 0;
}

int32_t CReader_InkAnnot::AppendStrokes(const Reader_InkList& list) {
  inkannot_detail::AppendToInkList(dict_, list.GetData(), list.GetSize());
  GrowBox(list);
  SetRectFromBox();
  return 1;
}

void CReader_InkAnnot::GetHitBox(CKL_FloatRect& box) { box = Reader_GrowByPixels(GetRect(), 16); }

CPDF_Array* CReader_InkAnnot::GetInkListArray() {
  return dict_ ? dict_->GetArray("InkList") : nullptr;
}

void CReader_InkAnnot::SetInkListArray(CPDF_Array* array) {
  if (!dict_) {
    if (array) array->Release();
    return;
  }
  dict_->Put("InkList", array);
  ComputeInkBox(ink_box_);
}

void CReader_InkAnnot::ComputeInkBox(CKL_FloatRect& box) {
  box = CKL_FloatRect(0, 0, 0, 0);
  inkannot_detail::ListPtr list(GetInkList(), inkannot_detail::ListFree{this});
  if (!list) return;
  bool have_point = false;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    const Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      if (!have_point)
        box = inkannot_detail::PointBox(stroke[i]);
      else
        Reader_ExtendRectByPoint(stroke[i], box);
      have_point = true;
    }
  }
}

CKL_PointF CReader_InkAnnot::GetAnchorPoint() {
  CKL_FloatRect box;
  ComputeInkBox(box);
  return CKL_PointF{box.right, (box.bottom + box.top) / 2};
}

int32_t CReader_InkAnnot::SaveDefaults(CReader_SettingsStore* store,
                                       const CKL_WideString& /*section*/) {
  const CKL_WideString section(kReaderInkSection);
  SaveThickness(store, section);
  SaveColor(store, section);
  SaveOpacity(store, section);
  SaveAuthor(store, section);
  return 1;
}

void CReader_InkAnnot::ResetAppearance() {
  inkannot_detail::ListPtr list(GetInkList(), inkannot_detail::ListFree{this});
  if (!list || list->GetSize() == 0) return;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    const Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      if (!Reader_IsFinitePoint(stroke[i])) return;
    }
  }
  const Reader_ShapeStyle style = Reader_ReadShapeStyle(this);
  inkannot_detail::InkWriter out;
  std::string& text = out.Text();
  text = Reader_ColorLine(style.color, "RG");
  text += std::to_string(style.width) + " w\n1 J\n1 j\n";
  Reader_AppendFixed(text, style.width / std::sin(0.5235988f), 3);
  text += " M\n";
  text += Reader_OpacityLine(style.alpha);
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    const Reader_InkStroke& stroke = *(*list)[s];
    out.Point(stroke[0]);
    out.Op("m");
    if (stroke.GetSize() == 1) {
      out.Point(stroke[0]);
      out.Op("l");
    } else {
      inkannot_detail::WalkStroke(out, stroke);
    }
    out.Op("S");
  }
  // Sums of huge coordinates overflow: such a stroke keeps its old
  // appearance rather than writing "inf" into the stream.
  if (!out.Finite()) return;
  CKL_FloatRect box;
  ComputeInkBox(box);
  const float margin = style.width >= 1 ? static_cast<float>(style.width + 3) : 4.0f;
  const CKL_FloatRect rect = Reader_AtLeastPixels(Reader_GrowByPixels(box, margin), 16);
  if (!Reader_IsFiniteRect(rect)) return;
  ink_box_ = box;
  Reader_WriteShapeAppearance(this, rect, text, style.alpha);
}
