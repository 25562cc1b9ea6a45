#include "pdf/page/cpdf_allstates.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_pageobjectlist.h"

void CPDF_AllStates::CopyFrom(const CPDF_AllStates& src) {
  CopyStates(src);
  text_matrix_ = src.text_matrix_;
  ctm_ = src.ctm_;
  text_x_ = src.text_x_;
  text_y_ = src.text_y_;
  line_x_ = src.line_x_;
  line_y_ = src.line_y_;
  leading_ = src.leading_;
  rise_ = src.rise_;
  horizontal_scale_ = src.horizontal_scale_;
}

void CPDF_AllStates::SetLineDash(const CPDF_Array* dashes, KL_FLOAT phase, KL_FLOAT scale) {
  CPDF_GraphStateParams* graph = graph_state_.GetModify();
  if (!graph) return;
  graph->dash_phase_ = phase * scale;
  const KL_INT32 count = dashes ? dashes->GetCount() : 0;
  if (!graph->SetDashCount(count)) return;
  for (KL_INT32 i = 0; i < count; ++i) graph->dash_array_[i] = dashes->GetNumber(i) * scale;
}

namespace allstates_detail {

KL_FLOAT ClampUnit(KL_FLOAT v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

void MatrixToFloats(const CKL_Matrix& m, KL_FLOAT out[6]) {
  out[0] = m.a;
  out[1] = m.b;
  out[2] = m.c;
  out[3] = m.d;
  out[4] = m.e;
  out[5] = m.f;
}

}  // namespace allstates_detail

void CPDF_AllStates::ProcessExtGS(const CPDF_Dictionary* dict, IPDF_ExtGSContext* context) {
  using namespace allstates_detail;
  CPDF_ExtGStateParams* general = general_state_.GetModify();
  if (!dict || !general) return;
  CKL_ByteString key;
  for (KL_POSITION pos = dict->FirstPosition(); pos;) {
    CPDF_Object* raw = dict->NextEntry(pos, key);
    CPDF_Object* value = raw ? raw->Resolve() : nullptr;
    if (!value || value->IsNull()) continue;
    if (key == "LW" || key == "LC" || key == "LJ" || key == "ML") {
      CPDF_GraphStateParams* graph = graph_state_.GetModify();
      if (!graph) continue;
      if (key == "LW") graph->line_width_ = value->GetNumber();
      if (key == "LC") graph->line_cap_ = value->GetInteger();
      if (key == "LJ") graph->line_join_ = value->GetInteger();
      if (key == "ML") graph->miter_limit_ = value->GetNumber();
    } else if (key == "D") {
      const CPDF_Array* dash = value->AsArray();
      const CPDF_Array* pattern = dash ? dash->GetArray(0) : nullptr;
      if (pattern) SetLineDash(pattern, dash->GetNumber(1), 1);
    } else if (key == "RI") {
      general->render_intent_ = PDF_RenderIntentFromName(value->GetString());
    } else if (key == "FL") {
      general->flatness_ = value->GetNumber();
    } else if (key == "SM") {
      general->smoothness_ = value->GetNumber();
    } else if (key == "SA") {
      general->stroke_adjust_ = value->GetInteger();
    } else if (key == "AIS") {
      general->alpha_source_ = value->GetInteger();
    } else if (key == "TK") {
      general->text_knockout_ = value->GetInteger();
    } else if (key == "OP") {
      general->stroke_op_ = value->GetInteger();
      if (!dict->HasKey("op")) general->fill_op_ = general->stroke_op_;
    } else if (key == "op") {
      general->fill_op_ = value->GetInteger();
    } else if (key == "OPM") {
      general->op_mode_ = value->GetInteger();
    } else if (key == "BM") {
      const CPDF_Array* modes = value->AsArray();
      general->SetBlendMode(modes ? modes->GetString(0) : value->GetString());
      if (general->blend_type_ > PDF_BLEND_MULTIPLY && context) {
        if (CPDF_PageObjectList* list = context->GetObjectList()) list->backdrop_needed_ = 1;
      }
    } else if (key == "CA") {
      general->stroke_alpha_ = ClampUnit(value->GetNumber());
    } else if (key == "ca") {
      general->fill_alpha_ = ClampUnit(value->GetNumber());
    } else if (key == "SMask") {
      general->soft_mask_ = value->AsDictionary();
      if (general->soft_mask_ && context) {
        MatrixToFloats(context->GetCurrentCTM(), general->smask_matrix_);
      }
    } else if (key == "TR2" || (key == "TR" && !dict->HasKey("TR2"))) {
      general->transfer_func_ = value->IsName() ? nullptr : value;
    } else if (key == "BG2" || (key == "BG" && !dict->HasKey("BG2"))) {
      general->bg_ = value;
    } else if (key == "UCR2" || (key == "UCR" && !dict->HasKey("UCR2"))) {
      general->ucr_ = value;
    } else if (key == "HT") {
      general->ht_ = value;
    } else if (key == "Font") {
      const CPDF_Array* font = value->AsArray();
      if (!font) continue;
      CPDF_TextStateParams* text = text_state_.GetModify();
      if (!text) continue;
      text->font_size_ = font->GetNumber(1);
      if (!context) continue;
      // The form ISO 32000 gives (a font dictionary, usually by reference)
      // goes through the document's font cache; a name through the
      // interpreter's resource lookup.
      if (CPDF_Dictionary* font_dict = font->GetDict(0)) {
        text->font_ = context->FindFontForDict(font_dict);
      } else {
        text->font_ = context->FindFontByName(font->GetString(0));
      }
    }
  }
  MatrixToFloats(ctm_, general->matrix_);
}
