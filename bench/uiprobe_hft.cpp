#include "bench/uiprobe_hft.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "app/hft/hft_server.h"
#include "app/hft/reader_plugin_abi.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginloader.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"

namespace uiprobe_hft {

constexpr int kUsage = 2, kMissing = 4, kCheckFailed = 7;

CKL_WideString& Folder() {
  static CKL_WideString folder;
  return folder;
}

void LoadFromFolder(CReader_App* app, const CKL_WideString&) {
  CReader_PluginLoader::LoadAll(app, Folder());
}

using CheckProc = int (*)(const char* argument, char* report, int capacity);

}  // namespace uiprobe_hft

void UiProbe_SetPluginFolder(const std::string& folder) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(folder, ignored).string();
  uiprobe_hft::Folder() = CKL_WideString::FromUTF8(absolute.c_str());
  Reader_PluginLoaderHooks hooks;
  hooks.load = uiprobe_hft::LoadFromFolder;
  hooks.unload_all = &CReader_PluginLoader::UnloadAll;
  Reader_SetPluginLoaderHooks(hooks);
}

bool UiProbe_IsHftCommand(const std::string& word) { return word == "hft"; }

bool UiProbe_HftCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                        bool (*is_command)(const std::string&), int* rc) {
  using namespace uiprobe_hft;
  if (cmd != "hft") return false;
  if (i >= words.size()) return *rc = kUsage, true;
  const std::string name = words[i++];
  // The words up to the next command are the check's argument, one a line.
  std::string argument;
  const bool has_argument = i < words.size() && !is_command(words[i]);
  for (bool first = true; i < words.size() && !is_command(words[i]); first = false)
    argument += (first ? "" : "\n") + words[i++];

  // Through the server, as a plug-in reaches another plug-in's table.
  auto* server = reinterpret_cast<Reader_HFTServer*>(HFT_GetServer());
  HFT_NamedTable_Find_Proc find = HFT_ENTRY(server, nullptr, NamedTable, Find);
  HFT_NamedTable_GetEntry_Proc entry = HFT_ENTRY(server, nullptr, NamedTable, GetEntry);
  HFT_Table table = find && entry ? find("HFTTest", 1) : nullptr;
  if (!table) {
    std::fprintf(stderr, "uiprobe: no plug-in published the table HFTTest 1\n");
    return *rc = kMissing, true;
  }
  std::vector<char> report(1 << 20);
  const int capacity = static_cast<int>(report.size());
  auto names = reinterpret_cast<CheckProc>(entry(table, 0));
  if (!names) return *rc = kMissing, true;
  names(nullptr, report.data(), capacity);
  std::istringstream lines(report.data());
  std::string line;
  CheckProc check = nullptr;
  for (int32_t index = 1; std::getline(lines, line); ++index)
    if (line == name) check = reinterpret_cast<CheckProc>(entry(table, index));
  if (!check) {
    std::fprintf(stderr, "uiprobe: the plug-in has no check %s\n", name.c_str());
    return *rc = kMissing, true;
  }
  report[0] = 0;
  const int passed = check(has_argument ? argument.c_str() : nullptr, report.data(), capacity);
  std::fputs(report.data(), stdout);
  *rc = passed ? 0 : kCheckFailed;
  return true;
}

void UiProbe_QueueKey(plat::test::UiSession& ui, UINT vk, UINT modifiers) {
  using plat::test::UiSession;
  std::u16string text;
  if (!modifiers) {
    static constexpr struct {
      UINT vk;
      char16_t text;
    } kTexts[] = {
        {VK_ESCAPE, 0x1b}, {VK_RETURN, u'\r'}, {VK_SPACE, u' '}, {VK_TAB, u'\t'}, {VK_BACK, u'\b'}};
    for (const auto& key : kTexts)
      if (key.vk == vk) text.assign(1, key.text);
    if (vk >= 'A' && vk <= 'Z') text.assign(1, static_cast<char16_t>(vk + 32));
    if (vk >= '0' && vk <= '9') text.assign(1, static_cast<char16_t>(vk));
  }
  static constexpr struct {
    UINT flag, vk;
  } kModifiers[] = {
      {UiSession::kCtrl, VK_CONTROL}, {UiSession::kShift, VK_SHIFT}, {UiSession::kAlt, VK_MENU}};
  for (const auto& m : kModifiers)
    if (modifiers & m.flag) ui.InjectKey(m.vk, true);
  ui.InjectKey(vk, true, text);
  ui.InjectKey(vk, false);
  for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it)
    if (modifiers & it->flag) ui.InjectKey(it->vk, false);
}

namespace uiprobe_hft {

std::string Utf8(const std::u16string& text) {
  return std::string(
      static_cast<const char*>(CKL_WideString::UTF8EncodeToBytes(CKL_WideString(text.c_str()))));
}

BOOL PrintMessageBar(HWND window, LPARAM main_param) {
  auto* bar = FwDynamicDowncast<KitCaptionBar>(FwWnd::FromHandlePermanent(window));
  if (!bar) return TRUE;
  const bool message_mode = bar->IsMessageBarMode();
  if (!message_mode && !bar->GetButtonCommand()) return TRUE;
  const HWND main = reinterpret_cast<HWND>(main_param);
  RECT frame{};
  ::GetWindowRect(main, &frame);
  const RECT button = bar->GetButtonRect();
  POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ::ClientToScreen(window, &centre);
  if (message_mode)
    std::printf("messagebar \"%s\" kind %d", Utf8(bar->GetText()).c_str(), bar->GetKind());
  else
    std::printf("captionbar \"%s\"", Utf8(bar->GetText()).c_str());
  if (bar->GetButtonCommand())
    std::printf(" button %u at %ld %ld%s", bar->GetButtonCommand(),
                static_cast<long>(centre.x - frame.left), static_cast<long>(centre.y - frame.top),
                bar->IsButtonEnabled() ? "" : " disabled");
  std::printf("%s\n", ::IsWindowVisible(window) ? " visible" : "");
  return TRUE;
}

}  // namespace uiprobe_hft

void UiProbe_PrintMessageBars(HWND main) {
  if (main) EnumChildWindows(main, uiprobe_hft::PrintMessageBar, reinterpret_cast<LPARAM>(main));
}
