#include "xfa/widgets/graphics/ckl_path.h"

#include "pdf/graphics/ckl_pathdata.h"
#include "xfa/widgets/graphics/ckl_pathgenerator.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"

CKL_Path::CKL_Path() = default;

CKL_Path::~CKL_Path() = default;

KL_INT32 CKL_Path::Result(bool done) const {
  if (!generator_) return KL_GRAPHICS_WRONG_STATE;
  return done ? KL_GRAPHICS_OK : KL_GRAPHICS_FAILED;
}

KL_INT32 CKL_Path::Create() {
  if (generator_) return KL_GRAPHICS_WRONG_STATE;
  generator_ = std::make_unique<CKL_PathGenerator>();
  generator_->Create();
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Path::MoveTo(KL_FLOAT x, KL_FLOAT y) {
  return Result(generator_ && generator_->MoveTo(x, y));
}

KL_INT32 CKL_Path::LineTo(KL_FLOAT x, KL_FLOAT y) {
  return Result(generator_ && generator_->LineTo(x, y));
}

KL_INT32 CKL_Path::BezierTo(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3,
                            KL_FLOAT y3) {
  return Result(generator_ && generator_->BezierTo(x1, y1, x2, y2, x3, y3));
}

KL_INT32 CKL_Path::ArcTo(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height,
                         KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  return Result(generator_ && generator_->ArcTo(x + width / 2, y + height / 2, width / 2,
                                                height / 2, start_angle, sweep_angle));
}

KL_INT32 CKL_Path::CloseFigure() { return Result(generator_ && generator_->CloseFigure()); }

KL_INT32 CKL_Path::AddLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2) {
  return Result(generator_ && generator_->AddLine(x1, y1, x2, y2));
}

KL_INT32 CKL_Path::AddBezier(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3,
                             KL_FLOAT y3, KL_FLOAT x4, KL_FLOAT y4) {
  return Result(generator_ && generator_->AddBezier(x1, y1, x2, y2, x3, y3, x4, y4));
}

KL_INT32 CKL_Path::AddRectangle(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height) {
  return Result(generator_ && generator_->AddRectangle(x, y, x + width, y + height));
}

KL_INT32 CKL_Path::AddEllipse(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height) {
  return Result(generator_ &&
                generator_->AddEllipse(x + width / 2, y + height / 2, width / 2, height / 2));
}

KL_INT32 CKL_Path::AddEllipse(const CKL_RectF& rect) {
  return AddEllipse(rect.left, rect.top, rect.width, rect.height);
}

KL_INT32 CKL_Path::AddArc(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height,
                          KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  return Result(generator_ && generator_->AddArc(x + width / 2, y + height / 2, width / 2,
                                                 height / 2, start_angle, sweep_angle));
}

KL_INT32 CKL_Path::AddPie(KL_FLOAT x, KL_FLOAT y, KL_FLOAT width, KL_FLOAT height,
                          KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  return Result(generator_ && generator_->AddPie(x + width / 2, y + height / 2, width / 2,
                                                 height / 2, start_angle, sweep_angle));
}

KL_INT32 CKL_Path::AddSubpath(const CKL_Path* path) {
  return Result(generator_ && generator_->AddPathData(path ? path->GetPathData() : nullptr));
}

KL_INT32 CKL_Path::Clear() {
  if (!generator_) return KL_GRAPHICS_WRONG_STATE;
  generator_->GetPathData()->TrimPoints(0);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Path::IsEmpty() const {
  if (!generator_) return KL_GRAPHICS_WRONG_STATE;
  return generator_->GetPathData()->GetPointCount() == 0 ? 1 : 0;
}

CKL_PathData* CKL_Path::GetPathData() const {
  return generator_ ? generator_->GetPathData() : nullptr;
}
