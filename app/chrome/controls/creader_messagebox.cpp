#include "app/chrome/controls/creader_messagebox.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "app/chrome/chrome_runtime_class.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace messagebox_detail {

struct ButtonRow {
  int id;
  UINT string_id;
  const char16_t* fallback;
};

constexpr ButtonRow kButtons[] = {
    {1, 800, u"OK"},     {2, 801, u"Cancel"},      {3, 802, u"&Abort"},
    {4, 803, u"&Retry"}, {5, 804, u"&Ignore"},     {6, 805, u"&Yes"},
    {7, 806, u"&No"},    {10, 809, u"&Try Again"}, {11, 810, u"&Continue"},
};

constexpr const char16_t* kDashLine = u"---------------------------\r\n";

bool FindInBlock(HMODULE module, UINT id, WORD language, size_t max_chars, std::u16string* out) {
  const UINT block = id / 16 + 1;
  HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(block), language);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* words = static_cast<const uint16_t*>(LockResource(loaded));
  const size_t count = SizeofResource(module, found) / 2;
  if (!words) return false;
  size_t at = 0;
  for (UINT entry = 0; entry < id % 16; ++entry) {
    if (at >= count) return false;
    at += 1 + words[at];
  }
  if (at >= count) return false;
  size_t length = words[at];
  if (at + 1 + length > count) length = count - at - 1;
  if (length > max_chars) length = max_chars;
  out->assign(reinterpret_cast<const char16_t*>(words + at + 1), length);
  return true;
}

}  // namespace messagebox_detail

std::u16string Reader_LoadStringByLanguage(HMODULE module, UINT id, WORD language,
                                           size_t max_chars) {
  std::u16string text;
  if (!messagebox_detail::FindInBlock(module, id, language, max_chars, &text))
    messagebox_detail::FindInBlock(module, id, 0 /* neutral */, max_chars, &text);
  return text;
}

std::u16string Reader_MessageBoxText(uintptr_t value, HMODULE module, WORD language) {
  if (value > 0xFFFF) return reinterpret_cast<const char16_t*>(value);
  if (value == 0) return {};
  return Reader_LoadStringByLanguage(module, static_cast<UINT>(value), language, 4094);
}

std::vector<int> Reader_MessageBoxButtonSet(uint32_t style) {
  switch (style & 0xF) {
    case 0:
      return {1};
    case 1:
      return {1, 2};
    case 2:
      return {3, 4, 5};
    case 3:
      return {6, 7, 2};
    case 4:
      return {6, 7};
    case 5:
      return {4, 2};
    case 6:
      return {2, 10, 11};
    default:
      return {};
  }
}

std::u16string Reader_MessageBoxButtonLabel(int id, HMODULE labels, WORD language) {
  for (const auto& row : messagebox_detail::kButtons) {
    if (row.id != id) continue;
    if (labels) {
      std::u16string text = Reader_LoadStringByLanguage(labels, row.string_id, language, 254);
      if (!text.empty()) return text;
    }
    return row.fallback;
  }
  return {};
}

std::u16string Reader_StripMnemonic(const std::u16string& label) {
  std::u16string out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] != u'&') {
      out += label[i];
    } else if (i + 1 < label.size() && label[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

std::u16string Reader_MessageBoxCopyText(const std::u16string& caption, const std::u16string& text,
                                         bool check_box, const std::u16string& check_text,
                                         const std::vector<std::u16string>& labels) {
  const std::u16string dash = messagebox_detail::kDashLine;
  std::u16string out = dash + caption + u"\r\n" + dash + text + u"\r\n" + dash;
  if (check_box) out += check_text + u"\r\n" + dash;
  for (const std::u16string& label : labels) out += Reader_StripMnemonic(label) + u" ";
  out += u"\r\n" + dash;
  return out;
}

// ---- The box ---------------------------------------------------------------

READER_RUNTIME_CLASS(CReader_MessageBox, KitDialog);

namespace messagebox_detail {

constexpr DWORD kBoxStyle = 0x90C80880;  // popup, visible, caption, system menu, modal frame
constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kDefaultMask = 0xF00;
constexpr int kCancel = 2;
constexpr int kMaxButtonWidth = 522;
// Where the session's answerers and accessibility readers find the text of
// a message box: a static child of this id (kept hidden; the box paints
// its text itself).
constexpr int kTextId = 0xFFFF;

WORD LanguageOf(const CReader_MessageBoxParams& params) {
  return static_cast<WORD>(params.dwLanguageId);
}

HICON IconOf(const CReader_MessageBoxParams& params) {
  if (params.dwStyle & MB_USERICON)
    return params.lpszIcon ? LoadIconW(params.hInstance, reinterpret_cast<LPCWSTR>(params.lpszIcon))
                           : nullptr;
  HINSTANCE program = GetModuleHandleW(nullptr);
  switch (params.dwStyle & kIconMask) {
    case 0x10:
      return LoadIconW(nullptr, IDI_HAND);
    case 0x20:
      return LoadIconW(program, MAKEINTRESOURCEW(794));
    case 0x30:
      return LoadIconW(program, MAKEINTRESOURCEW(562));
    case 0x40:
      return LoadIconW(program, MAKEINTRESOURCEW(254));
    default:
      return nullptr;
  }
}

// The extent of text drawn in font with format (DT_CALCRECT), starting from
// bounds (its width the wrapping width).
RECT MeasureText(HDC dc, HFONT font, const std::u16string& text, RECT bounds, UINT format) {
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, format | DT_CALCRECT);
  SelectObject(dc, old);
  return bounds;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace messagebox_detail

CReader_MessageBox::CReader_MessageBox(const CReader_MessageBoxParams& params)
    : params_(params),
      template_(messagebox_detail::kBoxStyle |
                    ((params.dwStyle & MB_SYSTEMMODAL) ? static_cast<DWORD>(DS_SYSMODAL) : 0u),
                0, 0, 62, 40, u"") {
  namespace detail = messagebox_detail;
  // 1. The owner: the caller's, else the active window's last active popup.
  HWND owner = params_.hwndOwner;
  if (!owner) {
    owner = GetActiveWindow();
    if (owner) {
      HWND popup = GetLastActivePopup(owner);
      if (popup) owner = popup;
    }
  }
  params_.hwndOwner = owner;
  // 2. The icon.
  icon_ = detail::IconOf(params_);
  if (icon_) icon_rect_ = RECT{0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  // 3. The texts.
  const WORD language = detail::LanguageOf(params_);
  caption_ = params_.lpszCaption
                 ? Reader_MessageBoxText(params_.lpszCaption, params_.hInstance, language)
                 : u"Error";
  text_ = Reader_MessageBoxText(params_.lpszText, params_.hInstance, language);
  check_text_ = Reader_MessageBoxText(params_.lpszCheckBoxText, params_.hInstance, language);
  // 4. The default button.
  const uint32_t default_bits = params_.dwStyle & detail::kDefaultMask;
  default_index_ = default_bits <= 0x300 ? static_cast<int>(default_bits >> 8) : -1;
  // 5. The template: no controls; PreInitDialog makes them.
  InitModalIndirect(template_.Get());
  // 6. Alignment and the button font.
  right_ = (params_.dwStyle & MB_RIGHT) != 0;
  button_font_ = CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             FF_SWISS, u"Tahoma");
}

INT_PTR CReader_MessageBox::DoModal() {
  m_pParentWnd = params_.hwndOwner && IsWindow(params_.hwndOwner)
                     ? FwWnd::FromHandle(params_.hwndOwner)
                     : nullptr;
  return KitDialog::DoModal();
}

CReader_MessageBox::~CReader_MessageBox() {
  buttons_.clear();
  if (message_font_) DeleteObject(message_font_);
  if (button_font_) DeleteObject(button_font_);
}

void CReader_MessageBox::AddButton(int id, HMODULE labels, const std::u16string& text) {
  namespace detail = messagebox_detail;
  std::u16string label =
      text.empty() ? Reader_MessageBoxButtonLabel(id, labels, detail::LanguageOf(params_)) : text;
  const bool is_default = static_cast<int>(buttons_.size()) == default_index_;
  auto button = std::make_unique<FwButton>();
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (is_default ? BS_DEFPUSHBUTTON : 0);
  RECT rect{next_x_, 0, next_x_ + button_width_, button_height_};
  if (!button->Create(label.c_str(), style, rect, this, static_cast<UINT>(id))) return;
  SendMessageW(button->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(button_font_), FALSE);
  // A label that does not fit widens its button, up to a limit.
  int width = button_width_;
  if (HDC dc = GetDC(button->m_hWnd)) {
    const RECT extent =
        detail::MeasureText(dc, button_font_, label, RECT{0, 0, 0, 0}, DT_SINGLELINE);
    ReleaseDC(button->m_hWnd, dc);
    if (detail::Width(extent) > button_width_ - 10)
      width = std::min(detail::Width(extent) + 10, detail::kMaxButtonWidth);
  }
  if (width != button_width_)
    ::SetWindowPos(button->m_hWnd, nullptr, 0, 0, width, button_height_,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  next_x_ += width + button_gap_;
  buttons_.push_back(std::move(button));
  labels_.push_back(label);
  if (id == detail::kCancel) cancel_allowed_ = TRUE;
}

void CReader_MessageBox::PreInitDialog() {
  namespace detail = messagebox_detail;
  KitDialog::PreInitDialog();
  // 1. The message font: the system's, in "Tahoma".
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = static_cast<UINT>(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  LOGFONTW face = metrics.lfMessageFont;
  static constexpr char16_t kTahoma[] = u"Tahoma";
  std::copy(std::begin(kTahoma), std::end(kTahoma), face.lfFaceName);
  message_font_ = CreateFontIndirectW(&face);
  // 2. The metrics in pixels.
  MapDialogRect(&margins_);
  RECT sizes{icon_gap_, text_gap_, button_gap_, check_height_};
  MapDialogRect(&sizes);
  icon_gap_ = sizes.left;
  text_gap_ = sizes.top;
  button_gap_ = sizes.right;
  check_height_ = sizes.bottom;
  RECT button{0, 0, button_width_, button_height_};
  MapDialogRect(&button);
  button_width_ = button.right;
  button_height_ = button.bottom;
  // 3.-4. The buttons, labelled from the layer's system strings.
  cancel_allowed_ = FALSE;
  next_x_ = 0;
  HMODULE labels = LoadLibraryW(u"user32.dll");
  if (!params_.bNoStandardButtons)
    for (int id : Reader_MessageBoxButtonSet(params_.dwStyle)) AddButton(id, labels, u"");
  for (int i = 0; i < 4; ++i) {
    if (!params_.nCustomId[i]) continue;
    AddButton(static_cast<int>(params_.nCustomId[i]), labels,
              Reader_MessageBoxText(params_.lpszCustomText[i], params_.hInstance,
                                    detail::LanguageOf(params_)));
  }
  if (labels) FreeLibrary(labels);
  // 5. A lone OK also takes Esc.
  if (buttons_.size() == 1 && (params_.dwStyle & 0xF) == 0) cancel_allowed_ = TRUE;
  // 6. The buttons' total width.
  const int buttons_width = next_x_;
  int content_width = buttons_width;
  // 7. The text's rectangle within half the work area.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int icon_width = detail::Width(icon_rect_), icon_height = detail::Height(icon_rect_);
  RECT bounds{0, 0, detail::Width(work) / 2 + 80,
              detail::Height(work) - button_gap_ - button_height_};
  if (icon_) bounds.right -= icon_width + icon_gap_;
  text_format_ = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;
  if (HDC screen = GetDC(nullptr)) {
    text_rect_ = detail::MeasureText(screen, message_font_, text_, bounds, text_format_);
    ReleaseDC(nullptr, screen);
  }
  if (right_) text_format_ |= DT_RIGHT;
  content_width = std::max(content_width, detail::Width(text_rect_));
  // 8. The check box's width.
  if (params_.bShowCheckBox) {
    int check_width = 2 * check_height_ + (icon_ ? icon_width : 0);
    if (HDC dc = GetDC(m_hWnd)) {
      check_width += detail::Width(
          detail::MeasureText(dc, button_font_, check_text_, RECT{0, 0, 0, 0}, DT_SINGLELINE));
      ReleaseDC(m_hWnd, dc);
    }
    content_width = std::max(content_width, check_width);
  }
  // 9. Icon beside the text, centred on each other.
  int content_height = detail::Height(text_rect_);
  if (icon_) {
    OffsetRect(&text_rect_, icon_width + icon_gap_, 0);
    if (content_height < icon_height)
      OffsetRect(&text_rect_, 0, (icon_height - content_height) / 2);
    content_height = std::max(content_height, icon_height);
    content_width = std::max(content_width, text_rect_.right);
  }
  content_width = std::max(content_width, buttons_width);
  if (right_) OffsetRect(&text_rect_, content_width - text_rect_.right, 0);
  // 10. The check box row, then the button row.
  int row_y = margins_.top + content_height + text_gap_;
  if (params_.bShowCheckBox) {
    const int left = margins_.left + (icon_ ? icon_width + icon_gap_ : 0);
    RECT check{left, row_y, margins_.left + content_width, row_y + check_height_};
    if (params_.bShowSeparator) {
      separator_y_ = row_y;
      OffsetRect(&check, 0, text_gap_);
    }
    if (check_box_.Create(check_text_.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                          check, this, 0)) {
      SendMessageW(check_box_.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(button_font_), FALSE);
      check_box_.SetCheck(params_.bCheckBoxChecked ? BST_CHECKED : BST_UNCHECKED);
    }
    row_y += check_height_ + text_gap_;
    if (params_.bShowSeparator) row_y += text_gap_;
  }
  // 11. Into the margins.
  OffsetRect(&icon_rect_, margins_.left, margins_.top);
  OffsetRect(&text_rect_, margins_.left, margins_.top);
  // 12. The button row centred; each button keeps its place in the row.
  const int row_width = buttons_width > 0 ? buttons_width - button_gap_ : 0;
  const int row_left =
      margins_.left + (margins_.right + content_width - margins_.left - row_width) / 2;
  int first_x = -1;
  for (const auto& b : buttons_) {
    RECT r{};
    ::GetWindowRect(b->m_hWnd, &r);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    if (first_x < 0) first_x = r.left;
    ::SetWindowPos(b->m_hWnd, nullptr, row_left + r.left - first_x, row_y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // 13. The window around the client area.
  RECT client{0, 0, margins_.left + content_width + margins_.right,
              row_y + button_height_ + margins_.bottom};
  const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
  AdjustWindowRectEx(&client, style | WS_CAPTION, FALSE,
                     static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, detail::Width(client), detail::Height(client),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The text for the session's answerers and accessibility readers.
  CreateWindowExW(0, u"Static", text_.c_str(), WS_CHILD | SS_LEFT, 0, 0, 0, 0, m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(detail::kTextId)), nullptr,
                  nullptr);
  // 14. Without a way to cancel, the Close item and button are grey.
  if (!cancel_allowed_) {
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE))
      EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    UpdateCaptionButtons();
  }
}

void CReader_MessageBox::Centre() {
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT around = area;
  if (params_.hwndOwner && ::IsWindowVisible(params_.hwndOwner) && !IsIconic(params_.hwndOwner))
    ::GetWindowRect(params_.hwndOwner, &around);
  const int width = messagebox_detail::Width(window), height = messagebox_detail::Height(window);
  int x = around.left + (messagebox_detail::Width(around) - width) / 2;
  int y = around.top + (messagebox_detail::Height(around) - height) / 2;
  // Kept on the work area.
  x = std::max<int>(area.left, std::min<int>(x, area.right - width));
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CReader_MessageBox::OnInitDialog() {
  KitDialog::OnInitDialog();
  EnableVisualManagerStyle(!params_.bNoVisualManager,
                           !params_.bNoVisualManager && !params_.bNoVisualManagerFrame);
  ::SetWindowTextW(m_hWnd, caption_.c_str());
  Centre();
  if (default_index_ >= 0 && default_index_ < static_cast<int>(buttons_.size())) {
    ::SetFocus(buttons_[static_cast<size_t>(default_index_)]->m_hWnd);
    return FALSE;
  }
  MessageBeep(params_.dwStyle & messagebox_detail::kIconMask);
  return TRUE;
}

void CReader_MessageBox::DrawMessageText(HDC dc) {
  KitGlobalData& global = KitGlobalData::Get();
  HGDIOBJ old = SelectObject(dc, message_font_);
  SetTextColor(dc, IsVisualManagerStyle() ? global.clrBtnText : global.clrWindowText);
  SetBkMode(dc, TRANSPARENT);
  RECT rect = text_rect_;
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect, text_format_ | DT_NOCLIP);
  SelectObject(dc, old);
}

void CReader_MessageBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  if (icon_) DrawIcon(dc, icon_rect_.left, icon_rect_.top, icon_);
  DrawMessageText(dc);
  if (params_.bShowCheckBox && params_.bShowSeparator && separator_y_ >= 0) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT line{margins_.left, separator_y_ - 1, client.right - margins_.right,
                    separator_y_ + 1};
    KitGlobalData& global = KitGlobalData::Get();
    KitDrawManager(dc).Draw3dRect(line, global.clrBarDkShadow, global.clrBtnHilite);
  }
  EndPaint(m_hWnd, &paint);
}

BOOL CReader_MessageBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  namespace detail = messagebox_detail;
  const int id = LOWORD(wParam);
  // Only clicks, menu items and accelerators; the check box (id 0) is not
  // a command.
  if (id == 0 || (lParam && HIWORD(wParam) != BN_CLICKED))
    return KitDialog::OnCommand(wParam, lParam);
  if (id == detail::kCancel && !cancel_allowed_) return TRUE;
  if (params_.pCheckBoxResult && check_box_.m_hWnd)
    *params_.pCheckBoxResult = check_box_.GetCheck() == BST_CHECKED ? id : 0;
  int result = id;
  if ((params_.dwStyle & 0xF) == 0 && buttons_.size() == 1) result = 1;
  EndDialog(result);
  return TRUE;
}

BOOL CReader_MessageBox::OnHelpInfo(HELPINFO* info) {
  if (!info) return TRUE;
  HELPINFO copy = *info;
  copy.dwContextId = GetWindowContextHelpId(m_hWnd);
  if (params_.lpfnMsgBoxCallback)
    params_.lpfnMsgBoxCallback(&copy);
  else if (params_.hwndOwner)
    SendMessageW(params_.hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&copy));
  return TRUE;
}

std::u16string CReader_MessageBox::CopyText() const {
  return Reader_MessageBoxCopyText(caption_, text_, check_box_.m_hWnd != nullptr, check_text_,
                                   labels_);
}

BOOL CReader_MessageBox::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && (msg->wParam == 'C' || msg->wParam == VK_INSERT) &&
      GetKeyState(VK_CONTROL) < 0 && OpenClipboard(m_hWnd)) {
    const std::u16string text = CopyText();
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* to = GlobalLock(block)) {
        std::memcpy(to, text.c_str(), bytes);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
      } else {
        GlobalFree(block);
      }
    }
    CloseClipboard();
  }
  return KitDialog::PreTranslateMessage(msg);
}
