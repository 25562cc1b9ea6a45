// Form fields in the whole program, driven through uiprobe with the forms
// test module on forms made with pikepdf: widgets without appearances are
// regenerated once when their page shows, a save for modules writes an
// appearance for every widget and clears NeedAppearances (not when a field
// has no widget), a password field's value stays out of the saved file and
// in the open document, and every document frame gets its message bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_forms_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Slurp;

using uiprobe_run::Lines;
using uiprobe_run::Shell;

class UiprobeForms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_forms_");
    ASSERT_FALSE(dir_.empty());
    int status = 0;
    Script("make form.pdf", &status);
    if (status != 0 || !fs::exists(dir_ / "form.pdf")) GTEST_SKIP() << "pikepdf is missing";
    Script("make orphan.pdf orphan", &status);
    Shell("qpdf --version", &status);
    if (status != 0) GTEST_SKIP() << "qpdf is missing";
    const Result menus = uiprobe_run::Run(dir_, "--forms-module menus");
    ASSERT_EQ(menus.code, 0) << menus.err;
    widgets_ = Id(menus.out, "FormsWidgets");
    save_as_ = Id(menus.out, "FormsSaveAs");
    password_ = Id(menus.out, "FormsPassword");
    password_value_ = Id(menus.out, "FormsPasswordValue");
    ASSERT_FALSE(widgets_.empty()) << menus.out;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  static std::string Id(const std::string& menus, const std::string& name) {
    const size_t at = menus.find(name + " [");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 2;
    return menus.substr(start, menus.find(']', start) - start);
  }
  std::string Script(const std::string& args, int* status = nullptr) {
    return Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" PAGORY_FORMS_CHECK "' " + args,
                 status);
  }
  Result Probe(const std::string& commands) {
    fs::remove(dir_ / "marker.txt");
    return uiprobe_run::Run(dir_, "--forms-module --marker marker.txt " + commands);
  }
  std::string Marker() { return Slurp(dir_ / "marker.txt"); }
  std::string Saved() { return (dir_ / "saved.pdf").string(); }

  fs::path dir_;
  std::string widgets_, save_as_, password_, password_value_;
};

TEST_F(UiprobeForms, FirstShowRegeneratesEachWidgetOnceAndTheSaveWritesEveryAppearance) {
  const Result r = Probe("open form.pdf page 1 command " + widgets_ + " page 1 command " +
                         widgets_ + " command " + save_as_ + " command " + widgets_ + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string marker = Marker();
  // Three reports: after the first show, after showing the page again,
  // after the save.
  std::vector<std::map<std::string, std::string>> reports;
  std::istringstream in(marker);
  std::string line, block;
  while (std::getline(in, line)) {
    block += line + "\n";
    if (line.rfind("regenerated", 0) == 0) {
      // Widget lines are keyed by "widget NAME", the others by their word.
      std::map<std::string, std::string> report = Lines(block, "");
      for (const auto& [name, rest] : Lines(block, "widget ")) report["widget " + name] = rest;
      report.erase("widget");
      reports.push_back(report);
      block.clear();
    }
  }
  ASSERT_EQ(reports.size(), 3u) << marker;
  EXPECT_EQ(reports[0]["regenerated"], "7") << marker;
  EXPECT_EQ(reports[0]["need-appearances"], "1");
  EXPECT_EQ(reports[0]["bars"], "1 visible 1") << "a document with fields and fill permission";
  // Every widget got an appearance when it was first shown and none again
  // later, the save included.
  for (const char* name : {"name", "colour", "fruit", "agree", "password", "size"}) {
    EXPECT_NE(reports[0][std::string("widget ") + name].find("age "), std::string::npos)
        << name << "\n"
        << marker;
  }
  const auto ages = [](std::map<std::string, std::string> report) {
    report.erase("regenerated");
    report.erase("need-appearances");
    return report;
  };
  EXPECT_EQ(ages(reports[1]), ages(reports[0])) << marker;
  EXPECT_EQ(ages(reports[2]), ages(reports[0])) << marker;
  EXPECT_EQ(reports[2]["need-appearances"], "0");
  EXPECT_EQ(reports[2]["regenerated"], "0") << "the save empties the list";

  const std::string check = Script("check '" + Saved() + "'");
  EXPECT_NE(check.find("need-appearances false"), std::string::npos) << check;
  const auto saved = Lines(check, "widget ");
  ASSERT_EQ(saved.size(), 7u) << check;
  for (const auto& [name, state] : saved) EXPECT_EQ(state.substr(0, 4), "ap 1") << name;
  int status = 0;
  Shell("qpdf --check '" + Saved() + "'", &status);
  EXPECT_EQ(status, 0);
  const std::string text = Shell("pdftotext '" + Saved() + "' -", &status);
  if (status == 0) {
    for (const char* value : {"Ada Lovelace", "green", "pear"})
      EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
  }
  Shell("cd '" + dir_.string() + "' && pdftoppm -r 72 -gray -singlefile saved.pdf page", &status);
  if (status == 0) {
    const auto ink = Lines(Script("ink saved.pdf page.pgm"), "ink ");
    for (const char* name : {"name", "colour", "fruit", "agree", "password"})
      EXPECT_GT(std::stoi(ink.at(name)), 0) << name << " shows nothing";
  }
}

TEST_F(UiprobeForms, AFieldWithoutWidgetKeepsNeedAppearances) {
  const Result r = Probe("open orphan.pdf page 1 command " + save_as_ + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string check = Script("check '" + Saved() + "'");
  EXPECT_NE(check.find("need-appearances true"), std::string::npos) << check;
  // The widgets that exist still got their appearances.
  EXPECT_NE(check.find("widget name ap 1"), std::string::npos) << check;
}

TEST_F(UiprobeForms, APasswordValueStaysOutOfTheSavedFileAndInTheDocument) {
  const Result r = Probe("open form.pdf page 1 command " + password_ + " command " + save_as_ +
                         " command " + password_value_ + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Marker().find("password s3cret"), std::string::npos) << Marker();
  const auto saved = Lines(Script("check '" + Saved() + "'"), "widget ");
  EXPECT_EQ(saved.at("password"), "ap 1 v 0");
  EXPECT_EQ(saved.at("name"), "ap 1 v 1");
  const std::string qdf = Shell("qpdf --qdf --object-streams=disable '" + Saved() + "' -");
  ASSERT_FALSE(qdf.empty());
  EXPECT_EQ(qdf.find("s3cret"), std::string::npos);
  EXPECT_EQ(qdf.find("opened-secret"), std::string::npos) << "the opened file's value went too";
  int status = 0;
  const std::string text = Shell("pdftotext '" + Saved() + "' -", &status);
  if (status == 0) {
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  }
}

TEST_F(UiprobeForms, TenFormsOpenedAndClosedEachGetTheirFormAndMessageBar) {
  std::string commands;
  for (int i = 0; i < 10; ++i) {
    const std::string name = "f" + std::to_string(i) + ".pdf";
    fs::copy_file(dir_ / "form.pdf", dir_ / name);
    commands += "open " + name + " command " + widgets_ + " command 57602 ";
  }
  const Result r = Probe(commands + "quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string marker = Marker();
  size_t reports = 0;
  for (size_t at = marker.find("bars 1 visible 1"); at != std::string::npos;
       at = marker.find("bars 1 visible 1", at + 1))
    ++reports;
  EXPECT_EQ(reports, 10u) << "each document had exactly its own bar\n" << marker;
  size_t regenerated = 0;
  for (size_t at = marker.find("regenerated 7"); at != std::string::npos;
       at = marker.find("regenerated 7", at + 1))
    ++regenerated;
  EXPECT_EQ(regenerated, 10u) << marker;
}

}  // namespace
}  // namespace uiprobe_forms_test
