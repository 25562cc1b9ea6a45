#include "platform/spell/ssce_api.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace {

namespace fs = std::filesystem;

struct Verdict {
  bool correct = true;
  std::vector<std::string> suggestions;
};

std::vector<std::string> ReadWords() {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/words.txt");
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);
  return words;
}

// What the hunspell command says of each word (one line each, "^" so that
// no word is taken as a command), or empty when it cannot be run.
std::vector<Verdict> AskHunspell(const std::vector<std::string>& words) {
  const fs::path input = fs::temp_directory_path() / ("ssce_words_" + std::to_string(getpid()));
  {
    std::ofstream out(input);
    for (const std::string& word : words) out << '^' << word << '\n';
  }
  const std::string command = "hunspell -d en_US -a < " + input.string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<Verdict> verdicts;
  if (!pipe) return verdicts;
  std::string output;
  std::array<char, 4096> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  pclose(pipe);
  fs::remove(input);
  size_t pos = output.find('\n');  // the banner
  if (pos == std::string::npos) return {};
  Verdict current;
  bool any = false;
  while (++pos < output.size()) {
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
    std::string list = line.substr(line.find(": ") + 2);
    for (size_t start = 0; start <= list.size();) {
      size_t comma = list.find(", ", start);
      if (comma == std::string::npos) comma = list.size();
      current.suggestions.push_back(list.substr(start, comma - start));
      start = comma + 2;
    }
  }
  return verdicts;
}

class SpellKit : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ssce_lex_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    ASSERT_EQ(SSCE_SetMainLexPath(folder_.c_str()), 0);
    ASSERT_EQ(SSCE_SetUserLexFiles("userdic.tlx,absent.tlx"), 0);
  }
  void TearDown() override {
    SSCE_Terminate();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(SpellKit, AgreesWithHunspellOnEveryWordAndItsSuggestions) {
  const std::vector<std::string> words = ReadWords();
  const std::vector<Verdict> expected = AskHunspell(words);
  if (expected.empty()) GTEST_SKIP() << "the hunspell command is not installed";
  ASSERT_EQ(expected.size(), words.size());
  const SSCE_S16 session = SSCE_OpenSession();
  ASSERT_GE(session, 0);
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(SSCE_CheckText(session, words[i].c_str()) == 0, expected[i].correct);
    std::array<char, 100> buffer;
    buffer.fill('x');
    std::array<int16_t, 20> scores{};
    const SSCE_S16 count = SSCE_Suggest(session, words[i].c_str(), 50, buffer.data(), buffer.size(),
                                        scores.data(), scores.size());
    // Hunspell's order, as many as fit with their zero bytes; zeros after.
    std::string packed;
    SSCE_S16 fitting = 0;
    for (const std::string& s : expected[i].suggestions) {
      if (expected[i].correct || fitting == 20 || packed.size() + s.size() + 1 > buffer.size())
        break;
      packed += s;
      packed += '\0';
      ++fitting;
    }
    if (expected[i].correct) continue;  // the command does not suggest for correct words
    EXPECT_EQ(count, fitting);
    packed.resize(buffer.size(), '\0');
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), packed);
    for (SSCE_S16 k = 1; k < count; ++k) EXPECT_GT(scores[k - 1], scores[k]);
  }
  EXPECT_EQ(SSCE_CloseSession(session), 0);
}

TEST_F(SpellKit, TextsWithSeveralWordsAndUserWordLists) {
  std::ofstream(folder_ / "userdic.tlx") << "Pagoryx\r\n\n  Kelstword  \n";
  const SSCE_S16 session = SSCE_OpenSession();
  ASSERT_GE(session, 0);
  const struct {
    const char* text;
    SSCE_S16 result;
  } cases[] = {
      {"", 0},
      {"  ,.;  ", 0},
      {"The quick brown fox, 'quoted' and well-known.", 0},
      {"The quikc brown fox", SSCE_MISSPELLED},
      {"Pagoryx and Kelstword", 0},  // from the user list
      {"Pagoryz", SSCE_MISSPELLED},
  };
  for (const auto& c : cases) EXPECT_EQ(SSCE_CheckText(session, c.text), c.result) << c.text;
  // A session opened before a word list changes keeps what it read.
  std::ofstream(folder_ / "userdic.tlx") << "Otherword\n";
  EXPECT_EQ(SSCE_CheckText(session, "Otherword"), SSCE_MISSPELLED);
  const SSCE_S16 second = SSCE_OpenSession();
  ASSERT_GE(second, 0);
  EXPECT_NE(second, session);
  EXPECT_EQ(SSCE_CheckText(second, "Otherword"), 0);
}

TEST_F(SpellKit, BadSessionsAndArguments) {
  char buffer[8];
  int16_t scores[2];
  EXPECT_EQ(SSCE_CheckText(7, "word"), SSCE_ERR_NO_SESSION);
  EXPECT_EQ(SSCE_Suggest(7, "wrod", 50, buffer, sizeof buffer, scores, 2), SSCE_ERR_NO_SESSION);
  EXPECT_EQ(SSCE_CloseSession(7), SSCE_ERR_NO_SESSION);
  const SSCE_S16 session = SSCE_OpenSession();
  ASSERT_GE(session, 0);
  EXPECT_EQ(SSCE_CheckText(session, nullptr), SSCE_ERR_BAD_ARG);
  EXPECT_EQ(SSCE_Suggest(session, "wrod", 50, nullptr, 8, scores, 2), SSCE_ERR_BAD_ARG);
  // A buffer too small for the first suggestion holds none.
  EXPECT_EQ(SSCE_Suggest(session, "wrod", 50, buffer, 2, scores, 2), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(SSCE_Suggest(session, "wrod", 50, buffer, sizeof buffer, scores, 0), 0);
  EXPECT_EQ(SSCE_Terminate(), 0);
  EXPECT_EQ(SSCE_CheckText(session, "word"), SSCE_ERR_NO_SESSION);
}

TEST_F(SpellKit, TextInTheAnsiCodePage) {
  plat::test::UiSession ui;
  ASSERT_TRUE(ui.SetAnsiCodePage(1252));
  std::ofstream(folder_ / "userdic.tlx") << "Zo\xc3\xab\n";  // UTF-8 in the list
  const SSCE_S16 session = SSCE_OpenSession();
  ASSERT_GE(session, 0);
  EXPECT_EQ(SSCE_CheckText(session, "Zo\xeb"), 0);
  EXPECT_EQ(SSCE_CheckText(session, "caf\xe9"), SSCE_MISSPELLED);
  char buffer[100];
  int16_t scores[20];
  ASSERT_GT(SSCE_Suggest(session, "caf\xe9", 50, buffer, 100, scores, 20), 0);
  EXPECT_STREQ(buffer, "cafe");
}

LRESULT SelectionProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == EM_GETSEL) {
    // The selection is kept in the window's user data as start | end << 16.
    const auto sel = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (wparam) *reinterpret_cast<DWORD*>(wparam) = LOWORD(sel);
    if (lparam) *reinterpret_cast<DWORD*>(lparam) = HIWORD(sel);
    return sel;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST_F(SpellKit, ControlCheckReadsFromTheSelection) {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = SelectionProc;
  wc.lpszClassName = u"SsceTestEdit";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND edit = CreateWindowExW(0, u"SsceTestEdit", u"Teh quick fox", WS_OVERLAPPED, 0, 0, 100, 20,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  const struct {
    DWORD start, end;
    SSCE_S16 result;
  } cases[] = {{0, 0, SSCE_MISSPELLED}, {4, 13, 0}, {0, 3, SSCE_MISSPELLED}, {4, 4, 0}};
  for (const auto& c : cases) {
    SetWindowLongPtrW(edit, GWLP_USERDATA, static_cast<LONG_PTR>(MAKELONG(c.start, c.end)));
    EXPECT_EQ(SSCE_CheckCtrl(edit, 1, 255), c.result) << c.start << "-" << c.end;
  }
  EXPECT_EQ(SSCE_CheckCtrl(nullptr, 1, 255), SSCE_ERR_BAD_ARG);
  DestroyWindow(edit);
  UnregisterClassW(u"SsceTestEdit", nullptr);
}

// The dictionary library is loaded by the first session, not with the
// program. Run in a fresh copy of the test program (a death test's child
// runs this test alone), where nothing has opened a session yet.
TEST(SpellKitLoading, TheLibraryLoadsWithTheFirstSession) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = dlopen(PAGORY_HUNSPELL_LIBRARY, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        const SSCE_S16 session = SSCE_OpenSession();
        const bool after = dlopen(PAGORY_HUNSPELL_LIBRARY, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        std::fprintf(stderr, "before %d session %d after %d\n", before, session, after);
        std::exit(!before && session >= 0 && after ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "before 0 session [0-9]+ after 1");
}

}  // namespace
