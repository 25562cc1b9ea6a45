#include "platform/testing/controls_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/controls/controls_api.h"

namespace plat::test {
namespace {

struct BoxLog {
  std::mutex mutex;
  // A session is told by its folder too: a new one may take the address of
  // the last.
  const UiSession* session = nullptr;
  std::string folder;
  std::vector<MessageBoxRecord> boxes;
};
BoxLog& Log() {
  static auto* log = new BoxLog;
  return *log;
}

// Starts watching boxes for this session (a new session starts a new list).
void Watch(UiSession& ui) {
  RegisterSystemControls();
  BoxLog& log = Log();
  {
    std::lock_guard<std::mutex> lock(log.mutex);
    if (log.session == &ui && log.folder == ui.SessionFolder()) return;
    log.session = &ui;
    log.folder = ui.SessionFolder();
    log.boxes.clear();
  }
  SetMessageBoxObserver([](const MessageBoxRecord& r) {
    BoxLog& l = Log();
    std::lock_guard<std::mutex> lock(l.mutex);
    for (MessageBoxRecord& known : l.boxes) {
      if (known.hwnd == r.hwnd && known.answer == 0) {
        known = r;
        return;
      }
    }
    l.boxes.push_back(r);
  });
}

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The program's own message boxes are told by what they report; a dialog
// from a template may carry a static of the system box's text id (-1).
bool IsOwnMessageBox(HWND hwnd) { return GetOwnMessageBox(hwnd, nullptr); }

bool IsMessageBox(HWND hwnd) {
  return IsOwnMessageBox(hwnd) || GetDlgItem(hwnd, kMsgBoxTextId) != nullptr;
}

std::u16string BoxText(HWND box) {
  MessageBoxRecord own;
  if (GetOwnMessageBox(box, &own)) return own.text;
  char16_t text[4096] = {};
  GetDlgItemTextW(box, kMsgBoxTextId, text, 4096);
  return text;
}

// The answers a box offers: an own box's as it reported them, the system
// box's by its buttons' ids.
std::vector<int> ButtonIds(HWND box) {
  MessageBoxRecord own;
  if (GetOwnMessageBox(box, &own)) return own.buttons;
  std::vector<int> ids;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char16_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (std::u16string(cls) == u"Button") ids.push_back(GetDlgCtrlID(c));
  }
  return ids;
}

std::string Describe(HWND box) {
  char16_t caption[256] = {};
  GetWindowTextW(box, caption, 256);
  std::string out =
      "caption \"" + Narrow(caption) + "\", text \"" + Narrow(BoxText(box)) + "\", buttons";
  MessageBoxRecord own;
  const bool is_own = GetOwnMessageBox(box, &own);
  const std::vector<int> ids = ButtonIds(box);
  for (size_t i = 0; i < ids.size(); ++i) {
    char16_t label[64] = {};
    if (is_own && i < own.labels.size())
      std::char_traits<char16_t>::copy(label, own.labels[i].c_str(),
                                       std::min<size_t>(own.labels[i].size(), 63));
    else
      GetDlgItemTextW(box, ids[i], label, 64);
    out += " " + std::to_string(ids[i]) + " \"" + Narrow(label) + "\"";
  }
  return out;
}

void ClickCentre(UiSession& ui, HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ui.Click(control, {r.right / 2, r.bottom / 2});
}

}  // namespace

void AnswerMessageBox(UiSession& ui, const WindowMatch& match, int id) {
  Watch(ui);
  WindowMatch m = match;
  m.class_name = u"#32770";
  const std::u16string message = match.text;
  m.text.clear();
  auto outer = match.predicate;
  m.predicate = [message, outer](HWND hwnd) {
    if (!IsMessageBox(hwnd)) return false;
    if (!message.empty() && message != BoxText(hwnd)) return false;
    return !outer || outer(hwnd);
  };
  ui.OnModal(m, [id](UiSession& s, HWND box) {
    const std::vector<int> ids = ButtonIds(box);
    const bool has = std::find(ids.begin(), ids.end(), id) != ids.end();
    const bool has_cancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
    if (!has) {
      ADD_FAILURE() << "the message box has no button " << id << ": " << Describe(box);
      EndDialog(box, ids.empty() ? 0 : ids.front());
      return;
    }
    // An own box's answer is a click on the control that gives it.
    if (const int control = OwnMessageBoxControl(box, id)) {
      ClickCentre(s, GetDlgItem(box, control));
      return;
    }
    if (id == IDCANCEL && has_cancel) {
      s.Key(VK_ESCAPE);
      return;
    }
    ClickCentre(s, GetDlgItem(box, id));
  });
}

std::vector<MessageBoxRecord> MessageBoxes(UiSession& ui) {
  Watch(ui);
  std::lock_guard<std::mutex> lock(Log().mutex);
  return Log().boxes;
}

std::string MessageBoxText(const MessageBoxRecord& box) {
  std::string out = "\"" + Narrow(box.caption) + "\" \"" + Narrow(box.text) + "\" [";
  for (size_t i = 0; i < box.labels.size(); ++i) out += (i ? " " : "") + Narrow(box.labels[i]);
  return out + "] -> " + std::to_string(box.answer);
}

bool IsAnyMessageBox(HWND box) { return IsMessageBox(box); }

std::u16string MessageBoxMessage(HWND box) { return BoxText(box); }

std::vector<int> MessageBoxAnswers(HWND box) { return ButtonIds(box); }

UiSession::ModalAction PressButton(int id) {
  return [id](UiSession& ui, HWND dialog) {
    // On the program's own message box the id is the answer wanted.
    const int own = OwnMessageBoxControl(dialog, id);
    HWND button = GetDlgItem(dialog, own ? own : id);
    if (!button) {
      ADD_FAILURE() << "the dialog has no control " << id;
      return;
    }
    ClickCentre(ui, button);
  };
}

UiSession::ModalAction SetItemText(int id, const std::u16string& text) {
  return [id, text](UiSession& ui, HWND dialog) {
    if (!SetDlgItemTextW(dialog, id, text.c_str())) ADD_FAILURE() << "no control " << id;
    ui.RunUntilIdle();
  };
}

UiSession::ModalAction CheckButton(int id, UINT state) {
  return [id, state](UiSession& ui, HWND dialog) {
    if (!CheckDlgButton(dialog, id, state)) ADD_FAILURE() << "no control " << id;
    ui.RunUntilIdle();
  };
}

UiSession::ModalAction EndWith(INT_PTR result) {
  return [result](UiSession&, HWND dialog) {
    // The program's own message box ends through the control that gives
    // the answer, so that it reports it.
    if (const int own = OwnMessageBoxControl(dialog, static_cast<int>(result))) {
      SendMessageW(GetDlgItem(dialog, own), BM_CLICK, 0, 0);
      return;
    }
    EndOwnMessageBox(dialog, static_cast<int>(result));
    EndDialog(dialog, result);
  };
}

UiSession::ModalAction Steps(std::vector<UiSession::ModalAction> actions) {
  return [actions = std::move(actions)](UiSession& ui, HWND dialog) {
    for (const auto& a : actions) {
      if (!IsWindow(dialog)) return;
      a(ui, dialog);
    }
  };
}

WindowMatch FromTemplate(uint32_t id, HMODULE module) {
  WindowMatch m;
  m.predicate = [id, module](HWND hwnd) {
    const DialogTemplateSource s = GetDialogTemplateSource(hwnd);
    return s.id == id && (!module || s.module == module);
  };
  return m;
}

}  // namespace plat::test
