#include "bench/uiprobe_policies.h"

#include <cstdio>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace uiprobe_policies {

constexpr int kUsage = 2, kMissing = 4;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

int PrintButtons(CReaderWinApp* app, const std::string& name) {
  CReader_App* reader = app->GetReaderApp();
  CReader_UIManager* ui = reader ? reader->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(CKL_ByteString(name.c_str()), nullptr) : nullptr;
  if (!toolbar) return kMissing;
  for (int32_t b = 0; b < toolbar->GetButtonCount(); ++b)
    if (CReader_ToolButton* button = toolbar->GetButton(b))
      std::printf("button: %s %s\n", static_cast<const char*>(button->GetName()),
                  button->IsButtonVisible() ? "shown" : "hidden");
  return 0;
}

int PrintMenuItem(CReaderWinApp* app, const std::string& name) {
  CMainFrame* frame = app->GetMainFrame();
  CReader_MenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(CKL_ByteString(name.c_str()), true) : nullptr;
  if (!item) return kMissing;
  std::printf("item: %s %s\ntitle: %s\ntooltip: %s\n", name.c_str(),
              item->IsVisible() ? "shown" : "hidden", Utf8(item->GetTitle()).c_str(),
              Utf8(item->GetTooltip()).c_str());
  return 0;
}

}  // namespace uiprobe_policies

bool UiProbe_PolicyOption(const std::string& w) {
  if (w != "--policy-items") return false;
  UiModules_InstallPolicyItems();
  return true;
}

bool UiProbe_IsPolicyCommand(const std::string& word) {
  return word == "buttons" || word == "menuitem";
}

bool UiProbe_PolicyCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReaderWinApp* app, int* rc) {
  using namespace uiprobe_policies;
  if (!UiProbe_IsPolicyCommand(cmd)) return false;
  if (i >= words.size()) {
    *rc = kUsage;
    return true;
  }
  const std::string& name = words[i++];
  *rc = cmd == "buttons" ? PrintButtons(app, name) : PrintMenuItem(app, name);
  return true;
}
