#include "app/chrome/reader_messagebox.h"

#include <string>
#include <vector>

#include "app/chrome/reader_dialogtemplate.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace {

constexpr UINT kProgramNameString = 62011;
constexpr int kCheckBoxId = 1000;

struct BoxButton {
  int id;
  const char16_t* label;
};

std::vector<BoxButton> ButtonsOf(uint32_t style) {
  switch (style & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
      return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
    default:
      return {{IDOK, u"OK"}};
  }
}

using BoxTemplate = Reader_DialogTemplate;

struct BoxState {
  Reader_MessageBoxCheck* check;
};

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* state = reinterpret_cast<BoxState*>(lParam);
    if (state->check)
      CheckDlgButton(dialog, kCheckBoxId, state->check->state ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    int id = LOWORD(wParam);
    if (id == kCheckBoxId) return FALSE;
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (state && state->check)
      state->check->state = IsDlgButtonChecked(dialog, kCheckBoxId) == BST_CHECKED ? 1 : 0;
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

// Lines of about 60 characters, at least one.
short TextLines(const std::u16string& text) {
  int lines = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find(u'\n', start);
    size_t length = (end == std::u16string::npos ? text.size() : end) - start;
    lines += 1 + static_cast<int>(length / 60);
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return static_cast<short>(std::min(lines, 40));
}

}  // namespace

int32_t Reader_KitMessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                             uint32_t style, Reader_MessageBoxCheck* check) {
  std::u16string message = static_cast<const char16_t*>(text);
  std::vector<BoxButton> buttons = ButtonsOf(style);
  const short width = 260;
  const short text_height = static_cast<short>(8 * TextLines(message));
  short y = static_cast<short>(10 + text_height + 8);
  const short check_y = y;
  if (check) y = static_cast<short>(y + 14);
  const short height = static_cast<short>(y + 14 + 8);

  BoxTemplate box(width, height, static_cast<const char16_t*>(caption));
  box.Item(0x0082, message, SS_LEFT, 0xFFFF, 10, 10, width - 20, text_height);
  if (check) {
    DWORD flags = check->flags ? check->flags : BS_AUTOCHECKBOX;
    box.Item(0x0080, static_cast<const char16_t*>(check->text), flags | WS_TABSTOP, kCheckBoxId, 10,
             check_y, width - 20, 10);
  }
  size_t default_index = (style >> 8) & 0xF;
  if (default_index >= buttons.size()) default_index = 0;
  short x = static_cast<short>(width - 10 - 55 * static_cast<short>(buttons.size()));
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD button_style = (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
    box.Item(0x0080, buttons[i].label, button_style, static_cast<WORD>(buttons[i].id),
             static_cast<short>(x + 55 * static_cast<short>(i)), y, 50, 14);
  }
  BoxState state{check};
  INT_PTR result =
      DialogBoxIndirectParamW(nullptr, box.Get(), owner, BoxProc, reinterpret_cast<LPARAM>(&state));
  return result < 0 ? IDCANCEL : static_cast<int32_t>(result);
}

int32_t Reader_OwnMessageBox(HWND owner, const CKL_WideString& text, uint32_t style) {
  CKL_WideString name;
  Reader_LoadString(name, kProgramNameString);
  return MessageBoxW(owner, static_cast<const char16_t*>(text), static_cast<const char16_t*>(name),
                     style);
}

HWND Reader_MessageBoxOwnerFromActive(HWND main_frame) {
  HWND active = GetActiveWindow();
  if (!active) return nullptr;
  // Kit popups register their class once the menu kit is linked.
  if (const FwRuntimeClass* popup_class = FwRuntimeClass::FromName("KitPopupMenu")) {
    FwWnd* window = FwWnd::FromHandlePermanent(active);
    if (window && window->GetRuntimeClass()->IsDerivedFrom(popup_class)) return main_frame;
  }
  return active;
}
