#include "platform/testing/controls_session.h"

#include <gtest/gtest.h>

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

bool IsMessageBox(HWND hwnd) { return GetDlgItem(hwnd, kMsgBoxTextId) != nullptr; }

std::vector<int> ButtonIds(HWND box) {
  std::vector<int> ids;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char16_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (std::u16string(cls) == u"Button") ids.push_back(GetDlgCtrlID(c));
  }
  return ids;
}

std::string Describe(HWND box) {
  char16_t caption[256] = {}, text[1024] = {};
  GetWindowTextW(box, caption, 256);
  GetDlgItemTextW(box, kMsgBoxTextId, text, 1024);
  std::string out = "caption \"" + Narrow(caption) + "\", text \"" + Narrow(text) + "\", buttons";
  for (int id : ButtonIds(box)) {
    char16_t label[64] = {};
    GetDlgItemTextW(box, id, label, 64);
    out += " " + std::to_string(id) + " \"" + Narrow(label) + "\"";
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
    if (!message.empty()) {
      char16_t text[4096] = {};
      GetDlgItemTextW(hwnd, kMsgBoxTextId, text, 4096);
      if (message != text) return false;
    }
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

UiSession::ModalAction PressButton(int id) {
  return [id](UiSession& ui, HWND dialog) {
    HWND button = GetDlgItem(dialog, id);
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
  return [result](UiSession&, HWND dialog) { EndDialog(dialog, result); };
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
