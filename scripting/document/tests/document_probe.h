// The whole-reader checks of the Document members: uiprobe, built beside
// the tests, runs the reader over copies of the fixtures in a temporary
// folder, with a settings file that turns safe reading off.
#ifndef SCRIPTING_DOCUMENT_TESTS_DOCUMENT_PROBE_H_
#define SCRIPTING_DOCUMENT_TESTS_DOCUMENT_PROBE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "forms/tests/form_test_support.h"
#include "scripting/fields/tests/field_setup.h"

namespace document_probe {

using field_setup::HasTool;

class ProbeTest : public ::testing::Test {
 protected:
  static std::filesystem::path Probe() { return field_setup::ProbePath(); }
  // Skips without uiprobe or qpdf; copies the fixtures into the folder.
  void Prepare(std::initializer_list<const char*> fixtures) {
    if (!std::filesystem::exists(Probe())) GTEST_SKIP() << "uiprobe is not built";
    if (!HasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    dir = std::filesystem::path(temp.Path("x")).parent_path().string();
    for (const char* name : fixtures)
      std::filesystem::copy_file(forms_test::Data(name), dir + "/" + name);
    std::ofstream(dir + "/reader.reg")
        << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  }
  // The reader's output (both streams) for the commands after opening the
  // file; status holds its exit code.
  std::string Run(const std::string& options, const std::string& file,
                  const std::string& commands) {
    return pdftest::Shell("cd " + pdftest::Quote(dir) + " && " + pdftest::Quote(Probe().string()) +
                              " " + options + " open " + file + " " + commands + " quit 2>&1",
                          &status);
  }
  pdftest::TempDir temp;
  std::string dir;
  int status = 0;
};

}  // namespace document_probe

#endif  // SCRIPTING_DOCUMENT_TESTS_DOCUMENT_PROBE_H_
