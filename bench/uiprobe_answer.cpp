#include "bench/uiprobe_answer.h"

#include <cstdlib>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_widestring.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace uiprobe_answer {

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[1024] = {};
  GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 1024);
  return buffer;
}

std::u16string ClassOf(HWND hwnd) {
  char16_t buffer[64] = {};
  GetClassNameW(hwnd, reinterpret_cast<LPWSTR>(buffer), 64);
  return buffer;
}

// A whole decimal number above 0, else 0.
unsigned long NumberOf(const std::string& word) {
  if (word.empty() || word.size() > 9) return 0;
  for (char c : word)
    if (c < '0' || c > '9') return 0;
  return std::strtoul(word.c_str(), nullptr, 10);
}

// The message box's text control; a dialog from a template may carry a
// static of the same id (-1), so the template decides. The store's message
// box (template 1202) holds its message in its hidden edit 1593.
HWND MessageTextOf(HWND window) {
  const auto id = plat::GetDialogTemplateSource(window).id;
  if (id == 1202) return GetDlgItem(window, 1593);
  return id == 0 ? GetDlgItem(window, plat::kMsgBoxTextId) : nullptr;
}

bool IsEdit(HWND hwnd) { return hwnd && ClassOf(hwnd) == u"Edit"; }

// The dialog's edit that takes typed text: the focused one, else the first.
HWND EditOf(HWND window) {
  HWND focus = GetFocus();
  if (IsEdit(focus) && IsChild(window, focus)) return focus;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsEdit(child)) return child;
  return focus;
}

}  // namespace uiprobe_answer

bool UiProbe_IsMessageBox(HWND window) { return uiprobe_answer::MessageTextOf(window) != nullptr; }

HWND UiProbe_MessageText(HWND window) { return uiprobe_answer::MessageTextOf(window); }

std::u16string UiProbe_MessageString(HWND window) {
  using namespace uiprobe_answer;
  HWND message = MessageTextOf(window);
  std::u16string text = message ? TextOf(message) : std::u16string();
  // The store box's edit holds its lines with CR LF: the message as given.
  if (plat::GetDialogTemplateSource(window).id == 1202)
    for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.erase(at, 1);
  return text;
}

bool UiProbe_AnswerMatches(const std::string& match, HWND window) {
  using namespace uiprobe_answer;
  HWND message = MessageTextOf(window);
  const std::u16string caption = TextOf(window);
  const std::u16string text = UiProbe_MessageString(window);
  std::u16string wanted(CKL_WideString::FromUTF8(match.c_str()));
  if (match.rfind("TEXT", 0) == 0) {
    const unsigned long id = NumberOf(match.substr(4));
    if (!id) return false;
    CKL_WideString loaded;
    Reader_LoadString(loaded, static_cast<UINT>(id));
    if (loaded.IsEmpty()) return false;
    wanted = static_cast<const char16_t*>(loaded);
  } else if (const unsigned long id = NumberOf(match); id && !message) {
    if (plat::GetDialogTemplateSource(window).id == id) return true;
  }
  // The store's box keeps its lines with CR LF whatever breaks the program
  // gave: a bare LF and CR LF both match.
  if (message && plat::GetDialogTemplateSource(window).id == 1202) {
    const CKL_WideString given(wanted.c_str(), static_cast<int>(wanted.size()));
    const std::u16string normalised(CReader_StoreMessageBox::NormaliseLineBreaks(given));
    if (normalised == TextOf(message)) return true;
  }
  return wanted == caption || (message && wanted == text);
}

void UiProbe_Answer(HWND window, int id, const std::u16string& text) {
  using namespace uiprobe_answer;
  const bool message_box = UiProbe_IsMessageBox(window);
  if (!text.empty())
    if (HWND edit = EditOf(window)) SetWindowTextW(edit, text.c_str());
  // The store's box answers through its own buttons: the one that gives
  // the system box's answer id.
  if (message_box && plat::GetDialogTemplateSource(window).id == 1202) {
    if (const int store_button = CReader_StoreMessageBox::ButtonForAnswer(window, id)) {
      SendMessageW(GetDlgItem(window, store_button), BM_CLICK, 0, 0);
      return;
    }
  }
  HWND button = message_box ? nullptr : GetDlgItem(window, id);
  if (button && ClassOf(button) == u"Button") {
    SendMessageW(button, BM_CLICK, 0, 0);
    return;
  }
  EndDialog(window, id);
}
