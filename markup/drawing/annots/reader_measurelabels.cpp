#include "markup/drawing/annots/reader_measurelabels.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/application/ireader_app.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace measurelabels_detail {

struct UnitFactor {
  const char16_t* unit;
  float factor;
};

// Counts per inch; picas are counted 5.9 to the inch, as the stored
// measurements were made with.
constexpr UnitFactor kUnitFactors[] = {
    {u"pt", 72.0f}, {u"in", 1.0f}, {u"mm", 25.4f}, {u"cm", 2.54f}, {u"p", 5.9f},
};

std::u16string Units(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

CKL_WideString Wide(const std::u16string& text) {
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

// The C library's atof in the C locale, whatever the process locale.
float AtofC(const std::u16string& text) {
  std::string bytes;
  for (char16_t ch : text) bytes += ch < 0x80 ? static_cast<char>(ch) : '?';
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const double value =
      c_locale ? strtod_l(bytes.c_str(), nullptr, c_locale) : std::strtod(bytes.c_str(), nullptr);
  return static_cast<float>(value);
}

// The "Measure" dictionary's number format and ratio: false when the
// annotation has none to label with.
bool MeasureOf(CPDF_Dictionary* dict, CKL_WideString* unit, CKL_WideString* ratio) {
  CPDF_Dictionary* measure = dict ? dict->GetDict("Measure") : nullptr;
  CPDF_Array* formats = measure ? measure->GetArray("D") : nullptr;
  CPDF_Dictionary* first = formats && formats->GetCount() > 0 ? formats->GetDict(0) : nullptr;
  // A stream's dictionary is no number format.
  CPDF_Object* element = formats && formats->GetCount() > 0 ? formats->GetValue(0) : nullptr;
  if (!first || !element || !element->IsDictionary()) return false;
  *unit = first->GetWideText("U");
  *ratio = measure->GetWideText("R");
  return true;
}

// "%.2f " of the value in the C locale.
std::u16string Number(float value) {
  std::string text;
  Reader_AppendFixed(text, value, 2);
  text += ' ';
  return std::u16string(text.begin(), text.end());
}

void Localize(IReader_App* app, std::u16string& text) {
  if (!app) return;
  CKL_WideString wide = Wide(text);
  app->LocalizeDecimalSeparator(wide, 0);
  text = Units(wide);
}

void StoreContents(CReader_BaseAnnot* annot, const std::u16string& text) {
  if (CPDF_Dictionary* dict = annot->GetAnnotDict()) dict->Remove("Contents");
  annot->SetContents(Wide(text));
}

float Distance(const CKL_PointF& a, const CKL_PointF& b) {
  return static_cast<float>(
      std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y));
}

// Toward zero, after bringing the coordinate into the 32-bit range (a
// "not a number" counts as 0).
int64_t Truncated(float value) {
  if (!(value == value)) return 0;
  const double clamped = std::clamp(static_cast<double>(value), static_cast<double>(INT32_MIN),
                                    static_cast<double>(INT32_MAX));
  return static_cast<int64_t>(clamped);
}

}  // namespace measurelabels_detail

void Reader_ParseScaleRatio(const CKL_WideString& ratio, float* a, float* b, float* factor) {
  using namespace measurelabels_detail;
  std::u16string text = Units(ratio);
  if (text.empty()) return;
  const size_t equals = text.find(u'=');
  if (equals != std::u16string::npos) text.erase(equals, 2);
  std::u16string pieces[4];
  for (int i = 0; i < 3; ++i) {
    const size_t blank = text.find(u' ');
    if (blank == std::u16string::npos) continue;
    pieces[i] = text.substr(0, blank);
    text.erase(0, blank + 1);
  }
  pieces[3] = text;
  if (a) *a = AtofC(pieces[0]);
  if (b) *b = AtofC(pieces[2]);
  if (!factor) return;
  for (const UnitFactor& row : kUnitFactors) {
    if (pieces[1] == row.unit) *factor = row.factor;
  }
}

float Reader_UpdateMeasureLabel(IReader_App* app, CReader_BaseAnnot* annot) {
  using namespace measurelabels_detail;
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict) return 0;
  float length = 0;
  if (!dict->HasKey("Vertices")) {
    CKL_PointF start, end;
    if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
      line->GetStartPoint(start);
      line->GetEndPoint(end);
    } else {
      Reader_ReadLinePoints(dict, &start, &end);
    }
    length = Distance(start, end);
  } else {
    CKL_ArrayTemplate<CKL_PointF> points;
    Reader_ReadVertices(dict, points);
    for (KL_INT32 i = 0; i + 1 < points.GetSize(); ++i)
      length += Distance(points[i], points[i + 1]);
  }
  CKL_WideString unit, ratio;
  if (!MeasureOf(dict, &unit, &ratio)) return length;
  float ratio_a = 1, ratio_b = 1, factor = 1;
  Reader_ParseScaleRatio(ratio, &ratio_a, &ratio_b, &factor);
  const std::u16string contents = Units(annot->GetContents());
  const size_t feed = contents.find(u'\n');
  const std::u16string head = feed == std::u16string::npos ? u"" : contents.substr(0, feed);
  float value = length;
  std::u16string number;
  if (std::fabs(ratio_a) > 1e-7f) {
    value = factor * ratio_b * length / (ratio_a * 72);
    number = Number(value);
  } else {
    number = Number(0);
  }
  Localize(app, number);
  StoreContents(annot, head + u"\n" + number + Units(unit));
  return value;
}

float Reader_UpdateAreaLabel(IReader_App* app, CReader_BaseAnnot* annot) {
  using namespace measurelabels_detail;
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict) return 0;
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_ReadVertices(dict, points);
  // Coordinates of 32 bits give differences of 33 and products of 66 bits:
  // the sum is kept in 128 bits, so no page coordinate can overflow it.
  __int128 sum = 0;
  if (points.GetSize() >= 2) {
    const int64_t x0 = Truncated(points[0].x), y0 = Truncated(points[0].y);
    for (KL_INT32 k = 0; k + 1 < points.GetSize(); ++k) {
      const int64_t ax = Truncated(points[k].x) - x0, ay = Truncated(points[k].y) - y0;
      const int64_t bx = Truncated(points[k + 1].x) - x0, by = Truncated(points[k + 1].y) - y0;
      const __int128 cross = static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx;
      sum += cross / 2;
    }
  }
  if (!(sum > 0)) sum = -sum;
  const float area = static_cast<float>(sum);
  CKL_WideString unit, ratio;
  if (!MeasureOf(dict, &unit, &ratio)) return area;
  float ratio_a = 1, ratio_b = 1, factor = 1;
  Reader_ParseScaleRatio(ratio, &ratio_a, &ratio_b, &factor);
  const std::u16string contents = Units(annot->GetContents());
  const size_t feed = contents.find(u'\n');
  std::u16string head, tail;
  if (feed != std::u16string::npos) {
    head = contents.substr(0, feed);
    const std::u16string second = contents.substr(feed + 1);
    const size_t blank = second.find(u' ');
    if (blank != std::u16string::npos) {
      const size_t unit_start = second.find_first_not_of(u' ', blank);
      if (unit_start != std::u16string::npos) tail = second.substr(unit_start);
    }
  }
  float value = area;
  std::u16string label = u"\n";
  if (std::fabs(ratio_a) > 1e-8f) {
    value = ratio_b * ratio_b * factor * factor * area / (ratio_a * ratio_a * 5184);
    label += Number(value);
  } else {
    label += Number(0);
  }
  Localize(app, label);
  label += u' ';
  StoreContents(annot, head + label + tail);
  return value;
}
