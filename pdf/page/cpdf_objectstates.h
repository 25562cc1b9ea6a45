// The five graphic states every page object, render status and interpreter
// state carries, each a shared counted reference.
#ifndef PDF_PAGE_CPDF_OBJECTSTATES_H_
#define PDF_PAGE_CPDF_OBJECTSTATES_H_

#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_textstate.h"

class CPDF_ObjectStates {
 public:
  // Five null references; the destructor releases them.
  CPDF_ObjectStates() = default;

  // All five share the other set's records.
  void CopyStates(const CPDF_ObjectStates& other) {
    clip_path_ = other.clip_path_;
    graph_state_ = other.graph_state_;
    color_state_ = other.color_state_;
    text_state_ = other.text_state_;
    general_state_ = other.general_state_;
  }
  // A colour record of its own with both colours DeviceGray black.
  void ResetColorState() {
    if (CPDF_ColorParams* colors = color_state_.New()) colors->SetDefault();
  }

  CPDF_ClipPath clip_path_;
  CPDF_GraphState graph_state_;
  CPDF_ColorState color_state_;
  CPDF_TextState text_state_;
  CPDF_GeneralState general_state_;
};

#endif  // PDF_PAGE_CPDF_OBJECTSTATES_H_
