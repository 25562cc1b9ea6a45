// The app object's properties against a host with made-up documents, a
// full-screen switch, printers and the form highlighting service.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {
namespace {

class AppHost : public TestHost {
 public:
  std::vector<CReader_Document*> documents;
  CReader_Document* active = nullptr;
  bool fullScreen = false;
  std::map<CReader_Document*, bool> calculate;
  std::vector<CKL_WideString> printers;
  bool hasPrintJob = false;
  bool hasFormService = false;
  bool highlight = false;
  uint32_t highlightColor = 0;

  int32_t GetDocumentCount() override { return static_cast<int32_t>(documents.size()); }
  CReader_Document* GetDocument(int32_t index) override {
    return index >= 0 && index < GetDocumentCount() ? documents[index] : nullptr;
  }
  CReader_Document* GetActiveDocument() override { return active; }
  bool IsFullScreen() override { return fullScreen; }
  void SetFullScreen(bool on) override { fullScreen = on; }
  void SetCalculateEnabled(CReader_Document* document, bool enabled) override {
    calculate[document] = enabled;
  }
  bool GetPrinterNames(CReader_Document*, std::vector<CKL_WideString>& names) override {
    if (!hasPrintJob) return false;
    names = printers;
    return true;
  }
  bool GetRuntimeHighlight(bool& on) override {
    on = highlight;
    return hasFormService;
  }
  bool SetRuntimeHighlight(bool on) override {
    if (hasFormService) highlight = on;
    return hasFormService;
  }
  bool GetRuntimeHighlightColor(uint32_t& color) override {
    color = highlightColor;
    return hasFormService;
  }
  bool SetRuntimeHighlightColor(uint32_t color) override {
    if (hasFormService) highlightColor = color;
    return hasFormService;
  }
};

// Runs the script after the assert helpers; the failure text on failure.
std::string Check(CJS_ScriptRuntime& runtime, const std::string& script) {
  return CheckScript(runtime, script);
}

TEST(AppObject, IdentityAndPropertiesWithoutDocuments) {
  AppHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  EXPECT_EQ(
      Check(runtime,
            "eq(app.viewerType, 'Reader', 'viewerType');"
            "eq(app.viewerVariation, 'Full', 'viewerVariation');"
            "eq(app.viewerVersion, 10, 'viewerVersion');"
            "eq(app.formsVersion, 7, 'formsVersion');"
            "eq(app.platform, 'WIN', 'platform'); eq(app.language, 'ENU', 'language');"
            "var names = ['formsVersion', 'viewerType', 'viewerVariation', "
            "    'viewerVersion', 'platform', 'language', 'activeDocs', 'printerNames'];"
            "for (var i = 0; i < names.length; ++i)"
            "  raises(function () { app[names[i]] = 8; }, 'app.' + names[i] + ': ', names[i]);"
            "eq(app.formsVersion, 7, 'unchanged');"
            "eq(app.fs == app.fs, false, 'a new FullScreen each read');"
            "eq(typeof app.fs, 'object', 'fs');"
            "app.fs = 1; app.plugIns = 1;"
            "eq(app.plugIns.length, 0, 'plugIns');"
            "eq(app.activeDocs, null, 'no documents');"
            "eq(app.calculate, true, 'calculate before any write');"
            "raises(function () { app.media; }, 'app.media: ', 'media without document');"
            "raises(function () { app.fullscreen = true; }, 'app.fullscreen: ', 'fullscreen');"
            "raises(function () { app.printerNames; }, 'app.printerNames: ', 'printers');"
            "raises(function () { app.runtimeHighlight; }, 'app.runtimeHighlight: ', 'hl');"
            "raises(function () { app.runtimeHighlightColor = ['RGB', 1, 0, 0]; },"
            "       'app.runtimeHighlightColor: ', 'no form service');"
            "raises(function () { app.alert(); }, 'app.alert: ', 'alert without arguments');"),
      "");
  EXPECT_FALSE(host.fullScreen);
  EXPECT_NE(Check(runtime, "eq(1, 2, 'the helpers fail');"), "");
}

TEST(AppObject, DocumentsFullScreenAndPrinters) {
  AppHost host;
  CReader_Document* first = FakeDocument(1);
  CReader_Document* second = FakeDocument(2);
  host.documents = {first, second};
  host.active = second;
  host.printers = {CKL_WideString(u"Laser"), CKL_WideString(u"Ink ü")};
  host.hasPrintJob = true;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  runtime.SetCurrentDocument(second);
  EXPECT_EQ(Check(runtime,
                  "var docs = app.activeDocs;"
                  "eq(docs.length, 2, 'length'); eq(docs[1], this, 'the current document');"
                  "eq(typeof docs[0], 'object', 'the other document');"
                  "eq(docs[0] === this, false, 'not this');"
                  "eq(app.activeDocs[0] === app.activeDocs[0], false, 'fresh objects');"
                  "eq(app.media == app.media, false, 'a new app_media each read');"
                  "app.media = 1;"
                  "eq(app.printerNames.join('|'), 'Laser|Ink ü', 'printers');"
                  "app.fullscreen = false; eq(app.fullscreen, false, 'stays out');"
                  "app.fullscreen = true; eq(app.fullscreen, true, 'entered');"
                  "app.fullscreen = false; eq(app.fullscreen, true, 'a script never leaves');"),
            "");
  EXPECT_TRUE(host.fullScreen);
  // Without a current document the this object is app: nothing is stored
  // at the current document's index.
  runtime.SetCurrentDocument(nullptr);
  EXPECT_EQ(Check(runtime, "eq(app.activeDocs.length, 2, 'both documents');"), "");
  host.secure = true;
  EXPECT_EQ(Check(runtime, "eq(app.activeDocs, null, 'secure reading mode');"), "");
}

TEST(AppObject, CalculateBelongsToTheRuntime) {
  AppHost host;
  host.documents = {FakeDocument(1), nullptr, FakeDocument(3)};
  CJS_ScriptRuntime one(&host, false, nullptr);
  CJS_ScriptRuntime two(&host, false, nullptr);
  EXPECT_EQ(Check(one,
                  "app.calculate = false; eq(app.calculate, false, 'one');"
                  "var docs = app.activeDocs; eq(docs.length, 3, 'own indexes');"
                  "eq(docs[1], undefined, 'a gap for the missing document');"),
            "");
  EXPECT_EQ(Check(two, "eq(app.calculate, true, 'two');"), "");
  ASSERT_EQ(host.calculate.size(), 2u) << "null documents are skipped";
  EXPECT_FALSE(host.calculate[FakeDocument(1)]);
  EXPECT_FALSE(host.calculate[FakeDocument(3)]);
  EXPECT_EQ(Check(two, "app.calculate = 1;"), "");
  EXPECT_TRUE(host.calculate[FakeDocument(3)]);
  EXPECT_EQ(Check(one, "eq(app.calculate, false, 'one keeps its own');"), "");
}

TEST(AppObject, HighlightGoesToTheFormService) {
  AppHost host;
  host.hasFormService = true;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  struct Case {
    const char* assigned;
    uint32_t color;
  } cases[] = {
      {"['RGB', 1, 0, 0.5]", 0x7F00FF},  {"['T']", 0x000000},
      {"['G', 0.5]", 0x7F7F7F},          {"['CMYK', 0, 0, 0, 0]", 0xFFFFFF},
      {"['RGB', 2, -1, 0.5]", 0x7F00FF},  // clamped, not spilled into green
  };
  for (const Case& test : cases) {
    host.highlightColor = 0x123456;
    EXPECT_EQ(Check(runtime, std::string("app.runtimeHighlightColor = ") + test.assigned + ";"), "")
        << test.assigned;
    EXPECT_EQ(host.highlightColor, test.color) << test.assigned;
  }
  host.highlightColor = 0x7F00FF;
  EXPECT_EQ(Check(runtime,
                  "var c = app.runtimeHighlightColor;"
                  "eq(c.length, 4, 'length'); eq(c[0], 'RGB', 'type'); eq(c[1], 1, 'red');"
                  "eq(c[2], 0, 'green'); eq(Math.abs(c[3] - 127 / 255) < 1e-6, true, 'blue');"
                  "raises(function () { app.runtimeHighlightColor = 'red'; },"
                  "       'app.runtimeHighlightColor: ', 'a string');"
                  "app.runtimeHighlight = true; eq(app.runtimeHighlight, true, 'on');"
                  "app.runtimeHighlight = 0; eq(app.runtimeHighlight, false, 'off');"),
            "");
  EXPECT_EQ(host.highlightColor, 0x7F00FFu) << "a refused write changes nothing";
}

}  // namespace
}  // namespace js_api_test
