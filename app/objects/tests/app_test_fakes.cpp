#include "app/objects/tests/app_test_fakes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/core/config/reader_language.h"

namespace app_test {

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void Log(std::string entry) { Trace().push_back(std::move(entry)); }

void FakeFrameHost::PostToolSwitch(CReader_Tool* tool, intptr_t arg) {
  posted.emplace_back(tool, arg);
}

void FakeFrameHost::SwitchTool(CReader_Tool* tool, intptr_t arg) {
  CReader_Tool* old = Reader_GetCurrentToolPointer();
  Reader_SetCurrentToolPointer(nullptr);
  if (tool != old && old) old->Deactivate();
  previous_ = old;
  Reader_SetCurrentToolPointer(tool);
  if (tool != old) {
    if (tool) tool->Activate(arg);
    app_->FireCurrentToolChanged(old, tool);
  }
}

void FakeFrameHost::RunPosted() {
  const auto pending = std::move(posted);
  posted.clear();
  for (const auto& [tool, arg] : pending) SwitchTool(tool, arg);
}

int32_t FakeFrameHost::OpenFile(const CKL_WideString& path, int32_t, intptr_t,
                                IReader_Document** document) {
  opened.emplace_back(static_cast<const char16_t*>(path), static_cast<size_t>(path.GetLength()));
  if (on_open) on_open();
  *document = open_result ? open_document : nullptr;
  return open_result;
}

void FakeAppHost::RemoveRecentFile(const CKL_WideString& path) {
  removed_recent.emplace_back(static_cast<const char16_t*>(path),
                              static_cast<size_t>(path.GetLength()));
}

void TestModule::Release() {
  Log("release " + name_ + "/" + std::to_string(serial_));
  delete this;
}

void* RecordingInputHandler::HitTest(CReader_PageView*, int32_t, int32_t) {
  Log(name_ + ":hit");
  return hit_;
}

int32_t RecordingInputHandler::Answer(const char* operation) {
  Log(name_ + ":" + operation);
  return answer_;
}

int32_t RecordingInputHandler::OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("ldown");
}
int32_t RecordingInputHandler::OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("lup");
}
int32_t RecordingInputHandler::OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("ldbl");
}
int32_t RecordingInputHandler::OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("move");
}
int32_t RecordingInputHandler::OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rdown");
}
int32_t RecordingInputHandler::OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rup");
}
int32_t RecordingInputHandler::OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rdbl");
}
int32_t RecordingInputHandler::OnMouseWheel(CReader_PageView*, void*, uint32_t, int32_t,
                                            const POINT*) {
  return Answer("wheel");
}

AppFixture::AppFixture() {
  Trace().clear();
  app.SetFrameHost(&frame);
  app.SetAppHost(&host);
  Reader_SetApp(&app);
}

AppFixture::~AppFixture() {
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
}

}  // namespace app_test

namespace app_test {

LanguageDir::LanguageDir() {
  static int serial = 0;
  dir_ = (std::filesystem::temp_directory_path() /
          ("apptest_" + std::to_string(getpid()) + "_" + std::to_string(serial++)))
             .string();
  std::filesystem::create_directories(std::filesystem::path(dir_) / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir_ + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
}

LanguageDir::~LanguageDir() {
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
  std::filesystem::remove_all(dir_);
}

void LanguageDir::Activate(int language, const std::string& strings) {
  const std::filesystem::path dir(dir_);
  std::filesystem::remove(dir / "LocalConfig.xml");
  if (language) {
    const CKL_WideString name = Reader_GetLanguageFileName(static_cast<KL_UINT16>(language));
    std::ofstream(dir / "lang" / static_cast<const char*>(name.UTF8Encode()))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
        << strings << "\n  </Strings>\n</Language>\n";
    std::ofstream(dir / "LocalConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << language
        << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
  }
  Reader_InitLanguage();
}

// A recording panel's view: it logs its page syncs and rotations.
struct RecordingNavPanel::View : public CReader_NavPanelView {
  View(std::string n, CPDF_Document* d, HWND w) : name(std::move(n)), document(d), window(w) {}
  int32_t SyncToPage(int32_t page) override {
    Log(name + ":sync " + std::to_string(page));
    return 1;
  }
  void SetRotation(int32_t rotation) override {
    Log(name + ":rotation " + std::to_string(rotation));
  }
  HWND GetWindow() override { return nullptr; }
  std::string name;
  CPDF_Document* document;
  HWND window;
};

RecordingNavPanel::RecordingNavPanel(const char* name, const char16_t* title,
                                     const char16_t* menu_text)
    : name_(name), title_(title), menu_text_(menu_text) {}

RecordingNavPanel::~RecordingNavPanel() = default;

CReader_NavPanelView* RecordingNavPanel::CreatePanelView(CPDF_Document* document,
                                                         HWND page_window) {
  Log(name_ + ":create");
  if (refuse_views) return nullptr;
  views_.push_back(std::make_unique<View>(name_, document, page_window));
  return views_.back().get();
}

CReader_NavPanelView* RecordingNavPanel::FindPanelView(CPDF_Document* document, HWND page_window) {
  for (auto& view : views_)
    if (view->document == document && view->window == page_window) return view.get();
  return nullptr;
}

void RecordingNavPanel::RemovePanelView(CPDF_Document* document, HWND page_window) {
  Log(name_ + ":remove");
  for (auto it = views_.begin(); it != views_.end(); ++it)
    if ((*it)->document == document && (*it)->window == page_window) {
      std::erase_if(active_, [&](const auto& entry) { return entry.second == it->get(); });
      views_.erase(it);
      return;
    }
}

void RecordingNavPanel::ActivatePanelView(CPDF_Document* document, HWND page_window) {
  Log(name_ + ":activate");
  std::erase_if(active_, [&](const auto& entry) { return entry.first == document; });
  if (auto* view = static_cast<View*>(FindPanelView(document, page_window)))
    active_.emplace_back(document, view);
}

CReader_NavPanelView* RecordingNavPanel::LookupPanelView(CPDF_Document* document) {
  for (const auto& entry : active_)
    if (entry.first == document) return entry.second;
  return nullptr;
}

}  // namespace app_test
