#include "annot/modules/creader_propertyboxwnd.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <map>
#include <mutex>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_seams.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace propertybox_detail {

enum : uint32_t { kTextLocked = 21003, kTextClose = 21004 };

constexpr char16_t kClassName[] = u"Reader_PropertyBox";
constexpr char16_t kObjectProp[] = u"Reader_PropertyBoxObject";
constexpr char16_t kSection[] = u"Option\\Property";

// The hook of each thread that shows a panel.
std::mutex& HookMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::map<DWORD, HHOOK>& Hooks() {
  static auto* hooks = new std::map<DWORD, HHOOK>;
  return *hooks;
}

HHOOK ThreadHook() {
  std::lock_guard<std::mutex> lock(HookMutex());
  auto it = Hooks().find(GetCurrentThreadId());
  return it == Hooks().end() ? nullptr : it->second;
}

void EnableTree(HWND window, BOOL enable) {
  if (!window || !IsWindow(window)) return;
  EnableWindow(window, enable);
  EnumChildWindows(
      window,
      [](HWND child, LPARAM enable_flag) -> BOOL {
        EnableWindow(child, static_cast<BOOL>(enable_flag));
        return TRUE;
      },
      enable);
}

bool IsTabStop(HWND window) {
  return window && IsWindowVisible(window) && IsWindowEnabled(window) &&
         (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP);
}

// The tab-stop controls inside a page, in z-order, depth first.
std::vector<HWND> TabStopsIn(HWND page) {
  std::vector<HWND> out;
  if (!page || !IsWindow(page)) return out;
  EnumChildWindows(
      page,
      [](HWND child, LPARAM list) -> BOOL {
        if (IsTabStop(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

// The panel that owns a window: the first window up the parents whose
// user data is its own handle, not looking past the first popup.
HWND PanelOf(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    if (GetWindowLongPtrW(w, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(w)) return w;
    if (GetWindowLongPtrW(w, GWL_STYLE) & WS_POPUP) break;
  }
  return nullptr;
}

// A number at the start of text (after blanks); false without one.
bool LeadingNumber(const char16_t* text, int* value) {
  while (*text == u' ') ++text;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  if (*text < u'0' || *text > u'9') return false;
  long long v = 0;
  while (*text >= u'0' && *text <= u'9' && v < 1000000000) v = v * 10 + (*text++ - u'0');
  *value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace propertybox_detail

using namespace propertybox_detail;

CReader_PropertyBoxWnd::CReader_PropertyBoxWnd(CReader_App* app,
                                               std::function<CKL_WideString(uint32_t)> texts)
    : app_(app), texts_(std::move(texts)) {}

CReader_PropertyBoxWnd::~CReader_PropertyBoxWnd() { DestroyWindow(); }

void CReader_PropertyBoxWnd::DestroyWindow() {
  RemoveHook();
  if (hwnd_ && IsWindow(hwnd_)) {
    // Pages outlive the panel's window: take theirs out first.
    for (CReader_PropertyPage* page : pages_) {
      HWND w = page->GetWindow();
      if (w && IsWindow(w) && GetParent(w) == hwnd_) {
        ShowWindow(w, SW_HIDE);
        SetParent(w, nullptr);
      }
    }
    RemovePropW(hwnd_, kObjectProp);
    ::DestroyWindow(hwnd_);
  }
  hwnd_ = tab_ = locked_box_ = close_button_ = nullptr;
  if (font_) DeleteObject(font_);
  if (brush_) DeleteObject(brush_);
  font_ = nullptr;
  brush_ = nullptr;
}

void CReader_PropertyBoxWnd::Shutdown() {
  DestroyWindow();
  current_page_ = nullptr;
  tab_pages_.clear();
  pages_.clear();
  sources_.clear();
  current_kinds_.clear();
  current_kind_ = -1;
}

void CReader_PropertyBoxWnd::AddPage(CReader_PropertyPage* page) {
  if (!page) return;
  page->SetHost(this);
  pages_.push_back(page);
}

void CReader_PropertyBoxWnd::AddSource(int32_t kind, int32_t show_lock_box,
                                       CReader_PropertySource* source, CReader_LockProperty* lock) {
  sources_.push_back({kind, show_lock_box, std::unique_ptr<CReader_PropertySource>(source),
                      std::unique_ptr<CReader_LockProperty>(lock)});
}

CReader_PropertyBoxWnd::SourceRecord* CReader_PropertyBoxWnd::FindSource(int32_t kind) {
  for (SourceRecord& record : sources_)
    if (record.kind == kind) return &record;
  return nullptr;
}

CReader_PropertySource* CReader_PropertyBoxWnd::GetSource(int32_t kind) {
  SourceRecord* record = FindSource(kind);
  return record ? record->source.get() : nullptr;
}

CReader_PropertyPage* CReader_PropertyBoxWnd::FindPage(const CKL_WideString& name) {
  for (CReader_PropertyPage* page : pages_)
    if (page->GetName().CompareNoCase(static_cast<const char16_t*>(name)) == 0) return page;
  return nullptr;
}

int CReader_PropertyBoxWnd::TabIndexOf(CReader_PropertyPage* page) const {
  auto it = std::find(tab_pages_.begin(), tab_pages_.end(), page);
  return it == tab_pages_.end() ? -1 : static_cast<int>(it - tab_pages_.begin());
}

bool CReader_PropertyBoxWnd::EnsureWindow() {
  if (hwnd_) return true;
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kClassName;
    atom = RegisterClassExW(&wc);
    if (!atom) return false;
  }
  HWND owner = app_ ? app_->GetFrameWindowHandle() : nullptr;
  HWND hwnd =
      CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, nullptr, WS_POPUPWINDOW | WS_DLGFRAME, 0, 0,
                      kWidth, kHeight, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  hwnd_ = hwnd;
  SetPropW(hwnd_, kObjectProp, reinterpret_cast<HANDLE>(this));
  // The tab's body lies under the page: it must not paint over it.
  tab_ = CreateWindowExW(0, u"SysTabControl32", nullptr,
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 10, 10, hwnd_,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabId)), nullptr, nullptr);
  locked_box_ = CreateWindowExW(
      0, u"Button", texts_(kTextLocked), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0,
      150, 40, hwnd_, reinterpret_cast<HMENU>(static_cast<intptr_t>(kLockedId)), nullptr, nullptr);
  close_button_ = CreateWindowExW(
      0, u"Button", texts_(kTextClose), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0,
      75, 23, hwnd_, reinterpret_cast<HMENU>(static_cast<intptr_t>(kCloseId)), nullptr, nullptr);
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr) {
    if (CReader_DialogThemer* themer = ui->GetThemer()) {
      themer->Apply(hwnd_);
      themer->Apply(tab_);
    }
  }
  brush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));

  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  CKL_WideString stored;
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    stored = store->ReadString(kSection, u"Position", u"");
  if (!stored.IsEmpty()) {
    const char16_t* text = static_cast<const char16_t*>(stored);
    int x = screen_w / 3, y = screen_h / 3;
    if (!LeadingNumber(text, &x)) x = screen_w / 3;
    const char16_t* comma = text;
    while (*comma && *comma != u',') ++comma;
    if (!*comma || !LeadingNumber(comma + 1, &y)) y = screen_h / 3;
    if (x < 0 || x > screen_w) x = screen_w / 3;
    if (y < 0 || y > screen_h) y = screen_h / 3;
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RECT own{}, mine{};
    if (owner)
      GetWindowRect(owner, &own);
    else
      own = {0, 0, screen_w, screen_h};
    GetWindowRect(hwnd_, &mine);
    const int w = mine.right - mine.left, h = mine.bottom - mine.top;
    SetWindowPos(hwnd_, nullptr, own.left + (own.right - own.left - w) / 2,
                 own.top + (own.bottom - own.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Layout();
  font_ =
      CreateFontW(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"Tahoma");
  for (HWND w : {hwnd_, tab_, locked_box_, close_button_})
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  // Marks the window as a panel for the message hook.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd_));
  return true;
}

void CReader_PropertyBoxWnd::SetTitleFrom(CReader_PropertySource* source) {
  const CKL_WideString kind = current_kinds_.size() == 1 ? current_kinds_[0] : CKL_WideString();
  SetWindowTextW(hwnd_, source->GetTitle(kind));
}

void CReader_PropertyBoxWnd::ForgetPageUnlessTab() {
  if (current_page_ && TabIndexOf(current_page_) < 0) current_page_ = nullptr;
}

void CReader_PropertyBoxWnd::Update(int32_t kind) {
  if (!EnsureWindow()) return;
  SourceRecord* record = FindSource(kind);
  if (!record || !record->source) return;
  CReader_PropertySource* source = record->source.get();
  if (source->GetDocument() && source->CountSelected() > 0) {
    EnableWindow(locked_box_, TRUE);
    if (current_page_) EnableTree(current_page_->GetWindow(), TRUE);
    std::vector<CKL_WideString> kinds;
    source->GetKinds(&kinds);
    if (kind == current_kind_) {
      auto has = [](const std::vector<CKL_WideString>& list, const CKL_WideString& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
      };
      bool same = kinds.size() == current_kinds_.size();
      for (size_t i = 0; same && i < kinds.size(); ++i)
        same = has(current_kinds_, kinds[i]) && has(kinds, current_kinds_[i]);
      if (!same) {
        RebuildTabs(kind, source);
        ForgetPageUnlessTab();
        current_kinds_ = kinds;
        SetTitleFrom(source);
      }
    } else {
      RebuildTabs(kind, source);
      ForgetPageUnlessTab();
      current_kinds_ = kinds;
      ShowWindow(locked_box_, record->show_lock_box ? SW_SHOW : SW_HIDE);
      SetTitleFrom(source);
      current_kind_ = kind;
    }
    if (!current_page_ && !tab_pages_.empty()) current_page_ = tab_pages_[0];
    if (current_page_) {
      SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(TabIndexOf(current_page_)), 0);
      current_page_->Update();
      Layout();
      Repaint();
      ShowWindow(current_page_->GetWindow(), SW_SHOW);
    }
    locked_ = source->IsAnyLocked() ? 1 : 0;
    SendMessageW(locked_box_, BM_SETCHECK, locked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    if (locked_ && current_page_) EnableTree(current_page_->GetWindow(), FALSE);
    bool editable = true;
    for (const CKL_WideString& name : current_kinds_)
      editable = editable && source->CanEditKind(name);
    if (editable) return;
  }
  EnableWindow(locked_box_, FALSE);
  if (current_page_) EnableTree(current_page_->GetWindow(), FALSE);
}

void CReader_PropertyBoxWnd::ApplyEditRule(CReader_PropertySource* source) {
  if (!source) return;
  bool editable = source->GetDocument() && source->CountSelected() > 0;
  for (const CKL_WideString& name : current_kinds_)
    editable = editable && source->CanEditKind(name);
  if (editable) return;
  EnableWindow(locked_box_, FALSE);
  if (current_page_) EnableTree(current_page_->GetWindow(), FALSE);
}

void CReader_PropertyBoxWnd::RebuildTabs(int32_t kind, CReader_PropertySource* source) {
  for (CReader_PropertyPage* page : tab_pages_)
    if (HWND w = page->GetWindow()) ShowWindow(w, SW_HIDE);
  tab_pages_.clear();
  SendMessageW(tab_, TCM_DELETEALLITEMS, 0, 0);
  for (CReader_PropertyPage* page : pages_)
    if (page->AppliesTo(kind, source)) tab_pages_.push_back(page);
  std::stable_sort(tab_pages_.begin(), tab_pages_.end(),
                   [](CReader_PropertyPage* a, CReader_PropertyPage* b) {
                     return a->GetOrder() < b->GetOrder();
                   });
  if (tab_pages_.empty()) {
    if (CReader_PropertyPage* none = FindPage(u"None")) tab_pages_.push_back(none);
  }
  for (size_t i = 0; i < tab_pages_.size(); ++i) {
    CKL_WideString title = tab_pages_[i]->GetTitle();
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(title));
    item.lParam = reinterpret_cast<LPARAM>(tab_pages_[i]);
    SendMessageW(tab_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  for (CReader_PropertyPage* page : tab_pages_) {
    if (!page->GetWindow() || !IsWindow(page->GetWindow())) page->CreateWindow(hwnd_);
    if (HWND w = page->GetWindow()) {
      SetParent(w, hwnd_);
      ShowWindow(w, SW_HIDE);
    }
  }
}

void CReader_PropertyBoxWnd::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(tab_pages_.size())) return;
  CReader_PropertyPage* chosen = tab_pages_[index];
  if (chosen != current_page_) {
    if (!current_page_ || current_page_->CanLeave()) {
      if (current_page_) ShowWindow(current_page_->GetWindow(), SW_HIDE);
      current_page_ = chosen;
      EnableTree(chosen->GetWindow(), TRUE);
      chosen->Update();
      Layout();
      ShowWindow(chosen->GetWindow(), SW_SHOW);
      SetFocus(chosen->GetWindow());
      if (locked_) EnableTree(chosen->GetWindow(), FALSE);
      SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
      Repaint();
    } else {
      SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(TabIndexOf(current_page_)), 0);
    }
  }
  ApplyEditRule(GetSource(current_kind_));
}

void CReader_PropertyBoxWnd::ActivatePage(CReader_PropertyPage* page) {
  const int index = TabIndexOf(page);
  if (index >= 0) SelectTab(index);
}

void CReader_PropertyBoxWnd::OnLockedClicked() {
  locked_ = SendMessageW(locked_box_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  if (current_page_) {
    EnableTree(current_page_->GetWindow(), locked_ ? FALSE : TRUE);
    if (!locked_) current_page_->Update();
  }
  Repaint();
  if (SourceRecord* record = FindSource(current_kind_))
    if (record->lock) record->lock->SetLocked(locked_);
}

void CReader_PropertyBoxWnd::OnClose() {
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    char16_t position[32];
    char ascii[32];
    const int n = std::snprintf(ascii, sizeof(ascii), "%d,%d", static_cast<int>(r.left),
                                static_cast<int>(r.top));
    for (int i = 0; i <= n; ++i) position[i] = static_cast<char16_t>(ascii[i]);
    store->WriteString(kSection, u"Position", position);
    const CKL_WideString name = current_page_ ? current_page_->GetName() : CKL_WideString();
    store->WriteString(kSection, u"ActivePage", name);
  }
  Hide();
}

void CReader_PropertyBoxWnd::Layout() {
  if (!hwnd_) return;
  int t = 0;
  const int count = static_cast<int>(SendMessageW(tab_, TCM_GETITEMCOUNT, 0, 0));
  if (count > 0) {
    RECT first{}, last{}, both{};
    SendMessageW(tab_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(tab_, TCM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                 reinterpret_cast<LPARAM>(&last));
    UnionRect(&both, &first, &last);
    t = both.bottom - both.top;
  }
  CKL_WideString text = FwGetWindowText(locked_box_);
  CKL_WideString shown;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'&') shown += text[i];
  SIZE extent{};
  if (HDC dc = GetDC(locked_box_)) {
    HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
    GetTextExtentPoint32W(dc, shown, shown.GetLength(), &extent);
    if (old) SelectObject(dc, old);
    ReleaseDC(locked_box_, dc);
  }
  const int box_w = extent.cx + 10;
  HWND page_window = current_page_ ? current_page_->GetWindow() : nullptr;
  if (page_window) {
    int32_t w = 0, h = 0;
    if (!current_page_->GetPreferredSize(&w, &h)) {
      RECT r{};
      GetWindowRect(page_window, &r);
      w = r.right - r.left;
      h = r.bottom - r.top;
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, 2 * GetSystemMetrics(SM_CXDLGFRAME) + w + 28,
                 t + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + h + 57,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd_, &client);
    MoveWindow(tab_, 11, 11, w + 6, t + h + 6, TRUE);
    SetWindowPos(page_window, HWND_TOP, 14, t + 14, w, h, SWP_NOACTIVATE);
    MoveWindow(locked_box_, 11, t + h + 17, box_w, 40, TRUE);
    MoveWindow(close_button_, client.right - 86, t + h + 25, 75, 23, TRUE);
    return;
  }
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int tab_h = std::max<int>(0, client.bottom - 22 - 40);
  MoveWindow(tab_, 11, 11, std::max<int>(0, client.right - 22), tab_h, TRUE);
  MoveWindow(locked_box_, 11, 11 + tab_h + 6, box_w, 40, TRUE);
  MoveWindow(close_button_, client.right - 86, 11 + tab_h + 14, 75, 23, TRUE);
}

void CReader_PropertyBoxWnd::Repaint() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void CReader_PropertyBoxWnd::Show(int32_t kind) {
  if (!EnsureWindow()) return;
  Update(kind);
  ShowWindow(hwnd_, SW_SHOW);
  InstallHook();
}

void CReader_PropertyBoxWnd::Hide() {
  if (!hwnd_) return;
  if (current_page_)
    if (HWND w = current_page_->GetWindow()) SendMessageW(w, WM_KILLFOCUS, 0, 0);
  ShowWindow(hwnd_, SW_HIDE);
  RemoveHook();
}

int32_t CReader_PropertyBoxWnd::IsVisible() { return hwnd_ && IsWindowVisible(hwnd_) ? 1 : 0; }

void CReader_PropertyBoxWnd::ReloadTexts() {
  if (!hwnd_) return;
  if (SourceRecord* record = FindSource(current_kind_))
    if (record->source) SetTitleFrom(record->source.get());
  SetWindowTextW(locked_box_, texts_(kTextLocked));
  SetWindowTextW(close_button_, texts_(kTextClose));
  for (size_t i = 0; i < tab_pages_.size(); ++i) {
    CKL_WideString title = tab_pages_[i]->GetTitle();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(title));
    SendMessageW(tab_, TCM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
}

void CReader_PropertyBoxWnd::InstallHook() {
  std::lock_guard<std::mutex> lock(HookMutex());
  const DWORD thread = GetCurrentThreadId();
  if (Hooks().count(thread)) return;
  if (HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, thread))
    Hooks()[thread] = hook;
}

void CReader_PropertyBoxWnd::RemoveHook() {
  std::lock_guard<std::mutex> lock(HookMutex());
  auto it = Hooks().find(GetCurrentThreadId());
  if (it == Hooks().end()) return;
  UnhookWindowsHookEx(it->second);
  Hooks().erase(it);
}

LRESULT CReader_PropertyBoxWnd::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  HHOOK self = ThreadHook();
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && msg) {
    if (HWND panel = PanelOf(msg->hwnd)) {
      const bool removing = wParam == PM_REMOVE;
      if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        if (!removing ||
            SendMessageW(panel, kMsgTabNavigate, reinterpret_cast<WPARAM>(msg->hwnd), 0)) {
          msg->message = 0;
          msg->wParam = 0;
          msg->lParam = 0;
        }
      } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
                 GetForegroundWindow() == panel) {
        msg->message = 0;
        msg->wParam = 0;
        msg->lParam = 0;
        PostMessageW(panel, WM_CLOSE, 0, 0);
      } else if (msg->message == WM_SYSKEYDOWN && (GetKeyState(VK_MENU) & 0x8000)) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        WCHAR ch[4] = {};
        const int n =
            ToUnicodeEx(static_cast<UINT>(msg->wParam), 0, state, ch, 4, 0, GetKeyboardLayout(0));
        if (n > 0 && (!removing || SendMessageW(panel, kMsgMnemonic, msg->wParam, 0))) {
          // The Alt press was used: its release must not open the menu.
          plat::ForgetMenuKeyPresses();
          msg->message = 0;
          msg->wParam = 0;
          msg->lParam = 0;
        }
      }
    }
  }
  // Other hooks of the thread (the form filler's among them) must still see
  // every message, changed or not.
  return CallNextHookEx(self, code, wParam, lParam);
}

LRESULT CReader_PropertyBoxWnd::NavigateTab(HWND from) {
  const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  HWND page = current_page_ ? current_page_->GetWindow() : nullptr;
  std::vector<HWND> stops = TabStopsIn(page);
  HWND focus = GetFocus();
  HWND target = nullptr;
  if (!focus) {
    target = hwnd_;
  } else if (from == tab_) {
    target = back ? close_button_ : (stops.empty() ? locked_box_ : stops.front());
  } else if (from == locked_box_) {
    target = back ? (stops.empty() ? hwnd_ : stops.back()) : close_button_;
  } else if (from == close_button_) {
    target = back ? locked_box_ : hwnd_;
  } else {
    auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end()) {
      // A window inside a page control (an edit of a combo box, say).
      for (HWND w = from; w && w != hwnd_; w = GetParent(w)) {
        it = std::find(stops.begin(), stops.end(), w);
        if (it != stops.end()) break;
      }
    }
    if (it == stops.end()) return 0;
    if (back)
      target = it == stops.begin() ? close_button_ : *(it - 1);
    else
      target = it + 1 == stops.end() ? locked_box_ : *(it + 1);
  }
  SetFocus(target);
  return 1;
}

LRESULT CReader_PropertyBoxWnd::Mnemonic(WPARAM key) {
  // The key's code is the character looked for (letters and digits share
  // their codes with their virtual keys).
  const wint_t wanted = std::towlower(static_cast<wint_t>(key));
  struct Search {
    wint_t wanted;
    HWND found;
  } search{wanted, nullptr};
  std::function<bool(HWND)> walk = [&](HWND parent) {
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      if (!IsWindowVisible(w)) continue;
      const CKL_WideString text = FwGetWindowText(w);
      for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
          ++i;
          continue;
        }
        if (std::towlower(static_cast<wint_t>(text[i + 1])) == search.wanted) {
          search.found = w;
          return true;
        }
        break;
      }
      if (walk(w)) return true;
    }
    return false;
  };
  if (!walk(hwnd_)) return 0;
  HWND target = search.found;
  if (!IsTabStop(target)) {
    HWND next = ::GetWindow(target, GW_HWNDNEXT);
    while (next && !IsTabStop(next)) next = ::GetWindow(next, GW_HWNDNEXT);
    target = next;
  }
  if (!target) return 0;
  if (GetFocus() != target) SetFocus(target);
  // A check box ticks as its own mnemonic would on a dialog.
  const LONG_PTR style = GetWindowLongPtrW(target, GWL_STYLE) & 0x0F;
  if (target == search.found && style == BS_AUTOCHECKBOX) SendMessageW(target, BM_CLICK, 0, 0);
  return 1;
}

LRESULT CReader_PropertyBoxWnd::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CReader_PropertyBoxWnd*>(GetPropW(hwnd, kObjectProp));
  if (self && self->hwnd_ == hwnd) return self->OnMessage(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CReader_PropertyBoxWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kLockedId) {
        OnLockedClicked();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCloseId) {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->idFrom == static_cast<UINT_PTR>(kTabId) &&
          header->code == static_cast<UINT>(TCN_SELCHANGE)) {
        SelectTab(static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)));
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_SETFOCUS:
      if (current_page_ && current_page_->GetWindow()) SetFocus(current_page_->GetWindow());
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (reinterpret_cast<HWND>(lParam) == locked_box_ && brush_) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(brush_);
      }
      break;
    case kMsgTabNavigate:
      return NavigateTab(reinterpret_cast<HWND>(wParam));
    case kMsgMnemonic:
      return Mnemonic(wParam);
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}
