#include "markup/base/panels/creader_annotlistitemdrawer.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_matrix.h"
#include "forms/creader_formfontresolver.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_annotlistnode.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_noteitem.h"
#include "widgets/pwl_edittext.h"
#include "widgets/pwl_icons.h"

namespace annotlist_draw {

constexpr int kBoxSize = 11;
constexpr int kIndent = 15;
constexpr int kCheckIcon = 21;
constexpr float kDefaultFontSize = 14.0f;
constexpr int kMaxChainDepth = 256;
// The most pixels a row's text may measure each way. A font size from the
// file can make the measure pass the int range, and the list adds rows'
// heights up in ints.
constexpr float kMaxTextExtent = 1 << 20;

// A measured extent (already rounded up by half a pixel) in whole pixels.
LONG TextExtent(float extent) {
  if (extent != extent) return 0;
  return static_cast<LONG>(std::clamp(extent, -kMaxTextExtent, kMaxTextExtent));
}

SIZE TextSize(HDC dc, const CKL_WideString& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, static_cast<const char16_t*>(text), text.GetLength(), &size);
  if (text.IsEmpty()) {
    // An empty line still takes the font's height.
    GetTextExtentPoint32W(dc, u"X", 1, &size);
    size.cx = 0;
  }
  return size;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// The 1-pixel expand box with its minus, and the plus's upright when
// collapsed.
void DrawBox(HDC dc, const RECT& box, bool expanded) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  const int mid_y = (box.top + box.bottom) / 2;
  const int mid_x = (box.left + box.right) / 2;
  Line(dc, box.left + 2, mid_y, box.right - 2, mid_y);
  if (!expanded) Line(dc, mid_x, box.top + 2, mid_x, box.bottom - 2);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void Separator(HDC dc, int x1, int x2, int y) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, pen);
  Line(dc, x1, y, x2, y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The height of a line of text in the context's font, whatever the text.
int LineHeight(HDC dc) { return TextSize(dc, CKL_WideString()).cy; }

// One line of text at (x, top) cut to width, drawn when `paint`; its
// bottom, which only the font decides (line_height: LineHeight of the
// context, measured once for the node).
int DrawLine(HDC dc, const CKL_WideString& text, int x, int top, int width, bool paint,
             int line_height) {
  if (paint) {
    const CKL_WideString shown = Reader_FitTextWithEllipsis(text, dc, width);
    TextOutW(dc, x, top, static_cast<const char16_t*>(shown), shown.GetLength());
  }
  return top + line_height;
}

// The dictionary an item's reply links lead to (stopping at a loop).
const CPDF_Dictionary* ReplyRootOnRecord(const CPDF_Dictionary* dict) {
  std::set<const CPDF_Dictionary*> seen{dict};
  const CPDF_Dictionary* at = dict;
  for (int depth = 0; depth < kMaxChainDepth; ++depth) {
    if (at->GetString("RT") == "Group") break;
    const CPDF_Dictionary* up = at->GetDict("IRT");
    if (!up || !seen.insert(up).second) break;
    at = up;
  }
  return at;
}

// As ReplyRootOnRecord, keeping no record while walking: a walk that ends
// within the cap met no dictionary twice (one that comes back to a
// dictionary goes round for ever), and one cut by the cap met none twice
// when the dictionaries on its way all differ, which is checked once at
// the end. Only a walk round a loop takes the recording way.
const CPDF_Dictionary* ReplyRoot(const CPDF_Dictionary* dict) {
  std::array<const CPDF_Dictionary*, kMaxChainDepth + 1> path;
  size_t count = 0;
  path[count++] = dict;
  const CPDF_Dictionary* at = dict;
  for (int depth = 0; depth < kMaxChainDepth; ++depth) {
    if (at->GetString("RT") == "Group") return at;
    const CPDF_Dictionary* up = at->GetDict("IRT");
    if (!up) return at;
    at = up;
    path[count++] = at;
  }
  std::sort(path.begin(), path.begin() + count);
  if (std::adjacent_find(path.begin(), path.begin() + count) != path.begin() + count)
    return ReplyRootOnRecord(dict);
  return at;
}

// Whether the contents' resolver of the annotation reads nothing from it:
// no default appearance of its own or of a parent field, no resources, no
// appearance. It then depends on the annotation's document alone.
bool OffersNoFonts(const CPDF_Dictionary* dict) {
  return !dict->HasKey("DA") && !dict->HasKey("Parent") && !dict->HasKey("DR") &&
         !dict->HasKey("AP");
}

// The DA's fill colour (0x00BBGGRR; black without one) and "Tf" size.
void ReadAppearance(const CPDF_Dictionary* dict, COLORREF& color, float& size) {
  const CReader_DefaultAppearance da(dict->GetString("DA"));
  CKL_ByteString name;
  da.GetFont(name, size);
  uint32_t value = 0;
  int32_t kind = 0;
  da.GetColor(value, kind, false);
  color = value;
}

// The contents' font resolver: it finds the fonts the document and the
// annotation already offer, but drawing a list must not change the file,
// so new fonts live in the resolver's own document and nothing is written
// into the annotation's appearance.
// The standard font is the one every item starts with: it comes from a
// list-wide font rather than from each resolver's own document, which is
// then only made for an item whose contents need another font.
class ListFontResolver : public CReader_FormFontResolver {
 public:
  ListFontResolver(CPDF_Document* document, CPDF_Dictionary* dict, CPWL_SystemHandle* system,
                   std::shared_ptr<CReader_AnnotListStandardFont> standard_font)
      : CReader_FormFontResolver(document, dict, system),
        standard_font_(std::move(standard_font)) {}
  void OnFontAdded(CPDF_Font*, const CKL_ByteString&) override {}
  CPDF_Document* GetFontDocument() override { return CPWL_FontResolver::GetFontDocument(); }
  // As the form resolver's Setup("Helvetica") when the appearance names
  // another font: Helvetica, as entry 0 for the ANSI charset.
  void SetupStandardFont();

 private:
  std::shared_ptr<CReader_AnnotListStandardFont> standard_font_;
};

}  // namespace annotlist_draw

struct CReader_AnnotListStandardFont {
  std::unique_ptr<CPDF_Document> document;
  CPDF_Font* font = nullptr;  // in document
};

void annotlist_draw::ListFontResolver::SetupStandardFont() {
  static const char kStandard[] = "Helvetica";
  CKL_ByteString da_alias;
  FindDefaultAppearanceFont(da_alias);
  if (!standard_font_ || !standard_font_->font || da_alias == kStandard) {
    Setup(kStandard);
    return;
  }
  AppendEntry(standard_font_->font, MakeAlias(kStandard, PWL_CHARSET_ANSI), PWL_CHARSET_ANSI);
}

bool CReader_AnnotListItemDrawer::KeepsStandardFont() const {
  return standard_font_ && standard_font_->font;
}

CKL_WideString Reader_FitTextWithEllipsis(const CKL_WideString& text, HDC dc, int width) {
  SIZE size{};
  GetTextExtentPoint32W(dc, static_cast<const char16_t*>(text), text.GetLength(), &size);
  if (size.cx <= width) return text;
  auto fits = [&](int n) {
    const CKL_WideString tried = text.Left(n) + CKL_WideString(u"...");
    SIZE tried_size{};
    GetTextExtentPoint32W(dc, static_cast<const char16_t*>(tried), tried.GetLength(), &tried_size);
    return tried_size.cx <= width;
  };
  // Without a character extra (which may be negative) every character
  // advances the pen, so a longer start is never narrower and a binary
  // search finds the longest start that fits; otherwise each is tried from
  // the longest down.
  int longest = 0;
  if (GetTextCharacterExtra(dc) == 0) {
    int low = 1, high = text.GetLength();
    while (low <= high) {
      const int mid = low + (high - low) / 2;
      if (fits(mid)) {
        longest = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
  } else {
    for (int n = text.GetLength(); n >= 1 && longest == 0; --n)
      if (fits(n)) longest = n;
  }
  return longest > 0 ? text.Left(longest) + CKL_WideString(u"...") : CKL_WideString();
}

int32_t CReader_AnnotListItemDrawer::Draw(CReader_AnnotListNode* node, RECT& rect, HDC dc,
                                          bool paint, int32_t depth) {
  if (!node || !dc) return rect.bottom;
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  if (depth < 0) depth = node->GetDepth();
  const int32_t bottom = node->is_group ? DrawGroup(node, rect, dc, paint, depth)
                                        : DrawItem(node, rect, dc, paint, depth);
  if (old_font) SelectObject(dc, old_font);
  return bottom;
}

bool CReader_AnnotListItemDrawer::Refit(CReader_AnnotListNode* node, int32_t width) {
  if (!node || !node->is_group) return false;
  // DrawGroup's row reaches to the width; its box and caption do not move.
  node->rect.right = width;
  return true;
}

int32_t CReader_AnnotListItemDrawer::DrawGroup(CReader_AnnotListNode* node, RECT& rect, HDC dc,
                                               bool paint, int32_t depth) {
  using namespace annotlist_draw;
  RECT box{kIndent * (depth + 1), rect.top + 20, 0, 0};
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  node->box = box;
  if (paint) DrawBox(dc, box, node->expanded != 0);
  rect.left = box.left;
  const int x = box.right + 10;
  const int line_height = LineHeight(dc);
  const int top = box.top - (line_height - kBoxSize) / 2 - 1;
  const int right = paint ? std::min<int>(x + TextSize(dc, node->caption).cx, rect.right) : x;
  const int caption_bottom = DrawLine(dc, node->caption, x, top, right - x, paint, line_height);
  rect.bottom = std::max<int>(box.bottom, caption_bottom) + 5;
  if (paint) Separator(dc, rect.left, rect.right - 2, rect.bottom);
  node->rect = rect;
  return rect.bottom;
}

int32_t CReader_AnnotListItemDrawer::DrawItem(CReader_AnnotListNode* node, RECT& rect, HDC dc,
                                              bool paint, int32_t depth) {
  using namespace annotlist_draw;
  CReader_AnnotListRecord* record = node->GetRecord();
  if (!record) return rect.bottom;
  CReader_AnnotListView* view = model_ ? model_->FindView(record->document) : nullptr;
  const int list_height = view ? view->GetListHeight() : 0;
  RECT box{kIndent * (depth + 1), rect.top + 15, 0, 0};
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  node->box = box;
  if (paint) DrawBox(dc, box, node->expanded != 0);
  rect.left = box.left;
  rect.bottom = box.bottom;
  const int x = box.right + 10;

  // Author line with the marked box at the right edge.
  const int line_height = LineHeight(dc);
  const int author_top = box.top - (line_height - kBoxSize) / 2 - 1;
  int line_bottom =
      DrawLine(dc, record->author, x, author_top, kAnnotListTextWidth, paint, line_height);
  rect.bottom = std::max<int>(box.bottom, line_bottom);
  if (paint) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.right - 24, author_top, rect.right - 10, author_top + 14);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    if (record->marked) {
      const CKL_Matrix matrix(1, 0, 0, -1, 0, static_cast<float>(list_height));
      // The box in the device's upward space, grown by 2.5 pixels.
      const float left = rect.right - 24 - 2.5f;
      const float right = rect.right - 10 + 2.5f;
      const float top = list_height - (author_top - 2.5f);
      const float bottom = list_height - (author_top + 14 + 2.5f);
      CKL_WindowsDevice device(dc, false);
      PWL_DrawIcon(&device, &matrix, kCheckIcon, CKL_FloatRect(left, right, bottom, top),
                   CPWL_Color(PWL_COLORTYPE_RGB, 0, 0, 0), CPWL_Color(PWL_COLORTYPE_RGB, 0, 0, 0),
                   255);
    }
  }
  if (node->expanded) {
    line_bottom =
        DrawLine(dc, record->subject, x, line_bottom + 5, kAnnotListTextWidth, paint, line_height);
    line_bottom = DrawLine(dc, record->date_text, x, line_bottom + 5,
                           std::max<int>(0, static_cast<int>(rect.right) - x), paint, line_height);
    rect.bottom = std::max<int>(rect.bottom, line_bottom);
  }
  int contents_top = box.top;
  if (!record->contents.IsEmpty()) {
    RECT area{node->expanded ? x : static_cast<int>(box.right),
              node->expanded ? line_bottom + 5 : static_cast<int>(box.bottom) + 5, rect.right - 10,
              0};
    area.bottom = area.top;
    contents_top = area.top;
    const SIZE text = DrawContents(dc, record, area, !paint || area.top > list_height, list_height);
    rect.bottom = std::max<int>(rect.bottom, area.top + text.cy);
  }
  if (record->review_state != kAnnotReviewNone && node->expanded) {
    const int y = rect.bottom + 5;
    if (paint) {
      const CKL_Matrix matrix(1, 0, 0, -1, 0, static_cast<float>(list_height));
      CKL_WindowsDevice device(dc, false);
      const float left = static_cast<float>(box.left);
      PWL_DrawStateMark(record->review_state,
                        CKL_FloatRect(left, left + 12, static_cast<float>(list_height - y - 12),
                                      static_cast<float>(list_height - y)),
                        255, &device, &matrix);
    }
    if (paint) {
      const CKL_WideString line = record->state_text + CKL_WideString(u"   ") + record->state_date;
      const SIZE size = TextSize(dc, line);
      const int right = std::min<int>(rect.right, x + size.cx);
      DrawLine(dc, line, x, y + (12 - size.cy) / 2, right - x, paint, line_height);
    }
    rect.bottom = y + 12;
  }
  RECT item{box.left, std::min<int>(box.top, contents_top), rect.right - 6, rect.bottom};
  InflateRect(&item, 5, 5);
  rect.bottom = item.bottom + 5;
  if (paint) Separator(dc, item.left, item.right, rect.bottom);
  if (paint && view && view->GetSelected() == node) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, item.left, item.top, item.right, item.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
  node->rect = item;
  return rect.bottom;
}

void CReader_AnnotListItemDrawer::ComputeTextStyle(CReader_AnnotListRecord* record) {
  using namespace annotlist_draw;
  if (record->font_size >= 0) return;
  CPDF_Dictionary* dict = record->dict;
  const bool redact = dict->GetString("Subtype") == "Redact";
  COLORREF color = RGB(0, 0, 0);
  float size = kDefaultFontSize;
  if (dict->HasKey("DA") && !redact) {
    ReadAppearance(dict, color, size);
    if (size < 5) size = kDefaultFontSize;
  } else {
    const CPDF_Dictionary* root = ReplyRoot(dict);
    if (root != dict && root->HasKey("DA") && !redact) ReadAppearance(root, color, size);
  }
  record->text_color = color;
  record->font_size = size;
}

SIZE CReader_AnnotListItemDrawer::DrawContents(HDC dc, CReader_AnnotListRecord* record,
                                               const RECT& rect, bool measure_only,
                                               int32_t list_height) {
  SIZE result{};
  if (!record || !record->dict) return result;
  if (!record->font_resolver) {
    if (!standard_font_) {
      auto standard = std::make_shared<CReader_AnnotListStandardFont>();
      if (CPDF_ModuleRegistry::Instance()) standard->document = CPDF_Document::ConstructNew();
      if (standard->document && standard->document->InitEmpty())
        standard->font = CPWL_FontResolver::AddBase14Font(standard->document.get(), "Helvetica");
      standard_font_ = std::move(standard);
    }
    const bool shared = annotlist_draw::OffersNoFonts(record->dict);
    if (shared) {
      auto found = document_resolvers_.find(record->document);
      if (found != document_resolvers_.end()) record->font_resolver = found->second.lock();
    }
    if (!record->font_resolver) {
      // A shared resolver keeps no item's dictionary, which may go before
      // the others: without it, it reads what it would read from any of
      // them.
      auto resolver = std::make_shared<annotlist_draw::ListFontResolver>(
          record->document, shared ? nullptr : record->dict, Reader_GetSystemHandle(app_),
          standard_font_);
      resolver->SetupStandardFont();
      record->font_resolver = resolver;
      if (shared) {
        // The lists of closed documents leave their entries behind.
        std::erase_if(document_resolvers_,
                      [](const auto& entry) { return entry.second.expired(); });
        document_resolvers_[record->document] = resolver;
      }
    }
  }
  ComputeTextStyle(record);
  const float width = static_cast<float>(std::max<int>(0, rect.right - rect.left));
  const float height = static_cast<float>(std::max<int32_t>(0, list_height));
  // Setting the text or the layout rectangle lays the contents out; a
  // layout of what has not changed since gives the same lines, so the
  // engine is laid out only when one of them changes.
  if (!record->engine) {
    record->engine = PWL_NewEditEngine();
    if (!record->engine) return result;
    const CReader_DefaultAppearance da(record->dict->GetString("DA"));
    float scale = 100;
    float spacing = 0;
    if (record->dict->HasKey("DA")) {
      da.GetHorzScale(scale);
      da.GetCharSpace(spacing);
    }
    CPWL_EditEngine* engine = record->engine;
    // The list draws the contents itself and listens to no invalidation,
    // so the rectangles each change would have to repaint are not worked
    // out.
    engine->EnableRefresh(false);
    engine->SetFontProvider(record->font_resolver.get());
    engine->SetLayoutRect(CKL_FloatRect(0, width, 0, height), false);
    engine->SetMultiLine(true, false);
    engine->SetAutoWrap(true, false);
    engine->SetFontSize(record->font_size, false);
    engine->SetHorzScale(static_cast<KL_INT32>(scale), false);
    engine->SetCharSpace(spacing, false);
    engine->Initialize();
    engine->SetText(record->contents, 0, nullptr, nullptr);
  }
  CPWL_EditEngine* engine = record->engine;
  const CKL_FloatRect plate = engine->GetLayoutRect();
  if (plate.right - plate.left != width || plate.top - plate.bottom != height)
    engine->SetLayoutRect(CKL_FloatRect(0, width, 0, height), true);
  const CKL_FloatRect content = engine->GetContentRect();
  result.cx = annotlist_draw::TextExtent(content.right - content.left + 0.5f);
  result.cy = annotlist_draw::TextExtent(content.top - content.bottom + 0.5f);
  if (!measure_only) {
    const CKL_Matrix matrix(1, 0, 0, -1, static_cast<float>(rect.left),
                            static_cast<float>(list_height + rect.top));
    const COLORREF c = record->text_color;
    const KL_UINT32 argb = 0xFF000000u | (static_cast<KL_UINT32>(GetRValue(c)) << 16) |
                           (static_cast<KL_UINT32>(GetGValue(c)) << 8) | GetBValue(c);
    CKL_WindowsDevice device(dc, false);
    PWL_DrawEditText(&device, &matrix, engine, argb, 0, nullptr, nullptr, nullptr);
  }
  return result;
}

int32_t CReader_AnnotListItemDrawer::OnClick(CReader_AnnotListNode* node, int32_t x, int32_t y,
                                             HDC) {
  if (!node || !model_) return 0;
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  // Clicking the list ends in-place editing of the focused annotation.
  if (active && active->GetFocusAnnot()) active->KillFocus();
  const POINT point{x, y};
  CReader_AnnotListRecord* record = node->GetRecord();
  CReader_AnnotListView* view =
      record ? model_->FindView(record->document) : model_->FindView(nullptr);
  if (PtInRect(&node->box, point)) {
    node->expanded = !node->expanded;
    model_->UpdateButtons(view);
    return 1;
  }
  if (node->is_group || !record) return 0;
  if (model_->IsViewBusy(record->document)) return 1;
  IReader_Document* document = app_ ? app_->FindDocumentByCoreDocument(record->document) : nullptr;
  if (document) model_->GoToAnnot(document->GetCurrentView(), record);
  return model_->SelectNode(node);
}

void CReader_AnnotListItemDrawer::OnKey(UINT key, UINT, UINT) {
  if (!model_ || (key != VK_UP && key != VK_DOWN)) return;
  CReader_AnnotListView* view = model_->FindView(nullptr);
  CReader_AnnotListNode* selected = view ? view->GetSelected() : nullptr;
  if (!selected) return;
  CReader_AnnotListNode* item =
      key == VK_UP ? model_->PreviousItem(selected) : model_->NextItem(selected);
  if (!item || !item->GetRecord()) return;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (document) model_->GoToAnnot(document->GetCurrentView(), item->GetRecord());
  model_->SelectNode(item);
}
