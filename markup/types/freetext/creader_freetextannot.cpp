#include "markup/types/freetext/creader_freetextannot.h"

#include <cmath>

#include "app/objects/document/creader_page.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace freetextannot_detail {

constexpr uint32_t kDefaultTextColor = 0xFF0000;    // blue
constexpr uint32_t kDefaultBorderColor = 0x0000FF;  // red

// Collapses an inverted side to its mean.
void CollapseInverted(CKL_FloatRect& rect) {
  if (rect.left > rect.right) rect.left = rect.right = (rect.left + rect.right) / 2;
  if (rect.bottom > rect.top) rect.bottom = rect.top = (rect.bottom + rect.top) / 2;
}

CKL_FloatRect InsetBy(const CKL_FloatRect& rect, const CReader_FreeTextMargins& margins) {
  return CKL_FloatRect(rect.left + margins.left, rect.right - margins.right,
                       rect.bottom + margins.bottom, rect.top - margins.top);
}

CKL_FloatRect InsetBy(const CKL_FloatRect& rect, float w) {
  return CKL_FloatRect(rect.left + w, rect.right - w, rect.bottom + w, rect.top - w);
}

}  // namespace freetextannot_detail

using namespace freetextannot_detail;

int32_t Reader_GetFreeTextIntent(const CPDF_Dictionary* dict) {
  if (!dict) return kFreeTextBox;
  const CKL_ByteString intent = dict->GetString("IT");
  if (intent == "FreeTextTypewriter") return kFreeTextTypewriter;
  if (intent == "FreeTextCallout") return kFreeTextCallout;
  return kFreeTextBox;
}

CReader_FreeTextAnnot::CReader_FreeTextAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page) {}

CReader_FreeTextAnnot::~CReader_FreeTextAnnot() = default;

int32_t CReader_FreeTextAnnot::GetIntentCode() { return Reader_GetFreeTextIntent(GetAnnotDict()); }

bool CReader_FreeTextAnnot::HasKelstTag() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict && dict->HasKey("KelstTag");
}

CKL_ByteString CReader_FreeTextAnnot::GetToolName() {
  switch (GetIntentCode()) {
    case kFreeTextTypewriter:
      return "TypeWriter";
    case kFreeTextCallout:
      return "CallOut";
    default:
      return "TextBox";
  }
}

int32_t CReader_FreeTextAnnot::GetPropertyMask() {
  switch (GetIntentCode()) {
    case kFreeTextTypewriter:
      return 2048;
    case kFreeTextCallout:
      return 10951;
    default:
      return 10439;
  }
}

int32_t CReader_FreeTextAnnot::GetFrameWidth() {
  int32_t width = 1;
  GetBorderWidth(width);
  return width;
}

bool CReader_FreeTextAnnot::IsCloudy() {
  int32_t effect = kBorderEffectNone;
  GetBorderEffect(effect);
  return effect == kBorderEffectCloudy;
}

int32_t CReader_FreeTextAnnot::GetCloudIntensity() {
  int32_t intensity = 0;
  GetBorderEffectIntensity(intensity);
  return intensity;
}

int32_t CReader_FreeTextAnnot::RotateRemainder() { return GetRotate() % 360; }

// Spacing.

float CReader_FreeTextAnnot::GetExtraWidth() {
  const int32_t rotate = RotateRemainder();
  const float w = static_cast<float>(GetFrameWidth());
  const bool cloudy = IsCloudy();
  if (rotate == 0 || rotate == 180) return cloudy ? 1.0f : 2 * w;
  if (rotate == 90 || rotate == 270) return cloudy ? 10.0f : 2 * w + 10;
  return 1.0f;
}

float CReader_FreeTextAnnot::GetExtraHeight() {
  const int32_t rotate = RotateRemainder();
  const float w = static_cast<float>(GetFrameWidth());
  const bool cloudy = IsCloudy();
  if (rotate == 0 || rotate == 180) return cloudy ? 10.0f : 2 * w + 10;
  if (rotate == 90 || rotate == 270) return cloudy ? 1.0f : 2 * w;
  return 1.0f;
}

float CReader_FreeTextAnnot::GetMinBoxWidth() {
  const int32_t rotate = RotateRemainder();
  const float w = static_cast<float>(GetFrameWidth());
  return (rotate == 90 || rotate == 270 ? 2 * w + 10 : 2 * w) + 2 * w;
}

float CReader_FreeTextAnnot::GetMinBoxHeight() {
  const int32_t rotate = RotateRemainder();
  const float w = static_cast<float>(GetFrameWidth());
  return (rotate == 90 || rotate == 270 ? 2 * w : 2 * w + 10) + 2 * w;
}

float CReader_FreeTextAnnot::GetSizeBoundX() { return SizeBound(GetExtraWidth(), true); }

float CReader_FreeTextAnnot::GetSizeBoundY() { return SizeBound(GetExtraHeight(), false); }

// The text box's extra room along one page axis: the frame on both sides,
// or for a cloudy box the "RD" margins that lie along that axis once the
// rotation is applied.
float CReader_FreeTextAnnot::SizeBound(float extra, bool along_x) {
  float size = extra;
  const float w = static_cast<float>(GetFrameWidth());
  switch (GetIntentCode()) {
    case kFreeTextTypewriter:
      break;
    case kFreeTextCallout:
      size += 2 * w;
      break;
    default:
      if (!IsCloudy()) {
        size += 2 * w;
      } else {
        const int32_t rotate = RotateRemainder();
        const CReader_FreeTextMargins rd = GetRD();
        const float across = rd.left + rd.right, down = rd.bottom + rd.top;
        if (rotate == 0 || rotate == 180)
          size += along_x ? across : down;
        else if (rotate == 90 || rotate == 270)
          size += along_x ? down : across;
      }
  }
  return size;
}

int32_t CReader_FreeTextAnnot::QueryFlag() {
  switch (GetIntentCode()) {
    case kFreeTextCallout:
      return 1;
    case kFreeTextTypewriter:
      return 0;
    default:
      return IsCloudy() ? 1 : 0;
  }
}

CKL_FloatRect CReader_FreeTextAnnot::GetAnnotRect() { return InsetBy(GetRect(), GetRD()); }

// Colours.

bool CReader_FreeTextAnnot::GetFillColor(uint32_t& color) {
  return CReader_BaseAnnot::GetColor(color);
}

void CReader_FreeTextAnnot::SetFillColor(uint32_t color) { CReader_BaseAnnot::SetColor(color); }

void CReader_FreeTextAnnot::RemoveFillColor() { CReader_BaseAnnot::RemoveColor(); }

uint32_t CReader_FreeTextAnnot::GetTextColor() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  uint32_t color = kDefaultTextColor;
  int32_t kind = 0;
  da.GetColor(color, kind, false);
  return color;
}

void CReader_FreeTextAnnot::SetTextColor(uint32_t color) {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetColor(color, kDAColorRGB, false);
  SetDefaultAppearance(da);
}

uint32_t CReader_FreeTextAnnot::GetBorderColor() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  uint32_t color = kDefaultBorderColor;
  int32_t kind = 0;
  da.GetColor(color, kind, true);
  return color;
}

void CReader_FreeTextAnnot::SetBorderColor(uint32_t color) {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetColor(color, kDAColorRGB, true);
  SetDefaultAppearance(da);
}

// Font and spacing.

CKL_ByteString CReader_FreeTextAnnot::GetFontName() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  CKL_ByteString name;
  float size = 0;
  da.GetFont(name, size);
  return name;
}

float CReader_FreeTextAnnot::GetFontSize() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  CKL_ByteString name;
  float size = 0;
  da.GetFont(name, size);
  return size;
}

void CReader_FreeTextAnnot::SetFont(const CKL_ByteString& name, float size) {
  if (name.IsEmpty()) return;
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetFont(name, size);
  SetDefaultAppearance(da);
}

int32_t CReader_FreeTextAnnot::GetHorzScale() {
  CReader_DefaultAppearance da;
  if (!GetDefaultAppearance(da) || da.GetString().IsEmpty()) return 100;
  float value = 100;
  da.GetHorzScale(value);
  // Truncated toward zero; values beyond the integer range saturate.
  if (!std::isfinite(value)) return 100;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void CReader_FreeTextAnnot::SetHorzScale(int32_t percent) {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetHorzScale(static_cast<float>(percent));
  SetDefaultAppearance(da);
}

float CReader_FreeTextAnnot::GetCharSpace() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  float value = 0;
  da.GetCharSpace(value);
  return value;
}

void CReader_FreeTextAnnot::SetCharSpace(float value) {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetCharSpace(value);
  SetDefaultAppearance(da);
}

float CReader_FreeTextAnnot::GetLineLeading() {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  float value = 0;
  da.GetLineLeading(value);
  return value;
}

void CReader_FreeTextAnnot::SetLineLeading(float value) {
  CReader_DefaultAppearance da;
  GetDefaultAppearance(da);
  da.SetLineLeading(value);
  SetDefaultAppearance(da);
}

int32_t CReader_FreeTextAnnot::GetQuadding() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetInteger("Q") : 0;
}

void CReader_FreeTextAnnot::SetQuadding(int32_t value) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutInteger("Q", value);
}

int32_t CReader_FreeTextAnnot::GetRotate() {
  int32_t degrees = 0;
  GetRotate(degrees);
  return degrees;
}

// Callout line.

CKL_PointF CReader_FreeTextAnnot::CalloutPoint(int32_t index) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* line = dict ? dict->GetArray("CL") : nullptr;
  if (!line || line->GetCount() < index * 2 + 2) return {};
  return {line->GetNumber(index * 2), line->GetNumber(index * 2 + 1)};
}

CKL_PointF CReader_FreeTextAnnot::GetCalloutStart() { return CalloutPoint(0); }

CKL_PointF CReader_FreeTextAnnot::GetCalloutEnd() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* line = dict ? dict->GetArray("CL") : nullptr;
  const int32_t count = line ? line->GetCount() : 0;
  if (count == 4) return CalloutPoint(1);
  if (count == 6) return CalloutPoint(2);
  return {};
}

bool CReader_FreeTextAnnot::HasCalloutKnee() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* line = dict ? dict->GetArray("CL") : nullptr;
  return line && line->GetCount() == 6;
}

CKL_PointF CReader_FreeTextAnnot::GetCalloutKnee() {
  return HasCalloutKnee() ? CalloutPoint(1) : CKL_PointF{};
}

void CReader_FreeTextAnnot::SetCalloutNumbers(const float* numbers, int32_t count) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Array* line = dict->GetArray("CL");
  if (!line) {
    dict->Put("CL", CPDF_Array::Create());
    line = dict->GetArray("CL");
    if (!line) return;
  }
  while (line->GetCount() > 0) line->RemoveAt(line->GetCount() - 1);
  for (int32_t i = 0; i < count; ++i) line->AppendNumber(numbers[i]);
}

void CReader_FreeTextAnnot::SetCalloutLine(const CKL_PointF& start, const CKL_PointF& knee,
                                           const CKL_PointF& end) {
  const float numbers[6] = {start.x, start.y, knee.x, knee.y, end.x, end.y};
  SetCalloutNumbers(numbers, 6);
}

void CReader_FreeTextAnnot::SetCalloutLine(const CKL_PointF& start, const CKL_PointF& end) {
  const float numbers[4] = {start.x, start.y, end.x, end.y};
  SetCalloutNumbers(numbers, 4);
}

// Margins and rectangles.

bool CReader_FreeTextAnnot::HasRD() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* rd = dict ? dict->GetArray("RD") : nullptr;
  if (!rd || rd->GetCount() != 4) return false;
  for (int32_t i = 0; i < 4; ++i) {
    CPDF_Object* value = rd->GetValue(i);
    if (!value || !value->IsNumber()) return false;
  }
  return true;
}

CReader_FreeTextMargins CReader_FreeTextAnnot::GetRD() {
  if (!HasRD()) return {};
  CPDF_Array* rd = GetAnnotDict()->GetArray("RD");
  return {rd->GetNumber(0), rd->GetNumber(1), rd->GetNumber(2), rd->GetNumber(3)};
}

void CReader_FreeTextAnnot::SetRD(const CReader_FreeTextMargins& margins) {
  if (CPDF_Dictionary* dict = GetAnnotDict())
    dict->PutRect("RD", CKL_FloatRect(margins.left, margins.right, margins.bottom, margins.top));
}

CKL_FloatRect CReader_FreeTextAnnot::GetTextBoxRect() {
  const CKL_FloatRect rect = GetRect();
  const float w = static_cast<float>(GetFrameWidth());
  CKL_FloatRect box = rect;
  switch (GetIntentCode()) {
    case kFreeTextTypewriter:
      break;
    case kFreeTextCallout:
      box = InsetBy(rect, GetRD());
      if (!IsCloudy()) box = InsetBy(box, w);
      break;
    default:
      box = IsCloudy() ? InsetBy(rect, GetRD()) : InsetBy(rect, w);
  }
  CollapseInverted(box);
  return box;
}

float CReader_FreeTextAnnot::GetCalloutMargin() {
  return 2.0f * static_cast<float>(GetFrameWidth()) + 10.0f;
}

CKL_FloatRect CReader_FreeTextAnnot::EnforceMinimumSize(const CKL_FloatRect& proposed) {
  const float min_width = GetSizeBoundX();
  const float min_height = GetSizeBoundY();
  const CKL_FloatRect current = GetRect();
  CKL_FloatRect r = proposed;
  auto same = [](float a, float b) { return std::fabs(a - b) <= 0.0001f; };
  const float width = r.right - r.left;
  const float height = r.top - r.bottom;
  if (width > min_width && height > min_height) {
    // Large enough as proposed.
  } else if (same(r.left, current.left) && same(r.bottom, current.bottom)) {
    if (width < min_width) r.right = r.left + min_width;
    if (height < min_height) r.top = r.bottom + min_height;
  } else if (same(r.right, current.right) && same(r.top, current.top)) {
    if (width < min_width) r.left = r.right - min_width;
    if (height < min_height) r.bottom = r.top - min_height;
  } else {
    r.right = r.left + min_width;
    r.top = r.bottom + min_height;
  }
  SetRect(r);
  return r;
}

// Moves.

void CReader_FreeTextAnnot::TransformCallout(const CKL_Matrix& matrix,
                                             const CKL_FloatRect& old_rect,
                                             const CKL_FloatRect& new_rect) {
  if (GetIntentCode() != kFreeTextCallout) return;
  const bool knee = HasCalloutKnee();
  CKL_PointF start = GetCalloutStart();
  CKL_PointF middle = GetCalloutKnee();
  CKL_PointF end = GetCalloutEnd();
  matrix.TransformPoint(start.x, start.y);
  matrix.TransformPoint(middle.x, middle.y);
  matrix.TransformPoint(end.x, end.y);
  if (matrix.a != 1 || matrix.b != 0 || matrix.c != 0 || matrix.d != 1) {
    CKL_FloatRect box = InsetBy(old_rect, GetRD());
    matrix.TransformRect(box.left, box.right, box.top, box.bottom);
    SetRD({box.left - new_rect.left, box.bottom - new_rect.bottom, new_rect.right - box.right,
           new_rect.top - box.top});
  }
  if (knee)
    SetCalloutLine(start, middle, end);
  else
    SetCalloutLine(start, end);
}

void CReader_FreeTextAnnot::MoveToPage(CReader_Page* old_page, CReader_Page* new_page) {
  CPDF_Dictionary* popup_dict = nullptr;
  bool popup_moves = false;
  if (CReader_MarkupPopup* part = GetPopupPart()) {
    popup_dict = part->GetPopupDict();
    popup_moves = Reader_PopupMovesWith(GetAnnotDict(), popup_dict, old_page);
    // The popup annotation stays; only the part goes, to be made again for
    // the new page.
    part->ForgetPopupDict();
    DestroyPopup();
  }
  const int64_t rotate = static_cast<int64_t>(GetRotate()) + Reader_GetPageRotate(new_page) -
                         Reader_GetPageRotate(old_page) + 360;
  SetRotate(static_cast<int32_t>(((rotate % 360) + 360) % 360));
  CReader_MarkupAnnot::MoveToPage(old_page, new_page);
  if (!popup_dict) return;
  CReader_MarkupPopup* part = CreatePopupPart(popup_dict);
  if (!part) return;
  part->RefreshWndDate(nullptr);
  // A popup that stays where it is (another comment's) keeps its place.
  if (popup_moves) part->MovePopupAnnot(old_page, new_page);
  part->UpdateWnd(nullptr);
  part->SetWndAnchor(GetAnchorPoint(), nullptr);
  if (!popup_moves) return;
  part->PlaceDefault();
  part->SetWndRect(part->GetRect(), nullptr);
  if (part->GetOpen()) part->ShowWnd(true, nullptr);
}
