// The recent-file module (uiprobe's --recent-module): a document-type
// handler of ".rtest" files that takes every such file, and a listener of
// the application's recent-file event. Both log what reaches them.
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_filetypehandler.h"
#include "app/objects/application/creader_module.h"
#include "bench/uimodules/uimodules.h"

namespace recent_module {

std::vector<std::string> g_log;

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

class TestFileHandler : public CReader_FileTypeHandler {
 public:
  int32_t Open(void*, const CKL_WideString& path) override {
    g_log.push_back("handler open " + Narrow(path));
    return 1;
  }
  int32_t CanOpen(void*, const CKL_WideString&) override { return 1; }
  int32_t GetEntryCount() override { return 1; }
  CKL_ByteString GetEntry(int32_t) override {
    return CKL_ByteString("RTEST Files(*.rtest)|*.rtest");
  }
  CKL_WideString GetExtension(void*) override { return CKL_WideString(u".rtest"); }
};

class RecentListener : public CReader_AppEventHandler {
 public:
  void OnRecentFilesChanged(const char16_t* path) override {
    g_log.push_back(path ? "event 6 " + Narrow(CKL_WideString(path)) : std::string("event 6"));
  }
};

// The application keeps both until the process ends, whatever the order
// of the shutdown.
TestFileHandler g_handler;
RecentListener g_listener;

class RecentModule : public CReader_Module {
 public:
  explicit RecentModule(CReader_App* app) {
    app->RegisterFileTypeHandler(&g_handler);
    app->RegisterAppEventHandler(&g_listener);
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("RecentProbe"); }
};

CReader_Module* MakeRecentModule(HINSTANCE, CReader_App* app) { return new RecentModule(app); }

}  // namespace recent_module

void UiModules_InstallRecentModule() {
  Reader_AddTestModuleFactory(recent_module::MakeRecentModule);
}

std::vector<std::string> UiModules_TakeRecentLog() {
  std::vector<std::string> log;
  log.swap(recent_module::g_log);
  return log;
}
