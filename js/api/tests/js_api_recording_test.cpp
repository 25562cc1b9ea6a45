// The recording runtime stands in for the real one wherever a host holds a
// CJS_ScriptRuntime: every call the host protocol makes reaches it.
#include <gtest/gtest.h>

#include "js/api/tests/js_api_recording_runtime.h"

namespace js_api_test {
namespace {

// What a host does for one script: the protocol of every script run.
bool HostRunsKeystroke(CJS_ScriptRuntime* runtime, CReader_Document* document,
                       const char16_t* script, CKL_WideString* change, std::string* info_out) {
  runtime->SetCurrentDocument(document);
  CJS_ScriptContext* context = runtime->NewContext();
  int32_t rc = 1, sel_start = 0, sel_end = 0;
  CKL_WideString value(u"v");
  context->OnField_Keystroke(0, change, CKL_WideString(), false, false, &sel_end, &sel_start, false,
                             CKL_WideString(u"F"), &value, false, false, &rc);
  CKL_WideString info;
  const bool ok = context->RunScript(CKL_WideString(script), info);
  *info_out = Narrow(info);
  runtime->ReleaseContext(context);
  return ok;
}

TEST(RecordingRuntime, ReceivesEveryCallOfTheProtocol) {
  TestHost host;
  RecordingRuntime recorder(&host);
  recorder.answers["bad()"] = {false, "[ Line: 00000 { bad() } ] : failed"};
  CJS_ScriptRuntime* runtime = &recorder;
  CKL_WideString change(u"x");
  std::string info;
  EXPECT_TRUE(HostRunsKeystroke(runtime, FakeDocument(3), u"good()", &change, &info));
  EXPECT_EQ(info, "It runs successfully.");
  EXPECT_FALSE(HostRunsKeystroke(runtime, nullptr, u"bad()", nullptr, &info));
  EXPECT_EQ(info, "[ Line: 00000 { bad() } ] : failed");
  EXPECT_EQ(recorder.log,
            (std::vector<std::string>{
                "SetCurrentDocument", "NewContext", "Field.Keystroke F change=x commit=0",
                "Run good()", "ReleaseContext", "SetCurrentDocument null", "NewContext",
                "Field.Keystroke F change=- commit=0", "Run bad()", "ReleaseContext"}));
}

}  // namespace
}  // namespace js_api_test
