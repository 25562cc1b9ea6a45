// The line handler's in-place caption editor: opening and closing it, its
// widget provider and event sink, and the two listeners that route the
// document's edit commands, keys and clicks to it.
#include <algorithm>
#include <map>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_editinputundoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "forms/creader_formfontresolver.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_edit.h"
#include "widgets/pwl_editstyles.h"

namespace line_caption_detail {

constexpr uint32_t kStringEditText = 24052;
constexpr uint32_t kStringInput = 24092;
constexpr int32_t kCaptionMargin = 24;
constexpr float kEditorFontSize = 14.0f;
constexpr uint32_t kEditorStyle = PWL_STYLE_VISIBLE | PWL_EDIT_OVERFLOW | PWL_EDIT_SPELLCHECK |
                                  PWL_EDIT_UNDO | PWL_EDIT_MULTILINE;
static_assert(kEditorStyle == 0x4006801);
constexpr uint32_t kTextColorMask = 0xA5A5A5;

// Which handler's editor the secondary history's callback reaches: the
// callback carries 32 bits only.
std::map<uint32_t, CReader_LineAnnotHandler*>& EditingHandlers() {
  static std::map<uint32_t, CReader_LineAnnotHandler*> handlers;
  return handlers;
}

uint32_t TokenFor(CReader_LineAnnotHandler* handler) {
  static uint32_t next = 0;
  for (const auto& [token, known] : EditingHandlers())
    if (known == handler) return token;
  uint32_t token = ++next;
  if (token == 0) token = ++next;
  EditingHandlers()[token] = handler;
  return token;
}

// Set while the main history moves during an edit: the edit then ends as
// part of that step and records no step of its own.
bool g_main_history_moves = false;

void OnMainHistoryMoves(uint32_t token) {
  auto it = EditingHandlers().find(token);
  if (it == EditingHandlers().end() || !it->second) return;
  g_main_history_moves = true;
  it->second->EndCaptionEdit(1);
  g_main_history_moves = false;
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CKL_FloatRect Normalised(CKL_FloatRect rect) {
  rect.Normalize();
  return rect;
}

CKL_FloatRect Union(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  const CKL_FloatRect x = Normalised(a), y = Normalised(b);
  return CKL_FloatRect(std::min(x.left, y.left), std::max(x.right, y.right),
                       std::min(x.bottom, y.bottom), std::max(x.top, y.top));
}

KL_RECT ToWindow(CReader_PageView* page_view, const CKL_FloatRect& rect, int32_t margin) {
  return Reader_PageRectToDeviceBox(page_view, Normalised(rect), margin);
}

bool Replaying(CReader_UndoManager* undo, IReader_Document* document) {
  if (!undo || !document) return false;
  if (undo->IsReplaying(document)) return true;
  CReader_UndoDocData* data = undo->GetDocData(document);
  return data && data->main_stack && data->main_stack->IsReplaying();
}

}  // namespace line_caption_detail

namespace lcd = line_caption_detail;

int32_t CReader_LineAnnotHandler::BeginCaptionEdit(CReader_PageView* page_view,
                                                   CReader_LineAnnot* line) {
  CReader_Document* document = lcd::DocumentOf(line);
  if (!page_view || !line || !document || editing_) return 0;
  IReader_App* app = GetApp();
  editing_ = true;
  const CKL_FloatRect rect = lcd::Normalised(line->GetRect());
  const float cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  uint32_t color = 0;
  line->GetColor(color);
  document->SetSelection(CKL_ByteString("Line"), nullptr);

  CReader_SystemHandle* system_handle = Reader_GetSystemHandle(app);
  font_resolver_ = std::make_unique<CReader_FormFontResolver>(line, system_handle);
  font_resolver_->Setup("Helvetica");
  if (!spell_checker_) spell_checker_ = std::make_unique<CReader_SpellCheckAdapter>(app, u"ANNOT");
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(cx, cx, cy, cy);
  param.system_handle = system_handle;
  param.font_provider = font_resolver_.get();
  param.provider = this;
  param.attached_window = page_view->GetWindowHandle();
  param.font_size = lcd::kEditorFontSize;
  param.border_width = 1;
  param.dash = CPWL_Dash();
  param.dash.dash = 3;
  param.dash.gap = 0;
  param.border_color = CPWL_Color();
  param.background_color = CPWL_Color();
  param.style = lcd::kEditorStyle;
  param.spell_check = spell_checker_.get();
  param.child_matrix = CKL_Matrix();
  const uint32_t v = color ^ lcd::kTextColorMask;
  param.text_color = CPWL_Color(PWL_COLORTYPE_RGB, 1.0f - static_cast<float>(v & 0xFF) / 255.0f,
                                1.0f - static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                                1.0f - static_cast<float>((v >> 16) & 0xFF) / 255.0f);
  editor_ = std::make_unique<CPWL_Edit>();
  editor_->Create(param);
  if (!editor_->IsValid()) {
    editor_.reset();
    font_resolver_.reset();
    editing_ = false;
    document->ClearSelection(1);
    return 0;
  }
  editor_->SetEditEventSink(this);
  edit_page_view_ = page_view;

  document->SetCapture(CKL_ByteString("Line"), line);
  focus_host_ = static_cast<IReader_InputPanel*>(page_view->GetPenInputPanel());
  window_wrapper_ = std::make_unique<CReader_PWLEditIMEHandler>(editor_.get());
  if (focus_host_) {
    focus_host_->SetIMEHandler(window_wrapper_.get());
    focus_host_->Show();
  }
  if (CReader_UndoManager* undo = ink_support::UndoOf(app))
    undo->BeginSecondary(document, &lcd::OnMainHistoryMoves, lcd::TokenFor(this));

  line->GetContentsText(caption_before_);
  editor_->SetText(caption_before_);
  editor_->SelectAll();
  editor_->SetFocus();

  line->SetCaptionEditing(1);
  line->ResetAppearance();
  ink_support::InvalidateWindowRect(
      page_view, lcd::ToWindow(page_view, lcd::Union(rect, editor_->GetContentRect()), 0));
  document->ClearAnnotSelection();
  document->SetFocusAnnot(line);
  edited_ = line;
  return 1;
}

void CReader_LineAnnotHandler::EndCaptionEdit(int32_t keep_tool) {
  if (!editing_ || ending_) return;
  ending_ = true;
  IReader_App* app = GetApp();
  CReader_LineAnnot* line = edited_;
  CReader_PageView* page_view = edit_page_view_;
  CReader_Page* page = line ? line->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_UndoManager* undo = ink_support::UndoOf(app);
  KL_RECT repaint{0, 0, 0, 0};
  if (line && editor_) {
    const CKL_FloatRect old_rect = line->GetRect();
    const CKL_FloatRect editor_rect = editor_->GetContentRect();
    const CKL_WideString text = editor_->GetText();
    CKL_DateTime old_date;
    line->GetModifiedDate(old_date);
    line->SetContentsText(text);
    const CKL_DateTime now;
    line->SetModifiedDate(now);
    line->SetCaptionEditing(0);
    line->ResetAppearance();
    line->AddCaptionFontResource();
    const CKL_FloatRect area = lcd::Union(lcd::Union(old_rect, line->GetRect()), editor_rect);
    repaint = lcd::ToWindow(page_view, area, lcd::kCaptionMargin);
    for (int32_t i = 0; i < page->CountPageViews(); ++i)
      ink_support::InvalidateWindowRect(
          page->GetPageView(i), lcd::ToWindow(page->GetPageView(i), area, lcd::kCaptionMargin));
    if (text != caption_before_ && undo && document && !lcd::g_main_history_moves &&
        !lcd::Replaying(undo, document)) {
      auto* item = new CReader_LineTextUndoItem(page, line->GetAnnotDict(), caption_before_);
      item->caption = Reader_LoadPackString(app, lcd::kStringEditText);
      item->undo_time = old_date;
      item->redo_time = now;
      undo->BeginGroup(document, item->caption, 1);
      undo->AddItem(document, item, 0);
      undo->EndGroup(document);
    }
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(line, 1);
    if (CReader_MarkupPopup* popup = line->GetPopup(false)) popup->SetWndContents(text, nullptr);
    if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
      comments->RefreshPropertyBox();
    if (document) document->SetChangeMark();
  }
  if (!keep_tool && document) document->ClearSelection(1);

  if (focus_host_) {
    focus_host_->Hide();
    focus_host_->ClearIMEHandler();
  }
  focus_host_ = nullptr;
  window_wrapper_.reset();
  if (undo && document) undo->EndSecondary(document);
  if (editor_) {
    editor_->SetEditEventSink(nullptr);
    editor_->KillFocus();
    editor_->Destroy();
  }
  editor_.reset();
  font_resolver_.reset();
  if (document) {
    if (line && document->GetFocusAnnot() == line) document->SetFocusAnnot(nullptr);
    CKL_ByteString capture;
    if (document->GetCaptureName(capture) == "Line") document->ReleaseCapture();
  }
  edited_ = nullptr;
  edit_page_view_ = nullptr;
  editing_ = false;
  ink_support::InvalidateWindowRect(page_view, repaint);
  ending_ = false;
}

void CReader_LineAnnotHandler::ForgetCallbackToken() {
  auto& handlers = lcd::EditingHandlers();
  for (auto it = handlers.begin(); it != handlers.end();)
    it = it->second == this ? handlers.erase(it) : std::next(it);
}

void CReader_LineAnnotHandler::ForgetDocument(IReader_Document* document) {
  if (editing_ && edited_ && static_cast<IReader_Document*>(lcd::DocumentOf(edited_)) == document)
    EndCaptionEdit(1);
}

// ---- the editor's provider and sink ----

CKL_Matrix CReader_LineAnnotHandler::GetRootToDeviceMatrix(void* /*attached_data*/) {
  CKL_Matrix matrix;
  if (edit_page_view_ && !edit_page_view_->GetPageMatrix(matrix)) matrix = CKL_Matrix();
  return matrix;
}

CKL_WideString CReader_LineAnnotHandler::LoadMenuItemText(CPWL_Wnd* /*widget*/,
                                                          KL_INT32 item_index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp());
  CReader_Document* document = lcd::DocumentOf(edited_);
  return manager && document ? manager->GetEditCommandText(document, item_index) : CKL_WideString();
}

void CReader_LineAnnotHandler::OnAddUndo(CPWL_Edit* edit) {
  CReader_Document* document = lcd::DocumentOf(edited_);
  CReader_UndoManager* undo = ink_support::UndoOf(GetApp());
  if (!edit || !document || !undo) return;
  undo->AddItem(
      document,
      new CReader_EditInputUndoItem(edit, Reader_LoadPackString(GetApp(), lcd::kStringInput)), 1);
  document->SetChangeMark();
}

// ---- the selection handler "Line" ----

int32_t CReader_LineAnnotHandler::SelectionFacet::CanSelectAll(IReader_Document*, void*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->CanSelectAll() ? 1 : 0;
}
void CReader_LineAnnotHandler::SelectionFacet::SelectAll(IReader_Document*, void*) {
  if (CPWL_Edit* edit = owner_->GetCaptionEditor()) edit->SelectAll();
}
int32_t CReader_LineAnnotHandler::SelectionFacet::CanDelete(IReader_Document*, void*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->CanClear() ? 1 : 0;
}
void CReader_LineAnnotHandler::SelectionFacet::DeleteSelection(IReader_Document*, void*) {
  if (CPWL_Edit* edit = owner_->GetCaptionEditor()) edit->Clear();
}
int32_t CReader_LineAnnotHandler::SelectionFacet::CanCopy(IReader_Document*, void*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->CanCopy() ? 1 : 0;
}
void CReader_LineAnnotHandler::SelectionFacet::CopySelection(IReader_Document*, void*) {
  if (CPWL_Edit* edit = owner_->GetCaptionEditor()) edit->CopyToClipboard();
}
int32_t CReader_LineAnnotHandler::SelectionFacet::CanCut(IReader_Document*, void*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->CanCut() ? 1 : 0;
}
void CReader_LineAnnotHandler::SelectionFacet::Cut(IReader_Document*, void*) {
  if (CPWL_Edit* edit = owner_->GetCaptionEditor()) edit->CutToClipboard();
}
int32_t CReader_LineAnnotHandler::SelectionFacet::CanPaste(IReader_Document*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->CanPaste() ? 1 : 0;
}
void CReader_LineAnnotHandler::SelectionFacet::Paste(IReader_Document*) {
  if (CPWL_Edit* edit = owner_->GetCaptionEditor()) edit->PasteFromClipboard();
}

void CReader_LineAnnotHandler::SelectionFacet::OnDeselect(IReader_Document*, void*,
                                                          int32_t notify) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  if (!edit) return;
  const CKL_WideString text = edit->GetText();
  edit->SetSel(text.GetLength(), text.GetLength());
  // Another document tool takes over: the edit ends, that tool stays.
  if (notify) owner_->EndCaptionEdit(1);
}

int32_t CReader_LineAnnotHandler::SelectionFacet::KeyDown(IReader_Document*, void*, uint32_t key,
                                                          uint32_t /*flags*/) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->OnKeyDown(static_cast<KL_WORD>(key)) ? 1 : 0;
}

int32_t CReader_LineAnnotHandler::SelectionFacet::Char(IReader_Document*, void*, uint32_t ch,
                                                       uint32_t /*flags*/) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  return edit && edit->OnChar(static_cast<KL_WORD>(ch)) ? 1 : 0;
}

void CReader_LineAnnotHandler::SelectionFacet::DeselectAll(IReader_Document*, void*) {
  CPWL_Edit* edit = owner_->GetCaptionEditor();
  if (!edit) return;
  const CKL_WideString text = edit->GetText();
  edit->SetSel(text.GetLength(), text.GetLength());
}

// ---- the capture listener "Line" ----

int32_t CReader_LineAnnotHandler::CaptureFacet::OnLButtonDown(CReader_PageView* page_view,
                                                              void* /*data*/, uint32_t /*flags*/,
                                                              const POINT* point) {
  if (owner_->IsEditing() && point && !owner_->InEditArea(page_view, *point)) {
    const KL_RECT area = owner_->EditArea(page_view);
    owner_->EndCaptionEdit(0);
    ink_support::InvalidateWindowRect(page_view, area);
  }
  return 0;
}
