#include "pdf/page/cpdf_pathobject.h"

CPDF_PathObject::~CPDF_PathObject() = default;

void CPDF_PathObject::Transform(const CKL_Matrix& matrix) {
  matrix_.Concat(matrix);
  UpdateBounds();
}

void CPDF_PathObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& path = static_cast<const CPDF_PathObject&>(src);
  path_ = path.path_;
  fill_type_ = path.fill_type_;
  stroke_ = path.stroke_;
  matrix_ = path.matrix_;
}

void CPDF_PathObject::SetGraphState(const CPDF_GraphState& state) {
  graph_state_ = state;
  UpdateBounds();
}

void CPDF_PathObject::UpdateBounds() {
  const CKL_PathData* path = path_.GetObject();
  if (!path) return;
  const CPDF_GraphStateParams* graph = graph_state_.GetObject();
  const KL_FLOAT width = graph ? graph->line_width_ : 1.0f;
  const KL_FLOAT miter = graph ? graph->miter_limit_ : 10.0f;
  CKL_FloatRect box =
      stroke_ && width != 0 ? path->GetBoundingBoxStroked(width, miter) : path->GetBoundingBox();
  box.Transform(matrix_);
  if (stroke_ && width == 0) {
    box.left -= 0.5f;
    box.right += 0.5f;
    box.bottom -= 0.5f;
    box.top += 0.5f;
  }
  SetBox(box);
}
