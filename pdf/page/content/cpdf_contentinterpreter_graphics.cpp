// The graphics-state, colour, path and clipping operators.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kl_number.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/content/cpdf_contenttokenizer.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"

namespace contentgraphics_detail {

bool IsIdentity(const CKL_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

KL_FLOAT WordNumber(const CKL_ByteStringView& word) {
  KL_BOOL is_integer = 1;
  KL_UINT32 bits = 0;
  KL_atonum(word, is_integer, &bits);
  if (is_integer) return static_cast<KL_FLOAT>(static_cast<KL_INT32>(bits));
  KL_FLOAT value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace contentgraphics_detail

// Graphics state.

void CPDF_ContentInterpreter::Handle_SaveState() {
  auto saved = std::make_unique<CPDF_AllStates>();
  saved->CopyFrom(*states_);
  saved_states_.push_back(std::move(saved));
}

void CPDF_ContentInterpreter::Handle_RestoreState() {
  if (saved_states_.empty()) return;
  states_->CopyFrom(*saved_states_.back());
  saved_states_.pop_back();
}

void CPDF_ContentInterpreter::Handle_ConcatMatrix() {
  const CKL_Matrix m(OperandNumber(5), OperandNumber(4), OperandNumber(3), OperandNumber(2),
                     OperandNumber(1), OperandNumber(0));
  states_->ctm_.Concat(m, true);
  UpdateTextMatrix();
}

void CPDF_ContentInterpreter::Handle_SetLineWidth() {
  if (CPDF_GraphStateParams* graph = states_->graph_state_.GetModify())
    graph->line_width_ = OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetLineCap() {
  if (CPDF_GraphStateParams* graph = states_->graph_state_.GetModify())
    graph->line_cap_ =
        static_cast<decltype(graph->line_cap_)>(colorspace_imp::TruncateToInt(OperandNumber(0)));
}

void CPDF_ContentInterpreter::Handle_SetLineJoin() {
  if (CPDF_GraphStateParams* graph = states_->graph_state_.GetModify())
    graph->line_join_ =
        static_cast<decltype(graph->line_join_)>(colorspace_imp::TruncateToInt(OperandNumber(0)));
}

void CPDF_ContentInterpreter::Handle_SetMiterLimit() {
  if (CPDF_GraphStateParams* graph = states_->graph_state_.GetModify())
    graph->miter_limit_ = OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetDash() {
  if (flags_.text_only) return;
  CPDF_Object* object = OperandObject(1);
  CPDF_Array* array = object ? object->AsArray() : nullptr;
  if (!array) return;
  states_->SetLineDash(array, OperandNumber(0), 1.0f);
}

void CPDF_ContentInterpreter::Handle_SetFlatness() {
  if (CPDF_ExtGStateParams* general = states_->general_state_.GetModify())
    general->flatness_ = OperandNumber(0);
}

void CPDF_ContentInterpreter::Handle_SetExtGState() {
  CPDF_Object* object = FindResource("ExtGState", OperandString(0));
  CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr;
  if (!dict) {
    resource_missing_ = 1;
    return;
  }
  states_->ProcessExtGS(dict, this);
}

// Colour.

CPDF_ColorSpace* CPDF_ContentInterpreter::LookupColorSpace(const CKL_ByteStringView& name) {
  if (name == CKL_ByteStringView("Pattern"))
    return CPDF_ColorSpace::SharedDeviceSpace(PDFCS_PATTERN);
  const char* default_name = nullptr;
  KL_INT32 family = 0;
  if (name == CKL_ByteStringView("DeviceGray")) {
    default_name = "DefaultGray";
    family = PDFCS_DEVICEGRAY;
  } else if (name == CKL_ByteStringView("DeviceRGB")) {
    default_name = "DefaultRGB";
    family = PDFCS_DEVICERGB;
  } else if (name == CKL_ByteStringView("DeviceCMYK")) {
    default_name = "DefaultCMYK";
    family = PDFCS_DEVICECMYK;
  }
  if (default_name) {
    CPDF_Object* object = FindResource("ColorSpace", default_name);
    // The default space itself is taken as it stands: a device name in it
    // must not lead back to the Default entry.
    CPDF_ColorSpace* space =
        object && document_ ? document_->GetColorSpace(object, nullptr) : nullptr;
    // A default space that does not load leaves the device space in force.
    return space ? space : CPDF_ColorSpace::SharedDeviceSpace(family);
  }
  CPDF_Object* object = FindResource("ColorSpace", name);
  if (!object) {
    resource_missing_ = 1;
    return nullptr;
  }
  if (document_) return document_->GetColorSpace(object, resources_);
  return object->IsName() ? CPDF_ColorSpace::LoadByName(object->AsName()->GetName()) : nullptr;
}

CPDF_Pattern* CPDF_ContentInterpreter::LookupPattern(const CKL_ByteStringView& name, bool shading) {
  CPDF_Object* object = FindResource(shading ? "Shading" : "Pattern", name);
  if (!object || !(object->IsDictionary() || object->IsStream()) || !document_) {
    resource_missing_ = 1;
    return nullptr;
  }
  return document_->GetPattern(object, shading);
}

void CPDF_ContentInterpreter::Handle_SetStrokeColorSpace() {
  if (flags_.text_only) return;
  CPDF_ColorSpace* space = LookupColorSpace(OperandString(0));
  if (!space) return;
  if (CPDF_ColorParams* colors = states_->color_state_.GetModify())
    colors->stroke_color_.SetColorSpace(space);
}

void CPDF_ContentInterpreter::Handle_SetFillColorSpace() {
  if (flags_.text_only) return;
  CPDF_ColorSpace* space = LookupColorSpace(OperandString(0));
  if (!space) return;
  if (CPDF_ColorParams* colors = states_->color_state_.GetModify())
    colors->fill_color_.SetColorSpace(space);
}

// The colour takes count values in operand order, from operand index
// `from` (the oldest of them) down, in its current space.
void CPDF_ContentInterpreter::SetColorValues(bool stroke, KL_INT32 from, KL_INT32 count) {
  std::vector<KL_FLOAT> values(std::max(count, 1));
  for (KL_INT32 j = 0; j < count; ++j) values[j] = OperandNumber(from - j);
  CPDF_ColorParams* colors = states_->color_state_.GetModify();
  if (!colors) return;
  if (stroke) {
    colors->SetStroke(nullptr, values.data(), count);
  } else {
    colors->SetFill(nullptr, values.data(), count);
  }
}

void CPDF_ContentInterpreter::Handle_SetStrokeColor() {
  if (flags_.text_only) return;
  const KL_INT32 count = std::min(OperandCount(), 4);
  SetColorValues(true, count - 1, count);
}

void CPDF_ContentInterpreter::Handle_SetFillColor() {
  if (flags_.text_only) return;
  const KL_INT32 count = std::min(OperandCount(), 4);
  SetColorValues(false, count - 1, count);
}

// "SCN" and "scn": plain values in the current space, or a pattern name
// last with the values of an uncoloured pattern's tint before it.
void CPDF_ContentInterpreter::SetColorN(bool stroke) {
  if (flags_.text_only) return;
  CPDF_Object* last = OperandObject(0);
  if (!last) return;
  const KL_INT32 total = OperandCount();
  if (!last->IsName()) {
    SetColorValues(stroke, total - 1, total);
    return;
  }
  CPDF_Pattern* pattern = LookupPattern(last->AsName()->GetName(), false);
  if (!pattern) return;
  std::vector<KL_FLOAT> values(total);
  for (KL_INT32 j = 0; j + 1 < total; ++j) values[j] = OperandNumber(total - 1 - j);
  CPDF_ColorParams* colors = states_->color_state_.GetModify();
  if (!colors) return;
  if (stroke) {
    colors->SetStrokePattern(pattern, values.data(), total - 1);
  } else {
    colors->SetFillPattern(pattern, values.data(), total - 1);
  }
}

void CPDF_ContentInterpreter::Handle_SetStrokeColorN() { SetColorN(true); }
void CPDF_ContentInterpreter::Handle_SetFillColorN() { SetColorN(false); }

// The colour becomes the shared device space of the family with the last
// count operands; "rg", "RG", "k" and "K" insist on the exact count.
void CPDF_ContentInterpreter::SetDeviceColor(bool stroke, KL_INT32 family, KL_INT32 count) {
  if (family != PDFCS_DEVICEGRAY && OperandCount() != count) {
    aborted_ = 1;
    return;
  }
  KL_FLOAT values[4] = {0, 0, 0, 0};
  for (KL_INT32 j = 0; j < count; ++j) values[j] = OperandNumber(count - 1 - j);
  CPDF_ColorParams* colors = states_->color_state_.GetModify();
  if (!colors) return;
  CPDF_ColorSpace* space = CPDF_ColorSpace::SharedDeviceSpace(family);
  if (stroke) {
    colors->SetStroke(space, values, count);
  } else {
    colors->SetFill(space, values, count);
  }
}

void CPDF_ContentInterpreter::Handle_SetStrokeGray() { SetDeviceColor(true, PDFCS_DEVICEGRAY, 1); }
void CPDF_ContentInterpreter::Handle_SetFillGray() { SetDeviceColor(false, PDFCS_DEVICEGRAY, 1); }
void CPDF_ContentInterpreter::Handle_SetStrokeRGB() { SetDeviceColor(true, PDFCS_DEVICERGB, 3); }
void CPDF_ContentInterpreter::Handle_SetFillRGB() { SetDeviceColor(false, PDFCS_DEVICERGB, 3); }
void CPDF_ContentInterpreter::Handle_SetStrokeCMYK() { SetDeviceColor(true, PDFCS_DEVICECMYK, 4); }
void CPDF_ContentInterpreter::Handle_SetFillCMYK() { SetDeviceColor(false, PDFCS_DEVICECMYK, 4); }

// Path construction.

void CPDF_ContentInterpreter::AppendPathPoint(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag) {
  current_x_ = x;
  current_y_ = y;
  if (flag == KL_PT_MOVETO) {
    start_x_ = x;
    start_y_ = y;
    if (path_count_ > 0 && path_points_[path_count_ - 1].flag == KL_PT_MOVETO) {
      path_points_[path_count_ - 1] = {x, y, flag};
      return;
    }
  } else if (path_count_ == 0) {
    return;
  }
  if (path_count_ >= static_cast<KL_INT32>(path_points_.size()))
    path_points_.resize(static_cast<size_t>(path_count_) + 1 + kPathGrowth);
  path_points_[path_count_++] = {x, y, flag};
}

void CPDF_ContentInterpreter::Handle_MoveTo() {
  if (OperandCount() != 2) {
    aborted_ = 1;
    return;
  }
  if (flags_.text_only) {
    if (tokenizer_) tokenizer_->SkipPathRun();
    return;
  }
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_MOVETO);
  FastPathLoop();
}

void CPDF_ContentInterpreter::Handle_LineTo() {
  if (OperandCount() != 2) {
    aborted_ = 1;
    return;
  }
  if (flags_.text_only) return;
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_LINETO);
}

void CPDF_ContentInterpreter::Handle_CurveTo() {
  if (flags_.text_only) return;
  AppendPathPoint(OperandNumber(5), OperandNumber(4), KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(3), OperandNumber(2), KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_BEZIERTO);
}

void CPDF_ContentInterpreter::Handle_CurveToV() {
  if (flags_.text_only) return;
  AppendPathPoint(current_x_, current_y_, KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(3), OperandNumber(2), KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_BEZIERTO);
}

void CPDF_ContentInterpreter::Handle_CurveToY() {
  if (flags_.text_only) return;
  AppendPathPoint(OperandNumber(3), OperandNumber(2), KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_BEZIERTO);
  AppendPathPoint(OperandNumber(1), OperandNumber(0), KL_PT_BEZIERTO);
}

namespace contentgraphics_detail {

void AppendRect(CPDF_ContentInterpreter* interpreter, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w,
                KL_FLOAT h) {
  interpreter->AppendPathPoint(x, y, KL_PT_MOVETO);
  interpreter->AppendPathPoint(x + w, y, KL_PT_LINETO);
  interpreter->AppendPathPoint(x + w, y + h, KL_PT_LINETO);
  interpreter->AppendPathPoint(x, y + h, KL_PT_LINETO);
  interpreter->AppendPathPoint(x, y, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
}

}  // namespace contentgraphics_detail

void CPDF_ContentInterpreter::Handle_Rectangle() {
  if (flags_.text_only) return;
  contentgraphics_detail::AppendRect(this, OperandNumber(3), OperandNumber(2), OperandNumber(1),
                                     OperandNumber(0));
}

void CPDF_ContentInterpreter::Handle_ClosePath() {
  if (flags_.text_only || path_count_ == 0) return;
  if (current_x_ != start_x_ || current_y_ != start_y_) {
    AppendPathPoint(start_x_, start_y_, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  } else if (path_points_[path_count_ - 1].flag != KL_PT_MOVETO) {
    path_points_[path_count_ - 1].flag |= KL_PT_CLOSEFIGURE;
  }
}

void CPDF_ContentInterpreter::FastPathLoop() {
  if (!tokenizer_) return;
  using contentgraphics_detail::WordNumber;
  KL_FLOAT p[6] = {0, 0, 0, 0, 0, 0};
  KL_INT32 stored = 0;
  KL_UINT32 last_good = tokenizer_->GetPos();
  for (;;) {
    const CPDF_ContentTokenizer::ElementType type = tokenizer_->NextElement();
    if (type == CPDF_ContentTokenizer::kEndOfData) return;
    const CKL_ByteStringView word = tokenizer_->GetWord();
    if (type == CPDF_ContentTokenizer::kNumber) {
      if (stored < 6) p[stored++] = WordNumber(word);
      continue;
    }
    bool done = type == CPDF_ContentTokenizer::kKeyword;
    if (done && word.GetLength() == 1) {
      switch (word.GetAt(0)) {
        case 'm':
          AppendPathPoint(p[0], p[1], KL_PT_MOVETO);
          break;
        case 'l':
          AppendPathPoint(p[0], p[1], KL_PT_LINETO);
          break;
        case 'c':
          AppendPathPoint(p[0], p[1], KL_PT_BEZIERTO);
          AppendPathPoint(p[2], p[3], KL_PT_BEZIERTO);
          AppendPathPoint(p[4], p[5], KL_PT_BEZIERTO);
          break;
        case 'v':
          AppendPathPoint(current_x_, current_y_, KL_PT_BEZIERTO);
          AppendPathPoint(p[0], p[1], KL_PT_BEZIERTO);
          AppendPathPoint(p[2], p[3], KL_PT_BEZIERTO);
          break;
        case 'y':
          AppendPathPoint(p[0], p[1], KL_PT_BEZIERTO);
          AppendPathPoint(p[2], p[3], KL_PT_BEZIERTO);
          AppendPathPoint(p[2], p[3], KL_PT_BEZIERTO);
          break;
        case 'h':
          Handle_ClosePath();
          break;
        default:
          done = false;
          break;
      }
    } else if (done && word == CKL_ByteStringView("re")) {
      contentgraphics_detail::AppendRect(this, p[0], p[1], p[2], p[3]);
    } else {
      done = false;
    }
    if (!done) {
      tokenizer_->SetPos(last_good);
      return;
    }
    stored = 0;
    last_good = tokenizer_->GetPos();
  }
}

// Painting and clipping.

void CPDF_ContentInterpreter::FinishPath(KL_INT32 fill_type, bool stroke) {
  KL_INT32 count = path_count_;
  const KL_INT32 clip = pending_clip_;
  path_count_ = 0;
  pending_clip_ = kNoClip;
  if (count <= 1) {
    if (count == 1 && clip != kNoClip) {
      CPDF_Path empty;
      if (CKL_PathData* data = empty.New()) data->AppendRect(0, 0, 0, 0);
      states_->clip_path_.AppendPath(empty, CPDF_ClipPathData::kWinding, true);
    }
    return;
  }
  if (path_points_[count - 1].flag == KL_PT_MOVETO) --count;
  CPDF_Path path;
  CKL_PathData* data = path.New();
  if (!data || !data->SetPointCount(count)) return;
  memcpy(data->GetPoints(), path_points_.data(), sizeof(KL_PATHPOINT) * count);
  const CKL_Matrix matrix = ObjectMatrix();
  if (fill_type != 0 || stroke) {
    auto* object = new (std::nothrow) CPDF_PathObject;
    if (object) {
      object->fill_type_ = fill_type;
      object->stroke_ = stroke;
      object->path_ = path;
      object->matrix_ = matrix;
      ApplyStates(object, true, false, true);
      object->UpdateBounds();
      AppendObject(object);
    }
  }
  if (clip == kNoClip) return;
  CPDF_Path clip_path = path;
  if (!contentgraphics_detail::IsIdentity(matrix)) {
    CKL_PathData* mapped = clip_path.New();
    if (!mapped) return;
    mapped->Append(path.GetObject(), &matrix);
  }
  states_->clip_path_.AppendPath(clip_path, static_cast<KL_BYTE>(clip), true);
}

void CPDF_ContentInterpreter::Handle_EndPath() {
  if (!flags_.text_only) FinishPath(0, false);
}

void CPDF_ContentInterpreter::Handle_Stroke() {
  if (!flags_.text_only) FinishPath(0, true);
}

void CPDF_ContentInterpreter::Handle_CloseStroke() {
  if (flags_.text_only) return;
  Handle_ClosePath();
  FinishPath(0, true);
}

void CPDF_ContentInterpreter::Handle_FillWinding() {
  if (!flags_.text_only) FinishPath(CPDF_ClipPathData::kWinding, false);
}

void CPDF_ContentInterpreter::Handle_FillEvenOdd() {
  if (!flags_.text_only) FinishPath(CPDF_ClipPathData::kEvenOdd, false);
}

void CPDF_ContentInterpreter::Handle_FillStrokeWinding() {
  if (!flags_.text_only) FinishPath(CPDF_ClipPathData::kWinding, true);
}

void CPDF_ContentInterpreter::Handle_FillStrokeEvenOdd() {
  if (!flags_.text_only) FinishPath(CPDF_ClipPathData::kEvenOdd, true);
}

void CPDF_ContentInterpreter::Handle_CloseFillStrokeWinding() {
  if (flags_.text_only) return;
  Handle_ClosePath();
  FinishPath(CPDF_ClipPathData::kWinding, true);
}

void CPDF_ContentInterpreter::Handle_CloseFillStrokeEvenOdd() {
  if (flags_.text_only) return;
  // Closes with a point even when the current point is the subpath start.
  AppendPathPoint(start_x_, start_y_, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  FinishPath(CPDF_ClipPathData::kEvenOdd, true);
}

void CPDF_ContentInterpreter::Handle_ClipWinding() { pending_clip_ = kClipWinding; }

void CPDF_ContentInterpreter::Handle_ClipEvenOdd() { pending_clip_ = kClipEvenOdd; }
