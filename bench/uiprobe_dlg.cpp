#include "bench/uiprobe_dlg.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace uiprobe_dlg {

constexpr int kScriptFailed = 6;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitActions(const std::string& actions) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(actions);
  while (std::getline(in, piece, ';'))
    if (!Trim(piece).empty()) out.push_back(Trim(piece));
  return out;
}

std::u16string Wide(const std::string& text) {
  return std::u16string(CKL_WideString::FromUTF8(text.c_str()));
}

std::string Narrow(const std::u16string& text) {
  CKL_WideString wide(text.c_str());
  return std::string(static_cast<const char*>(wide.UTF8Encode()));
}

std::u16string ClassOf(HWND hwnd) {
  char16_t buffer[64] = {};
  GetClassNameW(hwnd, reinterpret_cast<LPWSTR>(buffer), 64);
  return buffer;
}

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[2048] = {};
  GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 2048);
  return buffer;
}

// The text a user reads in the control: an edit's first line; a check
// box or radio button adds its state, "[x]" or "[ ]".
std::string ReadableText(HWND control) {
  std::u16string text = TextOf(control);
  if (ClassOf(control) == u"Edit") {
    const size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos) text.resize(end);
  }
  std::string out = Narrow(text);
  if (ClassOf(control) == u"Button") {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & 0x0F;
    const bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                           type == BS_3STATE || type == BS_AUTO3STATE;
    if (checkable) out += SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? " [x]" : " [ ]";
  }
  return out;
}

POINT Centre(HWND control) {
  RECT rect{};
  GetClientRect(control, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

int Fail(const std::string& action, const char* why) {
  std::fprintf(stderr, "uiprobe: dlg action \"%s\": %s\n", action.c_str(), why);
  std::fflush(stdout);
  std::fflush(stderr);
  return kScriptFailed;
}

// The control of an action that acts on it: present, visible and enabled.
HWND UsableControl(HWND dialog, int id, const std::string& action, int* rc) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    *rc = Fail(action, "no such control");
    return nullptr;
  }
  if (!IsWindowEnabled(control) || !IsWindowVisible(control)) {
    *rc = Fail(action, "the control is disabled or hidden");
    return nullptr;
  }
  return control;
}

// Chooses the list or combo item with that text, as a user's pick: the
// selection, then the notification its owner gets.
bool SelectItem(HWND control, const std::u16string& text) {
  const bool combo = ClassOf(control) == u"ComboBox";
  const UINT find = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
  const LRESULT index =
      SendMessageW(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) return false;
  SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  const int id = GetDlgCtrlID(control);
  SendMessageW(GetParent(control), WM_COMMAND,
               MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(control));
  return true;
}

}  // namespace uiprobe_dlg

int UiProbe_RunDlgScript(plat::test::UiSession& ui, HWND dialog, const std::string& actions,
                         const UiProbe_KeyParser& parse_key) {
  using namespace uiprobe_dlg;
  ui.RunUntilIdle();
  for (const std::string& action : SplitActions(actions)) {
    std::istringstream words(action);
    std::string verb;
    words >> verb;
    std::string first;
    words >> first;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    const int id = std::atoi(first.c_str());
    int rc = 0;
    if (verb == "select" || verb == "check" || verb == "click" || verb == "text" ||
        verb == "press") {
      HWND control = UsableControl(dialog, id, action, &rc);
      if (!control) return rc;
      if (verb == "select") {
        if (!SelectItem(control, Wide(rest))) return Fail(action, "no item has that text");
      } else if (verb == "text") {
        ui.Click(control, Centre(control));
        if (ClassOf(control) == u"ComboBox")
          SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
        else
          SendMessageW(control, EM_SETSEL, 0, -1);
        ui.Key(VK_DELETE);
        ui.Type(Wide(rest));
      } else {
        ui.Click(control, Centre(control));
      }
      ui.RunUntilIdle();
      if (verb == "press") return 0;
    } else if (verb == "read") {
      HWND control = GetDlgItem(dialog, id);
      if (!control) return Fail(action, "no such control");
      std::printf("ctrl %d: %s\n", id, ReadableText(control).c_str());
    } else if (verb == "key") {
      UINT vk = 0, modifiers = 0;
      if (!parse_key(first, &vk, &modifiers)) return Fail(action, "unknown key");
      ui.Key(vk, modifiers);
      ui.RunUntilIdle();
    } else if (verb == "shot") {
      if (!plat::test::UiSession::SavePng(ui.Capture(dialog, plat::test::UiSession::kWindow),
                                          first))
        return Fail(action, "the picture could not be written");
    } else if (verb == "settle") {
      ui.RunUntilIdle();
    } else if (verb == "advance") {
      ui.Advance(std::strtoull(first.c_str(), nullptr, 10));
    } else if (verb == "until" || verb == "untilnot") {
      HWND control = GetDlgItem(dialog, id);
      if (!control) return Fail(action, "no such control");
      const std::string prefix = rest;
      const bool begins = verb == "until";
      const bool reached =
          ui.RunUntil([control, &prefix,
                       begins] { return (ReadableText(control).rfind(prefix, 0) == 0) == begins; },
                      std::chrono::seconds(30));
      if (!reached) return Fail(action, begins ? "the text never began so" : "the text stayed so");
    } else {
      return Fail(action, "unknown action");
    }
  }
  return 0;
}
