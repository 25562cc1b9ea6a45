// The built-in locales' month, day, meridiem and era names against CLDR (as
// python3-babel ships it). Every difference must be one of the committed
// list: the names the locales spell their own way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::string DataDir() { return XFA_PICTURE_TEST_DATA; }

TEST(XfaLocaleCldr, NamesDifferOnlyAsListed) {
  const std::string command = PAGORY_PYTHON " " + DataDir() + "cldr_names.py 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  if (pipe) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe.get())) > 0) output.append(buffer, n);
  }
  if (output.empty()) GTEST_SKIP() << "python3-babel not available";

  std::unique_ptr<IXFA_Locale> locales[kXFA_BuiltinLocaleCount];
  for (int i = 0; i < kXFA_BuiltinLocaleCount; ++i) locales[i] = XFA_CreateBuiltinLocale(i);
  std::set<std::string> differences;
  std::istringstream lines(output);
  int compared = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, kind, abbr, index, cldr;
    std::getline(fields, name, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, abbr, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, cldr);
    IXFA_Locale* locale = nullptr;
    for (auto& l : locales)
      if (U8(l->GetName()) == name) locale = l.get();
    ASSERT_NE(locale, nullptr) << name;
    std::string ours = U8(locale->GetCalendarSymbol(U(kind), std::stoi(index), abbr == "1"));
    ++compared;
    if (ours != cldr)
      differences.insert(name + "\t" + kind + "\t" + abbr + "\t" + index + "\t" + ours + "\t" +
                         cldr);
  }
  EXPECT_EQ(compared, 7 * (2 * 19 + 4));

  std::set<std::string> listed;
  std::ifstream list(DataDir() + "cldr_differences.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') listed.insert(line);
  for (const std::string& d : differences) EXPECT_TRUE(listed.count(d)) << "unlisted: " << d;
  for (const std::string& l : listed)
    EXPECT_TRUE(differences.count(l)) << "no longer differs: " << l;
}

}  // namespace
