#include "pdf/page/render/cpdf_renderstatus.h"

#include <cmath>
#include <new>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/cpdf_imagedrawer.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_transferfunc.h"

namespace render_status {

// The default graphic states uncoloured content falls back to.
void SetDefaultStates(CPDF_ObjectStates& states) {
  states.general_state_.New();
  states.graph_state_.New();
  states.text_state_.New();
  states.ResetColorState();
}

// Whether a box in object space meets the clip box.
bool MeetsClipBox(const CPDF_PageObject* object, const CKL_FloatRect& clip) {
  return object->left_ <= clip.right && object->right_ >= clip.left &&
         object->bottom_ <= clip.top && object->top_ >= clip.bottom;
}

// Whether dashing the path would make more than 2^20 dashes (the path's
// length in its own space over the dash period, the rasteriser's 0.1 for
// an empty dash included).
bool TooManyDashes(const CKL_PathData& path, const CKL_GraphStateData& graph_state) {
  if (graph_state.dash_count_ <= 0 || !graph_state.dash_array_) return false;
  double period = 0;
  const KL_INT32 n = graph_state.dash_count_;
  for (KL_INT32 i = 0; i < (n + 1) / 2; ++i) {
    const double on = graph_state.dash_array_[2 * i];
    const double off = 2 * i + 1 == n ? on : graph_state.dash_array_[2 * i + 1];
    period += on > 0.000001 ? on : 0.1;
    if (off > 0) period += off;
  }
  double length = 0;
  for (KL_INT32 i = 1; i < path.GetPointCount(); ++i) {
    length += std::hypot(static_cast<double>(path.GetPointX(i)) - path.GetPointX(i - 1),
                         static_cast<double>(path.GetPointY(i)) - path.GetPointY(i - 1));
  }
  const double limit = 1 << 20;
  return !std::isfinite(period) || !std::isfinite(length) || !(length <= period * limit);
}

// The Type 3 text colour with the alpha of the glyph's own graphics state
// (an ExtGState of the font's resources) multiplied in: the glyph
// procedure chose no colour, but its transparency still applies.
KL_UINT32 WithOwnAlpha(KL_UINT32 argb, const CPDF_PageObject* object, bool stroke) {
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  if (!general) return argb;
  const KL_FLOAT own = stroke ? general->stroke_alpha_ : general->fill_alpha_;
  if (!(own < 1)) return argb;
  const KL_FLOAT alpha = static_cast<KL_FLOAT>(argb >> 24) * (own > 0 ? own : 0);
  return (argb & 0x00FFFFFF) | static_cast<KL_UINT32>(alpha) << 24;
}

}  // namespace render_status

CPDF_RenderStatus::CPDF_RenderStatus() = default;
CPDF_RenderStatus::~CPDF_RenderStatus() = default;

void CPDF_RenderStatus::Initialize(KL_INT32 level, CPDF_RenderLayerList* context,
                                   CKL_RenderDevice* device, const CKL_Matrix* device_matrix,
                                   const CPDF_PageObject* stop_object,
                                   const CPDF_RenderStatus* parent,
                                   const CPDF_ObjectStates* initial_states,
                                   const CPDF_RenderSettings* options, KL_DWORD group_flags,
                                   CPDF_Type3Char* type3_char, KL_UINT32 type3_fill, bool inherited,
                                   bool std_cs, KL_INT32 group_family, bool load_mask) {
  level_ = level;
  context_ = context;
  device_ = device;
  if (device_matrix) device_matrix_ = *device_matrix;
  stop_object_ = stop_object;
  options_ = options ? *options : CPDF_RenderSettings();
  group_flags_ = group_flags;
  type3_char_ = type3_char;
  type3_fill_ = type3_fill;
  inherited_ = inherited;
  std_cs_ = std_cs;
  group_family_ = group_family;
  load_mask_ = load_mask;
  offscreen_ = device && device->GetDeviceClass() != KL_DEVICE_DISPLAY;
  if (!initial_states || type3_char) {
    render_status::SetDefaultStates(initial_states_);
  } else {
    initial_states_.CopyStates(*initial_states);
    if (parent) InheritColors(parent);
  }
}

void CPDF_RenderStatus::InheritColors(const CPDF_RenderStatus* parent) {
  const CPDF_ColorParams* own = initial_states_.color_state_.GetObject();
  const CPDF_ColorParams* from = parent->initial_states_.color_state_.GetObject();
  if (!own || !from) return;
  const bool fill = own->fill_color_.IsNull() && !from->fill_color_.IsNull();
  const bool stroke = own->stroke_color_.IsNull() && !from->stroke_color_.IsNull();
  if (!fill && !stroke) return;
  CPDF_ColorParams* colors = initial_states_.color_state_.GetModify();
  if (!colors) return;
  if (fill) {
    colors->fill_color_.Copy(from->fill_color_);
    colors->fill_rgb_ = from->fill_rgb_;
  }
  if (stroke) {
    colors->stroke_color_.Copy(from->stroke_color_);
    colors->stroke_rgb_ = from->stroke_rgb_;
  }
}

void CPDF_RenderStatus::SetCreator(const CPDF_RenderStatus* creator, const void* drawn_source) {
  creator_ = creator;
  drawn_source_ = drawn_source;
  if (creator) {
    budget_ = creator->budget_;
    cell_alpha_ = creator->cell_alpha_;
  }
}

bool CPDF_RenderStatus::IsDrawingSource(const void* source) const {
  if (!source) return false;
  for (const CPDF_RenderStatus* status = this; status; status = status->creator_) {
    if (status->drawn_source_ == source) return true;
  }
  return false;
}

void CPDF_RenderStatus::RenderObjectList(const CPDF_PageObjectList* list,
                                         const CKL_Matrix* matrix) {
  if (level_ > kMaxLevel || !list || !device_) return;
  CKL_Matrix object_matrix;
  if (matrix) object_matrix = *matrix;
  CKL_Matrix inverse;
  inverse.SetReverse(object_matrix);
  CKL_FloatRect clip_box(device_->GetClipBox());
  clip_box.Transform(inverse);
  KL_POSITION position = list->GetFirstObjectPosition();
  while (position) {
    CPDF_PageObject* object = list->GetNextObject(position);
    if (object == stop_object_) {
      stopped_ = true;
      return;
    }
    if (!render_status::MeetsClipBox(object, clip_box)) continue;
    if (!budget_->Charge()) {
      stopped_ = true;
      return;
    }
    RenderSingleObject(object, &object_matrix);
    if (stopped_) return;
  }
}

void CPDF_RenderStatus::RenderSingleObject(CPDF_PageObject* object, const CKL_Matrix* matrix) {
  cur_object_ = object;
  if (options_.oc_context_ && !options_.oc_context_->CheckObjectVisible(object)) return;
  ProcessClipPath(object->clip_path_, matrix);
  if (!ProcessTransparency(object, matrix)) ProcessObjectNoClip(object, matrix);
}

bool CPDF_RenderStatus::ProcessObjectNoClip(CPDF_PageObject* object, const CKL_Matrix* matrix) {
  bool result = false;
  switch (object->GetType()) {
    case CPDF_PageObject::kText:
      result = ProcessText(static_cast<CPDF_TextObject*>(object), matrix);
      break;
    case CPDF_PageObject::kPath:
      result = ProcessPath(static_cast<CPDF_PathObject*>(object), matrix);
      break;
    case CPDF_PageObject::kImage:
      result = ProcessImage(static_cast<CPDF_ImageObject*>(object), matrix);
      break;
    case CPDF_PageObject::kShading:
      result = ProcessShading(static_cast<CPDF_ShadingObject*>(object), matrix);
      break;
    case CPDF_PageObject::kForm:
      result = ProcessForm(static_cast<CPDF_FormObject*>(object), matrix);
      break;
    default:
      return true;
  }
  if (!result) DrawObjWithBackground(object, matrix);
  return result;
}

bool CPDF_RenderStatus::ProcessPath(CPDF_PathObject* object, const CKL_Matrix* matrix) {
  KL_INT32 fill_type = object->fill_type_;
  bool stroke = object->stroke_;
  ProcessPathPattern(object, matrix, fill_type, stroke);
  if (fill_type == 0 && !stroke) return true;
  const KL_UINT32 fill_argb = fill_type ? GetFillArgb(object) : 0;
  const KL_UINT32 stroke_argb = stroke ? GetStrokeArgb(object) : 0;
  CKL_Matrix path_matrix = object->matrix_;
  if (matrix) path_matrix.Concat(*matrix);
  KL_INT32 fill_mode = fill_type;
  if (fill_type && (options_.flags_ & CPDF_RenderSettings::kNoPathSmooth))
    fill_mode |= KL_FILL_NO_PATHSMOOTH;
  if (options_.flags_ & CPDF_RenderSettings::kFullCover) fill_mode |= KL_FILL_FULLCOVER;
  if (stroke) fill_mode |= KL_FILL_STROKE;
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  if (general && general->stroke_adjust_) fill_mode |= 0x20;
  if (type3_char_) fill_mode |= KL_FILL_ZEROAREA;
  const CKL_PathData* path = object->path_.GetObject();
  if (!path) return true;
  CKL_GraphStateData default_graph_state;
  const CKL_GraphStateData* graph_state = object->graph_state_.GetObject();
  if (!graph_state) graph_state = &default_graph_state;
  CKL_GraphStateData solid;
  if (stroke && render_status::TooManyDashes(*path, *graph_state)) {
    // Dashes finer than the path by this much are drawn as a plain stroke:
    // dashing a huge path would take unbounded time.
    solid.Copy(*graph_state);
    solid.SetDashCount(0);
    graph_state = &solid;
  }
  return device_->DrawPath(path, &path_matrix, graph_state, fill_argb, stroke_argb, fill_mode);
}

bool CPDF_RenderStatus::ProcessForm(CPDF_FormObject* object, const CKL_Matrix* matrix) {
  CPDF_FormXObject* form = object->form_.get();
  if (!form) return true;
  CPDF_Dictionary* oc = form->form_dict_ ? form->form_dict_->GetDict("OC") : nullptr;
  if (oc && options_.oc_context_ && !options_.oc_context_->CheckOCGVisible(oc)) return true;
  CKL_Matrix form_matrix = object->form_matrix_;
  if (matrix) form_matrix.Concat(*matrix);
  CPDF_RenderStatus status;
  status.SetCreator(this, nullptr);
  status.Initialize(level_ + 1, context_, device_, &device_matrix_, stop_object_, this, object,
                    &options_, group_flags_, type3_char_, type3_fill_, inherited_, std_cs_,
                    group_family_, load_mask_);
  device_->SaveState();
  status.StartAtSavedState();
  status.RenderObjectList(form, &form_matrix);
  stopped_ = stopped_ || status.stopped_;
  device_->RestoreState(false);
  return true;
}

KL_UINT32 CPDF_RenderStatus::GetFillArgb(const CPDF_PageObject* object, bool ignore_type3) const {
  const CPDF_ColorParams* colors = object->color_state_.GetObject();
  const bool unset = !colors || colors->fill_color_.IsNull();
  if (type3_char_ && !ignore_type3 && (!type3_char_->colored_ || unset))
    return render_status::WithOwnAlpha(type3_fill_, object, false);
  if (unset) colors = initial_states_.color_state_.GetObject();
  if (!colors) return 0;
  KL_DWORD rgb = colors->fill_rgb_;
  if (rgb == CPDF_ColorParams::kNoRGB) return 0;
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  const KL_INT32 alpha = general ? static_cast<KL_INT32>(general->fill_alpha_ * 255) : 255;
  if (general && general->transfer_func_) {
    // The table is looked up once and kept with the general state.
    auto* record = const_cast<CPDF_ExtGStateParams*>(general);
    if (!record->transfer_table_)
      record->transfer_table_ = GetTransferFunc(general->transfer_func_);
    rgb = PDF_ApplyTransferToColor(static_cast<const CPDF_TransferFunc*>(record->transfer_table_),
                                   rgb);
  }
  return TranslateColor(KL_ArgbFromColorRef(alpha, rgb));
}

KL_UINT32 CPDF_RenderStatus::GetStrokeArgb(const CPDF_PageObject* object) const {
  const CPDF_ColorParams* colors = object->color_state_.GetObject();
  const bool unset = !colors || colors->stroke_color_.IsNull();
  if (type3_char_ && (!type3_char_->colored_ || unset))
    return render_status::WithOwnAlpha(type3_fill_, object, true);
  if (unset) colors = initial_states_.color_state_.GetObject();
  if (!colors) return 0;
  KL_DWORD rgb = colors->stroke_rgb_;
  if (rgb == CPDF_ColorParams::kNoRGB) return 0;
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  const KL_INT32 alpha = general ? static_cast<KL_INT32>(general->stroke_alpha_ * 255) : 255;
  if (general && general->transfer_func_) {
    auto* record = const_cast<CPDF_ExtGStateParams*>(general);
    if (!record->transfer_table_)
      record->transfer_table_ = GetTransferFunc(general->transfer_func_);
    rgb = PDF_ApplyTransferToColor(static_cast<const CPDF_TransferFunc*>(record->transfer_table_),
                                   rgb);
  }
  return TranslateColor(KL_ArgbFromColorRef(alpha, rgb));
}

KL_UINT32 CPDF_RenderStatus::TranslateColor(KL_UINT32 argb) const {
  const KL_INT32 mode = options_.color_mode_;
  if (mode == CPDF_RenderSettings::kNormal) return argb;
  if (mode == CPDF_RenderSettings::kAlpha) return cell_alpha_ ? argb | 0x00FFFFFF : 0xFFFFFFFF;
  KL_INT32 a, r, g, b;
  KL_ArgbDecode(argb, a, r, g, b);
  const KL_INT32 gray = (30 * r + 59 * g + 11 * b) / 100;
  if (mode == CPDF_RenderSettings::kTwoColor) {
    const KL_INT32 distance =
        (r - gray) * (r - gray) + (g - gray) * (g - gray) + (b - gray) * (b - gray);
    if (gray < 35 && distance < 20)
      return (options_.fore_color_ & 0xFFFFFF) | static_cast<KL_UINT32>(a) << 24;
    if (gray > 221 && distance < 20)
      return (options_.back_color_ & 0xFFFFFF) | static_cast<KL_UINT32>(a) << 24;
    return argb;
  }
  KL_INT32 fa, fr, fg, fb, ba, br, bg, bb;
  KL_ArgbDecode(options_.fore_color_, fa, fr, fg, fb);
  KL_ArgbDecode(options_.back_color_, ba, br, bg, bb);
  const KL_INT32 nr = fr + (br - fr) * gray / 255;
  const KL_INT32 ng = fg + (bg - fg) * gray / 255;
  const KL_INT32 nb = fb + (bb - fb) * gray / 255;
  return static_cast<KL_UINT32>(a) << 24 | static_cast<KL_UINT32>(nr & 0xFF) << 16 |
         static_cast<KL_UINT32>(ng & 0xFF) << 8 | static_cast<KL_UINT32>(nb & 0xFF);
}

CPDF_TransferFunc* CPDF_RenderStatus::GetTransferFunc(const CPDF_Object* object) const {
  CPDF_Document* document = context_ ? context_->GetDocument() : nullptr;
  CPDF_DocRenderData* data = document ? document->GetRenderData() : nullptr;
  return data ? data->GetTransferFunc(object) : nullptr;
}

void CPDF_RenderStatus::ProcessClipPath(const CPDF_ClipPath& clip_path, const CKL_Matrix* matrix) {
  // Only the first object can find the device in the state its caller saved.
  const bool at_saved_state = at_saved_state_;
  at_saved_state_ = false;
  if (clip_path.IsNull()) {
    if (!last_clip_path_.IsNull()) {
      device_->RestoreState(true);
      last_clip_path_.SetNull();
    }
    return;
  }
  if (last_clip_path_ == clip_path) return;
  last_clip_path_ = clip_path;
  ++clip_set_count_;
  if (!at_saved_state) device_->RestoreState(true);
  for (KL_INT32 i = 0; i < clip_path.GetPathCount(); ++i) {
    const CKL_PathData* path = clip_path.GetPath(i).GetObject();
    if (path && path->GetPointCount() > 0) {
      device_->SetClipPathFill(path, matrix, clip_path.GetClipType(i));
    } else {
      CKL_PathData empty;
      empty.AppendRect(-1, -1, 0, 0);
      device_->SetClipPathFill(&empty, nullptr, KL_FILL_WINDING);
    }
  }
  if (clip_path.GetTextCount() == 0) return;
  // Without soft clipping a display masks text clips in a group bitmap.
  if (device_->GetDeviceClass() == KL_DEVICE_DISPLAY &&
      !(device_->GetRenderCaps() & KL_RENDER_SOFT_CLIP))
    return;
  std::unique_ptr<CKL_PathData> text_path;
  for (KL_INT32 i = 0; i < clip_path.GetTextCount(); ++i) {
    CPDF_TextObject* text = clip_path.GetText(i);
    if (text) {
      if (!text_path) text_path.reset(new CKL_PathData);
      if (text_path) ProcessText(text, matrix, text_path.get());
      continue;
    }
    if (!text_path) continue;
    if (text_path->GetPointCount() > 0) {
      device_->SetClipPathFill(text_path.get(), nullptr, KL_FILL_WINDING);
    } else {
      // A group without outlines shows nothing.
      CKL_PathData empty;
      empty.AppendRect(-1, -1, 0, 0);
      device_->SetClipPathFill(&empty, nullptr, KL_FILL_WINDING);
    }
    text_path.reset();
  }
}

bool CPDF_RenderStatus::SelectClipPath(const CPDF_PathObject* object, const CKL_Matrix* matrix,
                                       bool stroke) {
  const CKL_PathData* path = object->path_.GetObject();
  if (!path) return false;
  CKL_Matrix path_matrix = object->matrix_;
  if (matrix) path_matrix.Concat(*matrix);
  if (stroke) {
    CKL_GraphStateData default_graph_state;
    const CKL_GraphStateData* graph_state = object->graph_state_.GetObject();
    return device_->SetClipPathStroke(path, &path_matrix,
                                      graph_state ? graph_state : &default_graph_state);
  }
  return device_->SetClipPathFill(path, &path_matrix, object->fill_type_);
}

std::unique_ptr<CPDF_ObjectStates> CPDF_RenderStatus::CloneObjStates(
    const CPDF_ObjectStates* states, bool stroke) const {
  if (!states) return nullptr;
  std::unique_ptr<CPDF_ObjectStates> copy(new (std::nothrow) CPDF_ObjectStates);
  if (!copy) return nullptr;
  copy->CopyStates(*states);
  const CPDF_ColorParams* colors = states->color_state_.GetObject();
  if (!colors) return copy;
  const CPDF_Color& chosen = stroke ? colors->stroke_color_ : colors->fill_color_;
  if (chosen.IsNull()) return copy;
  const KL_DWORD rgb = stroke ? colors->stroke_rgb_ : colors->fill_rgb_;
  CPDF_ColorParams* own = copy->color_state_.GetModify();
  if (!own) return copy;
  if (stroke) {
    own->fill_color_.Copy(own->stroke_color_);
  } else {
    own->stroke_color_.Copy(own->fill_color_);
  }
  own->fill_rgb_ = rgb;
  own->stroke_rgb_ = rgb;
  return copy;
}
