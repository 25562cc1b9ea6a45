#include "bench/uiprobe_js.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/objects/application/creader_app.h"
#include "scripting/module/cjs_consoledlg.h"
#include "scripting/module/cjs_module.h"
#include "shell/startup/creaderwinapp.h"

namespace uiprobe_js {

constexpr int kUsage = 2, kMissing = 4;
long g_budget = -1;

std::string Narrow(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

int Run(CReaderWinApp* app, const CKL_WideString& script) {
  CReader_App* reader = app ? app->GetReaderApp() : nullptr;
  CJS_Module* module = CJS_Module::FromApp(reader);
  if (!module) {
    std::fprintf(stderr, "uiprobe: the reader has no JavaScript module\n");
    return kMissing;
  }
  UiProbe_ApplyScriptBudget(app);
  CJS_ConsoleDlg* console = module->GetConsole();
  const CKL_WideString before = console ? console->GetOutputText() : CKL_WideString();
  CKL_WideString result;
  if (!CJS_ConsoleDlg::RunScript(reader, script, result)) {
    std::fprintf(stderr, "uiprobe: no script runtime\n");
    return kMissing;
  }
  std::printf("%s\n", Narrow(result).c_str());
  console = module->GetConsole();
  if (!console) return 0;
  CKL_WideString printed = console->GetOutputText().Mid(before.GetLength());
  if (!before.IsEmpty() && printed.Left(2) == u"\r\n") printed = printed.Mid(2);
  if (printed.IsEmpty()) return 0;
  std::string lines = Narrow(printed);
  size_t start = 0;
  while (true) {
    const size_t end = lines.find("\r\n", start);
    std::printf("%s\n", lines.substr(start, end - start).c_str());
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return 0;
}

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

}  // namespace uiprobe_js

bool UiProbe_SetScriptBudget(const std::string& milliseconds) {
  char* end = nullptr;
  const long value = std::strtol(milliseconds.c_str(), &end, 10);
  if (!end || *end || value < 0) return false;
  uiprobe_js::g_budget = value;
  return true;
}

void UiProbe_ApplyScriptBudget(CReaderWinApp* app) {
  if (uiprobe_js::g_budget < 0 || !app) return;
  if (CJS_Module* module = CJS_Module::FromApp(app->GetReaderApp()))
    module->GetHost().SetRunBudget(static_cast<uint32_t>(uiprobe_js::g_budget));
}

bool UiProbe_IsJsCommand(const std::string& word) { return word == "js" || word == "jsfile"; }

bool UiProbe_JsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                       CReaderWinApp* app, int* rc) {
  using namespace uiprobe_js;
  if (!UiProbe_IsJsCommand(cmd)) return false;
  if (i >= words.size()) {
    *rc = kUsage;
    return true;
  }
  std::string text = words[i++];
  if (cmd == "jsfile") {
    std::ifstream in(text, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "uiprobe: cannot read %s\n", text.c_str());
      *rc = kUsage;
      return true;
    }
    text = content.str();
  }
  *rc = Run(app, Wide(text));
  return true;
}
