// Plug-in loading against real shared libraries: the test plug-ins (built
// from tests/plugins/test_plugin.c in several kinds) are copied into a
// temporary "plugins" tree under the names each case needs, and write their
// steps to a trace through the test host library.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_pluginloader.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/plugins/testhost.h"
#include "platform/controls/win_dialog.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace plugin_loader_test {

namespace {

namespace fs = std::filesystem;
using app_test::AppFixture;
using Strings = std::vector<std::string>;

std::string Title(void* plugin_data) {
  const auto* path = static_cast<const CKL_WideString*>(plugin_data);
  return fs::path(std::string(path->UTF8Encode())).filename().string();
}

Strings& PluginTrace() {
  static Strings trace;
  return trace;
}

void LogStep(void* plugin_data, const char* what) {
  PluginTrace().push_back(Title(plugin_data) + " " + what);
}

int32_t AddFilter(const Reader_PluginMessageFilterRecord* record) {
  return Reader_GetApp() ? Reader_GetApp()->AddMessageFilter(record) : 0;
}

// The steps of the trace that end with `step`, as the plug-ins' file names.
Strings Steps(const std::string& step) {
  Strings names;
  for (const std::string& entry : PluginTrace())
    if (entry.size() > step.size() + 1 &&
        entry.compare(entry.size() - step.size(), step.size(), step) == 0 &&
        entry[entry.size() - step.size() - 1] == ' ')
      names.push_back(entry.substr(0, entry.size() - step.size() - 1));
  return names;
}

bool Mapped(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(file.string()) != std::string::npos) return true;
  return false;
}

CKL_WideString Wide(const fs::path& path) {
  return CKL_WideString::FromUTF8(path.string().c_str());
}

std::string Narrow(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

// Deployment switches answered from the test: the "PluginArray" value when
// set, else the policy list.
class FakeSwitches : public CReader_ProfStore {
 public:
  int GetString(const char16_t*, const char16_t*, const char16_t* path, const char16_t* item,
                const char* attribute, CKL_WideString* text, int) override {
    if (!has_array || CKL_WideString(path) != u"Plugins" ||
        CKL_WideString(item) != u"PluginUnload" || std::string(attribute) != "PluginArray")
      return 0;
    *text = CKL_WideString::FromUTF8(array.c_str());
    return 1;
  }
  int EnumPolicyValues(const char16_t* sub_key, CKL_WideStringArray* texts) override {
    if (CKL_WideString(sub_key) != u"Plugins\\DisabledPluginsExceptions") return 0;
    for (const std::string& title : list) texts->Add(CKL_WideString::FromUTF8(title.c_str()));
    return 1;
  }
  bool has_array = false;
  std::string array;
  Strings list;
};

class PluginLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plugin_loader_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    PluginTrace().clear();
    const TestHostCalls calls = {&LogStep, &AddFilter};
    TestHost_Set(&calls);
    CReader_PluginLoader::SetStores(nullptr, &switches_);
    // The program installs the loader at start-up; the application's
    // shutdown reaches it only through these hooks.
    CReader_PluginLoader::Install();
  }
  void TearDown() override {
    Reader_SetPluginLoaderHooks({});
    CReader_PluginLoader::UnloadAll(nullptr);
    CReader_PluginLoader::SetStores(nullptr, nullptr);
    TestHost_Set(nullptr);
    fs::remove_all(root_);
  }

  // Copies the plug-in of `kind` to `relative` below the temporary root.
  fs::path Place(int kind, const std::string& relative) {
    const fs::path target = root_ / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(PAGORY_TEST_PLUGIN_DIR) / ("plugin" + std::to_string(kind) + ".ypi"),
                  target);
    return target;
  }

  // The file names of the loaded plug-ins, null entries as "-".
  static Strings Loaded() {
    Strings names;
    for (const CReader_PluginRecord* record : CReader_PluginLoader::Plugins())
      names.push_back(record ? fs::path(Narrow(record->module_path)).filename().string() : "-");
    return names;
  }

  // The file names the folder walk meets, depth first in listing order.
  static void Walk(const fs::path& folder, const std::string& suffix, Strings* names) {
    WIN32_FIND_DATAW data = {};
    HANDLE search = FindFirstFileW(Wide(folder / "*.*"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
      const std::string name = Narrow(CKL_WideString(data.cFileName));
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (name != "." && name != "..") Walk(folder / name, suffix, names);
      } else if (name.size() > suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        names->push_back(name);
      }
    } while (FindNextFileW(search, &data));
    FindClose(search);
  }

  fs::path root_;
  FakeSwitches switches_;
};

TEST_F(PluginLoaderTest, FolderScanHandshakesAndStagesRunInTheirOrders) {
  AppFixture f;
  const fs::path plugins = root_ / "plugins";
  Place(1, "plugins/sub/inner.ypi");
  Place(1, "plugins/later.ypi");
  Place(1, "plugins/A.YPI");
  const fs::path bak = Place(1, "plugins/b.ypi.bak");
  const fs::path dll = Place(1, "plugins/c.dll");
  Place(2, "plugins/nostages.ypi");
  const fs::path failing[] = {Place(3, "plugins/mainfails.ypi"),
                              Place(4, "plugins/nohandshake.ypi"), Place(5, "plugins/noentry.ypi")};
  Place(7, "plugins/same1.ypi");
  Place(7, "plugins/same2.ypi");

  CReader_PluginLoader::LoadAll(&f.app, Wide(plugins));

  // Depth first in listing order; the failing ones and the other names left
  // out. The subfolder's plug-in comes wherever the folder is listed.
  Strings expected;
  Walk(plugins, ".ypi", &expected);
  Walk(plugins, ".YPI", &expected);
  Strings walked;
  Walk(plugins, "", &walked);
  Strings in_order;
  for (const std::string& name : walked)
    if (std::count(expected.begin(), expected.end(), name) && name != "mainfails.ypi" &&
        name != "nohandshake.ypi" && name != "noentry.ypi")
      in_order.push_back(name);
  EXPECT_EQ(Loaded(), in_order);
  EXPECT_EQ(Loaded().size(), 6u);

  // Handshakes last loaded first; every stage first loaded first.
  Strings reversed(in_order.rbegin(), in_order.rend());
  EXPECT_EQ(Steps("handshake"), reversed);
  Strings staged;
  for (const std::string& name : in_order)
    if (name != "nostages.ypi") staged.push_back(name);
  EXPECT_EQ(Steps("stage1"), staged);
  EXPECT_EQ(Steps("stage2"), staged);
  EXPECT_EQ(Steps("stage3"), staged);
  for (const char* step : {"bad version", "bad arguments", "bad host table"})
    EXPECT_TRUE(Steps(step).empty()) << step;

  // The failing ones left no record and were unmapped; the others stay.
  EXPECT_EQ(Steps("PlugInMain").size(), 8u);
  for (const fs::path& file : failing) EXPECT_FALSE(Mapped(file)) << file;
  EXPECT_FALSE(Mapped(bak));
  EXPECT_FALSE(Mapped(dll));
  EXPECT_TRUE(Mapped(plugins / "sub/inner.ypi"));
  EXPECT_TRUE(CReader_PluginLoader::IsPluginPathLoaded(Wide(plugins / "a.ypi")));

  // The later handshake of the two "Same" plug-ins was refused; it stays.
  const bool second_first = std::find(in_order.begin(), in_order.end(), "same2.ypi") >
                            std::find(in_order.begin(), in_order.end(), "same1.ypi");
  EXPECT_EQ(Steps("name taken"), Strings{second_first ? "same2.ypi" : "same1.ypi"});
  EXPECT_EQ(Steps("name refused"), Strings{second_first ? "same1.ypi" : "same2.ypi"});
  int named = 0;
  for (const CReader_PluginRecord* record : CReader_PluginLoader::Plugins())
    named += record && record->name == "Same";
  EXPECT_EQ(named, 1);

  // Shutdown: every plug-in told, first to last, and unmapped.
  PluginTrace().clear();
  CReader_PluginLoader::UnloadAll(&f.app);
  EXPECT_EQ(Steps("unload"), in_order);
  EXPECT_TRUE(CReader_PluginLoader::Plugins().empty());
  EXPECT_FALSE(Mapped(plugins / "sub/inner.ypi"));
}

TEST_F(PluginLoaderTest, DisabledTitles) {
  const struct {
    bool has_array;
    std::string array;
    Strings list;
    Strings disabled;
    Strings enabled;
  } cases[] = {
      {true, " a ; b ", {}, {"a", "B", " b "}, {"c"}},
      // One title without ";" keeps its blanks.
      {true, "a ", {}, {}, {"a"}},
      {true, "a", {"b"}, {"A"}, {"b"}},
      {false, "", {"Tool", "b"}, {"tool", "B"}, {"a"}},
      {true, "x;;y", {}, {"x", "y"}, {"z"}},
  };
  for (const auto& c : cases) {
    switches_.has_array = c.has_array;
    switches_.array = c.array;
    switches_.list = c.list;
    CReader_PluginLoader::SetStores(nullptr, &switches_);  // empties the list
    for (const std::string& title : c.disabled)
      EXPECT_EQ(CReader_PluginLoader::IsPluginDisabled(CKL_WideString::FromUTF8(title.c_str())), 1)
          << c.array << " / " << title;
    for (const std::string& title : c.enabled)
      EXPECT_EQ(CReader_PluginLoader::IsPluginDisabled(CKL_WideString::FromUTF8(title.c_str())), 0)
          << c.array << " / " << title;
  }

  // The scan asks by file title.
  AppFixture f;
  switches_.has_array = true;
  switches_.array = " a ; b ";
  CReader_PluginLoader::SetStores(nullptr, &switches_);
  Place(1, "plugins/a.ypi");
  Place(1, "plugins/b.ypi");
  Place(1, "plugins/c.ypi");
  CReader_PluginLoader::ScanPluginFolder(Wide(root_ / "plugins"));
  EXPECT_EQ(Loaded(), Strings{"c.ypi"});
  CReader_PluginLoader::UnloadAll(nullptr);

  switches_.array = "a ";
  CReader_PluginLoader::SetStores(nullptr, &switches_);
  CReader_PluginLoader::ScanPluginFolder(Wide(root_ / "plugins"));
  EXPECT_EQ(Loaded().size(), 3u);
}

// Set by the detach hook: the message filters the application still held
// when the failed plug-in's library went.
int g_filters_at_detach = -1;
HMODULE g_watched_module = nullptr;

// The bookstore plug-in mapped ahead: loading goes on as without it, a
// disabled one is never mapped, and once loading is done nothing of the
// prefetch holds a library that loading freed.
TEST_F(PluginLoaderTest, ThePrefetchedBookstorePluginLoadsAsWithoutIt) {
  const struct {
    int kind;
    bool disabled;
    bool loaded;
  } cases[] = {{1, false, true}, {5, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.disabled ? " disabled" : ""));
    AppFixture f;
    PluginTrace().clear();
    switches_.list = c.disabled ? Strings{"tanvikstore"} : Strings{};
    CReader_PluginLoader::SetStores(nullptr, &switches_);
    const fs::path file = Place(c.kind, "plugins/tanvikstore.ypi");
    Place(1, "plugins/other.ypi");

    CReader_PluginLoader::Prefetch(&f.app, Wide(root_ / "plugins"));
    if (c.disabled) {
      EXPECT_FALSE(Mapped(file));
    } else {
      // Mapped before the load asks for it.
      for (int i = 0; i < 2000 && !Mapped(file); ++i) usleep(5000);
      EXPECT_TRUE(Mapped(file));
      EXPECT_TRUE(PluginTrace().empty()) << "the prefetch calls nothing of the plug-in";
    }
    CReader_PluginLoader::LoadAll(&f.app, Wide(root_ / "plugins"));
    const Strings loaded = Loaded();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "tanvikstore.ypi"), c.loaded ? 1 : 0);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "other.ypi"), 1);
    EXPECT_EQ(Steps("stage3").size(), c.loaded ? 2u : 1u);
    EXPECT_EQ(Mapped(file), c.loaded);

    CReader_PluginLoader::UnloadAll(&f.app);
    EXPECT_FALSE(Mapped(file));
    fs::remove_all(root_ / "plugins");
  }
}

// The kilobytes of address space this process has taken.
long AddressSpaceKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  return -1;
}

// Runs in a process of its own: no thread can start while the prefetch is
// asked for, and the plug-in still loads afterwards.
[[noreturn]] void PrefetchWithoutThreads(const fs::path& folder, const fs::path& file) {
  AppFixture f;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  const rlimit saved = limit;
  // Half a megabyte past what is taken: no room for a thread's stack.
  limit.rlim_cur = static_cast<rlim_t>(AddressSpaceKib() + 512) * 1024;
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  CReader_PluginLoader::Prefetch(&f.app, Wide(folder));
  if (setrlimit(RLIMIT_AS, &saved) != 0) std::_Exit(3);
  CReader_PluginLoader::LoadAll(&f.app, Wide(folder));
  const bool loaded = Mapped(file);
  CReader_PluginLoader::UnloadAll(&f.app);
  std::_Exit(loaded ? 0 : 4);
}

// A start whose prefetch thread cannot be made loads the plug-in as
// without the prefetch.
TEST_F(PluginLoaderTest, APrefetchWithoutAThreadLeavesTheLoadToLoadAll) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitiser reserves more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitiser reserves more address space than the limit leaves";
#endif
#endif
  const fs::path file = Place(1, "plugins/tanvikstore.ypi");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PrefetchWithoutThreads(root_ / "plugins", file), ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginLoaderTest, AFailedPluginStaysMappedUntilShutdownAndItsFilterStillWorks) {
  plat::test::UiSession ui;
  plat::test::TestApp fw_app;
  AppFixture f;
  fw_app.filter = [&](MSG* msg) { return f.app.PreTranslateMessage(msg) ? TRUE : FALSE; };
  const fs::path failed = Place(6, "plugins/failing.ypi");
  Place(1, "plugins/good.ypi");

  CReader_PluginLoader::LoadAll(&f.app, Wide(root_ / "plugins"));
  EXPECT_EQ(Steps("stage1"), (Strings{"failing.ypi", "good.ypi"}));
  EXPECT_EQ(Steps("stage3"), Strings{"good.ypi"});
  EXPECT_EQ(Steps("unload"), Strings{"failing.ypi"});
  const Strings loaded = Loaded();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "-"), 1);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "good.ypi"), 1);
  ASSERT_EQ(CReader_PluginLoader::KeptLibraries().size(), 1u);
  EXPECT_TRUE(Mapped(failed));

  // Its filter, registered in stage 1, is still asked and still there.
  HWND window = ui.CreateTopLevel(u"Main", DefWindowProcW, {10, 10, 300, 200});
  SetFocus(window);
  PluginTrace().clear();
  ui.Key('A');
  EXPECT_FALSE(Steps("filter").empty());

  // At shutdown the library goes after the application dropped the filter.
  g_watched_module = CReader_PluginLoader::KeptLibraries()[0];
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    plat::AddModuleDetachHook([](HMODULE module) {
      if (module != g_watched_module || !Reader_GetApp()) return;
      MSG msg = {};
      msg.message = WM_KEYDOWN;
      msg.wParam = 'A';
      PluginTrace().clear();
      Reader_GetApp()->PreTranslateMessage(&msg);
      g_filters_at_detach = static_cast<int>(Steps("filter").size());
    });
  }
  g_filters_at_detach = -1;
  f.app.ReleaseModulesAndPlugins();
  EXPECT_EQ(g_filters_at_detach, 0);
  EXPECT_FALSE(Mapped(failed));
  EXPECT_TRUE(CReader_PluginLoader::KeptLibraries().empty());
  g_watched_module = nullptr;
  DestroyWindow(window);
}

TEST_F(PluginLoaderTest, RegistryAddins) {
  const fs::path skipped = Place(1, "addins/skipped.ypi");
  const fs::path loaded = Place(1, "addins/loaded.plug");
  const fs::path crashed = Place(1, "addins/crashed.ypi");
  const fs::path after = Place(1, "addins/after.ypi");
  const fs::path user = Place(1, "addins/user.ypi");
  auto addin = [](const std::string& root, const std::string& key, const fs::path& path,
                  int behavior) {
    return "[" + root + "\\Tanvik\\ReaderAddins\\" + key + "]\n\"FriendlyName\"=sz:\"" + key +
           "\"\n\"PIPath\"=sz:\"" + path.string() + "\"\n\"LoadBehavior\"=dword:0000000" +
           std::to_string(behavior) + "\n";
  };
  const std::string machine_head =
      "[SOFTWARE]\n[SOFTWARE\\Tanvik]\n[SOFTWARE\\Tanvik\\ReaderAddins]\n";
  const std::string user_head =
      "[Software]\n[Software\\Tanvik]\n[Software\\Tanvik\\ReaderAddins]\n";

  const struct {
    const char* name;
    std::string machine;
    bool crash_record;
    int answer;  // 0: no question expected
    Strings loaded;
  } cases[] = {
      // 1 neither loads nor asks; 3 loads; a path already loaded is skipped.
      {"plain",
       addin("SOFTWARE", "k1", skipped, 1) + addin("SOFTWARE", "k2", loaded, 3) +
           addin("SOFTWARE", "k3", loaded, 3),
       false,
       0,
       {"loaded.plug", "user.ypi"}},
      // No ends this key's scan; the user's key is still read.
      {"no",
       addin("SOFTWARE", "k1", crashed, 3) + addin("SOFTWARE", "k2", after, 3),
       true,
       IDNO,
       {"user.ypi"}},
      {"yes",
       addin("SOFTWARE", "k1", crashed, 3) + addin("SOFTWARE", "k2", after, 3),
       true,
       IDYES,
       {"crashed.ypi", "after.ypi", "user.ypi"}},
      {"cancel",
       addin("SOFTWARE", "k1", crashed, 3) + addin("SOFTWARE", "k2", after, 3),
       true,
       IDCANCEL,
       {"crashed.ypi", "after.ypi", "user.ypi"}},
      // Asked although only bit 0 is set; nothing loads for it.
      {"asked only", addin("SOFTWARE", "k1", crashed, 1), true, IDYES, {"user.ypi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::test::UiSession ui;
    plat::test::TestApp fw_app;
    fw_app.SetRegistryKey(u"Tanvik");
    AppFixture f;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kLocalMachine, machine_head + c.machine));
    std::string user_hive = user_head + addin("Software", "u1", user, 3);
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, user_hive));
    if (c.crash_record) {
      CReader_PluginLoader::RecordCrashedAddin(u"crashed.ypi ", Wide(crashed));
      ASSERT_TRUE(CReader_PluginLoader::WasAddinCrashed(Wide(crashed)));
    }
    const std::string question = "The addin [" + crashed.string() +
                                 "] crashed last time, do you still want to load it this time?";
    if (c.answer)
      plat::test::AnswerMessageBox(
          ui, {.text = static_cast<const char16_t*>(CKL_WideString::FromUTF8(question.c_str()))},
          c.answer);
    const size_t boxes_before = plat::test::MessageBoxes(ui).size();
    CReader_PluginLoader::LoadRegistryAddins();
    EXPECT_EQ(Loaded(), c.loaded);
    const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
    ASSERT_EQ(boxes.size() - boxes_before, c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(boxes.back().style & (MB_YESNOCANCEL | MB_ICONINFORMATION),
                static_cast<UINT>(MB_YESNOCANCEL | MB_ICONINFORMATION));
      EXPECT_EQ(boxes.back().answer, c.answer);
    }
    EXPECT_FALSE(CReader_PluginLoader::WasAddinCrashed(Wide(crashed)));
    EXPECT_EQ(f.app.GetSettingsStore()->CountValues(u"ReaderCrashedAddins"), 0);
    CReader_PluginLoader::UnloadAll(nullptr);
  }
}

TEST_F(PluginLoaderTest, CrashRecordsOnlyForPluginModules) {
  plat::test::UiSession ui;
  plat::test::TestApp fw_app;
  fw_app.SetRegistryKey(u"Tanvik");
  AppFixture f;
  const struct {
    const char16_t* module;
    const char16_t* path;
    bool written;
  } cases[] = {
      {u"x.ypi ", u"/opt/a/x.ypi", true}, {u" Y.YPI", u"/opt/a/Y.YPI", true},
      {u"x.dll", u"/opt/a/x.dll", false}, {u"ypi", u"/opt/a/ypi", true},
      {u"pi", u"/opt/a/pi", false},
  };
  for (const auto& c : cases) {
    CReader_PluginLoader::RecordCrashedAddin(c.module, c.path);
    EXPECT_EQ(CReader_PluginLoader::WasAddinCrashed(c.path), c.written) << Narrow(c.module);
  }
  // Paths compare without case.
  EXPECT_TRUE(CReader_PluginLoader::WasAddinCrashed(u"/OPT/A/X.YPI"));
  EXPECT_EQ(f.app.GetSettingsStore()->ReadString(u"ReaderCrashedAddins", u"x.ypi", u""),
            CKL_WideString(u"/opt/a/x.ypi"));
}

}  // namespace

}  // namespace plugin_loader_test
