#include "markup/types/textmarkup/creader_textmarkupannot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/textmarkup/creader_appearancewriter.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace textmarkupannot_detail {

// Fixed notation with the given decimals, whatever the process locale.
void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

// Appends each value with its decimals, separated by blanks, then tail.
void AppendNumbers(std::string& out, std::initializer_list<double> values, int decimals,
                   const char* tail) {
  bool first = true;
  for (double value : values) {
    if (!first) out += ' ';
    first = false;
    AppendFixed(out, value, decimals);
  }
  out += tail;
}

float SignOf(float value) { return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f); }

constexpr double kQuadFraction = 0.125;
// The quarter turn of the wave's offsets, as a float holds it.
constexpr double kQuarterTurn = 1.5707963705062866;

struct ColorParts {
  double r, g, b;
};

ColorParts ColorOf(CReader_MarkupAnnot* annot) {
  uint32_t color = 0;
  if (!annot->GetColor(color)) color = 0;
  return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

}  // namespace textmarkupannot_detail

using namespace textmarkupannot_detail;

CReader_TextMarkupAnnot::CReader_TextMarkupAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page) {}

CReader_TextMarkupAnnot::~CReader_TextMarkupAnnot() = default;

CKL_ByteString CReader_TextMarkupAnnot::GetSubtype() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("Subtype") : CKL_ByteString();
}

void CReader_TextMarkupAnnot::ResetAppearance() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CReader_AppearanceParams params;
  const ColorParts color = ColorOf(this);
  std::string content = "/TransGs gs ";
  AppendNumbers(content, {color.r, color.g, color.b}, 6, " RG\n");
  BuildContent(content);
  params.gs_name = "TransGs";
  params.opacity = dict->HasKey("CA") ? dict->GetNumber("CA") : 1.0f;
  params.bbox = GetRect();
  CReader_AppearanceWriter writer;
  writer.Open(dict, GetPDFDocument());
  writer.WriteStream(content.data(), static_cast<int>(content.size()), params,
                     CReader_AppearanceWriter::kNormal, CKL_ByteString());
  const CKL_ByteString subtype = GetSubtype();
  if (subtype == "Highlight") SetBlendGroup("Multiply");
  if (subtype == "Caret" && dict->HasKey("Rect") && dict->HasKey("RD") && !dict->HasKey("Sy")) {
    writer.Open(dict, GetPDFDocument());
    writer.SetMatrix(caret_matrix_);
    const CKL_FloatRect rect = GetRect();
    const CKL_FloatRect rd = GetRD();
    const float w = rect.right - rect.left;
    const float h = rect.top - rect.bottom;
    writer.SetBBox(CKL_FloatRect(-rd.left, w - rd.right, -rd.bottom, h - rd.top));
    CPDF_Stream* normal = writer.GetStream(CReader_AppearanceWriter::kNormal, CKL_ByteString());
    CPDF_Dictionary* form = normal ? normal->GetDict() : nullptr;
    CPDF_Dictionary* resources = form ? form->GetDict("Resources") : nullptr;
    if (resources) {
      if (!resources->GetDict("ExtGState")) resources->Put("ExtGState", CPDF_Dictionary::Create());
      CPDF_Dictionary* states = resources->GetDict("ExtGState");
      if (states && !states->GetDict("XTTrans")) states->Put("XTTrans", CPDF_Dictionary::Create());
      if (CPDF_Dictionary* state = states ? states->GetDict("XTTrans") : nullptr) {
        const float opacity = dict->HasKey("CA") ? dict->GetNumber("CA") : 1.0f;
        state->PutName("BM", "Normal");
        state->PutNumber("CA", opacity);
        state->PutNumber("ca", opacity);
        state->PutBoolean("AIS", false);
        state->PutName("Type", "ExtGState");
      }
    }
  }
  ClearCachedAppearance();
}

void CReader_TextMarkupAnnot::ShowPopup(bool open, CReader_PageView* page_view, bool focus) {
  CReader_MarkupPopup* popup = GetPopup(false);
  if (!popup) {
    popup = CreatePopupPart(nullptr);
    if (!popup) return;
    uint32_t color = 0xFF0000;
    if (!GetColor(color)) color = 0xFF0000;
    popup->SetWndColor(color, 0, nullptr);
    CKL_WideString text;
    if (GetSubject(text)) popup->SetWndSubject(text, nullptr);
    if (GetTitle(text)) popup->SetWndAuthor(text, nullptr);
    const CKL_FloatRect rect = GetRect();
    popup->SetWndAnchor(
        CKL_PointF{(rect.left + rect.right) * 0.5f, (rect.bottom + rect.top) * 0.5f}, nullptr);
    popup->RefreshWndDate(nullptr);
    popup->PlaceDefault();
    popup->RepaintVisibleWnd(nullptr);
    popup->SetOpen(false);
  }
  popup->SetOpen(open);
  popup->ShowWnd(open, nullptr);
  if (!open || !focus || !page_view) return;
  if (CReader_PopupWndController* window = popup->GetWnd(page_view)) {
    window->BringToTop();
    window->FocusItem(window->GetOwnItem());
  }
}

void CReader_TextMarkupAnnot::SetQuadPoints(CPDF_Array* quads) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) {
    if (quads) quads->Release();
    return;
  }
  dict->Put("QuadPoints", quads);
}

void CReader_TextMarkupAnnot::SetIntent(const CKL_ByteString& intent) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutName("IT", intent);
}

void CReader_TextMarkupAnnot::SetRD(const CKL_FloatRect& rd) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* array = dict ? CPDF_Array::Create() : nullptr;
  if (!array) return;
  for (float value : {rd.left, rd.bottom, rd.right, rd.top}) array->AppendNumber(value);
  dict->Put("RD", array);
}

CKL_FloatRect CReader_TextMarkupAnnot::GetRD() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* array = dict ? dict->GetArray("RD") : nullptr;
  if (!array || array->GetCount() < 4) return CKL_FloatRect();
  return CKL_FloatRect(array->GetNumber(0), array->GetNumber(2), array->GetNumber(1),
                       array->GetNumber(3));
}

void CReader_TextMarkupAnnot::SetCaretMatrix(float a, float b, float c, float d, float /*e*/,
                                             float /*f*/) {
  const CKL_FloatRect rd = GetRD();
  caret_matrix_ = CKL_Matrix(SignOf(a), SignOf(b), SignOf(c), SignOf(d), rd.right, rd.top);
}

void CReader_TextMarkupAnnot::SetBlendGroup(const CKL_ByteString& mode) {
  CReader_AppearanceWriter writer;
  writer.Open(GetAnnotDict(), GetPDFDocument());
  CPDF_Stream* normal = writer.GetStream(CReader_AppearanceWriter::kNormal, CKL_ByteString());
  CPDF_Dictionary* form = normal ? normal->GetDict() : nullptr;
  if (!form) return;
  if (CPDF_Dictionary* group = CPDF_Dictionary::Create()) {
    group->PutName("S", "Transparency");
    group->PutName("Type", "Group");
    form->Put("Group", group);
  }
  if (!form->GetDict("Resources")) form->Put("Resources", CPDF_Dictionary::Create());
  CPDF_Dictionary* resources = form->GetDict("Resources");
  if (resources && !resources->GetDict("ExtGState"))
    resources->Put("ExtGState", CPDF_Dictionary::Create());
  CPDF_Dictionary* states = resources ? resources->GetDict("ExtGState") : nullptr;
  if (states && !states->GetDict("TransGs")) states->Put("TransGs", CPDF_Dictionary::Create());
  if (CPDF_Dictionary* state = states ? states->GetDict("TransGs") : nullptr) {
    state->PutName("Type", "ExtGState");
    state->PutName("BM", mode);
  }
}

int32_t CReader_TextMarkupAnnot::BuildContent(std::string& content) {
  const CKL_ByteString subtype = GetSubtype();
  if (subtype == "Underline" || subtype == "Squiggly" || subtype == "StrikeOut")
    return BuildAllQuadsContent(content);
  if (subtype == "Highlight") {
    const ColorParts color = ColorOf(this);
    content = "/TransGs gs ";
    AppendNumbers(content, {color.r, color.g, color.b}, 6, " rg \n");
    return BuildAllQuadsContent(content);
  }
  if (subtype == "Caret") {
    CPDF_Dictionary* dict = GetAnnotDict();
    if (!dict || !dict->HasKey("Rect") || !dict->HasKey("RD") || dict->HasKey("Sy")) return 0;
    const CKL_FloatRect rect = GetRect();
    const float s = GetRD().left;
    const float width = std::floor(s * 10000.0f - 0.5f) * 0.001f;
    const float u = (rect.right - rect.left) - 2 * s;
    const ColorParts color = ColorOf(this);
    content = "/XTTrans gs \n ";
    AppendNumbers(content, {color.r, color.g, color.b}, 3, " RG ");
    AppendNumbers(content, {width * 0.1f}, 4, " w\n");
    content += "0 0 m\n";
    AppendNumbers(content, {u * 0.5f, width * 0.5f}, 4, " l\n");
    AppendNumbers(content, {u}, 4, " 0 l\n S ");
    return 1;
  }
  return 0;
}

int32_t CReader_TextMarkupAnnot::BuildQuadContent(std::string& content, CPDF_Array* quads,
                                                  int32_t index) {
  if (!quads || index < 0 || (index + 1) * 8 > quads->GetCount()) return 0;
  float x[4];
  float y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = quads->GetNumber(index * 8 + 2 * i);
    y[i] = quads->GetNumber(index * 8 + 2 * i + 1);
  }
  const CKL_ByteString subtype = GetSubtype();
  const double k = kQuadFraction;
  if (subtype == "Underline" || subtype == "StrikeOut") {
    double lw = std::fabs(y[3] - y[1]) * k;
    if (!(lw >= 1.0)) lw = 1.0;
    double from_x, from_y, to_x, to_y;
    if (subtype == "Underline") {
      from_x = x[0] + (x[2] - x[0]) * k;
      from_y = y[2] + (y[0] - y[2]) * k;
      to_x = x[1] + (x[3] - x[1]) * k;
      to_y = y[3] + (y[1] - y[3]) * k;
    } else {
      from_x = (x[0] + x[2]) / 2.0;
      from_y = (y[0] + y[2]) / 2.0;
      to_x = (x[1] + x[3]) / 2.0;
      to_y = (y[1] + y[3]) / 2.0;
    }
    AppendNumbers(content, {lw}, 3, " w ");
    AppendNumbers(content, {from_x, from_y}, 3, " m ");
    AppendNumbers(content, {to_x, to_y}, 3, " l S\n");
    return 1;
  }
  if (subtype == "Highlight") {
    AppendNumbers(content, {x[0], y[0]}, 3, " m ");
    AppendNumbers(content, {x[1], y[1]}, 3, " l ");
    AppendNumbers(content, {x[3], y[3]}, 3, " l ");
    AppendNumbers(content, {x[2], y[2]}, 3, " l ");
    content += "h f\n";
    return 1;
  }
  if (subtype == "Squiggly") {
    BuildSquiggle(x, y, content);
    return 1;
  }
  return 0;
}

int32_t CReader_TextMarkupAnnot::BuildAllQuadsContent(std::string& content) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* quads = dict ? dict->GetArray("QuadPoints") : nullptr;
  if (!quads) return 0;
  const int32_t count = quads->GetCount() / 8;
  int32_t produced = 0;
  for (int32_t i = 0; i < count; ++i) produced |= BuildQuadContent(content, quads, i);
  return produced ? 1 : 0;
}

void CReader_TextMarkupAnnot::BuildSquiggle(const float xs[4], const float ys[4],
                                            std::string& content) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
  double b = std::fabs(static_cast<double>(ys[3]) - ys[1]) * kQuadFraction;
  if (!(b >= 1.0)) b = 1.0;
  const double sx = xs[0] + (static_cast<double>(xs[2]) - xs[0]) / 8.0;
  const double sy = ys[2] + (static_cast<double>(ys[0]) - ys[2]) / 8.0;
  const double ex = xs[1] + (static_cast<double>(xs[3]) - xs[1]) / 8.0;
  const double ey = ys[3] + (static_cast<double>(ys[1]) - ys[3]) / 8.0;
  const double dx = (ex - sx) / 8.0;
  const double dy = (ey - sy) / 8.0;
  const double len = std::hypot(dx, dy);
  if (!std::isfinite(len) || !(len > 0.001) || !std::isfinite(b)) return;
  const double vx = b * dx / len;
  const double vy = b * dy / len;
  const double cos_turn = std::cos(kQuarterTurn);
  const double sin_turn = std::sin(kQuarterTurn);
  const double n1x = vx * cos_turn - vy * sin_turn;
  const double n1y = vx * sin_turn + vy * cos_turn;
  const double n2x = vx * cos_turn + vy * sin_turn;
  const double n2y = -vx * sin_turn + vy * cos_turn;
  const double min_x = std::min(sx, ex), max_x = std::max(sx, ex);
  const double min_y = std::min(sy, ey), max_y = std::max(sy, ey);
  AppendNumbers(content, {b}, 3, " w ");
  AppendNumbers(content, {sx + n1x, sy + n1y}, 3, " m ");
  // Each vertex is computed from the start, never by adding steps up, so
  // long waves neither drift nor stall; and their number is bounded.
  double cx = sx, cy = sy;
  for (int32_t k = 1; k <= kMaxSquiggleVertices; ++k) {
    if (cx < min_x || cx > max_x || cy < min_y || cy > max_y) break;
    cx = sx + 2.0 * k * vx;
    cy = sy + 2.0 * k * vy;
    if (k % 2)
      AppendNumbers(content, {cx + n2x, cy + n2y}, 3, " l ");
    else
      AppendNumbers(content, {cx + n1x, cy + n1y}, 3, " l ");
  }
  content += "S\n";
}
