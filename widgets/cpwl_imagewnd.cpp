#include "widgets/cpwl_imagewnd.h"

#include <algorithm>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_iconfit.h"

void CPWL_ImageWnd::GetXObjectSize(KL_FLOAT& width, KL_FLOAT& height) const {
  width = height = 0;
  const CPDF_Dictionary* dict = stream_ ? stream_->GetDict() : nullptr;
  if (!dict) return;
  const CKL_FloatRect box = dict->GetRect("BBox");
  width = box.right - box.left;
  height = box.top - box.bottom;
}

CKL_Matrix CPWL_ImageWnd::GetXObjectMatrix() const {
  const CPDF_Dictionary* dict = stream_ ? stream_->GetDict() : nullptr;
  return dict && dict->GetArray("Matrix") ? dict->GetMatrix("Matrix") : CKL_Matrix();
}

CKL_ByteString CPWL_ImageWnd::GetAlias() const {
  if (!alias_.IsEmpty()) return alias_;
  const CPDF_Dictionary* dict = stream_ ? stream_->GetDict() : nullptr;
  return dict ? dict->GetString("Name") : CKL_ByteString();
}

void CPWL_ImageWnd::GetScale(KL_FLOAT& sx, KL_FLOAT& sy) { sx = sy = 1; }

void CPWL_ImageWnd::GetImageShift(KL_FLOAT& x, KL_FLOAT& y) { x = y = 0; }

CKL_ByteString CPWL_ImageWnd::GetImageStreamText() {
  const CKL_ByteString alias = GetAlias();
  if (!stream_ || alias.IsEmpty()) return CKL_ByteString();
  const CKL_FloatRect r = GetClientRect();
  KL_FLOAT sx = 1, sy = 1, x = 0, y = 0;
  GetScale(sx, sy);
  GetImageShift(x, y);
  CKL_Matrix inverse;
  inverse.SetReverse(GetXObjectMatrix());
  auto num = [](CKL_ByteTextBuf& buf, KL_FLOAT v) -> CKL_ByteTextBuf& {
    return buf << static_cast<double>(v);
  };
  CKL_ByteTextBuf buf;
  buf << "q\n";
  num(buf, r.left) << " ";
  num(buf, r.bottom) << " ";
  num(buf, r.right - r.left) << " ";
  num(buf, r.top - r.bottom) << " re W n\n";
  num(buf, sx) << " 0 0 ";
  num(buf, sy) << " ";
  num(buf, r.left + x) << " ";
  num(buf, r.bottom + y) << " cm\n";
  num(buf, inverse.a) << " ";
  num(buf, inverse.b) << " ";
  num(buf, inverse.c) << " ";
  num(buf, inverse.d) << " ";
  num(buf, inverse.e) << " ";
  num(buf, inverse.f) << " cm\n";
  // The name may come from the document: escape it.
  buf << "0 g 0 G 1 w /" << PDF_EscapeName(alias) << " Do\nQ\n";
  return buf.GetByteString();
}

KL_INT32 CPWL_IconWnd::GetFitMethod() const {
  return fit_dict_ ? CPDF_IconFit(fit_dict_).GetScaleMethod() : CPDF_IconFit::kAlways;
}

bool CPWL_IconWnd::IsProportionalFit() const {
  return fit_dict_ && CPDF_IconFit(fit_dict_).IsProportionalScale();
}

void CPWL_IconWnd::GetFitPosition(KL_FLOAT& x, KL_FLOAT& y) const {
  x = y = 0.5f;
  if (fit_dict_) CPDF_IconFit(fit_dict_).GetIconPosition(x, y);
}

void CPWL_IconWnd::GetScale(KL_FLOAT& sx, KL_FLOAT& sy) {
  sx = sy = 1;
  if (!GetXObject()) return;
  const CKL_FloatRect r = GetClientRect();
  const KL_FLOAT width = r.right - r.left, height = r.top - r.bottom;
  KL_FLOAT w = 0, h = 0;
  GetXObjectSize(w, h);
  const KL_FLOAT dw = std::max(w, 1.0f), dh = std::max(h, 1.0f);
  switch (GetFitMethod()) {
    case CPDF_IconFit::kBigger:
      if (width < w) sx = width / dw;
      if (height < h) sy = height / dh;
      break;
    case CPDF_IconFit::kSmaller:
      if (width > w) sx = width / dw;
      if (height > h) sy = height / dh;
      break;
    case CPDF_IconFit::kNever:
      break;
    default:
      sx = width / dw;
      sy = height / dh;
      break;
  }
  if (IsProportionalFit()) sx = sy = std::min(sx, sy);
}

void CPWL_IconWnd::GetImageShift(KL_FLOAT& x, KL_FLOAT& y) {
  KL_FLOAT sx = 1, sy = 1;
  GetScale(sx, sy);
  KL_FLOAT px = 0.5f, py = 0.5f;
  GetFitPosition(px, py);
  const CKL_FloatRect r = GetClientRect();
  KL_FLOAT w = 0, h = 0;
  GetXObjectSize(w, h);
  x = (r.right - r.left - w * sx) * px;
  y = (r.top - r.bottom - h * sy) * py;
}
