#include "bench/uiprobe_plugtab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/core/config/creader_preferences.h"
#include "bench/uimodules/uimodules.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_view.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace uiprobe_plugtab {

constexpr int kUsage = 2, kMissing = 4;

// Save, Print, Zoom To, Actual Size, Fit Page, 100%, first and next page.
constexpr UINT kUpdatedCommands[] = {57603, 57607, 2225, 2226, 2227, 2251, 2213, 2215};

std::string Narrow(const std::u16string& text) {
  return std::string(
      static_cast<const char*>(CKL_WideString::UTF8EncodeToBytes(CKL_WideString(text.c_str()))));
}

CKL_WideString Wide(const std::string& text) { return CKL_WideString::FromUTF8(text.c_str()); }

double EmptyLookup(const char16_t*, intptr_t, intptr_t) { return 0; }

double TextLookup(const char16_t* path, intptr_t buffer, intptr_t capacity) {
  std::u16string text = u"Shelf of ";
  const std::u16string full(path);
  text += full.substr(full.find_last_of(u"/\\") + 1);
  auto* out = reinterpret_cast<char16_t*>(buffer);
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
  return 0;
}

// The update pass's answer for one command, through the main frame's
// routing as a menu item gets it.
class RecordingCmdUI : public FwCmdUI {
 public:
  void Enable(BOOL on) override {
    enabled = on;
    FwCmdUI::Enable(on);
  }
  void SetText(const char16_t* value) override {
    text = value ? value : u"";
    FwCmdUI::SetText(value);
  }
  BOOL enabled = TRUE;
  std::u16string text;
};

std::vector<KitMDIChildWnd*> Tabs(CMainFrame* main) { return main->m_wndClientArea.GetChildren(); }

const char* KindOf(KitMDIChildWnd* frame) {
  if (FwDynamicDowncast<CReader_PluginChildFrame>(frame)) return "plugin";
  if (FwDynamicDowncast<CPDFChildFrame>(frame)) return "pdf";
  return "other";
}

bool ParseIndex(const std::string& word, size_t count, size_t* index) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end || v < 0) return false;
  *index = static_cast<size_t>(v);
  return *index < count;
}

int Run(const std::vector<std::string>& words, size_t& i, plat::test::UiSession& ui,
        CReaderWinApp* app) {
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!main || i >= words.size()) return kMissing;
  const std::string sub = words[i++];
  auto need = [&](size_t n) { return i + n <= words.size(); };
  if (sub == "record" && need(3)) {
    const HWND view = UiModules_OpenPluginTabWithRecord(
        Wide(words[i]), std::atoi(words[i + 1].c_str()), std::atoi(words[i + 2].c_str()));
    i += 3;
    ui.Settle();
    return view ? 0 : kMissing;
  }
  if (sub == "handler" && need(2)) {
    const HWND view = UiModules_OpenPluginTabWithHandler(
        Wide(words[i]), words[i + 1] == "-" ? CKL_WideString() : Wide(words[i + 1]));
    i += 2;
    ui.Settle();
    return view ? 0 : kMissing;
  }
  if (sub == "titles" && need(1)) {
    const std::string& mode = words[i++];
    main->SetTitleLookup(mode == "empty" ? &EmptyLookup : mode == "text" ? &TextLookup : nullptr);
    return 0;
  }
  if (sub == "tabs") {
    FwMDIChildWnd* active = main->MDIGetActive();
    const std::vector<KitMDIChildWnd*> tabs = Tabs(main);
    for (size_t t = 0; t < tabs.size(); ++t)
      std::printf("tab %zu: %s %s%s\n", t, Narrow(tabs[t]->GetFrameText()).c_str(), KindOf(tabs[t]),
                  tabs[t] == active ? " active" : "");
    return 0;
  }
  if (sub == "log") {
    for (const std::string& line : UiModules_TakePluginTabLog()) std::printf("%s\n", line.c_str());
    return 0;
  }
  if ((sub == "activate" || sub == "close" || sub == "closedoc") && need(1)) {
    const std::vector<KitMDIChildWnd*> tabs = Tabs(main);
    size_t index = 0;
    if (!ParseIndex(words[i++], tabs.size(), &index)) return kMissing;
    KitMDIChildWnd* frame = tabs[index];
    if (sub == "activate") {
      main->MDIActivate(frame);
    } else if (sub == "close") {
      ::SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
    } else {
      FwView* view = frame->GetActiveView();
      FwDocument* document = view ? view->GetDocument() : nullptr;
      if (!document) return kMissing;
      document->OnCloseDocument();
    }
    ui.Settle();
    return 0;
  }
  if (sub == "closeall" && need(1)) {
    const int result = main->CloseAllDocuments(std::atoi(words[i++].c_str()));
    ui.Settle();
    std::printf("closeall: %d\n", result);
    return 0;
  }
  if (sub == "update" && i < words.size() && !words[i].empty() &&
      words[i].find_first_not_of("0123456789") == std::string::npos) {
    RecordingCmdUI state;
    state.m_nID = static_cast<UINT>(std::strtoul(words[i++].c_str(), nullptr, 10));
    state.DoUpdate(main, TRUE);
    std::printf("update %u %s \"%s\"\n", state.m_nID, state.enabled ? "on" : "off",
                Narrow(state.text).c_str());
    return 0;
  }
  if (sub == "update") {
    for (UINT id : kUpdatedCommands) {
      RecordingCmdUI state;
      state.m_nID = id;
      state.DoUpdate(main, TRUE);
      std::printf("update %u %s\n", id, state.enabled ? "on" : "off");
    }
    return 0;
  }
  if (sub == "restore") {
    ::ShowWindow(main->m_hWnd, SW_RESTORE);
    ui.Settle();
    return 0;
  }
  if (sub == "focus") {
    FwMDIChildWnd* active = main->MDIGetActive();
    FwView* view = active ? active->GetActiveView() : nullptr;
    if (!view) return kMissing;
    ::SetFocus(main->m_hWnd);
    ::SetFocus(view->m_hWnd);
    ui.Settle();
    return 0;
  }
  if (sub == "pref" && need(2)) {
    CReader_Preferences& preferences = Reader_GetPreferences();
    const std::string& name = words[i];
    const int value = std::atoi(words[i + 1].c_str());
    i += 2;
    if (name == "closetabs")
      preferences.bPromptCloseTabs = value;
    else if (name == "close")
      preferences.bPromptClose = value;
    else
      return kUsage;
    return 0;
  }
  return kUsage;
}

}  // namespace uiprobe_plugtab

bool UiProbe_IsPlugTabCommand(const std::string& word) { return word == "plugtab"; }

bool UiProbe_PlugTabCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, plat::test::UiSession& ui, CReaderWinApp* app, int* rc) {
  if (cmd != "plugtab") return false;
  *rc = uiprobe_plugtab::Run(words, i, ui, app);
  return true;
}
