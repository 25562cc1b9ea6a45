#include "markup/drawing/annots/creader_lineannot.h"

#include <cmath>
#include <iterator>

#include "annot/modules/creader_systemhandle.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_formfontresolver.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_font.h"
#include "widgets/cpwl_edit.h"

namespace lineannot_detail {

constexpr Reader_IntentSection kLineIntents[] = {
    {"LineArrow", kReaderArrowSection},
    {"LineDimension", kReaderDistanceSection},
};

// The quarter turn as the float it was kept in.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kByteScale = 0.003921569f;
constexpr KL_DWORD kCaptionStyle = 0x4000091;
constexpr float kCaptionFontSize = 14.0f;

CKL_PointF Minus(const CKL_PointF& a, const CKL_PointF& b) { return {a.x - b.x, a.y - b.y}; }

bool Same(const CKL_PointF& a, const CKL_PointF& b) { return a.x == b.x && a.y == b.y; }

CPDF_Number* Zero() { return CPDF_Number::Create(0); }

// Stores value at index, appending when the array is that short.
void PutNumberAt(CPDF_Array* array, KL_INT32 index, float value) {
  if (index < array->GetCount())
    array->ReplaceAt(index, CPDF_Number::CreateFloat(value));
  else
    array->AppendNumber(value);
}

// The Font dictionary of the normal appearance's resources, made when
// missing; null without that stream.
CPDF_Dictionary* AppearanceFonts(CPDF_Dictionary* annot_dict) {
  CPDF_Dictionary* ap = annot_dict ? annot_dict->GetDict("AP") : nullptr;
  CPDF_Stream* normal = ap ? ap->GetStream("N") : nullptr;
  CPDF_Dictionary* stream_dict = normal ? normal->GetDict() : nullptr;
  if (!stream_dict) return nullptr;
  CPDF_Dictionary* resources = stream_dict->GetDict("Resources");
  if (!resources) {
    stream_dict->Put("Resources", CPDF_Dictionary::Create());
    resources = stream_dict->GetDict("Resources");
    if (!resources) return nullptr;
  }
  CPDF_Dictionary* fonts = resources->GetDict("Font");
  if (!fonts) {
    resources->Put("Font", CPDF_Dictionary::Create());
    fonts = resources->GetDict("Font");
  }
  return fonts;
}

}  // namespace lineannot_detail

CReader_LineAnnot::CReader_LineAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr),
      line_page_(page) {}

CReader_LineAnnot::~CReader_LineAnnot() = default;

CKL_PointF CReader_LineAnnot::GetAnchorPoint() {
  CKL_PointF start, end;
  GetStartPoint(start);
  GetEndPoint(end);
  return start.x >= end.x ? start : end;
}

int32_t CReader_LineAnnot::SaveDefaults(CReader_SettingsStore* store,
                                        const CKL_WideString& section) {
  using lineannot_detail::kLineIntents;
  const CKL_WideString chosen = Reader_ChooseDefaultsSection(this, section, kReaderLineSection,
                                                             kLineIntents, std::size(kLineIntents));
  SaveThickness(store, chosen);
  SaveBorderType(store, chosen);
  int32_t style = kMarkupBorderSolid;
  GetBorderStyle(style);
  if (style == kMarkupBorderDashed) SaveDashPattern(store, chosen);
  SaveColor(store, chosen);
  SaveFillColor(store, chosen);
  SaveLineStarting(store, chosen);
  SaveLineEnding(store, chosen);
  SaveOpacity(store, chosen);
  SaveShowTextInLine(store, chosen);
  SaveAuthor(store, chosen);
  return 1;
}

void CReader_LineAnnot::SetCaptionShown(bool shown) {
  if (dict_) dict_->PutBoolean("Cap", shown);
}

bool CReader_LineAnnot::GetCaptionShown(bool& shown) {
  if (!dict_ || !dict_->HasKey("Cap")) return false;
  shown = dict_->GetBoolean("Cap") != 0;
  return shown;
}

void CReader_LineAnnot::SetStartPoint(float x, float y) {
  if (!dict_) return;
  CPDF_Array* line = GetLArray();
  const bool made = !line;
  if (made && !(line = CPDF_Array::Create())) return;
  lineannot_detail::PutNumberAt(line, 0, x);
  lineannot_detail::PutNumberAt(line, 1, y);
  while (line->GetCount() < 4) line->Append(lineannot_detail::Zero());
  if (made) PutLArray(line);
}

void CReader_LineAnnot::GetStartPoint(CKL_PointF& point) {
  Reader_ReadLinePoints(dict_, &point, nullptr);
}

void CReader_LineAnnot::SetEndPoint(float x, float y) {
  if (!dict_) return;
  CPDF_Array* line = GetLArray();
  const bool made = !line;
  if (made && !(line = CPDF_Array::Create())) return;
  while (line->GetCount() < 2) line->Append(lineannot_detail::Zero());
  lineannot_detail::PutNumberAt(line, 2, x);
  lineannot_detail::PutNumberAt(line, 3, y);
  if (made) PutLArray(line);
}

void CReader_LineAnnot::GetEndPoint(CKL_PointF& point) {
  Reader_ReadLinePoints(dict_, nullptr, &point);
}

void CReader_LineAnnot::LeaderPoint(bool at_end, bool outer, CKL_PointF& point) {
  CKL_PointF start, end;
  GetStartPoint(start);
  GetEndPoint(end);
  const float length = GetLeaderLength();
  CKL_PointF d = lineannot_detail::Minus(end, start);
  if (std::hypot(d.x, d.y) > 0) Reader_NormalizeVector(d);
  CKL_PointF n;
  Reader_RotateVector(n, d,
                      length >= 0 ? static_cast<double>(lineannot_detail::kQuarterTurn)
                                  : -static_cast<double>(lineannot_detail::kQuarterTurn));
  const float distance = std::fabs(length) + (outer ? GetLeaderExtension() : 0.0f);
  const CKL_PointF& from = at_end ? end : start;
  point = CKL_PointF{from.x + distance * n.x, from.y + distance * n.y};
}

void CReader_LineAnnot::GetLeaderStart(CKL_PointF& point) { LeaderPoint(false, false, point); }
void CReader_LineAnnot::GetLeaderEnd(CKL_PointF& point) { LeaderPoint(true, false, point); }
void CReader_LineAnnot::GetLeaderLineStart(CKL_PointF& point) { LeaderPoint(false, true, point); }
void CReader_LineAnnot::GetLeaderLineEnd(CKL_PointF& point) { LeaderPoint(true, true, point); }

CPDF_Array* CReader_LineAnnot::GetLArray() { return dict_ ? dict_->GetArray("L") : nullptr; }

void CReader_LineAnnot::PutLArray(CPDF_Array* array) {
  if (!dict_) {
    if (array) array->Release();
    return;
  }
  dict_->Put("L", array);
}

float CReader_LineAnnot::GetLeaderLength() { return dict_ ? dict_->GetNumber("LL") : 0.0f; }

float CReader_LineAnnot::GetLeaderExtension() { return dict_ ? dict_->GetNumber("LLE") : 0.0f; }

void CReader_LineAnnot::GetContentsText(CKL_WideString& text) { text = GetContents(); }

void CReader_LineAnnot::SetContentsText(const CKL_WideString& text) { SetContents(text); }

void CReader_LineAnnot::AddCaptionFontResource() {
  CPDF_Dictionary* fonts = lineannot_detail::AppearanceFonts(dict_);
  CPDF_Document* document = GetPDFDocument();
  if (!fonts || !document || !caption_font_ || caption_font_->GetObjNum() == 0) return;
  fonts->PutReference("Helvetica", document->GetObjectTable(), caption_font_->GetObjNum());
}

void CReader_LineAnnot::SaveShowTextInLine(CReader_SettingsStore* store,
                                           const CKL_WideString& section) {
  if (!store) return;
  bool shown = false;
  GetCaptionShown(shown);
  store->WriteInt(static_cast<const char16_t*>(section), u"ShowTextInLine", shown ? 1 : 0);
}

void CReader_LineAnnot::WriteCaption(std::string& content, const CKL_PointF& a, const CKL_PointF& b,
                                     uint32_t color, CKL_FloatRect& box,
                                     std::vector<std::pair<CKL_ByteString, uint32_t>>& fonts) {
  using namespace lineannot_detail;
  caption_font_ = nullptr;
  CKL_WideString text;
  GetContentsText(text);
  if (text.IsEmpty()) return;
  CPDF_Document* document = GetPDFDocument();
  if (!document) return;
  const CKL_PointF centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (!Reader_IsFinitePoint(centre)) return;
  IReader_App* app =
      line_page_ && line_page_->GetDocument() ? line_page_->GetDocument()->GetApp() : nullptr;
  CReader_FormFontResolver resolver(this, app ? Reader_GetSystemHandle(app) : nullptr);
  CPDF_Font* font = CPWL_FontResolver::AddBase14Font(document, "Helvetica");
  if (!font) return;
  caption_font_ = font->GetFontDict();
  resolver.SetDefaultFont(font, PDF_UnescapeNameString("Helvetica"));

  const uint32_t inverse = color ^ 0xA5A5A5;
  const CPWL_Color text_color(PWL_COLORTYPE_RGB,
                              1.0f - static_cast<float>(inverse & 0xFF) * kByteScale,
                              1.0f - static_cast<float>((inverse >> 8) & 0xFF) * kByteScale,
                              1.0f - static_cast<float>((inverse >> 16) & 0xFF) * kByteScale);
  CPWL_Edit edit;
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, 0, 0, 0);
  param.font_provider = &resolver;
  param.system_handle = resolver.GetSystemHandle();
  param.font_size = kCaptionFontSize;
  param.style = kCaptionStyle;
  param.background_color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  param.text_color = text_color;
  param.border_width = 0;
  edit.Create(param);
  edit.SetCharSpace(0, false);
  edit.SetHorzScale(100, false);
  edit.SetText(text);
  const CKL_FloatRect content_rect = edit.GetContentRect();
  const CKL_FloatRect text_box(content_rect.left + centre.x, content_rect.right + centre.x,
                               content_rect.bottom + centre.y, content_rect.top + centre.y);
  const CKL_PointF direction = Minus(b, a);
  float angle = std::acos(Reader_VectorCosine(direction, CKL_PointF{1, 0}));
  if (direction.y < 0) angle = -angle;
  const float cosine = std::cos(angle), sine = std::sin(angle);
  for (float v : {cosine, sine, -sine, cosine, centre.x, centre.y}) {
    Reader_AppendFixed(content, v, 3);
    content += ' ';
  }
  content += "cm\n";
  const CKL_ByteString appearance = edit.GetTextAppearance(CKL_PointF{0, 0});
  content.append(static_cast<const char*>(appearance), static_cast<size_t>(appearance.GetLength()));
  box.Union(Reader_RotatedRectBounds(text_box, angle));
  for (KL_INT32 i = 0; i < resolver.CountEntries(); ++i) {
    const CPWL_FontEntry* entry = resolver.EntryAt(i);
    CPDF_Dictionary* font_dict = entry && entry->font ? entry->font->GetFontDict() : nullptr;
    if (font_dict && font_dict->GetObjNum())
      fonts.emplace_back(entry->alias, font_dict->GetObjNum());
  }
  edit.Destroy();
}

void CReader_LineAnnot::ResetAppearance() {
  using lineannot_detail::Minus;
  CKL_PointF s, e, a, b, u, v;
  GetStartPoint(s);
  GetEndPoint(e);
  if (lineannot_detail::Same(s, e)) return;
  GetLeaderStart(a);
  GetLeaderEnd(b);
  GetLeaderLineStart(u);
  GetLeaderLineEnd(v);
  const float leader = GetLeaderLength();
  const float extension = GetLeaderExtension();
  // Numbers no reader parses must not reach the stream or "Rect".
  for (const CKL_PointF& p : {s, e, a, b, u, v}) {
    if (!Reader_IsFinitePoint(p)) return;
  }
  if (!std::isfinite(leader) || !std::isfinite(extension)) return;

  const Reader_ShapeStyle style = Reader_ReadShapeStyle(this);
  std::string content = Reader_StyleLines(style);
  content += Reader_OpacityLine(style.alpha);
  CKL_FloatRect box(s.x, s.x, s.y, s.y);
  for (const CKL_PointF& p : {e, a, b, v, u}) Reader_ExtendRectByPoint(p, box);
  box.Normalize();
  const bool has_leader = dict_ && (dict_->HasKey("LL") || dict_->HasKey("LLE"));
  if (has_leader && (std::fabs(leader) >= 0.5f || std::fabs(extension) >= 0.5f)) {
    Reader_AppendPoint(content, s, "m");
    Reader_AppendPoint(content, u, "l");
    Reader_AppendPoint(content, e, "m");
    Reader_AppendPoint(content, v, "l");
  }
  Reader_AppendPoint(content, a, "m");
  Reader_AppendPoint(content, b, "l");
  content += "S\n";
  const float margin = style.width >= 1 ? static_cast<float>(style.width + 3) : 4.0f;
  const float size = Reader_LineEndingSize(style.width);
  int32_t start_style = kLineEndNone;
  int32_t end_style = kLineEndNone;
  GetLineStart(start_style);
  GetLineEnd(end_style);
  CKL_FloatRect start_box, end_box;
  const bool has_start = Reader_AppendLineEnding(content, start_style, a, Minus(a, b), size,
                                                 style.has_interior, margin, &start_box);
  const bool has_end = Reader_AppendLineEnding(content, end_style, b, Minus(b, a), size,
                                               style.has_interior, margin, &end_box);
  box = Reader_AtLeastPixels(Reader_GrowByPixels(box, margin), 16);
  if (has_start) box.Union(start_box);
  if (has_end) box.Union(end_box);

  std::vector<std::pair<CKL_ByteString, uint32_t>> fonts;
  bool shown = false;
  if (GetCaptionShown(shown) && !caption_editing_)
    WriteCaption(content, a, b, style.color, box, fonts);
  if (!Reader_WriteShapeAppearance(this, box, content, style.alpha)) return;
  // The caption's text selects its fonts by these names: without them in
  // the stream's resources other readers draw no caption.
  if (fonts.empty()) return;
  CPDF_Document* document = GetPDFDocument();
  CPDF_Dictionary* resources = lineannot_detail::AppearanceFonts(dict_);
  if (!document || !resources) return;
  for (const auto& [alias, objnum] : fonts)
    resources->PutReference(alias, document->GetObjectTable(), objnum);
}

int32_t CReader_ArrowAnnot::SaveDefaults(CReader_SettingsStore* store,
                                         const CKL_WideString& /*section*/) {
  return CReader_LineAnnot::SaveDefaults(store, kReaderArrowSection);
}

int32_t CReader_DistanceAnnot::SaveDefaults(CReader_SettingsStore* store,
                                            const CKL_WideString& /*section*/) {
  return CReader_LineAnnot::SaveDefaults(store, kReaderDistanceSection);
}

int Reader_GetShowTextInLine(CReader_SettingsStore* store, const CKL_WideString& section) {
  if (!store) return 0;
  return static_cast<int>(
      store->ReadInt(static_cast<const char16_t*>(section), u"ShowTextInLine", 0));
}
