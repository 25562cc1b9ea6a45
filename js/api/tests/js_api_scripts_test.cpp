// The script classes tested in their own language: each file of
// data/scripts runs after the assert harness in a fresh runtime, in a
// context prepared for the event its first line names ("// event: TYPE.NAME"
// or "none"). A "// console: a|b" line lists the console lines it must
// print. A failed check throws, which fails the run.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/kl_read_file.h"
#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {
namespace {

using kl_test::ReadFile;

std::string Header(const std::string& text, const std::string& key) {
  const std::string marker = "// " + key + ": ";
  size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  size_t end = text.find('\n', at);
  return text.substr(at + marker.size(), end - at - marker.size());
}

// The values every prepared event refers to.
struct Variables {
  CKL_WideString value{u"12"};
  CKL_WideString change{u"3"};
  int32_t selStart = 2;
  int32_t selEnd = 4;
  int32_t rc = 1;
};

bool Prepare(CJS_ScriptContext* context, const std::string& event, Variables& v) {
  const CKL_WideString target(u"Total");
  if (event == "none") return true;
  if (event == "Console.Exec") {
    context->OnConsole_Exec();
  } else if (event == "Field.Keystroke") {
    context->OnField_Keystroke(2, &v.change, CKL_WideString(u"ex"), true, false, &v.selEnd,
                               &v.selStart, true, target, &v.value, false, false, &v.rc);
  } else if (event == "Field.Format") {
    context->OnField_Format(2, target, &v.value, true);
  } else if (event == "Page.Open") {
    context->OnPage_Open(nullptr);
  } else if (event == "BookMark.Mouse Up") {
    context->OnBookmark_MouseUp(nullptr);
  } else {
    return false;
  }
  return true;
}

TEST(Scripts, EveryScriptPasses) {
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "scripts";
  const std::string harness = ReadFile(std::filesystem::path(PAGORY_TEST_DATA) / "harness.js");
  ASSERT_FALSE(harness.empty());
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".js") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 7u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = ReadFile(file);
    TestHost host;
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    CJS_ScriptContext* context = runtime.NewContext();
    Variables variables;
    ASSERT_TRUE(Prepare(context, Header(text, "event"), variables));
    const std::string script = harness + text;
    CKL_WideString info;
    EXPECT_TRUE(context->RunScript(
        CKL_WideString::FromUTF8(script.data(), static_cast<int>(script.size())), info))
        << Narrow(info);
    const std::string console = Header(text, "console");
    if (!console.empty()) {
      std::string printed;
      for (const std::string& line : host.console) printed += (printed.empty() ? "" : "|") + line;
      EXPECT_EQ(printed, console);
    }
  }
}

}  // namespace
}  // namespace js_api_test
