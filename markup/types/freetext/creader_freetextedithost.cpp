#include "markup/types/freetext/creader_freetextedithost.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_formfontresolver.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "widgets/cpwl_edit.h"
#include "widgets/pwl_appstream.h"

namespace freetextedithost_detail {

// Bounding box of the rectangle's corners mapped through the matrix.
CKL_FloatRect MapRect(const CKL_Matrix& matrix, const CKL_FloatRect& rect) {
  CKL_FloatRect result = rect;
  matrix.TransformRect(result.left, result.right, result.top, result.bottom);
  return result;
}

CReader_Document* HostDocument(CReader_FreeTextAnnot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

IReader_App* HostApp(CReader_FreeTextAnnot* annot) {
  CReader_Document* document = HostDocument(annot);
  return document ? document->GetApp() : nullptr;
}

// The secondary history's callback carries 32 bits only, so each editing
// host whose edit has the focus gets a small token for the callback to find
// it.
std::map<uint32_t, CReader_FreeTextEditHost*>& FocusedHosts() {
  static std::map<uint32_t, CReader_FreeTextEditHost*> hosts;
  return hosts;
}

uint32_t TokenFor(CReader_FreeTextEditHost* host) {
  static uint32_t next = 0;
  auto& hosts = FocusedHosts();
  for (const auto& [token, known] : hosts)
    if (known == host) return token;
  uint32_t token = ++next;
  if (token == 0) token = ++next;
  hosts[token] = host;
  return token;
}

// A step of the main history while the text is edited in place: the
// document's selection ends first. Text that differs from the annotation's
// is committed, as the newest change, since nothing else keeps it: a redo
// comes here right after typing, whose own history has nothing to redo.
// Unchanged text ends quietly.
void EndSelectionOf(uint32_t token) {
  auto& hosts = FocusedHosts();
  auto it = hosts.find(token);
  if (it == hosts.end() || !it->second) return;
  CReader_FreeTextAnnot* annot = it->second->GetAnnot();
  CReader_Document* document = HostDocument(annot);
  if (!document) return;
  document->ClearSelection(it->second->GetText() != annot->GetContents() ? 1 : 0);
}

}  // namespace freetextedithost_detail

using namespace freetextedithost_detail;

CKL_Matrix Reader_GetFreeTextRotation(int32_t rotate) {
  switch (rotate % 360) {
    case 90:
      return CKL_Matrix(0, 1, -1, 0, 0, 0);
    case 180:
      return CKL_Matrix(-1, 0, 0, -1, 0, 0);
    case 270:
      return CKL_Matrix(0, -1, 1, 0, 0, 0);
    default:
      return CKL_Matrix();
  }
}

CKL_PointF Reader_GetFreeTextOrigin(const CKL_FloatRect& t, int32_t rotate, int32_t quadding) {
  const float mid_x = (t.left + t.right) / 2;
  const float mid_y = (t.bottom + t.top) / 2;
  if (quadding < 0 || quadding > 2) return {};
  switch (rotate % 360) {
    case 0: {
      const float x[3] = {t.left, mid_x, t.right};
      return {x[quadding], t.top};
    }
    case 90: {
      const float y[3] = {t.bottom, mid_y, t.top};
      return {t.left, y[quadding]};
    }
    case 180: {
      const float x[3] = {t.right, mid_x, t.left};
      return {x[quadding], t.bottom};
    }
    case 270: {
      const float y[3] = {t.top, mid_y, t.bottom};
      return {t.right, y[quadding]};
    }
    default:
      return {};
  }
}

CReader_FreeTextEditHost::CReader_FreeTextEditHost(CReader_PageView* page_view,
                                                   CReader_FreeTextAnnot* annot)
    : page_view_(page_view), annot_(annot) {
  Build(1);
}

CReader_FreeTextEditHost::CReader_FreeTextEditHost(CReader_FreeTextAnnot* annot, int32_t editing)
    : annot_(annot) {
  Build(editing ? 1 : 0);
}

CReader_FreeTextEditHost::~CReader_FreeTextEditHost() {
  if (edit_) edit_->Destroy();
  edit_.reset();
  // An edit destroyed with the focus leaves the input method and the
  // secondary history bound: they end here.
  EndFocus();
  spell_check_.reset();
  font_resolver_.reset();
  ime_handler_.reset();
}

CKL_FloatRect CReader_FreeTextEditHost::ComputeEditRect(int32_t editing) {
  const int32_t rotate = annot_->GetRotate() % 360;
  if (rotate != 0 && rotate != 90 && rotate != 180 && rotate != 270) return CKL_FloatRect();
  const bool upright = rotate == 0 || rotate == 180;
  const CKL_FloatRect box = annot_->GetTextBoxRect();
  const float w = upright ? box.right - box.left : box.top - box.bottom;
  const float h = upright ? box.top - box.bottom : box.right - box.left;
  int32_t q = annot_->GetQuadding();
  if (q < 0 || q > 2) q = 0;
  if (!editing) {
    const float lefts[3] = {0, -w / 2, -w};
    return CKL_FloatRect(lefts[q], lefts[q] + w, -h, 0);
  }
  CReader_Page* page = annot_->GetOwnerPage();
  const CKL_FloatRect media = Reader_GetPageMediaBox(page);
  const float a = std::max(media.right - media.left, media.top - media.bottom);
  const CKL_FloatRect bbox = Reader_GetPageBBox(page);
  const int32_t intent = annot_->GetIntentCode();
  CKL_FloatRect rect;
  if (intent == kFreeTextTypewriter) {
    float n = 0;
    if (upright) {
      const float centre = (box.left + box.right) / 2;
      n = std::min(centre - bbox.left, bbox.right - centre);
    } else {
      const float centre = (box.bottom + box.top) / 2;
      n = std::min(centre - bbox.bottom, bbox.top - centre);
    }
    const float lefts[3] = {0, -n, -a};
    const float rights[3] = {a, n, 0};
    rect = CKL_FloatRect(lefts[q], rights[q], -a, 0);
  } else {
    const float lefts[3] = {0, -w / 2, -w};
    rect = CKL_FloatRect(lefts[q], lefts[q] + w, -a, 0);
  }
  CKL_Matrix inverse;
  inverse.SetReverse(matrix_);
  rect = Reader_FitRectInBox(rect, MapRect(inverse, bbox), 1);
  if (intent != kFreeTextTypewriter)
    rect.bottom += static_cast<float>(annot_->GetFrameWidth()) + annot_->GetRD().bottom;
  return rect;
}

void CReader_FreeTextEditHost::Build(int32_t editing) {
  if (!annot_) return;
  const int32_t rotate = annot_->GetRotate();
  const CKL_PointF origin =
      Reader_GetFreeTextOrigin(annot_->GetTextBoxRect(), rotate, annot_->GetQuadding());
  matrix_ = Reader_GetFreeTextRotation(rotate);
  matrix_.e = origin.x;
  matrix_.f = origin.y;
  edit_rect_ = ComputeEditRect(editing);

  style_ = editing ? kFreeTextEditStyleEditing : kFreeTextEditStyle;
  switch (annot_->GetQuadding()) {
    case 1:
      style_ |= kFreeTextEditStyleCenter;
      break;
    case 2:
      style_ |= kFreeTextEditStyleRight;
      break;
    default:
      style_ |= kFreeTextEditStyleLeft;
  }
  if (page_view_) style_ |= kFreeTextEditStyleWithView;

  CReader_SystemHandle* system_handle = Reader_GetSystemHandle(HostApp(annot_));
  font_resolver_ = std::make_unique<CReader_FormFontResolver>(annot_, system_handle);
  // The default entry: the font of "DA" when the document has it, else
  // Helvetica.
  font_resolver_->Setup(nullptr);
  CPWL_CreateParam param;
  param.rect = edit_rect_;
  param.system_handle = system_handle;
  param.font_provider = font_resolver_.get();
  param.provider = this;
  if (page_view_) {
    param.focus_handler = this;
    spell_check_ = std::make_unique<CReader_SpellCheckAdapter>(HostApp(annot_), u"ANNOT");
    param.spell_check = spell_check_.get();
    param.attached_window = page_view_->GetWindowHandle();
  }
  param.style = style_;
  param.background_color = CPWL_Color();
  param.border_width = 1;
  const uint32_t color = annot_->GetTextColor();
  param.text_color = CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(color & 0xFF) / 255.0f,
                                static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                                static_cast<float>((color >> 16) & 0xFF) / 255.0f);
  param.transparency = 255;
  const float font_size = annot_->GetFontSize();
  param.font_size =
      std::isfinite(font_size) && font_size > 0 ? font_size : kFreeTextFallbackFontSize;
  param.dash = CPWL_Dash();
  param.dash.dash = 3;
  param.dash.gap = 0;
  param.child_matrix = CKL_Matrix();

  edit_ = std::make_unique<CPWL_Edit>();
  edit_->Create(param);
  if (!edit_->IsValid()) {
    edit_.reset();
    return;
  }
  edit_->SetCharSpace(annot_->GetCharSpace(), false);
  edit_->SetHorzScale(annot_->GetHorzScale(), false);
  edit_->SetLineSpacing(annot_->GetLineLeading(), false);
  edit_->SetText(annot_->GetContents());
  if (page_view_) {
    input_panel_ = static_cast<IReader_InputPanel*>(page_view_->GetPenInputPanel());
    ime_handler_ = std::make_unique<CReader_PWLEditIMEHandler>(edit_.get());
  }
}

CKL_PointF CReader_FreeTextEditHost::ToTextSpace(const CKL_PointF& point) const {
  CKL_Matrix inverse;
  inverse.SetReverse(matrix_);
  CKL_PointF result = point;
  inverse.TransformPoint(result.x, result.y);
  return result;
}

CKL_FloatRect CReader_FreeTextEditHost::GetContentRect() {
  if (!edit_) return CKL_FloatRect();
  const CKL_FloatRect window = edit_->GetWindowRect();
  const CKL_FloatRect content = edit_->GetContentRect();
  CKL_FloatRect rect;
  switch (annot_->GetIntentCode()) {
    case kFreeTextTypewriter: {
      rect.left = content.left;
      rect.right = (content.right - content.left >= 1 ? content.right : content.left) + 1;
      rect.top = content.top;
      rect.bottom = content.top - content.bottom < 10 ? content.top - 10 : content.bottom;
      break;
    }
    default: {
      const CKL_FloatRect box = annot_->GetTextBoxRect();
      const float height = box.top - box.bottom;
      rect.left = window.left;
      rect.right = (window.right - window.left >= 1 ? window.right : window.left) + 1;
      rect.top = content.top;
      rect.bottom = content.top - content.bottom < height ? content.top - height : content.bottom;
    }
  }
  return MapRect(matrix_, rect);
}

CKL_ByteString CReader_FreeTextEditHost::GetTextContent() {
  if (!edit_ || !edit_->GetEngine()) return CKL_ByteString();
  CKL_ByteString text =
      PWL_GetEditAppStream(edit_->GetEngine(), CKL_PointF{0, 0}, nullptr, true, 0);
  if (text.GetLength() >= 3 && text.Find("BT\n") == 0) text = text.Right(text.GetLength() - 3);
  if (text.GetLength() >= 3 && text.Right(3) == "ET\n") text = text.Left(text.GetLength() - 3);
  return text;
}

CKL_FloatRect CReader_FreeTextEditHost::GetWindowRect() {
  return edit_ ? MapRect(matrix_, edit_->GetWindowRect()) : CKL_FloatRect();
}

void CReader_FreeTextEditHost::Draw(CKL_RenderDevice* device, const CKL_Matrix& user_matrix) {
  if (!edit_) return;
  CKL_Matrix matrix = matrix_;
  matrix.Concat(user_matrix);
  edit_->DrawAppearance(device, &matrix);
}

// Input.

bool CReader_FreeTextEditHost::OnKeyDown(uint16_t key_code) {
  return edit_ && edit_->OnKeyDown(key_code);
}
bool CReader_FreeTextEditHost::OnKeyUp(uint16_t key_code) {
  return edit_ && edit_->OnKeyUp(key_code);
}
bool CReader_FreeTextEditHost::OnChar(uint16_t character) {
  return edit_ && edit_->OnChar(character);
}
bool CReader_FreeTextEditHost::OnLButtonDblClk(const CKL_PointF& point) {
  return edit_ && edit_->OnLButtonDblClk(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnLButtonDown(const CKL_PointF& point) {
  return edit_ && edit_->OnLButtonDown(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnLButtonUp(const CKL_PointF& point) {
  return edit_ && edit_->OnLButtonUp(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnMButtonDblClk(const CKL_PointF& point) {
  return edit_ && edit_->OnMButtonDblClk(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnMButtonDown(const CKL_PointF& point) {
  return edit_ && edit_->OnMButtonDown(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnMButtonUp(const CKL_PointF& point) {
  return edit_ && edit_->OnMButtonUp(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnRButtonDblClk(const CKL_PointF& point) {
  return edit_ && edit_->OnRButtonDblClk(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnRButtonDown(const CKL_PointF& point) {
  return edit_ && edit_->OnRButtonDown(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnRButtonUp(const CKL_PointF& point) {
  return edit_ && static_cast<CPWL_Wnd*>(edit_.get())->OnRButtonUp(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnMouseMove(const CKL_PointF& point) {
  return edit_ && edit_->OnMouseMove(ToTextSpace(point));
}
bool CReader_FreeTextEditHost::OnMouseWheel(int16_t delta, const CKL_PointF& point) {
  return edit_ && edit_->OnMouseWheel(delta, ToTextSpace(point));
}
void CReader_FreeTextEditHost::SetFocus() {
  if (edit_) edit_->SetFocus();
}
void CReader_FreeTextEditHost::KillFocus() {
  if (edit_) edit_->KillFocus();
}
void CReader_FreeTextEditHost::SetVisible(bool visible) {
  if (edit_) edit_->SetVisible(visible);
}
bool CReader_FreeTextEditHost::IsFocused() { return edit_ && edit_->IsFocused(); }

// Text and selection.

CKL_WideString CReader_FreeTextEditHost::GetText() {
  return edit_ ? edit_->GetText() : CKL_WideString();
}
void CReader_FreeTextEditHost::GetSel(int32_t& start, int32_t& end) {
  start = end = -1;
  if (edit_) edit_->GetSel(start, end);
}
void CReader_FreeTextEditHost::SetSel(int32_t start, int32_t end) {
  if (edit_) edit_->SetSel(start, end);
}
void CReader_FreeTextEditHost::SelectAll() {
  if (edit_) edit_->SelectAll();
}
void CReader_FreeTextEditHost::Clear() {
  if (edit_) edit_->Clear();
}
void CReader_FreeTextEditHost::Copy() {
  if (edit_) edit_->CopyToClipboard();
}
void CReader_FreeTextEditHost::Cut() {
  if (edit_) edit_->CutToClipboard();
}
void CReader_FreeTextEditHost::Paste() {
  if (edit_) edit_->PasteFromClipboard();
}
bool CReader_FreeTextEditHost::CanSelectAll() { return edit_ && edit_->CanSelectAll(); }
bool CReader_FreeTextEditHost::CanClear() { return edit_ && edit_->CanClear(); }
bool CReader_FreeTextEditHost::CanCopy() { return edit_ && edit_->CanCopy(); }
bool CReader_FreeTextEditHost::CanCut() { return edit_ && edit_->CanCut(); }
bool CReader_FreeTextEditHost::CanPaste() { return edit_ && edit_->CanPaste(); }

int32_t CReader_FreeTextEditHost::GetCharCount() {
  if (!edit_) return 0;
  const CKL_WideString text = edit_->GetText();
  int32_t count = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    // A paragraph break written as CR LF is one character.
    if (text[i] == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
    ++count;
  }
  return count;
}
int32_t CReader_FreeTextEditHost::GetCaret() {
  return edit_ && edit_->GetEngine() ? edit_->GetCaretIndex() : -1;
}
void CReader_FreeTextEditHost::SetCaret(int32_t index) {
  if (edit_ && edit_->GetEngine()) edit_->SetCaretIndex(index);
}

// Provider.

CKL_Matrix CReader_FreeTextEditHost::GetRootToDeviceMatrix(void* /*attached_data*/) {
  CKL_Matrix matrix = matrix_;
  CKL_Matrix display;
  if (page_view_ && page_view_->GetPageMatrix(display)) matrix.Concat(display);
  return matrix;
}

CKL_WideString CReader_FreeTextEditHost::LoadMenuItemText(CPWL_Wnd* /*widget*/,
                                                          KL_INT32 item_index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  return manager && document ? manager->GetEditCommandText(document, item_index) : CKL_WideString();
}

bool CReader_FreeTextEditHost::CanUndo(CPWL_EditEngine* /*edit*/) {
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  return edit_ && edit_->CanUndo() && undo && document && undo->CanUndo(document);
}

bool CReader_FreeTextEditHost::CanRedo(CPWL_EditEngine* /*edit*/) {
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  return edit_ && edit_->CanRedo() && undo && document && undo->CanRedo(document);
}

bool CReader_FreeTextEditHost::Undo(CPWL_EditEngine* /*edit*/) {
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  if (!edit_ || !edit_->CanUndo() || !undo || !document) return false;
  undo->Undo(document);
  return true;
}

bool CReader_FreeTextEditHost::Redo(CPWL_EditEngine* /*edit*/) {
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  if (!edit_ || !edit_->CanRedo() || !undo || !document) return false;
  undo->Redo(document);
  return true;
}

void CReader_FreeTextEditHost::SetObserver(CPWL_EditEventSink* observer) {
  if (edit_) edit_->SetEditEventSink(observer);
}

void CReader_FreeTextEditHost::OnSetFocus(CPWL_Wnd* /*widget*/) {
  has_focus_ = true;
  if (input_panel_ && ime_handler_) {
    input_panel_->SetIMEHandler(ime_handler_.get());
    input_panel_->Show();
  }
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  CReader_Document* document = HostDocument(annot_);
  if (!undo || !document) return;
  undo_token_ = TokenFor(this);
  undo->BeginSecondary(document, &EndSelectionOf, undo_token_);
}

void CReader_FreeTextEditHost::OnKillFocus(CPWL_Wnd* /*widget*/) { EndFocus(); }

void CReader_FreeTextEditHost::EndFocus() {
  if (!has_focus_) return;
  has_focus_ = false;
  if (input_panel_ && ime_handler_) {
    input_panel_->Hide();
    input_panel_->ClearIMEHandler();
  }
  if (!undo_token_) return;
  FocusedHosts().erase(undo_token_);
  undo_token_ = 0;
  CReader_UndoManager* undo = Reader_GetUndoManager(HostApp(annot_));
  if (CReader_Document* document = HostDocument(annot_); undo && document)
    undo->EndSecondary(document);
}
