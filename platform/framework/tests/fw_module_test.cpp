// Module states: scopes, class lookup by name, the application of each
// module, a plug-in-style module with its own windows and resources,
// profile settings and the framework's strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fwtest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_module_state.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/profile_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace fw_module_test {

namespace {

// Program classes, one sharing its name with the module's.
class CTabSheet : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass CTabSheet::kClass = FwRuntimeClassOf<CTabSheet, FwWnd>("CTabSheet");

class CPDFChildFrame : public FwWnd {
 public:
  explicit CPDFChildFrame(int) {}  // no default constructor: found, never created
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass CPDFChildFrame::kClass =
    FwRuntimeClassOf<CPDFChildFrame, FwWnd>("CPDFChildFrame");

constexpr const FwRuntimeClass* kProgramClasses[] = {&CTabSheet::kClass, &CPDFChildFrame::kClass};

void RegisterProgramClasses() {
  static const bool once = [] {
    FwModuleState::ForProgram()->RegisterClasses(kProgramClasses);
    return true;
  }();
  (void)once;
}

// The module's exports.
struct Module {
  HMODULE handle = nullptr;
  void (*set_log)(void (*)(const char*)) = nullptr;
  FwApp* (*app)() = nullptr;
  BOOL (*filter)(MSG*) = nullptr;
  FwWnd* (*create_window)(HWND) = nullptr;
  void (*delete_window)(FwWnd*) = nullptr;
  const FwRuntimeClass* (*class_by_name)(const char*) = nullptr;
  FwModuleState* (*state)() = nullptr;
  int (*load_string_on_worker)(UINT, char16_t*, int) = nullptr;

  Module() {
    handle = LoadLibraryW(plat::test::kTestFrameworkModule);
    if (!handle) return;
    Bind(set_log, "fwmodule_set_log");
    Bind(app, "fwmodule_app");
    Bind(filter, "fwmodule_filter");
    Bind(create_window, "fwmodule_create_window");
    Bind(delete_window, "fwmodule_delete_window");
    Bind(class_by_name, "fwmodule_class_by_name");
    Bind(state, "fwmodule_state");
    Bind(load_string_on_worker, "fwmodule_load_string_on_worker");
  }
  ~Module() {
    if (handle) FreeLibrary(handle);
  }
  template <class F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(GetProcAddress(handle, name));
  }
};

std::vector<std::string> g_log;
void Record(const char* what) { g_log.push_back(what); }

class FwModuleTest : public ::testing::Test {
 protected:
  FwModuleTest() {
    plat::RegisterSystemControls();
    RegisterProgramClasses();
    g_log.clear();
  }
  plat::test::UiSession ui;
};

TEST_F(FwModuleTest, ScopesNestAndRestoreOnEveryExitPath) {
  FwModuleState* program = FwGetModuleState();
  EXPECT_EQ(program, FwModuleState::ForProgram());
  Module m;
  ASSERT_TRUE(m.handle) << GetLastError();
  FwModuleState* module = m.state();
  ASSERT_NE(module, program);
  {
    FwModuleScope outer(module);
    EXPECT_EQ(FwGetModuleState(), module);
    {
      FwModuleScope inner(program);
      EXPECT_EQ(FwGetModuleState(), program);
    }
    EXPECT_EQ(FwGetModuleState(), module);
    try {
      FwModuleScope thrown(program);
      throw FwException();
    } catch (const FwException&) {
      EXPECT_EQ(FwGetModuleState(), module) << "restored while the exception left";
    }
  }
  EXPECT_EQ(FwGetModuleState(), program);
}

TEST_F(FwModuleTest, EachModuleHasItsApplicationClassesAndResources) {
  plat::test::TestApp program_app(u"Program");
  Module m;
  ASSERT_TRUE(m.handle) << GetLastError();
  EXPECT_EQ(FwGetApp(), &program_app);
  EXPECT_NE(m.app(), &program_app);
  {
    FwModuleScope scope(m.state());
    EXPECT_EQ(FwGetApp(), m.app());
    EXPECT_EQ(std::u16string(FwGetAppName()), u"ModuleApp");
    EXPECT_EQ(FwGetInstanceHandle(), m.handle);
    EXPECT_EQ(FwGetResourceHandle(), m.handle);
  }
  // One module record for the file, whichever way it is found.
  EXPECT_EQ(GetModuleHandleW(plat::test::kTestFrameworkModule), m.handle);
  EXPECT_EQ(m.state()->GetInstanceHandle(), m.handle);

  // Lookups by name: the current module's class first, then the program's.
  const FwRuntimeClass* mine = FwRuntimeClass::FromName("CTabSheet");
  const FwRuntimeClass* theirs = m.class_by_name("CTabSheet");
  EXPECT_EQ(mine, &CTabSheet::kClass);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(m.class_by_name("CPDFChildFrame"), &CPDFChildFrame::kClass) << "the program's";
  EXPECT_EQ(FwRuntimeClass::FromName("CUnknown"), nullptr);
  std::unique_ptr<FwObject> made(FwRuntimeClass::CreateObject("CTabSheet"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(&CTabSheet::kClass));
  EXPECT_TRUE(made->IsKindOf(&FwWnd::kClass));
  EXPECT_FALSE(made->IsKindOf(&CPDFChildFrame::kClass));
  EXPECT_EQ(FwRuntimeClass::CreateObject("CPDFChildFrame"), nullptr) << "found, not created";
  EXPECT_NE(FwRuntimeClass::FromName("CPDFChildFrame"), nullptr);

  // The resource handle switches and restores within a module.
  HINSTANCE before = FwGetResourceHandle();
  FwSetResourceHandle(m.handle);
  EXPECT_EQ(FwGetResourceHandle(), m.handle);
  FwSetResourceHandle(nullptr);
  EXPECT_EQ(FwGetResourceHandle(), before);
}

TEST_F(FwModuleTest, PluginWindowsRunInTheirModuleAndItsFilterWalksOnlyThem) {
  plat::test::TestApp app(u"Program");
  Module m;
  ASSERT_TRUE(m.handle) << GetLastError();
  m.set_log(&Record);
  // The program's main window, with a program child and a module child.
  class ProgramWnd : public FwWnd {
   public:
    BOOL PreTranslateMessage(MSG* msg) override {
      if (msg->message == WM_KEYDOWN) g_log.push_back("program " + name);
      return FALSE;
    }
    std::string name;
  };
  ProgramWnd main, child;
  main.name = "main";
  child.name = "child";
  main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350}, nullptr,
                0);
  child.Create(nullptr, u"child", WS_VISIBLE, {150, 10, 250, 60}, &main, 5);
  app.m_pMainWnd = &main;
  FwWnd* module_wnd = m.create_window(main.m_hWnd);
  ASSERT_NE(module_wnd, nullptr);
  EXPECT_EQ(FwWnd::FromHandlePermanent(module_wnd->m_hWnd), nullptr) << "not the program's";
  // The program's filter chain offers messages to the module's filter first.
  app.filter = [&](MSG* msg) { return m.filter(msg); };

  SetFocus(module_wnd->m_hWnd);
  ui.Key('K');
  EXPECT_EQ(g_log, (std::vector<std::string>{"module window", "program main"}));
  g_log.clear();
  SetFocus(child.m_hWnd);
  ui.Key('K');
  EXPECT_EQ(g_log, (std::vector<std::string>{"program child", "program main"}))
      << "the module's walk sees none of the program's windows";

  // Dispatched from the program's loop, the module's window runs with the
  // module's resources.
  EXPECT_EQ(reinterpret_cast<HINSTANCE>(SendMessageW(module_wnd->m_hWnd, WM_APP + 20, 0, 0)),
            m.handle);
  app.filter = nullptr;
  module_wnd->DestroyWindow();
  m.delete_window(module_wnd);
  main.DestroyWindow();
}

TEST_F(FwModuleTest, AModulesStateGoesWithTheModule) {
  FwModuleState* first = nullptr;
  {
    Module m;
    ASSERT_TRUE(m.handle) << GetLastError();
    first = m.state();
    EXPECT_TRUE(FwModuleState::IsLive(first));
    EXPECT_EQ(first->GetApp(), m.app());
  }
  EXPECT_FALSE(FwModuleState::IsLive(first));
  EXPECT_TRUE(FwModuleState::IsLive(FwModuleState::ForProgram()));
  Module again;
  ASSERT_TRUE(again.handle);
  EXPECT_TRUE(FwModuleState::IsLive(again.state()));
  EXPECT_EQ(again.state()->GetApp(), again.app()) << "the reloaded module binds its application";
  EXPECT_EQ(again.state()->GetInstanceHandle(), again.handle);
}

TEST_F(FwModuleTest, ProfileValuesGoToTheRegistryKeyOrTheProfileFile) {
  plat::test::TestApp app(u"Pagory");
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_config ? old_config : "";
  setenv("XDG_CONFIG_HOME", ui.SessionFolder().c_str(), 1);

  // Before SetRegistryKey: the private profile file.
  EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Zoom", 150));
  EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", u"file value"));
  const BYTE bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
  EXPECT_TRUE(app.WriteProfileBinary(u"Settings", u"Blob", bytes, sizeof(bytes)));
  EXPECT_EQ(GetPrivateProfileIntW(u"Settings", u"Zoom", 0, u"Pagory.ini"), 150u);
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Zoom", 0), 150u);
  EXPECT_EQ(app.GetProfileString(u"Settings", u"Name"), u"file value");
  BYTE* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary(u"Settings", u"Blob", &data, &size));
  EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(bytes, bytes + 4));
  delete[] data;
  EXPECT_EQ(app.GetAppRegistryKey(), nullptr);

  // After it: HKEY_CURRENT_USER\Software\<key>\<profile>\<section>.
  app.SetRegistryKey(u"Tanvik");
  EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Zoom", 200));
  EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", u"/tmp/a.pdf"));
  EXPECT_TRUE(app.WriteProfileBinary(u"Settings", u"Blob", bytes, sizeof(bytes)));
  const std::string dump = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_NE(dump.find("[Software\\Tanvik\\Pagory\\Settings]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Zoom\"=dword:000000c8"), std::string::npos) << dump;
  EXPECT_NE(dump.find("[Software\\Tanvik\\Pagory\\Recent File List]"), std::string::npos) << dump;
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Zoom", 0), 200u);
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Missing", 9), 9u);
  EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1"), u"/tmp/a.pdf");
  EXPECT_EQ(app.GetProfileString(u"Settings", u"Zoom", u"not a string"), u"not a string");
  ASSERT_TRUE(app.GetProfileBinary(u"Settings", u"Blob", &data, &size));
  EXPECT_EQ(size, 4u);
  delete[] data;
  EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", nullptr));
  EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1", u"gone"), u"gone");
  EXPECT_EQ(GetPrivateProfileIntW(u"Settings", u"Zoom", 0, u"Pagory.ini"), 150u)
      << "the file keeps what was written before";

  if (old_config) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(FwModuleTest, FrameworkStringsYieldToTheProgramsOwn) {
  plat::test::TestApp app(u"Strings");
  EXPECT_EQ(FwLoadString(FW_IDP_FAILED_TO_CREATE_DOC), u"Failed to create empty document.");
  EXPECT_EQ(FwLoadString(FW_IDP_FAILED_MAPI_SEND), u"The message could not be sent.");
  EXPECT_TRUE(FwLoadString(12345).IsEmpty());
  // The program's strings come from a module of their own, so that they go
  // with it and later tests see the framework's texts again.
  Module strings;
  ASSERT_TRUE(strings.handle) << GetLastError();
  plat::RegisterModuleResources(strings.handle, fwtest_pack());
  const HINSTANCE resources = FwGetResourceHandle();
  FwSetResourceHandle(strings.handle);
  EXPECT_EQ(FwLoadString(IDS_PROGRAM_DOC_FAILED), u"The program's own text");

  // The framework's message box: the application's name as caption.
  FwWnd main;
  main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350}, nullptr,
                0);
  app.m_pMainWnd = &main;
  plat::test::WindowMatch box;
  box.text = u"The program's own text";
  plat::test::AnswerMessageBox(ui, box, IDOK);
  EXPECT_EQ(FwMessageBox(FW_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONERROR), IDOK);
  FwSetResourceHandle(resources);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, u"Strings");
  main.DestroyWindow();
}

// A worker the module starts runs with the module's state and resources.
TEST_F(FwModuleTest, AModulesWorkerLoadsFromTheModulesPack) {
  plat::test::TestApp program_app(u"Program");
  Module m;
  ASSERT_TRUE(m.handle) << GetLastError();
  ASSERT_NE(m.load_string_on_worker, nullptr);
  char16_t text[64] = {};
  EXPECT_EQ(m.load_string_on_worker(1, text, 64), 1);
  EXPECT_EQ(std::u16string(text), u"Test module");
  EXPECT_EQ(FwGetModuleState(), FwModuleState::ForProgram());
}

}  // namespace

}  // namespace fw_module_test
