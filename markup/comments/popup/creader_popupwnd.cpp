// The popup window's life, geometry, activation and the interfaces the
// widget library and the document call. Its window messages are in
// creader_popupwnd_input.cpp.
#include "markup/comments/popup/creader_popupwnd.h"

#include <algorithm>
#include <map>
#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/comments/popup/creader_popupconnectorwnd.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "popupwnd_ids.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_note.h"

namespace popupwnd_detail {

constexpr char16_t kPopupClass[] = u"KelstReaderPopupWindowClass";
constexpr int32_t kMinSize = 100;
constexpr KL_DWORD kNoteStyle = 0x64000000;
constexpr char16_t kOpacitySection[] = u"Annotation";
constexpr char16_t kOpacityKey[] = u"PopupOpacity";
constexpr int32_t kDefaultOpacity = 70;
constexpr int32_t kTransparencyWithoutStore = 178;

bool RegisterPopupClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0x000B;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = FwGetInstanceHandle();
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kPopupClass;
    wc.style |= CS_GLOBALCLASS;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// One typing step of a note edit on the secondary history. The history is
// cleared when the edit loses the focus, which it does before it goes.
class PopupEditUndoItem final : public CReader_UndoItem {
 public:
  explicit PopupEditUndoItem(CPWL_Edit* edit) : edit_(edit) {}
  void Undo() override { edit_->Undo(); }
  void Redo() override { edit_->Redo(); }
  CKL_WideString GetCaption() override { return CKL_WideString(); }
  void Release() override { delete this; }

 private:
  ~PopupEditUndoItem() override = default;
  CPWL_Edit* edit_;
};

// The secondary history's callback carries 32 bits, so each focused window
// gets a token the callback finds it by.
std::map<uint32_t, CReader_PopupWnd*>& UndoTokens() {
  static std::map<uint32_t, CReader_PopupWnd*> tokens;
  return tokens;
}

uint32_t NewUndoToken(CReader_PopupWnd* window) {
  static uint32_t next = 0;
  uint32_t token = ++next;
  if (token == 0) token = ++next;
  UndoTokens()[token] = window;
  return token;
}

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

CKL_WideString LoadPopupText(IReader_App* app, uint32_t id) {
  if (!app) return {};
  CReader_CompiledResData data(popupwnd_pack());
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  return pack ? app->LoadStringFrom(pack.get(), id) : CKL_WideString();
}

void SetBitsOnTree(CPWL_Wnd* widget, KL_DWORD bits, bool set) {
  if (!widget) return;
  set ? widget->AddFlag(bits) : widget->RemoveFlag(bits);
  for (KL_INT32 i = 0; i < widget->CountChildren(); ++i)
    SetBitsOnTree(widget->GetChild(i), bits, set);
}

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
  if (out.right < out.left) out.right = out.left;
  if (out.bottom < out.top) out.bottom = out.top;
  return out;
}

}  // namespace popupwnd_detail

namespace pwd = popupwnd_detail;

int32_t Reader_GetPopupTransparency(IReader_App* app) {
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  if (!store) return pwd::kTransparencyWithoutStore;
  const auto value = static_cast<int32_t>(
      store->ReadInt(pwd::kOpacitySection, pwd::kOpacityKey, pwd::kDefaultOpacity));
  if (value > 100) return 255;
  if (value < 0) return 0;
  return value * 255 / 100;
}

CReader_PopupWnd::CReader_PopupWnd(CReader_PageView* page_view, CPWL_FontResolver* font_resolver,
                                   CReader_PopupWndControllerImp* controller,
                                   CPWL_NoteNotify* notify)
    : controller_(controller),
      note_(new (std::nothrow) CPWL_Note(notify)),
      font_resolver_(font_resolver),
      notify_(notify),
      app_(nullptr),
      page_view_(page_view) {
  CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  app_ = document ? document->GetApp() : nullptr;
}

CReader_PopupWnd::~CReader_PopupWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  if (undo_token_) pwd::UndoTokens().erase(undo_token_);
  if (note_ && note_->IsValid()) note_->Destroy();
}

IReader_Document* CReader_PopupWnd::GetDocument() const {
  CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

bool CReader_PopupWnd::CreatePopup() {
  if (created_ && m_hWnd && ::IsWindow(m_hWnd)) return true;
  if (m_hWnd) Detach();
  created_ = 0;
  if (!note_ || !page_view_ || !pwd::RegisterPopupClass()) return false;
  if (!CreateEx(0, pwd::kPopupClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0},
                page_view_->GetWindowHandle(), 0)) {
    return false;
  }
  created_ = 1;
  width_ = 0;
  height_ = 0;
  if (!spell_check_) spell_check_ = std::make_unique<CReader_SpellCheckAdapter>(app_, u"ANNOT");
  if (note_->IsValid()) note_->Destroy();
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect();
  param.system_handle = Reader_GetSystemHandle(app_);
  param.font_provider = font_resolver_;
  param.provider = this;
  param.focus_handler = this;
  param.style = pwd::kNoteStyle;
  param.background_color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  param.attached_window = m_hWnd;
  param.spell_check = spell_check_.get();
  param.border_style = 0;
  param.border_width = 1;
  param.border_color = CPWL_Color(PWL_COLORTYPE_RGB, 80.0f / 255, 80.0f / 255, 80.0f / 255);
  param.text_color = CPWL_Color(PWL_COLORTYPE_RGB, 0, 0, 0);
  param.text_stroke_color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  param.transparency = dim_when_inactive_ ? Reader_GetPopupTransparency(app_) : 255;
  param.font_size = 13;
  param.dash = CPWL_Dash(3, 0, 0);
  param.child_matrix = CKL_Matrix();
  note_->Create(param);
  note_->EnableNotify(notify_enabled_ != 0);
  input_panel_ = static_cast<IReader_InputPanel*>(page_view_->GetPenInputPanel());
  RetranslateTexts();
  return true;
}

void CReader_PopupWnd::RetranslateTexts() {
  if (!note_) return;
  note_->SetOptionsText(pwd::LoadPopupText(app_, kPopupTextOptions));
  note_->SetReplyString(pwd::LoadPopupText(app_, kPopupTextReply));
}

int32_t CReader_PopupWnd::GetTransparency() const { return note_ ? note_->GetTransparency() : 255; }

CKL_PointF CReader_PopupWnd::ToWidget(POINT point) const {
  return CKL_PointF{static_cast<KL_FLOAT>(point.x), static_cast<KL_FLOAT>(height_ - point.y)};
}

CPWL_Edit* CReader_PopupWnd::FocusedEdit() const {
  CPWL_Wnd* focused = note_ ? note_->GetFocused() : nullptr;
  return focused && focused->GetClassName() == "CPWL_Edit" ? static_cast<CPWL_Edit*>(focused)
                                                           : nullptr;
}

// --- Geometry ------------------------------------------------------------------------------

void CReader_PopupWnd::GetRect(KL_RECT* out) const {
  *out = KL_RECT{0, 0, 0, 0};
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&r), 2);
  *out = KL_RECT{r.left, r.top, r.right, r.bottom};
}

void CReader_PopupWnd::ConstrainRect(KL_RECT& rect, bool from_screen) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent || !page_view_) return;
  if (from_screen) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  KL_RECT page{};
  page_view_->GetPageRect(&page);
  RECT client{};
  ::GetClientRect(parent, &client);
  const RECT limits =
      pwd::IntersectRects(RECT{page.left, page.top, page.right, page.bottom}, client);
  const int32_t given_height = rect.bottom - rect.top;
  if (rect.right - rect.left < pwd::kMinSize) rect.right = rect.left + pwd::kMinSize;
  if (rect.bottom - rect.top < pwd::kMinSize) rect.bottom = rect.top + pwd::kMinSize;
  // With no part of the page in sight there is nothing to keep the window
  // inside: squeezing it into an empty area would leave it without a size
  // to come back with once the page is scrolled into view again.
  if (limits.right <= limits.left || limits.bottom <= limits.top) {
    if (from_screen) ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return;
  }
  if (rect.right - rect.left > limits.right - limits.left) {
    rect.left = limits.left;
    rect.right = limits.right;
  }
  if (rect.bottom - rect.top > limits.bottom - limits.top) {
    rect.top = limits.top;
    rect.bottom = limits.bottom;
  }
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  if (rect.left < limits.left) {
    rect.left = limits.left;
    rect.right = rect.left + width;
  }
  if (rect.right > limits.right) {
    rect.right = limits.right;
    rect.left = rect.right - width;
  }
  if (rect.top < limits.top) {
    rect.top = limits.top;
    rect.bottom = rect.top + height;
  }
  if (rect.bottom > limits.bottom) {
    rect.bottom = limits.bottom;
    rect.top = rect.bottom - height;
  }
  if (rect.top == limits.top && rect.bottom == limits.bottom) {
    // Squeezed to the visible height: the window keeps the height it was
    // given where the page goes on beyond the visible area.
    if (rect.bottom - given_height >= page.top) {
      rect.top = rect.bottom - given_height;
    } else if (page.bottom >= rect.bottom) {
      rect.bottom = rect.top + given_height;
    }
  }
  if (from_screen) ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&rect), 2);
}

void CReader_PopupWnd::MoveTo(const KL_RECT& target, bool store_position, bool use_set_window_pos,
                              bool repaint_parent, bool only_if_changed, bool notify) {
  if (!m_hWnd) return;
  KL_RECT rect = target;
  ConstrainRect(rect, false);
  KL_RECT old{};
  GetRect(&old);
  if (only_if_changed && old.left == rect.left && old.top == rect.top && old.right == rect.right &&
      old.bottom == rect.bottom) {
    return;
  }
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  if (use_set_window_pos) {
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  } else if (width == old.right - old.left && height == old.bottom - old.top) {
    ::MoveWindow(m_hWnd, rect.left, rect.top, width, height, TRUE);
  } else {
    ::MoveWindow(m_hWnd, rect.left, rect.top, width, height, FALSE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // The parts of the old rectangle the new one leaves uncovered.
    HWND parent = ::GetParent(m_hWnd);
    const RECT strips[4] = {
        {old.left, old.top, std::min(old.right, rect.left), old.bottom},
        {old.left, old.top, old.right, std::min(old.bottom, rect.top)},
        {std::max(old.left, rect.right), old.top, old.right, old.bottom},
        {old.left, std::max(old.top, rect.bottom), old.right, old.bottom},
    };
    for (const RECT& strip : strips) {
      if (strip.right > strip.left && strip.bottom > strip.top)
        ::InvalidateRect(parent, &strip, TRUE);
    }
  }
  if (repaint_parent) RepaintParentArea();
  if (store_position && page_view_) {
    page_view_->DeviceToPage(rect.left, rect.top, &position_.x, &position_.y);
  }
  if (notify && notify_enabled_ && notify_) notify_->OnMoved(rect);
  if (connector_ && connector_->IsVisible()) ShowConnector(1);
}

void CReader_PopupWnd::Replace() {
  if (dragging_ || !page_view_ || !m_hWnd) return;
  int32_t x = 0;
  int32_t y = 0;
  page_view_->PageToDevice(position_.x, position_.y, &x, &y);
  MoveTo(KL_RECT{x, y, x + width_, y + height_}, false, false, true, true, false);
}

void CReader_PopupWnd::RepaintParentArea() {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  KL_RECT r{};
  GetRect(&r);
  const RECT area{r.left, r.top, r.right, r.bottom};
  ::InvalidateRect(::GetParent(m_hWnd), &area, TRUE);
}

void CReader_PopupWnd::RepaintCaptionArea() {
  if (!m_hWnd || !note_) return;
  const CKL_FloatRect caption = note_->GetCaptionRect();
  POINT corners[2] = {
      {static_cast<LONG>(caption.left), static_cast<LONG>(height_ - caption.top)},
      {static_cast<LONG>(caption.right), static_cast<LONG>(height_ - caption.bottom)},
  };
  ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), corners, 2);
  const RECT area{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ::InvalidateRect(::GetParent(m_hWnd), &area, TRUE);
}

void CReader_PopupWnd::SetAnchor(const POINT& device_point) {
  if (page_view_) page_view_->DeviceToPage(device_point.x, device_point.y, &anchor_.x, &anchor_.y);
}

POINT CReader_PopupWnd::GetAnchor() const {
  POINT out{0, 0};
  if (!m_hWnd || !page_view_) return out;
  int32_t x = 0;
  int32_t y = 0;
  page_view_->PageToDevice(anchor_.x, anchor_.y, &x, &y);
  return POINT{x, y};
}

void CReader_PopupWnd::SetStyleBits(KL_DWORD bits, bool set) {
  pwd::SetBitsOnTree(note_.get(), bits, set);
}

void CReader_PopupWnd::SetNotifyEnabled(int32_t enabled) {
  notify_enabled_ = enabled;
  if (note_) note_->EnableNotify(enabled != 0);
}

// --- Showing, connector and opacity -----------------------------------------------------------

void CReader_PopupWnd::Show(int32_t show) {
  if (!m_hWnd) return;
  if (show) {
    if (note_) {
      note_->SetRefreshEnabled(false);
      note_->Move(
          CKL_FloatRect(0, static_cast<KL_FLOAT>(width_), 0, static_cast<KL_FLOAT>(height_)), true,
          false);
      note_->SetRefreshEnabled(true);
    }
    ::ShowWindow(m_hWnd, SW_SHOW);
  } else {
    ::ShowWindow(m_hWnd, SW_HIDE);
    if (connector_) connector_->Show(0);
  }
  if (notify_enabled_ && notify_) notify_->OnShown(show);
}

CReader_PopupConnectorWnd* CReader_PopupWnd::EnsureConnector() {
  if (connector_ && connector_->m_hWnd && ::IsWindow(connector_->m_hWnd)) return connector_.get();
  if (!connector_) connector_.reset(new (std::nothrow) CReader_PopupConnectorWnd());
  if (!connector_) return nullptr;
  if (connector_->m_hWnd) connector_->Detach();
  if (!connector_->CreateConnector(::GetParent(m_hWnd))) {
    connector_.reset();
    return nullptr;
  }
  return connector_.get();
}

RECT CReader_PopupWnd::ConnectorReference() const {
  const CKL_FloatRect reference = note_ ? note_->GetConnectorRect() : CKL_FloatRect();
  POINT corners[2] = {
      {static_cast<LONG>(reference.left), static_cast<LONG>(height_ - reference.top)},
      {static_cast<LONG>(reference.right), static_cast<LONG>(height_ - reference.bottom)},
  };
  ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CReader_PopupWnd::ShowConnector(int32_t show) {
  if (!m_hWnd) return;
  if (!show) {
    if (connector_ && connector_->IsVisible()) connector_->Show(0);
    return;
  }
  CReader_PopupConnectorWnd* connector = EnsureConnector();
  if (!connector) return;
  if (note_) connector->SetColorFromPWL(note_->GetConnectorColor());
  KL_RECT popup{};
  GetRect(&popup);
  connector->Place(GetAnchor(), RECT{popup.left, popup.top, popup.right, popup.bottom},
                   ConnectorReference());
  if (!connector->IsVisible()) connector->Show(1);
}

void CReader_PopupWnd::SetConnectorColor(COLORREF color) {
  if (m_hWnd)
    if (CReader_PopupConnectorWnd* connector = EnsureConnector()) connector->SetColor(color);
}

void CReader_PopupWnd::SetTransparency(int32_t transparency) {
  if (!note_ || note_->GetTransparency() == transparency) return;
  note_->SetTransparency(transparency);
  RepaintParentArea();
}

void CReader_PopupWnd::RefreshOpacity() {
  if (!focused_ && dim_when_inactive_) SetTransparency(Reader_GetPopupTransparency(app_));
}

void CReader_PopupWnd::Activate() {
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    SetTransparency(255);
    active_ = 1;
    if (note_) {
      if (saved_focus_ && note_->IsWndOrDescendant(saved_focus_)) {
        saved_focus_->SetFocus();
        if (saved_focus_->GetClassName() == "CPWL_Edit")
          static_cast<CPWL_Edit*>(saved_focus_)->SetSel(saved_start_, saved_end_);
      } else {
        note_->SetFocus();
      }
    }
    saved_focus_ = nullptr;
    saved_start_ = saved_end_ = -1;
    if (notify_enabled_ && notify_) notify_->OnActivated(1);
    if (IReader_Document* document = GetDocument()) document->SetSelection(kPopupSelectName, this);
  }
  focused_ = 1;
}

void CReader_PopupWnd::Deactivate(int32_t release_select) {
  tracking_ = 0;
  dragging_ = 0;
  focused_ = 0;
  if (note_) {
    saved_focus_ = note_->GetFocused();
    saved_start_ = saved_end_ = -1;
    if (saved_focus_ && saved_focus_->GetClassName() == "CPWL_Edit")
      static_cast<CPWL_Edit*>(saved_focus_)->GetSel(saved_start_, saved_end_);
    note_->KillFocus();
  }
  ShowConnector(0);
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
    active_ = 0;
    if (dim_when_inactive_) SetTransparency(Reader_GetPopupTransparency(app_));
    if (notify_enabled_ && notify_) notify_->OnActivated(0);
  }
  if (release_select) {
    IReader_Document* document = GetDocument();
    CKL_ByteString name;
    if (document && document->GetSelectionName(name) == kPopupSelectName)
      document->ClearSelection(1);
  }
}

void CReader_PopupWnd::FocusItem(CPWL_NoteItemAccess* item) {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !note_) return;
  ::SetFocus(m_hWnd);
  if (!focused_) Activate();
  if (item) {
    item->SetFocus();
  } else {
    note_->KillFocus();
  }
}

// --- Widget provider -------------------------------------------------------------------------

CKL_Matrix CReader_PopupWnd::GetRootToDeviceMatrix(void*) {
  return CKL_Matrix(1, 0, 0, -1, 0, static_cast<KL_FLOAT>(height_));
}

CKL_WideString CReader_PopupWnd::LoadMenuItemText(CPWL_Wnd*, KL_INT32 item_index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  IReader_Document* document = GetDocument();
  return manager && document ? manager->GetEditCommandText(document, item_index) : CKL_WideString();
}

bool CReader_PopupWnd::CanUndo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  return edit && edit->CanUndo() && undo && document && undo->CanUndo(document);
}

bool CReader_PopupWnd::CanRedo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  return edit && edit->CanRedo() && undo && document && undo->CanRedo(document);
}

bool CReader_PopupWnd::Undo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  if (!edit || !edit->CanUndo() || !undo || !document) return false;
  undo->Undo(document);
  return true;
}

bool CReader_PopupWnd::Redo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  if (!edit || !edit->CanRedo() || !undo || !document) return false;
  undo->Redo(document);
  return true;
}

// --- Focus handler and edit events --------------------------------------------------------------

void CReader_PopupWnd::OnMainUndo(uint32_t token) {
  auto it = pwd::UndoTokens().find(token);
  if (it == pwd::UndoTokens().end()) return;
  CReader_PopupWnd* window = it->second;
  if (!window->m_hWnd) return;
  // A pending edit ends before the main history moves; its notifications
  // would record the ending as a step of their own.
  const int32_t enabled = window->notify_enabled_;
  window->SetNotifyEnabled(0);
  ::SendMessageW(window->m_hWnd, WM_KILLFOCUS, 0, 0);
  window->SetNotifyEnabled(enabled);
}

void CReader_PopupWnd::OnSetFocus(CPWL_Wnd* widget) {
  if (!widget || widget->GetClassName() != "CPWL_Edit") return;
  auto* edit = static_cast<CPWL_Edit*>(widget);
  if (auto handler = std::unique_ptr<CReader_PWLEditIMEHandler>(
          new (std::nothrow) CReader_PWLEditIMEHandler(edit))) {
    if (input_panel_) {
      input_panel_->SetIMEHandler(handler.get());
      input_panel_->Show();
    }
    ime_handlers_.push_back(std::move(handler));
  }
  edit->SetEditEventSink(this);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  if (undo && document) {
    if (!undo_token_) undo_token_ = pwd::NewUndoToken(this);
    undo->BeginSecondary(document, &CReader_PopupWnd::OnMainUndo, undo_token_);
  }
}

void CReader_PopupWnd::OnKillFocus(CPWL_Wnd* widget) {
  if (!widget || widget->GetClassName() != "CPWL_Edit") return;
  auto* edit = static_cast<CPWL_Edit*>(widget);
  if (input_panel_ && !ime_handlers_.empty()) {
    input_panel_->Hide();
    input_panel_->ClearIMEHandler();
  }
  ime_handlers_.clear();
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  if (undo && document) undo->EndSecondary(document);
  edit->SetEditEventSink(nullptr);
}

void CReader_PopupWnd::OnAddUndo(CPWL_Edit* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = GetDocument();
  if (!undo || !document || !edit) return;
  undo->AddItem(document, new pwd::PopupEditUndoItem(edit), 1);
  document->SetChangeMark();
}

// --- Selection handler ("PopupSelect") -----------------------------------------------------------

int32_t CReader_PopupWnd::CanSelectAll(IReader_Document*, void*) {
  CPWL_Edit* edit = FocusedEdit();
  return edit && edit->CanSelectAll() ? 1 : 0;
}
void CReader_PopupWnd::SelectAll(IReader_Document*, void*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->SelectAll();
}
int32_t CReader_PopupWnd::CanDelete(IReader_Document*, void*) {
  CPWL_Edit* edit = FocusedEdit();
  return edit && edit->CanClear() ? 1 : 0;
}
void CReader_PopupWnd::DeleteSelection(IReader_Document*, void*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->Clear();
}
int32_t CReader_PopupWnd::CanCopy(IReader_Document*, void*) {
  CPWL_Edit* edit = FocusedEdit();
  return edit && edit->CanCopy() ? 1 : 0;
}
void CReader_PopupWnd::CopySelection(IReader_Document*, void*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->CopyToClipboard();
}
int32_t CReader_PopupWnd::CanCut(IReader_Document*, void*) {
  CPWL_Edit* edit = FocusedEdit();
  return edit && edit->CanCut() ? 1 : 0;
}
void CReader_PopupWnd::Cut(IReader_Document*, void*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->CutToClipboard();
}
int32_t CReader_PopupWnd::CanPaste(IReader_Document*) {
  CPWL_Edit* edit = FocusedEdit();
  return edit && edit->CanPaste() ? 1 : 0;
}
void CReader_PopupWnd::Paste(IReader_Document*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->PasteFromClipboard();
}

void CReader_PopupWnd::OnDeselect(IReader_Document*, void*, int32_t) {
  if (focused_) Deactivate(0);
}

void CReader_PopupWnd::DeselectAll(IReader_Document*, void*) {
  if (CPWL_Edit* edit = FocusedEdit()) edit->SetSel(-1, -1);
}
