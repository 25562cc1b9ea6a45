#include "markup/types/textmarkup/creader_textmarkuptool.h"

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "markup/types/textmarkup/creader_textmarkupundoitem.h"
#include "markup/types/textmarkup/reader_textmarkupcreate.h"
#include "markup/types/textmarkup/reader_textmarkupgeometry.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_page.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "tools/text/select/creader_textselecttool.h"

namespace textmarkup_tool {

constexpr uint32_t kTmToolModifyPermission = 0x20;
constexpr int32_t kDynamicXFA = 1;
constexpr char kAnnotSelection[] = "Annotation";
constexpr char kPopupSelection[] = "PopupSelect";

struct TitleRow {
  const char* tool;
  uint32_t title;    // the type title
  uint32_t caption;  // the undo-caption name
};
constexpr TitleRow kTitles[] = {
    {"Highlight", 27424, 27401}, {"Underline", 27425, 27402}, {"Squiggly", 27426, 27403},
    {"StrikeOut", 27427, 27404}, {"Caret", 27428, 27405},     {"Replace", 27429, 27406},
};

const TitleRow* TitleOf(const CKL_ByteString& tool) {
  for (const TitleRow& row : kTitles)
    if (tool == row.tool) return &row;
  return nullptr;
}

CKL_WideString LoginName() {
  char16_t buffer[257] = {};
  DWORD size = 257;
  if (!GetUserNameW(reinterpret_cast<LPWSTR>(buffer), &size) || size == 0) return {};
  // The size counts the terminating zero.
  return CKL_WideString(buffer, static_cast<int>(size > 0 ? size - 1 : 0));
}

IReader_Document* DocumentOf(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

std::vector<CReader_TextMarkupQuad> ToQuads(const CReader_QuadArray& array) {
  std::vector<CReader_TextMarkupQuad> out;
  for (int32_t i = 0; i < array.GetSize(); ++i) {
    CReader_TextMarkupQuad quad;
    for (int k = 0; k < 8; ++k) quad.points[k] = array[i].points[k];
    out.push_back(quad);
  }
  return out;
}

void AddToListPanel(IReader_App* app, CReader_Annot* annot) {
  CReader_AnnotListPanel* panel = annot ? Reader_GetMarkupPanel(app) : nullptr;
  if (!panel) return;
  panel->AddAnnot(annot, 1, 1);
  panel->SelectAnnot(annot);
}

// The page's "Rotate" (inherited) as degrees.
int32_t PageRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* value = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return value ? value->GetInteger() : 0;
}

}  // namespace textmarkup_tool

using namespace textmarkup_tool;

CReader_TextSelectToolBase* Reader_GetTextMarkupSelection(IReader_Document* document) {
  void* service = document ? document->GetTextSelection() : nullptr;
  return service
             ? dynamic_cast<CReader_TextSelectToolBase*>(static_cast<CReader_DocService*>(service))
             : nullptr;
}

CReader_TextMarkupTool::CReader_TextMarkupTool(CReader_App* app, CReader_TextMarkupModule* module,
                                               const CKL_ByteString& name)
    : app_(app), module_(module), name_(name) {}

CReader_TextMarkupTool::~CReader_TextMarkupTool() = default;

IReader_Document* CReader_TextMarkupTool::ActiveDocument() {
  return app_ ? app_->GetActiveDocument() : nullptr;
}

void CReader_TextMarkupTool::Activate(intptr_t /*arg*/) {
  if (IReader_Document* document = ActiveDocument()) document->ClearAnnotSelection();
  if (module_) module_->RefreshProperties();
}

void CReader_TextMarkupTool::Deactivate() {
  if (IReader_Document* document = ActiveDocument()) document->ClearAnnotSelection();
  if (module_) module_->RefreshProperties();
  selection_ = nullptr;
  dragging_ = false;
}

int32_t CReader_TextMarkupTool::OnKeyDown(uint32_t key, uint32_t flags) {
  if (!dragging_ || !selection_) return 0;
  return selection_->OnKeyDown(key, static_cast<intptr_t>(flags), 1) ? 1 : 0;
}

int32_t CReader_TextMarkupTool::IsEnabled() {
  IReader_Document* document = ActiveDocument();
  if (!document || document->GetXFAKind() == kDynamicXFA) return 0;
  return document->CheckPermission(kTmToolModifyPermission) ? 1 : 0;
}

CReader_SelectionHandler* CReader_TextMarkupTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler(kAnnotSelection) : nullptr;
}

CReader_InputHandler* CReader_TextMarkupTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler(kAnnotSelection) : nullptr;
}

int32_t CReader_TextMarkupTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                              const POINT* point) {
  if (!page_view || !point) return 0;
  IReader_Document* document = DocumentOf(page_view);
  selection_ = Reader_GetTextMarkupSelection(document);
  // A markup of the tool's own kind under the point belongs to its
  // handler.
  if (CReader_Annot* annot = page_view->GetAnnotAtPoint(point->x, point->y, nullptr))
    if (annot->GetSubtype() == name_) return 0;
  if (!document || !selection_) return 0;
  document->SetFocusAnnot(nullptr);
  document->ClearAnnotSelection();
  selection_->OnLButtonDown(page_view, point->x, point->y, 1);
  dragging_ = true;
  return 1;
}

int32_t CReader_TextMarkupTool::OnMouseMove(CReader_PageView* page_view, uint32_t /*flags*/,
                                            const POINT* point) {
  if (!page_view || !point) return 0;
  if (!selection_) selection_ = Reader_GetTextMarkupSelection(DocumentOf(page_view));
  if (!selection_) return 0;
  // The button went up outside the window: the drag ends here, making
  // nothing.
  if (dragging_ && GetKeyState(VK_LBUTTON) >= 0) {
    dragging_ = false;
    selection_->OnLButtonUp(page_view, point->x, point->y);
    selection_->DeselectAll();
    if (IReader_Document* document = DocumentOf(page_view))
      document->SetSelection(kAnnotSelection, nullptr);
  }
  selection_->OnMouseMove(page_view, point->x, point->y);
  return 1;
}

int32_t CReader_TextMarkupTool::OnLButtonUp(CReader_PageView* page_view, uint32_t flags,
                                            const POINT* point) {
  if (!page_view || !point) return 0;
  IReader_Document* document = DocumentOf(page_view);
  if (dragging_) {
    if (!selection_) return 0;
    selection_->OnLButtonUp(page_view, point->x, point->y);
    const int32_t made =
        name_ == "Caret" ? CaretAtClick(page_view, flags, *point) : ApplyToSelection(nullptr);
    if (made && document) document->SetChangeMark();
  }
  if (selection_) selection_->DeselectAll();
  dragging_ = false;
  if (document) {
    CKL_ByteString current;
    document->GetSelectionName(current);
    if (current != kAnnotSelection && current != kPopupSelection)
      document->SetSelection(kAnnotSelection, nullptr);
  }
  return 1;
}

int32_t CReader_TextMarkupTool::OnMouseWheel(CReader_PageView* page_view, uint32_t /*flags*/,
                                             int32_t /*delta*/, const POINT* point) {
  if (!selection_ || !page_view || !point) return 0;
  selection_->OnMouseMove(page_view, point->x, point->y);
  return 0;
}

int32_t CReader_TextMarkupTool::ApplyToSelection(IReader_Document* document) {
  if (!document) document = ActiveDocument();
  CReader_TextSelectToolBase* selection = Reader_GetTextMarkupSelection(document);
  if (!selection) return 0;
  int32_t first = -1, last = -1;
  if (selection->GetSelectedPageRange(first, last) <= 0 || first < 0 || last < 0) return 0;
  // The walk goes from where the selection started toward its caret: a
  // selection made upward ends on its first page.
  int32_t start = first, end = last;
  int32_t caret_page = -1;
  CReader_TextCaretPos caret;
  if (first != last && selection->GetCaret(caret_page, caret) && caret_page == first) {
    start = last;
    end = first;
  }
  last_page_count_ = (end > start ? end - start : start - end) + 1;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  CKL_WideString caption;
  if (module_)
    caption.Format(module_->LoadText(kTmTextCreate),
                   static_cast<const char16_t*>(GetCaptionName()));
  if (undo) undo->BeginGroup(document, caption, 1);
  CReader_DocView* view = document->GetCurrentView();
  std::vector<CReader_Annot*> created;
  const int32_t step = end >= start ? 1 : -1;
  for (int32_t index = start;; index += step) {
    CReader_QuadArray array;
    if (selection->GetPageQuads(index, array) && array.GetSize() > 0) {
      CReader_PageView* page_view = view ? view->GetPageView(index) : nullptr;
      CReader_Page* page = page_view ? page_view->GetPage() : document->GetPage(index);
      CReader_Annot* annot = nullptr;
      const std::vector<CReader_TextMarkupQuad> quads = ToQuads(array);
      if (name_ == "Replace")
        last_result_ = MakeReplace(page, view ? view->GetRotation() : 0, &annot, quads);
      else
        last_result_ = MakeMarkup(page, &annot, quads);
      if (annot) {
        created.push_back(annot);
        AddToListPanel(app_, annot);
      }
    }
    if (index == end) break;
  }
  ShowPopups(created, document);
  if (undo) undo->EndGroup(document);
  if (last_result_) OnAfterCreate();
  return 1;
}

void CReader_TextMarkupTool::ShowPopups(const std::vector<CReader_Annot*>& created,
                                        IReader_Document* document) {
  const bool open = name_ == "Caret" || name_ == "Replace";
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* current = view ? view->GetCurrentPageView() : nullptr;
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    auto* annot = dynamic_cast<CReader_TextMarkupAnnot*>(*it);
    if (!annot) continue;
    if (!open) {
      annot->ShowPopup(false, nullptr, false);
      continue;
    }
    const bool on_current = current && current->GetPage() == annot->GetOwnerPage();
    annot->ShowPopup(true, on_current ? current : nullptr, on_current);
  }
}

int32_t CReader_TextMarkupTool::CreateMarkup(CReader_PageView* page_view, CReader_Annot** out,
                                             const std::vector<CReader_TextMarkupQuad>& quads) {
  return MakeMarkup(page_view ? page_view->GetPage() : nullptr, out, quads);
}

int32_t CReader_TextMarkupTool::MakeMarkup(CReader_Page* page, CReader_Annot** out,
                                           const std::vector<CReader_TextMarkupQuad>& quads) {
  if (out) *out = nullptr;
  if (quads.empty() || !page) return 0;
  CReader_Annot* made = page->CreateAnnot(name_, CKL_FloatRect());
  auto* annot = dynamic_cast<CReader_TextMarkupAnnot*>(made);
  if (!annot) {
    if (made) page->DeleteAnnot(made);
    return 0;
  }
  CReader_TextMarkupStyle style;
  style.color = module_ ? module_->GetCurrentColor() : 0;
  style.opacity = module_ ? module_->GetCurrentOpacity() : 100;
  style.subject = GetTypeTitle();
  style.author = LoginName();
  Reader_FillTextMarkup(annot, quads.front().points, static_cast<int32_t>(quads.size()), style);
  annot->NotifyChanged();
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->ExemptFromHideAll(annot);
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    auto* item = new CReader_TextMarkupUndoItem(app_, annot);
    item->MarkCreated();
    undo->AddItem(page->GetDocument(), item, 0);
  }
  if (out) *out = annot;
  return 1;
}

void CReader_TextMarkupTool::QuadsToQuadPoints(CKL_FloatRect& rect,
                                               const std::vector<CReader_TextMarkupQuad>& quads,
                                               CPDF_Array* array) {
  if (quads.empty()) return;
  Reader_QuadsToQuadPoints(rect, quads.front().points, static_cast<int32_t>(quads.size()), array);
}

void CReader_TextMarkupTool::SetDefaultBorder(CReader_TextMarkupAnnot* annot) {
  Reader_SetTextMarkupDefaultBorder(annot);
}

CKL_WideString CReader_TextMarkupTool::GetTypeTitle() {
  const TitleRow* row = TitleOf(name_);
  return row && module_ ? module_->LoadText(row->title) : CKL_WideString();
}

CKL_WideString CReader_TextMarkupTool::GetCaptionName() {
  const TitleRow* row = TitleOf(name_);
  return row && module_ ? module_->LoadText(row->caption) : CKL_WideString();
}

bool CReader_TextMarkupTool::InRange(double value, double centre, double tolerance) {
  return Reader_TextMarkupInRange(value, centre, tolerance);
}

float CReader_TextMarkupTool::Truncate(float value, int32_t n) {
  return Reader_TextMarkupTruncate(value, n);
}
