#include "platform/framework/fw_property_sheet.h"

#include <algorithm>
#include <string_view>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"

const FwRuntimeClass FwPropertySheet::kClass =
    FwRuntimeClassOf<FwPropertySheet, FwDialog>("FwPropertySheet");

namespace {

constexpr FwCmdEntry kSheetCommands[] = {
    FwOnCommand<&FwPropertySheet::OnApplyNow>(ID_APPLY_NOW),
};

// The layout, in dialog units (see the header).
constexpr short kMargin = 7, kTabRow = 14, kPageInset = 4, kButtonWidth = 50, kButtonHeight = 14,
                kButtonGap = 4, kMinPageWidth = 150;
constexpr short kPageX = kMargin + kPageInset, kPageY = kMargin + kTabRow + kPageInset;

constexpr DWORD kSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A standard dialog template written into words.
class TemplateWriter {
 public:
  TemplateWriter(std::vector<WORD>* out, DWORD style, std::u16string_view caption, short cx,
                 short cy)
      : out_(out) {
    out_->clear();
    Dword(style | DS_SETFONT);
    Dword(0);
    out_->push_back(0);  // the item count, counted by Add
    Words({0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy), 0, 0});
    Text(caption);
    out_->push_back(8);
    Text(u"MS Shell Dlg");
  }
  // class_name empty: the button class by its ordinal.
  void Add(std::u16string_view class_name, std::u16string_view text, WORD id, DWORD style, short x,
           short y, short cx, short cy) {
    if (out_->size() % 2) out_->push_back(0);
    Dword(style | WS_CHILD);
    Dword(0);
    Words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy),
           id});
    if (class_name.empty()) {
      Words({0xFFFF, 0x0080});
    } else {
      Text(class_name);
    }
    Text(text);
    out_->push_back(0);
    ++(*out_)[4];
  }

 private:
  void Dword(DWORD v) { Words({LOWORD(v), HIWORD(v)}); }
  void Words(std::initializer_list<WORD> list) { out_->insert(out_->end(), list); }
  void Text(std::u16string_view s) {
    out_->insert(out_->end(), s.begin(), s.end());
    out_->push_back(0);
  }
  std::vector<WORD>* out_;
};

}  // namespace

const FwCmdMap FwPropertySheet::kCommandMap{&FwDialog::kCommandMap, kSheetCommands};

FwPropertySheet::FwPropertySheet(const char16_t* caption, FwWnd* parent, UINT select_page)
    : m_strCaption(caption ? caption : u""), start_page_(static_cast<int>(select_page)) {
  m_pParentWnd = parent;
}

FwPropertySheet::FwPropertySheet(UINT caption_id, FwWnd* parent, UINT select_page)
    : m_strCaption(FwLoadString(caption_id)), start_page_(static_cast<int>(select_page)) {
  m_pParentWnd = parent;
}

FwPropertySheet::~FwPropertySheet() {
  // The window (and with it the pages' windows) goes first, while the
  // pages still know their sheet.
  if (m_hWnd) DestroyWindow();
  for (FwPropertyPage* page : pages_) page->sheet_ = nullptr;
}

// ---------------------------------------------------------------------------
// Pages.

FwPropertyPage* FwPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int FwPropertySheet::GetPageIndex(const FwPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void FwPropertySheet::AddPage(FwPropertyPage* page) {
  if (!page || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
  page->sheet_ = this;
  if (GetTabControl()) InsertTab(GetPageCount() - 1);
}

void FwPropertySheet::RemovePage(FwPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void FwPropertySheet::RemovePage(int index) {
  FwPropertyPage* page = GetPage(index);
  if (!page) return;
  const bool was_active = index == active_;
  if (page->m_hWnd) page->DestroyWindow();
  if (FwTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
  pages_.erase(pages_.begin() + index);
  page->sheet_ = nullptr;
  if (active_ > index) {
    --active_;
  } else if (was_active) {
    active_ = -1;
    if (!pages_.empty() && m_hWnd) EnterPage(std::min(index, GetPageCount() - 1));
  }
  if (start_page_ >= GetPageCount()) start_page_ = 0;
  UpdateApplyButton();
}

FwTabCtrl* FwPropertySheet::GetTabControl() const {
  return m_hWnd && tab_.m_hWnd ? &tab_ : nullptr;
}

BOOL FwPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    start_page_ = index;
    return TRUE;
  }
  if (index == active_) return TRUE;
  FwPropertyPage* current = GetActivePage();
  if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
  return EnterPage(index);
}

RECT FwPropertySheet::PageRect() const {
  RECT r{kPageX, kPageY, kPageX + page_cx_, kPageY + page_cy_};
  MapDialogRect(&r);
  return r;
}

BOOL FwPropertySheet::EnterPage(int index) {
  FwPropertyPage* page = GetPage(index);
  FwTabCtrl* tab = GetTabControl();
  if (!page || !tab) return FALSE;
  if (!page->m_hWnd) {
    if (!page->CreatePage(this)) return FALSE;
    const RECT r = PageRect();
    // Right after the tab control in the tab order.
    ::SetWindowPos(page->m_hWnd, tab->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE);
  }
  if (!page->OnSetActive()) return FALSE;
  FwPropertyPage* old = GetActivePage();
  active_ = index;
  HWND focus = GetFocus();
  if (old && old != page && old->m_hWnd) {
    old->ShowWindow(SW_HIDE);
    if (!focus || ::IsChild(old->m_hWnd, focus)) ::SetFocus(tab->m_hWnd);
  }
  ::SetWindowPos(page->m_hWnd, tab->m_hWnd, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  tab->SetCurSel(index);
  return TRUE;
}

void FwPropertySheet::UpdateApplyButton() {
  if (!m_hWnd) return;
  HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
  if (!apply) return;
  const bool any = std::any_of(pages_.begin(), pages_.end(),
                               [](const FwPropertyPage* p) { return p->IsModified(); });
  ::EnableWindow(apply, any);
}

LRESULT FwPropertySheet::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  for (FwPropertyPage* page : pages_) {
    if (!page->m_hWnd) continue;
    if (LRESULT r = SendMessageW(page->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam)) return r;
  }
  return 0;
}

void FwPropertySheet::SetTitle(const char16_t* caption) {
  m_strCaption = caption ? caption : u"";
  if (m_hWnd) SetWindowTextW(m_strCaption);
}

void FwPropertySheet::PressButton(int button) {
  if (!m_hWnd) return;
  UINT id;
  switch (button) {
    case PSBTN_OK:
      id = IDOK;
      break;
    case PSBTN_APPLYNOW:
      id = ID_APPLY_NOW;
      break;
    case PSBTN_CANCEL:
      id = IDCANCEL;
      break;
    default:
      return;
  }
  PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, static_cast<int>(id))));
}

// ---------------------------------------------------------------------------
// Making and running.

void FwPropertySheet::InsertTab(int index) {
  const std::u16string caption = pages_[static_cast<size_t>(index)]->GetCaption();
  tab_.InsertItem(index, caption.c_str());
}

BOOL FwPropertySheet::BuildTemplate(DWORD style) {
  if (pages_.empty()) return FALSE;
  short cx = 0, cy = 0;
  for (const FwPropertyPage* page : pages_) {
    SIZE size{};
    if (!page->GetTemplateSize(&size)) continue;
    cx = std::max(cx, static_cast<short>(size.cx));
    cy = std::max(cy, static_cast<short>(size.cy));
  }
  page_cx_ = std::max(cx, kMinPageWidth);
  page_cy_ = cy;
  const short client_cx = page_cx_ + 2 * kPageInset + 2 * kMargin;
  const short tab_bottom = kMargin + kTabRow + 2 * kPageInset + page_cy_;
  const short buttons_y = tab_bottom + kMargin;
  TemplateWriter t(&template_, style, static_cast<const char16_t*>(m_strCaption), client_cx,
                   buttons_y + kButtonHeight + kMargin);
  t.Add(u"SysTabControl32", u"", FW_IDC_TAB_CONTROL, WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
        kMargin, kMargin, page_cx_ + 2 * kPageInset, tab_bottom - kMargin);
  short x = client_cx - kMargin - 3 * kButtonWidth - 2 * kButtonGap;
  const struct {
    const char16_t* text;
    WORD id;
    DWORD style;
  } buttons[] = {{u"OK", IDOK, BS_DEFPUSHBUTTON},
                 {u"Cancel", IDCANCEL, BS_PUSHBUTTON},
                 {u"&Apply", ID_APPLY_NOW, BS_PUSHBUTTON}};
  for (const auto& b : buttons) {
    t.Add(u"", b.text, b.id, b.style | WS_VISIBLE | WS_TABSTOP, x, buttons_y, kButtonWidth,
          kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }
  return TRUE;
}

INT_PTR FwPropertySheet::DoModal() {
  if (m_hWnd || !BuildTemplate(kSheetStyle)) return -1;
  InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()));
  return FwDialog::DoModal();
}

BOOL FwPropertySheet::Create(FwWnd* parent, DWORD style) {
  if (m_hWnd || !BuildTemplate(style ? style : kSheetStyle | WS_VISIBLE)) return FALSE;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent);
}

void FwPropertySheet::OnNcDestroy() {
  // The pages went with the window; a later run starts where this one was.
  if (active_ >= 0) start_page_ = active_;
  active_ = -1;
  FwDialog::OnNcDestroy();
}

BOOL FwPropertySheet::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (!tab_.SubclassWindow(::GetDlgItem(m_hWnd, FW_IDC_TAB_CONTROL))) return TRUE;
  for (int i = 0; i < GetPageCount(); ++i) InsertTab(i);
  if (m_psh.dwFlags & PSH_NOAPPLYNOW) ::ShowWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), SW_HIDE);
  UpdateApplyButton();
  active_ = -1;
  const int start = start_page_ >= 0 && start_page_ < GetPageCount() ? start_page_ : 0;
  if (!EnterPage(start)) {
    for (int i = 0; i < GetPageCount() && active_ < 0; ++i) EnterPage(i);
  }
  return TRUE;
}

void FwPropertySheet::OnOK() {
  FwPropertyPage* current = GetActivePage();
  if (current && current->m_hWnd && !current->OnKillActive()) return;
  for (FwPropertyPage* page : pages_) {
    if (page->m_hWnd) page->OnOK();
  }
  EndDialog(IDOK);
}

void FwPropertySheet::OnCancel() {
  for (FwPropertyPage* page : pages_) {
    if (page->m_hWnd) page->OnReset();
  }
  EndDialog(IDCANCEL);
}

void FwPropertySheet::OnApplyNow() {
  FwPropertyPage* current = GetActivePage();
  if (current && current->m_hWnd && !current->OnKillActive()) return;
  for (FwPropertyPage* page : pages_) {
    if (page->m_hWnd && page->IsModified() && page->OnApply()) page->modified_ = FALSE;
  }
  UpdateApplyButton();
}

BOOL FwPropertySheet::PreTranslateMessage(MSG* msg) {
  if (msg && m_hWnd && msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && GetPageCount() > 0) {
    int step = 0;
    if (msg->wParam == VK_TAB) {
      step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
    } else if (msg->wParam == VK_NEXT) {
      step = 1;
    } else if (msg->wParam == VK_PRIOR) {
      step = -1;
    }
    if (step) {
      const int n = GetPageCount();
      SetActivePage(((active_ < 0 ? 0 : active_) + step + n) % n);
      return TRUE;
    }
  }
  return FwDialog::PreTranslateMessage(msg);
}

BOOL FwPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  FwTabCtrl* tab = GetTabControl();
  if (header && tab && header->hwndFrom == tab->m_hWnd) {
    if (header->code == TCN_SELCHANGING) {
      // The click asks the current page first; a refusal keeps its tab.
      FwPropertyPage* current = GetActivePage();
      *result = current && current->m_hWnd && !current->OnKillActive();
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      const int previous = active_;
      if (!EnterPage(tab->GetCurSel()) && previous >= 0) tab->SetCurSel(previous);
      *result = 0;
      return TRUE;
    }
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}
