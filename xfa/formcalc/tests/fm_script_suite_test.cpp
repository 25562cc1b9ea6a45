// Runs every case of tests/scripts/*.fc as its own script. A file is a list
// of cases: "; case: NAME", the script, then "; expect: TEXT" (the result
// text) or "; error: TEXT" (the error text, "\n" standing for a line feed,
// the last line feed left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

struct Case {
  std::string file;
  std::string name;
  std::string script;
  bool expects_error = false;
  std::string expected;
};

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The script's last line feed is not part of it.
void Close(Case* current, std::vector<Case>* cases) {
  if (!current->script.empty()) current->script.pop_back();
  cases->push_back(*current);
}

std::vector<Case> LoadCases() {
  std::vector<Case> cases;
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/../scripts")) {
    if (entry.path().extension() == ".fc") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    Case current;
    bool open = false;
    while (std::getline(in, line)) {
      if (line.rfind("; case: ", 0) == 0) {
        current = Case();
        current.file = path.filename().string();
        current.name = line.substr(8);
        open = true;
      } else if (open && line.rfind("; expect: ", 0) == 0) {
        current.expected = Unescape(line.substr(10));
        Close(&current, &cases);
        open = false;
      } else if (open && (line == "; expect:" || line == "; error:")) {
        current.expects_error = line == "; error:";
        Close(&current, &cases);
        open = false;
      } else if (open && line.rfind("; error: ", 0) == 0) {
        current.expects_error = true;
        current.expected = Unescape(line.substr(9));
        Close(&current, &cases);
        open = false;
      } else if (open) {
        current.script += line + "\n";
      }
    }
  }
  return cases;
}

TEST(FormcalcScriptSuite, EveryCase) {
  std::vector<Case> cases = LoadCases();
  ASSERT_GT(cases.size(), 50u);
  // The date and time functions read the built-in locales and, in
  // dates.fc, a fixed clock (2025-01-15 10:00 UTC, zone UTC). The other
  // files keep the real clock, whose ticks stop runs past their budget.
  plat::VirtualClock clock;
  CXFA_BuiltinLocaleProvider locales;
  FM_SetLocaleProvider(&locales);
  FM_SetScriptLocale(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.name);
    plat::SetClock(c.file == "dates.fc" ? &clock : nullptr);
    XFA_CreateTimeZoneProvider();
    FM_ScriptOutcome outcome = FM_RunStandalone(FM_Utf8ToUtf16(c.script), 300);
    if (c.expects_error) {
      std::string error = FM_Utf16ToUtf8(outcome.error);
      if (!error.empty() && error.back() == '\n') error.pop_back();
      EXPECT_NE(outcome.status, FM_ScriptOutcome::kDone)
          << "result " << FM_Utf16ToUtf8(outcome.result);
      EXPECT_EQ(error, c.expected);
    } else {
      EXPECT_EQ(outcome.status, FM_ScriptOutcome::kDone) << FM_Utf16ToUtf8(outcome.error);
      EXPECT_EQ(FM_Utf16ToUtf8(outcome.result), c.expected);
    }
  }
  FM_SetLocaleProvider(nullptr);
  plat::SetClock(nullptr);
  XFA_CreateTimeZoneProvider();
}

}  // namespace
