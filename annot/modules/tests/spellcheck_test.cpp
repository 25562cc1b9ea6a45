// Spell checking of annotation edits: the checker against Hunspell's own
// answers, the holder's opening of the "lex" folder and its missing add-on,
// the edits' adapter under the user's setting, and the "Spelling" page of
// the preferences.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_spellchecker.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_spellcheckpage.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "platform/controls/controls_api.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace spellcheck_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

std::string Str(const CKL_ByteString& text) { return std::string(text, text.GetLength()); }

// A folder removed with the test; `lists` says whether it holds the four
// word lists the checker requires.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    path_ = fs::temp_directory_path() / (tag + "_" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void AddLists(const fs::path& folder) const {
    fs::create_directories(folder);
    for (const char* name : CReader_SpellChecker::kRequiredLexicons) std::ofstream(folder / name);
  }

 private:
  fs::path path_;
};

struct Verdict {
  bool correct = true;
  std::vector<std::string> suggestions;
};

// The hunspell command's answer for each word ("^" so that no word reads
// as a command); empty when the command cannot run.
std::vector<Verdict> AskHunspell(const std::vector<std::string>& words) {
  const fs::path input = fs::temp_directory_path() / ("spell_words_" + std::to_string(getpid()));
  {
    std::ofstream out(input);
    for (const std::string& word : words) out << '^' << word << '\n';
  }
  FILE* pipe = popen(("hunspell -d en_US -a < " + input.string() + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string output;
  std::array<char, 4096> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  pclose(pipe);
  fs::remove(input);
  std::vector<Verdict> verdicts;
  Verdict current;
  bool any = false;
  size_t pos = output.find('\n');  // the banner
  while (pos != std::string::npos && ++pos < output.size()) {
    size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(pos, end - pos);
    pos = end;
    if (line.empty()) {
      if (any) verdicts.push_back(current);
      current = {};
      any = false;
      continue;
    }
    any = true;
    if (line[0] == '#') current.correct = false;
    if (line[0] != '&') continue;
    current.correct = false;
    const std::string list = line.substr(line.find(": ") + 2);
    for (size_t start = 0; start <= list.size();) {
      size_t comma = list.find(", ", start);
      if (comma == std::string::npos) comma = list.size();
      current.suggestions.push_back(list.substr(start, comma - start));
      start = comma + 2;
    }
  }
  return verdicts;
}

// What the checker should offer: Hunspell's suggestions in order as far as
// they fit the kit's 100-byte list, then those of ASCII letters, hyphens
// and apostrophes only, at most five.
std::vector<std::string> ExpectedSuggestions(const Verdict& verdict) {
  std::vector<std::string> kept;
  size_t used = 0;
  for (const std::string& s : verdict.suggestions) {
    if (used + s.size() + 1 > 100) break;
    used += s.size() + 1;
    bool plain = !s.empty();
    for (char c : s)
      plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '\'');
    if (plain && kept.size() < 5) kept.push_back(s);
  }
  return kept;
}

struct CheckerRelease {
  void operator()(CReader_SpellChecker* checker) const { checker->Release(); }
};
using CheckerPtr = std::unique_ptr<CReader_SpellChecker, CheckerRelease>;

TEST(SpellChecker, AgreesWithHunspellOnEveryWordOfTheList) {
  std::vector<std::string> words;
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/spell_words.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);
  const std::vector<Verdict> expected = AskHunspell(words);
  if (expected.empty()) GTEST_SKIP() << "the hunspell command is not installed";
  ASSERT_EQ(expected.size(), words.size());
  TempFolder folder("spell_lex");
  folder.AddLists(folder.path());
  CheckerPtr checker(Reader_CreateSpellChecker());
  ASSERT_EQ(checker->Init(folder.path().c_str()), 1);
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(checker->CheckWord(words[i].c_str()), expected[i].correct ? 1 : 0);
    if (expected[i].correct) continue;
    std::vector<CKL_ByteString> got;
    checker->GetSuggestions(words[i].c_str(), got);
    std::vector<std::string> got_text;
    for (const CKL_ByteString& s : got) got_text.push_back(Str(s));
    EXPECT_EQ(got_text, ExpectedSuggestions(expected[i]));
  }
}

TEST(SpellChecker, InitNeedsTheFolderAndItsFourWordLists) {
  TempFolder folder("spell_init");
  const struct {
    const char* missing;  // the list left out; "folder": no folder at all
    int32_t opened;
  } cases[] = {{"folder", 0},   {"accent.tlx", 0},  {"correct.tlx", 0},
               {"tech.tlx", 0}, {"userdic.tlx", 0}, {"", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    const fs::path lex = folder.path() / "lex";
    fs::remove_all(lex);
    if (std::string(c.missing) != "folder") {
      folder.AddLists(lex);
      if (*c.missing) fs::remove(lex / c.missing);
    }
    CheckerPtr checker(Reader_CreateSpellChecker());
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->session(), -1);
    EXPECT_EQ(checker->Init(lex.c_str()), c.opened);
    // Without a session every word is correct and nothing is suggested.
    EXPECT_EQ(checker->CheckWord("xyzzyq"), c.opened ? 0 : 1);
    std::vector<CKL_ByteString> suggestions;
    checker->GetSuggestions("recieve", suggestions);
    EXPECT_EQ(suggestions.empty(), !c.opened);
  }
}

// An application with a program folder that records the add-ons reported
// missing.
class AddOnApp : public IReader_App {
 public:
  CKL_WideString GetProgramFolder() override { return folder; }
  void ReportMissingAddOn(const CKL_ByteString& name, intptr_t a, intptr_t b) override {
    reports.push_back({name, a, b});
  }
  CKL_WideString folder;
  std::vector<Reader_MissingAddOn> reports;
};

TEST(SpellCheckHolder, ReportsTheAddOnOnceAndOpensAfterItArrived) {
  TempFolder folder("spell_holder");
  AddOnApp app;
  app.folder = CKL_WideString::FromUTF8(folder.path().c_str());  // without the last slash
  CReader_SpellCheckHolder holder(&app);
  EXPECT_EQ(holder.GetSpellChecker(), nullptr);
  EXPECT_EQ(holder.GetSpellChecker(), nullptr);
  ASSERT_EQ(app.reports.size(), 1u);
  EXPECT_EQ(Str(app.reports[0].name), "Kelst Spell Check Language");
  // The lists arrive, but the holder waits for the add-on's news.
  folder.AddLists(folder.path() / "lex");
  EXPECT_EQ(holder.GetSpellChecker(), nullptr);
  const auto completion = reinterpret_cast<Reader_AddOnCompletion>(app.reports[0].value2);
  ASSERT_NE(completion, nullptr);
  completion(u"Some Other Add-on");
  EXPECT_EQ(holder.GetSpellChecker(), nullptr);
  completion(u"Kelst Spell Check Language");
  CReader_SpellChecker* checker = holder.GetSpellChecker();
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->CheckWord("recieve"), 0);
  EXPECT_EQ(holder.GetSpellChecker(), checker);  // opened once
  EXPECT_EQ(app.reports.size(), 1u);
}

// The module in a program whose folder may hold "lex", with the settings
// in the test session's registry.
class SpellModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fwapp.m_pszRegistryKey = u"TestKey";
    fwapp.m_pszProfileName = u"Reader";
    Reader_SetProgramFolder(CKL_WideString::FromUTF8((folder.path().string() + "/").c_str()));
  }
  void Start() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[4] = [](HINSTANCE instance, CReader_App* app) {
      return Reader_CreateBaseAnnotModule(instance, app);
    };
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    manager = Reader_GetAnnotHandlerMgr(&f.app);
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    f.app.ReleaseModulesAndPlugins();
    Reader_SetProgramFolder({});
  }
  std::string Hive() { return ui.Settings().Dump(plat::SettingsRoot::kCurrentUser); }

  UiSession ui;
  plat::test::TestApp fwapp;
  TempFolder folder{"spell_program"};
  app_test::UiFixture f;
  CReader_AnnotHandlerMgr* manager = nullptr;
};

TEST_F(SpellModuleTest, WithoutLexiconsEveryWordIsCorrectUntilTheAddOnArrives) {
  Start();
  CReader_SpellCheckAdapter adapter(&f.app, u"ANNOT");
  EXPECT_TRUE(adapter.CheckWord("recieve"));
  EXPECT_TRUE(adapter.CheckWord("xyzzyq"));
  std::vector<CKL_ByteString> suggestions;
  adapter.GetSuggestions("recieve", suggestions);
  EXPECT_TRUE(suggestions.empty());
  const Reader_MissingAddOn* request = f.app.FindMissingAddOn("Kelst Spell Check Language");
  ASSERT_NE(request, nullptr);
  folder.AddLists(folder.path() / "lex");
  reinterpret_cast<Reader_AddOnCompletion>(request->value2)(u"Kelst Spell Check Language");
  EXPECT_FALSE(adapter.CheckWord("recieve"));
  EXPECT_TRUE(adapter.CheckWord("receive"));
  EXPECT_NE(manager->GetSpellChecker(), nullptr);
}

TEST_F(SpellModuleTest, TheSettingSilencesChecksButNotSuggestions) {
  folder.AddLists(folder.path() / "lex");
  Start();
  ASSERT_NE(manager->GetSpellChecker(), nullptr);
  CReader_SettingsStore* settings = f.app.GetSettingsStore();
  CReader_SpellCheckAdapter adapter(&f.app, u"ANNOT");
  EXPECT_EQ(Str(adapter.context().UTF8Encode()), "ANNOT");
  const struct {
    int enabled;  // -1: not stored
    bool wrong_word_correct;
  } cases[] = {{-1, false}, {0, true}, {1, false}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enabled);
    if (c.enabled < 0)
      settings->DeleteValue(u"SpellCheck", u"Enabled");
    else
      settings->WriteInt(u"SpellCheck", u"Enabled", static_cast<uint32_t>(c.enabled));
    EXPECT_EQ(adapter.CheckWord("recieve"), c.wrong_word_correct);
    EXPECT_TRUE(adapter.CheckWord("receive"));
    std::vector<CKL_ByteString> suggestions;
    adapter.GetSuggestions("recieve", suggestions);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(Str(suggestions[0]), "receive");
  }
}

// The frame host of a preferences dialog that keeps the titles of the
// pages added to it.
class SheetHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t AddTabSheetPage(FwWnd*, const CKL_WideString& title, FwWnd* page, int32_t) override {
    titles.push_back(Str(title.UTF8Encode()));
    pages.push_back(page);
    return 1;
  }
  std::vector<std::string> titles;
  std::vector<FwWnd*> pages;
};

class SpellingPageTest : public SpellModuleTest {
 protected:
  void SetUp() override {
    SpellModuleTest::SetUp();
    plat::RegisterSystemControls();
    f.app.SetFrameHost(&host);
    Start();
    sheet = ui.CreateTopLevel(u"Preferences", DefWindowProcW, RECT{50, 50, 600, 500});
    ASSERT_NE(sheet, nullptr);
  }
  void TearDown() override {
    if (sheet) DestroyWindow(sheet);
    SpellModuleTest::TearDown();
  }
  // Opens the preferences: the page is added and shown.
  HWND Open() {
    f.app.FirePreferencePageCreate(sheet);
    ui.RunUntilIdle();
    if (host.pages.empty() || !host.pages.back()) return nullptr;
    HWND page = host.pages.back()->m_hWnd;
    ShowWindow(page, SW_SHOW);
    return page;
  }
  void Close() {
    f.app.FirePreferencePageDestroy();
    ui.RunUntilIdle();
  }
  void ClickBox(HWND page) {
    HWND box = GetDlgItem(page, CReader_SpellCheckPage::kCheckBoxId);
    RECT r{};
    GetClientRect(box, &r);
    ui.Click(box, POINT{5, r.bottom / 2});
    ui.RunUntilIdle();
  }

  SheetHost host{&f.app};
  HWND sheet = nullptr;
};

TEST_F(SpellingPageTest, ApplyWritesTheSettingOnlyWhenTheBoxChanged) {
  HWND page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(host.titles, std::vector<std::string>{"Spelling"});
  EXPECT_EQ(GetParent(page), sheet);
  EXPECT_EQ(IsDlgButtonChecked(page, CReader_SpellCheckPage::kCheckBoxId), BST_CHECKED);
  // Confirming without a change writes nothing.
  f.app.FirePreferencePageOK();
  EXPECT_EQ(Hive().find("SpellCheck"), std::string::npos);
  ClickBox(page);
  EXPECT_EQ(IsDlgButtonChecked(page, CReader_SpellCheckPage::kCheckBoxId), BST_UNCHECKED);
  Close();  // cancelled: nothing written
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(Hive().find("SpellCheck"), std::string::npos);

  page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(page, CReader_SpellCheckPage::kCheckBoxId), BST_CHECKED);
  ClickBox(page);
  f.app.FirePreferencePageOK();
  Close();
  const std::string hive = Hive();
  EXPECT_NE(hive.find("[Software\\TestKey\\Reader\\SpellCheck]\n\"Enabled\"=dword:00000000"),
            std::string::npos)
      << hive;
  page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(page, CReader_SpellCheckPage::kCheckBoxId), BST_UNCHECKED);
  Close();
}

TEST_F(SpellingPageTest, EnterAndEscapeInsideThePageLeaveItOpen) {
  HWND page = Open();
  ASSERT_NE(page, nullptr);
  HWND box = GetDlgItem(page, CReader_SpellCheckPage::kCheckBoxId);
  SetFocus(box);
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    ui.ClearTrace();
    ui.Key(key);
    ui.RunUntilIdle();
    // Not a dialog key: the focused control gets it, and the page is not
    // told to end with OK or Cancel.
    const std::vector<std::string> names = ui.TraceNames(box);
    EXPECT_NE(std::find(names.begin(), names.end(), "WM_KEYDOWN"), names.end());
    for (const auto& entry : ui.Trace(page)) {
      if (entry.message != WM_COMMAND) continue;
      EXPECT_NE(LOWORD(entry.wParam), IDOK);
      EXPECT_NE(LOWORD(entry.wParam), IDCANCEL);
    }
    EXPECT_TRUE(IsWindowVisible(page));
  }
  Close();
}

}  // namespace
}  // namespace spellcheck_test
