// Fakes for the application object's tests: the two hosts, a document, a
// module class with its factories, recording tools and handlers, and a
// trace that every fake writes to.
#ifndef APP_OBJECTS_TESTS_APP_TEST_FAKES_H_
#define APP_OBJECTS_TESTS_APP_TEST_FAKES_H_

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_tool.h"

namespace app_test {

// The process-wide trace of the fakes, in call order.
std::vector<std::string>& Trace();
void Log(std::string entry);

// The main frame's side: records posted switches, runs the tool switch as
// the contract in creader_tool.h states it (the previous tool is the tool
// current before the switch).
class FakeFrameHost : public IReader_FrameHost {
 public:
  explicit FakeFrameHost(CReader_App* app) : app_(app) {}
  HWND GetMainFrameWindow() override { return main_window; }
  HWND GetInPlaceFrameWindow() override { return in_place_window; }
  void PostToolSwitch(CReader_Tool* tool, intptr_t arg) override;
  void SwitchTool(CReader_Tool* tool, intptr_t arg) override;
  CReader_Tool* GetPreviousTool() override { return previous_; }
  int32_t OpenFile(const CKL_WideString& path, int32_t flag, intptr_t value,
                   IReader_Document** document) override;
  void SwitchTextViewerOff() override { Log("text viewer off"); }
  HWND GetDocumentFrame(IReader_Document*) override { return document_frame; }
  int32_t PostToDocumentFrames(IReader_Document*, intptr_t param, int32_t post) override {
    Log("frames " + std::to_string(param) + (post ? " posted" : " sent"));
    return 0;
  }

  // Runs the posted switches in order, as the frame's message loop would.
  void RunPosted();

  HWND main_window = nullptr;
  HWND in_place_window = nullptr;
  HWND document_frame = nullptr;
  std::vector<std::pair<CReader_Tool*, intptr_t>> posted;
  std::vector<std::u16string> opened;
  int32_t open_result = 1;
  IReader_Document* open_document = nullptr;
  // Runs inside OpenFile, while the open is under way.
  std::function<void()> on_open;

 private:
  CReader_App* app_;
  CReader_Tool* previous_ = nullptr;
};

// A frame whose toolbars are tabbed (the large icons) while `large` is set.
class TabbedFrameHost : public FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return large; }
  int32_t large = 0;
};

class FakeAppHost : public IReader_AppHost {
 public:
  int32_t IsScriptingEnabled() override { return scripting; }
  intptr_t GetEmbeddedFlag() override { return embedded; }
  int32_t GetTextViewMode() override { return text_view_mode; }
  void RemoveRecentFile(const CKL_WideString& path) override;
  void SetPendingOpenPassword(const CKL_WideString& password) override {
    pending_password = static_cast<const char16_t*>(password);
  }

  int32_t scripting = 0;
  intptr_t embedded = 0;
  int32_t text_view_mode = 0;
  std::vector<std::u16string> removed_recent;
  std::u16string pending_password;
};

class FakeDocument : public IReader_Document {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  CPDF_Document* GetPDFDocument() override { return core; }
  int32_t IsValidPageView(CReader_PageView* page_view) override {
    return page_view == valid_page_view;
  }
  int32_t xfa_kind = 0;
  CPDF_Document* core = nullptr;
  CReader_PageView* valid_page_view = nullptr;
};

// A module that logs "release <name>/<serial>" and ends itself on Release.
class TestModule : public CReader_Module {
 public:
  TestModule(const char* name, int serial) : name_(name), serial_(serial) {}
  void Release() override;
  CKL_ByteString GetName() override { return name_.c_str(); }
  int Serial() const { return serial_; }

 private:
  std::string name_;
  int serial_;
};

// A tool that logs its calls as "<name>:<operation>".
class RecordingTool : public CReader_Tool {
 public:
  explicit RecordingTool(const char* name, int32_t keep = 1) : name_(name), keep_(keep) {}
  void OnShutdown() override { Log(name_ + ":shutdown"); }
  CKL_ByteString GetName() override { return name_.c_str(); }
  void Activate(intptr_t) override { Log(name_ + ":activate"); }
  void Deactivate() override { Log(name_ + ":deactivate"); }
  int32_t KeepOnDocumentSwitch() override { return keep_; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_InputHandler* GetInputHandler() override { return input_handler; }

  CReader_InputHandler* input_handler = nullptr;

 private:
  std::string name_;
  int32_t keep_;
};

// A navigation panel that logs "<name>:<operation>" (Init, Exit and the
// view operations with the page window's address left out); its views are
// made for every page window unless refuse_views is set.
class RecordingNavPanel : public CReader_NavPanel {
 public:
  explicit RecordingNavPanel(const char* name, const char16_t* title = u"T",
                             const char16_t* menu_text = u"");
  ~RecordingNavPanel() override;
  void Init(IReader_App*) override { Log(name_ + ":init"); }
  void Exit() override { Log(name_ + ":exit"); }
  CKL_ByteString GetCommandName() override { return name_.c_str(); }
  CKL_WideString GetTitle() override { return title_.c_str(); }
  CKL_WideString GetMenuText() override { return menu_text_.c_str(); }
  CKL_WideString GetTooltip() override { return (title_ + u" tip").c_str(); }
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override;
  void RemovePanelView(CPDF_Document* document, HWND page_window) override;
  void ActivatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override;

  bool refuse_views = false;
  // The pages synced, per view, in order ("<name>:sync N").
  int32_t ViewCount() const { return static_cast<int32_t>(views_.size()); }

 private:
  struct View;
  std::string name_;
  std::u16string title_;
  std::u16string menu_text_;
  std::vector<std::unique_ptr<View>> views_;
  std::vector<std::pair<CPDF_Document*, View*>> active_;
};

// An input handler that logs "<name>:<operation>" and answers `answer`.
// A capture handler that takes no mouse event (each answers 0); a test's
// handler derives from it and writes only its name and what it looks at.
class IdleCaptureHandler : public CReader_CaptureHandler {
 public:
  int32_t OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
};

class RecordingInputHandler : public CReader_InputHandler {
 public:
  RecordingInputHandler(const char* name, void* hit, int32_t answer = 1)
      : name_(name), hit_(hit), answer_(answer) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void* HitTest(CReader_PageView*, int32_t, int32_t) override;
  int32_t OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override;
  int32_t OnMouseWheel(CReader_PageView*, void*, uint32_t, int32_t, const POINT*) override;
  void OnMouseEnter(CReader_PageView*, void*) override { Log(name_ + ":enter"); }
  void OnMouseLeave(CReader_PageView*, void*) override { Log(name_ + ":leave"); }

 private:
  int32_t Answer(const char* operation);
  std::string name_;
  void* hit_;
  int32_t answer_;
};

// An application with the two fake hosts installed, published as the
// process's application; the trace starts empty.
struct AppFixture {
  AppFixture();
  ~AppFixture();
  CReader_App app;
  FakeFrameHost frame{&app};
  FakeAppHost host;
};

}  // namespace app_test

namespace app_test {

// A temporary program folder with language files, so a translation can be
// made active; restores the built-in language and the program's folder.
class LanguageDir {
 public:
  LanguageDir();
  ~LanguageDir();
  // Makes the language the configured one (its file holds `strings`, an
  // XML fragment of <Item id=".." text=".."/>); 0 makes no language active.
  void Activate(int language, const std::string& strings = "");

 private:
  std::string dir_;
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_APP_TEST_FAKES_H_
