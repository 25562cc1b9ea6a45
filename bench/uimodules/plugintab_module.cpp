// A test module that opens plug-in tabs the way a plug-in does, through the
// application object's two entries (a close record, or a window handler
// with a path), and logs every call the program makes back into it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_plugintab.h"
#include "bench/uimodules/uimodules.h"

namespace plugintab_module {

std::vector<std::string>& Log() {
  static std::vector<std::string> lines;
  return lines;
}

void Append(const std::string& line) { Log().push_back(line); }

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(CKL_WideString::UTF8EncodeToBytes(text)));
}

// Logs each call with the tab's name; the view handle only as whether it
// is there.
class RecordingHandler : public CReader_PluginWndHandler {
 public:
  explicit RecordingHandler(std::string name) : name_(std::move(name)) {}
  void OnActivate(HWND view) override { Append(name_ + " OnActivate" + Has(view)); }
  void OnDeactivate(HWND view) override { Append(name_ + " OnDeactivate" + Has(view)); }
  void OnSize(HWND view, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    char text[96];
    std::snprintf(text, sizeof text, " OnSize %d %d %d %d", left, top, right, bottom);
    Append(name_ + text + Has(view));
  }
  void OnSetFocus(HWND view, int32_t reserved) override {
    Append(name_ + " OnSetFocus " + std::to_string(reserved) + Has(view));
  }
  void OnClose(HWND view) override { Append(name_ + " OnClose" + Has(view)); }

 private:
  static std::string Has(HWND view) { return view ? " view" : " noview"; }
  std::string name_;
};

// The user data of a close record: the tab's name and the answer.
struct CloseAnswer {
  std::string name;
  int32_t answer = 1;
};

int32_t OnCloseCallback(void* user_data, HWND view) {
  auto* answer = static_cast<CloseAnswer*>(user_data);
  Append("callback " + answer->name + (view ? " view" : " noview"));
  return answer->answer;
}

class PluginTabModule : public CReader_Module {
 public:
  explicit PluginTabModule(CReader_App* app) : app_(app) { Instance() = this; }
  void Release() override {
    if (Instance() == this) Instance() = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ProbePluginTabs"); }

  static PluginTabModule*& Instance() {
    static PluginTabModule* module = nullptr;
    return module;
  }

  HWND OpenWithRecord(const CKL_WideString& title, int32_t size, int32_t answer) {
    // The plug-in's record: the frame copies it, so it may go at once.
    answers_.push_back(std::make_unique<CloseAnswer>(CloseAnswer{Narrow(title), answer}));
    CReader_PluginCloseInfo record{size, answers_.back().get(), &OnCloseCallback};
    return app_->OpenPluginTab(title, 1, size < 0 ? nullptr : &record);
  }
  HWND OpenWithHandler(const CKL_WideString& title, const CKL_WideString& path) {
    handlers_.push_back(std::make_unique<RecordingHandler>(Narrow(title)));
    const char16_t* text = path.IsEmpty() ? nullptr : static_cast<const char16_t*>(path);
    return reinterpret_cast<HWND>(app_->OpenPluginView(
        title, const_cast<char16_t*>(text), 1, reinterpret_cast<intptr_t>(handlers_.back().get())));
  }

 private:
  CReader_App* app_;
  // A plug-in keeps its handlers and answers for the run.
  std::vector<std::unique_ptr<RecordingHandler>> handlers_;
  std::vector<std::unique_ptr<CloseAnswer>> answers_;
};

CReader_Module* MakePluginTabModule(HINSTANCE, CReader_App* app) {
  return new PluginTabModule(app);
}

}  // namespace plugintab_module

void UiModules_InstallPluginTabs() {
  Reader_AddTestModuleFactory(plugintab_module::MakePluginTabModule);
}

HWND UiModules_OpenPluginTabWithRecord(const CKL_WideString& title, int32_t size, int32_t answer) {
  auto* module = plugintab_module::PluginTabModule::Instance();
  return module ? module->OpenWithRecord(title, size, answer) : nullptr;
}

HWND UiModules_OpenPluginTabWithHandler(const CKL_WideString& title, const CKL_WideString& path) {
  auto* module = plugintab_module::PluginTabModule::Instance();
  return module ? module->OpenWithHandler(title, path) : nullptr;
}

std::vector<std::string> UiModules_TakePluginTabLog() {
  std::vector<std::string> lines;
  lines.swap(plugintab_module::Log());
  return lines;
}
