// The plug-in as the reader loads it, through the fake host: its exports
// and libraries, the versions it accepts, the host calls of stage 3 in
// order and with entries missing, the tab title and progress lookups, the
// tab's close, the message filter, the reading progress the reader reports
// and unloading with the bookshelf open.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_entry_test {
namespace {

using store_test::FakeHost;

// A shelf file with two books in "x" and one unfiled, as a test writes it.
std::string ShelfWithBooks() {
  return "<?xml version=\"1.0\" ?>\n<bookshelf>\n    <classifies>\n"
         "        <classify name=\"未分类\" />\n        <classify name=\"x\" />\n"
         "    </classifies>\n    <sequence>\n        <sort name=\"默认排序\" />\n    </sequence>\n"
         "    <books>\n"
         "        <book booknamedisplay=\"Alpha book\" readprogress=\"37.9\" classify=\"x\" "
         "filepath=\"/books/Alpha.pdf\" addtime=\"2013/05/01 12:30:45.123\">1</book>\n"
         "        <book booknamedisplay=\"Beta\" readprogress=\"abc\" classify=\"x\" "
         "filepath=\"/books/beta.pdf\">2</book>\n"
         "        <book booknamedisplay=\"Gamma\" readprogress=\"\" classify=\"未分类\" "
         "filepath=\"/books/gamma.epub\">3</book>\n"
         "    </books>\n</bookshelf>\n";
}

class StoreEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<plat::test::UiSession>();
    host_ = std::make_unique<FakeHost>(*ui_);
  }
  void TearDown() override {
    host_.reset();
    ui_->RunUntilIdle();
    ui_.reset();
  }
  int32_t Start() { return host_->Start(PAGORY_STORE_PLUGIN); }

  store_test::DataHome home_;
  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<FakeHost> host_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(StoreModule, ExportsOnlyItsEntriesAndLinksOnlyTheSharedLayerOfOurs) {
  if (!store_test::HasTool("nm") || !store_test::HasTool("ldd")) GTEST_SKIP() << "no binutils";
  std::string out;
  ASSERT_EQ(store_test::Run("nm -D --defined-only '" PAGORY_STORE_PLUGIN "'", &out), 0);
  std::set<std::string> functions;
  for (const std::string& line : Lines(out)) {
    std::istringstream words(line);
    std::string address, type, name;
    words >> address >> type >> name;
    if (type == "T" || type == "W" || type == "i") functions.insert(name);
  }
  EXPECT_EQ(functions, (std::set<std::string>{"PlugInMain", "plat_module_main"})) << out;

  ASSERT_EQ(store_test::Run("ldd '" PAGORY_STORE_PLUGIN "'", &out), 0);
  const std::string bin = std::string(PAGORY_BIN_DIR);
  for (const std::string& line : Lines(out)) {
    const size_t arrow = line.find("=> ");
    if (arrow == std::string::npos) continue;
    const std::string target = line.substr(arrow + 3);
    if (target.find("/build") == std::string::npos && target.find(bin) == std::string::npos)
      continue;
    std::smatch name;
    ASSERT_TRUE(std::regex_search(line, name, std::regex(R"(^\s*(\S+))")));
    EXPECT_TRUE(name[1] == "libklbase.so" ||
                std::regex_match(name[1].str(), std::regex(R"(libplat_\w+\.so)")))
        << line;
  }
}

// The names of the libraries ldd lists for a file, or an empty set.
std::set<std::string> LibrariesOf(const std::string& file) {
  std::string out;
  if (store_test::Run("ldd '" + file + "'", &out) != 0) return {};
  std::set<std::string> names;
  std::smatch name;
  for (const std::string& line : Lines(out))
    if (line.find("=> ") != std::string::npos &&
        std::regex_search(line, name, std::regex(R"(^\s*(\S+))")))
      names.insert(name[1]);
  return names;
}

// Every library the plug-in's load would have to map and relocate lengthens
// the reader's start; those the reader has already loaded cost only a look.
// Libraries the plug-in uses rarely are opened when first used (libjpeg).
TEST(StoreModule, ItsLoadMapsNoLibraryTheReaderHasNotLoaded) {
  const std::string reader = std::string(PAGORY_BIN_DIR) + "/kelstreader";
  if (!store_test::HasTool("ldd") || !std::filesystem::exists(reader))
    GTEST_SKIP() << "no ldd or no reader built";
  const std::set<std::string> loaded = LibrariesOf(reader);
  const std::set<std::string> needed = LibrariesOf(PAGORY_STORE_PLUGIN);
  ASSERT_FALSE(loaded.empty());
  ASSERT_FALSE(needed.empty());
  for (const std::string& library : needed) EXPECT_TRUE(loaded.count(library)) << library;
}

TEST_F(StoreEntry, AcceptsOnlyItsInterfaceVersion) {
  ASSERT_TRUE(host_->Load(PAGORY_STORE_PLUGIN));
  EXPECT_EQ(host_->CallMainProc(0x10001), 0);
  EXPECT_EQ(host_->CallMainProc(0x20000), 0);
  EXPECT_EQ(host_->CallHandshake(), 0) << "no handshake was registered";
  EXPECT_EQ(host_->CallMainProc(), 1);
  EXPECT_EQ(host_->CallHandshake(0x10001), 0);
  EXPECT_EQ(host_->CallHandshake(), 1);
  EXPECT_EQ(host_->PluginName(), "tanvikstore PlugIn");
  EXPECT_EQ(host_->Stage(1), 1);
  EXPECT_EQ(host_->Stage(2), 1);
  EXPECT_TRUE(host_->Trace().empty()) << "nothing calls the host before stage 3";
  // Unloading a plug-in whose stage 3 never ran frees nothing it does not
  // have and calls nothing of the host.
  host_->Unload();
  EXPECT_TRUE(host_->Trace().empty());
}

// The host may map the plug-in on another thread before it loads it: the
// application object still belongs to the loading thread, and the mapping
// thread keeps nothing of it.
TEST_F(StoreEntry, MappedAheadOnAnotherThreadItsApplicationIsTheLoadingThreads) {
  const CKL_WideString path = CKL_WideString::FromUTF8(PAGORY_STORE_PLUGIN);
  void* ahead = nullptr;
  DWORD mapping_thread = 0;
  std::thread([&] {
    mapping_thread = GetCurrentThreadId();
    ahead = plat::MapLibraryAhead(path);
  }).join();
  ASSERT_NE(ahead, nullptr);
  ASSERT_TRUE(host_->Load(PAGORY_STORE_PLUGIN));
  HMODULE module = GetModuleHandleW(path);
  ASSERT_NE(module, nullptr);
  const FwApp* app =
      FwModuleState::ForAddress(reinterpret_cast<const void*>(GetProcAddress(module, "PlugInMain")))
          ->GetApp();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->m_nThreadID, GetCurrentThreadId());
  EXPECT_NE(app->m_nThreadID, mapping_thread);
  EXPECT_EQ(host_->CallMainProc(), 1);
  EXPECT_EQ(host_->CallHandshake(), 1);
  host_->Unload();
  plat::ReleaseMappedLibrary(ahead);
}

TEST_F(StoreEntry, StageThreeOpensTheBookshelfTabInTheHostsOrder) {
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(host_->TraceWithout({"18/2", "18/3"}),
            (std::vector<std::string>{"21/0", "21/3", "21/2", "20/84", "21/6", "21/6", "18/2",
                                      "20/57", "18/3", "20/80", "20/69"}));
  EXPECT_EQ(host_->ViewTitle(), u"主界面");
  EXPECT_EQ(host_->ViewShown(), 1);
  ASSERT_NE(host_->View(), nullptr);
  EXPECT_EQ(host_->PluginMainWindow(), host_->View());
  const LONG_PTR host_procedure = GetClassLongPtrW(host_->View(), GCLP_WNDPROC);
  EXPECT_NE(GetWindowLongPtrW(host_->View(), GWLP_WNDPROC), host_procedure) << "subclassed";
  EXPECT_EQ(host_->FilterCount(), 1u);
  EXPECT_NE(host_->TitleLookup(), nullptr);

  // Unloading gives back what stage 3 took: the language object.
  host_->ClearTrace();
  host_->Unload();
  EXPECT_EQ(host_->TraceWithout({}), (std::vector<std::string>{"21/1"}));
}

TEST_F(StoreEntry, ATitleFromTheLanguageFileNamesTheTab) {
  host_->strings[1] = u"Main view";
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(host_->ViewTitle(), u"Main view");
}

TEST_F(StoreEntry, AHostThatCannotOpenTheTabLeavesThePluginLoadedWithoutABookshelf) {
  host_->refuse_view = true;
  EXPECT_EQ(Start(), 1);
  const std::vector<std::string> trace = host_->TraceWithout({});
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "20/57"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "20/80"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "20/69"), 0);
  EXPECT_EQ(host_->FilterCount(), 0u);
}

TEST_F(StoreEntry, MissingHostEntriesAreNeverCalled) {
  // No language string, no tab, no string holders: the stage goes on with
  // what it has and still succeeds.
  host_->SetNullEntry(21, 6);
  host_->SetNullEntry(18, 2);
  host_->SetNullEntry(20, 57);
  host_->SetNullEntry(21, 0);
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(host_->View(), nullptr);
  EXPECT_EQ(host_->TraceWithout({}), (std::vector<std::string>{"21/3", "21/2", "20/84"}));
}

TEST_F(StoreEntry, ALanguageStringMissingStillGivesTheTabItsName) {
  host_->SetNullEntry(21, 6);
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(host_->ViewTitle(), u"主界面");
  EXPECT_EQ(host_->PluginMainWindow(), host_->View());
}

TEST_F(StoreEntry, TitleLookupsFindBooksByExactPathAndReadTheLeadingProgress) {
  store_test::WriteFile(home_.ShelfFile(), ShelfWithBooks());
  ASSERT_EQ(Start(), 1);
  HFT_TitleLookup lookup = host_->TitleLookup();
  ASSERT_NE(lookup, nullptr);
  struct Case {
    const char16_t* path;
    intptr_t capacity;
    bool with_buffer;
    double progress;
    std::u16string title;  // what the buffer holds afterwards
  };
  const Case cases[] = {
      {u"/books/unknown.pdf", 260, true, 0, u"untouched"},
      {u"/books/alpha.pdf", 260, true, 0, u"untouched"},  // letter case counts
      {u"/books/Alpha.pdf", 260, true, 37.9, u"Alpha book"},
      {u"/books/Alpha.pdf", 0, true, 37.9, u"untouched"},
      {u"/books/Alpha.pdf", 260, false, 37.9, u""},
      {u"/books/Alpha.pdf", 6, true, 37.9, u"Alpha"},
      {u"/books/beta.pdf", 260, true, 0, u"Beta"},
      {u"/books/gamma.epub", 260, true, 0, u"Gamma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    std::u16string buffer(260, u'#');
    std::copy_n(u"untouched", 10, buffer.begin());
    const double progress = lookup(c.path, c.with_buffer ? buffer.data() : nullptr, c.capacity);
    EXPECT_DOUBLE_EQ(progress, c.progress);
    if (c.with_buffer) {
      EXPECT_EQ(std::u16string(buffer.c_str()), c.title);
    }
  }
}

TEST_F(StoreEntry, ClosingTheTabSavesSortAndViewAndAlwaysLetsItClose) {
  store_test::WriteFile(home_.ShelfFile(), ShelfWithBooks());
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(host_->CloseView(), 1);
  EXPECT_EQ(host_->View(), nullptr);
  const std::string saved = store_test::ReadFile(home_.ShelfFile());
  EXPECT_NE(saved.find("<sort name=\"默认排序\" />"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<localshelf type=\"0\" />"), std::string::npos) << saved;
  // The view went with its window; unloading afterwards has nothing left.
  host_->Unload();
  ui_->RunUntilIdle();
}

TEST_F(StoreEntry, AKeyForTheTabPassesThePluginsFilterBeforeTheHostSeesIt) {
  ASSERT_EQ(Start(), 1);
  SetFocus(host_->View());
  ui_->Key('A');
  bool filtered = false;
  for (const auto& [message, answer] : host_->FilterCalls()) {
    if (message != WM_KEYDOWN) continue;
    filtered = true;
    EXPECT_EQ(answer, 0);
  }
  EXPECT_TRUE(filtered);
  // The filter let it through, so the view's own procedure received it.
  const std::vector<UINT>& seen = host_->ViewMessages();
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_KEYDOWN), seen.end());
}

TEST_F(StoreEntry, TheReadingProgressOfAClosedDocumentReachesTheShelf) {
  store_test::WriteFile(home_.ShelfFile(), ShelfWithBooks());
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(host_->SendReadingProgress(u"/books/beta.pdf", u"50.0000000000"), 0);
  const std::string saved = store_test::ReadFile(home_.ShelfFile());
  EXPECT_NE(saved.find("readprogress=\"50.0000000000\""), std::string::npos) << saved;
  // The virtual clock's local time, with milliseconds.
  EXPECT_NE(saved.find("readtime=\"2025/01/15 10:00:"), std::string::npos) << saved;
  // A message without its strings is refused.
  EXPECT_EQ(SendMessageW(host_->PluginMainWindow(), 10001, 0, 0), -1);
}

TEST_F(StoreEntry, UnloadingWithTheBookshelfOpenLeavesNothingOfThePluginBehind) {
  ASSERT_EQ(Start(), 1);
  HWND view = host_->View();
  // A window of the bookshelf inside the view, as the bookshelf's own
  // windows will be.
  WNDCLASSEXW shelf_class{};
  shelf_class.cbSize = sizeof(shelf_class);
  shelf_class.lpfnWndProc = DefWindowProcW;
  shelf_class.hInstance = ui_->Instance();
  shelf_class.lpszClassName = u"StoreTestShelfWindow";
  RegisterClassExW(&shelf_class);
  HWND child = CreateWindowExW(0, u"StoreTestShelfWindow", u"shelf", WS_CHILD | WS_VISIBLE, 0, 0,
                               10, 10, view, nullptr, ui_->Instance(), nullptr);
  ASSERT_NE(child, nullptr);
  host_->Unload();
  EXPECT_FALSE(IsWindow(child));
  ASSERT_TRUE(IsWindow(view));
  EXPECT_EQ(GetWindowLongPtrW(view, GWLP_WNDPROC), GetClassLongPtrW(view, GCLP_WNDPROC))
      << "the host's procedure is back";
  // The host's window keeps working on its own procedure after the library
  // is gone: painting, messages and its end.
  InvalidateRect(view, nullptr, TRUE);
  SendMessageW(view, 10001, 0, 0);
  ui_->RunUntilIdle();
  DestroyWindow(view);
  ui_->RunUntilIdle();
}

}  // namespace
}  // namespace store_entry_test
