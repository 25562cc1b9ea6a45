// Scripts of action chains through a real script runtime: the event of
// every entry operation and trigger, the key states of screen events, the
// field record's by-reference members, the version-check names, the busy
// runtime and scripts that fail or have no runtime.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/tests/action_test_support.h"
#include "app/objects/tests/ui_test_support.h"
#include "js/api/cjs_eventdata.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/interactive/cpdf_field.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"

namespace action_test {
namespace {

using js_api_test::Narrow;

// "type name" of an event code as a script reads them.
std::string EventText(int32_t code) {
  return Narrow(CKL_WideString(JSApi_EventTypeText(code))) + " " +
         Narrow(CKL_WideString(JSApi_EventNameText(code)));
}

class ActionScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.EnableScripts();
    document = setup.document.get();
    view = &setup.view->view;
  }

  ActionSetup setup;
  CReader_Document* document = nullptr;
  CReader_DocView* view = nullptr;
};

TEST_F(ActionScriptTest, EachEntryAndTriggerPreparesItsEvent) {
  CPDF_Action log = setup.Named("log");
  CReader_FieldEventData record;
  CPDF_Field* field = setup.Field();
  struct Case {
    std::function<int32_t()> run;
    int32_t code;
  };
  std::vector<Case> cases = {
      {[&] { return setup.handler.DoAction(log, document, view, 0); }, kJSEventDocOpen},
      {[&] { return setup.handler.RunDocJavaScript(log, CKL_WideString(u"entry"), document, 0); },
       kJSEventDocOpen},
      {[&] { return setup.handler.DoBookmarkAction(nullptr, log, 0, document, view); },
       kJSEventBookmarkMouseUp},
      {[&] { return setup.handler.DoLinkAction(log, document, view); }, kJSEventLinkMouseUp},
  };
  const std::pair<int32_t, int32_t> document_triggers[] = {
      {8, kJSEventPageInView},  {9, kJSEventPageOutView},   {10, kJSEventPageOpen},
      {11, kJSEventPageClose},  {16, kJSEventDocWillClose}, {17, kJSEventDocWillSave},
      {18, kJSEventDocDidSave}, {19, kJSEventDocWillPrint}, {20, kJSEventDocDidPrint},
  };
  for (auto [trigger, code] : document_triggers)
    cases.push_back(
        {[&, trigger] { return setup.handler.DoDocumentAction(log, trigger, document, view); },
         code});
  const std::pair<int32_t, int32_t> screen_triggers[] = {
      {0, kJSEventScreenMouseEnter}, {1, kJSEventScreenMouseExit}, {2, kJSEventScreenMouseDown},
      {3, kJSEventScreenMouseUp},    {4, kJSEventScreenFocus},     {5, kJSEventScreenBlur},
      {6, kJSEventScreenOpen},       {7, kJSEventScreenClose},     {8, kJSEventScreenInView},
      {9, kJSEventScreenOutView},
  };
  for (auto [trigger, code] : screen_triggers)
    cases.push_back({[&, trigger] {
                       return setup.handler.DoScreenAction(log, trigger, document, view, nullptr);
                     },
                     code});
  const std::pair<int32_t, int32_t> field_triggers[] = {
      {0, kJSEventFieldMouseEnter}, {1, kJSEventFieldMouseExit}, {2, kJSEventFieldMouseDown},
      {3, kJSEventFieldMouseUp},    {4, kJSEventFieldFocus},     {5, kJSEventFieldBlur},
  };
  for (auto [trigger, code] : field_triggers)
    cases.push_back({[&, trigger] {
                       return setup.handler.DoFieldAction(log, trigger, document, view, field,
                                                          &record);
                     },
                     code});
  for (int32_t trigger : {12, 14}) {
    cases.push_back({[&, trigger] {
                       return setup.handler.RunFieldJavaScript(log, trigger, document, field,
                                                               &record);
                     },
                     trigger == 12 ? kJSEventFieldKeystroke : kJSEventFieldValidate});
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), 1);
    expected.push_back(EventText(c.code) + " " + std::to_string(expected.size() + 1));
  }
  // One runtime for the document: the counter global lives across runs.
  EXPECT_EQ(setup.Console(), expected);
  EXPECT_EQ(setup.provider.made, 1);
}

TEST_F(ActionScriptTest, ScriptsAndGoTosAlternateInOneChain) {
  EXPECT_EQ(setup.handler.DoAction(setup.Named("alternate"), document, view, 0), 1);
  EXPECT_EQ(setup.Console(), (std::vector<std::string>{EventText(kJSEventDocOpen) + " 1",
                                                       EventText(kJSEventDocOpen) + " 2"}));
  // The skip flag keeps go-tos still; the script after one still runs.
  setup.Console().clear();
  EXPECT_EQ(setup.handler.DoAction(setup.Named("gotoscript"), document, view, 1), 1);
  EXPECT_EQ(setup.Console(), (std::vector<std::string>{EventText(kJSEventDocOpen) + " 3"}));
}

TEST_F(ActionScriptTest, ScreenEventsReadTheControlAndShiftKeys) {
  plat::test::UiSession ui;
  HWND window = ui.CreateTopLevel(u"keys", DefWindowProcW, {0, 0, 100, 100});
  ASSERT_NE(window, nullptr);
  const CPDF_Action keys = setup.Named("keys");
  const std::string name = Narrow(CKL_WideString(JSApi_EventNameText(kJSEventScreenMouseDown)));
  // Each event reads the keys as the step before it left them.
  const std::pair<int, bool> steps[] = {
      {VK_CONTROL, true}, {VK_SHIFT, true}, {VK_CONTROL, false}, {VK_SHIFT, false}};
  for (const auto& [key, down] : steps) {
    setup.handler.DoScreenAction(keys, 2, document, view, nullptr);
    ui.InjectKey(key, down);
    ui.RunUntilIdle();
  }
  EXPECT_EQ(setup.Console(),
            (std::vector<std::string>{name + " 0 0", name + " 1 0", name + " 1 1", name + " 0 1"}));
  DestroyWindow(window);
}

TEST_F(ActionScriptTest, FieldScriptsChangeTheCallersRecord) {
  CPDF_Field* field = setup.Field();
  for (int32_t trigger : {12, 14}) {
    SCOPED_TRACE(trigger);
    CReader_FieldEventData record;
    record.value = CKL_WideString(u"old");
    record.willCommit = trigger == 12 ? 1 : 0;
    EXPECT_EQ(setup.handler.RunFieldJavaScript(setup.Named("keystroke"), trigger, document, field,
                                               &record),
              1);
    EXPECT_EQ(record.rc, 0);
    EXPECT_EQ(Narrow(record.change), "x");
    EXPECT_EQ(Narrow(record.value), "new old");
    // Only the keystroke event has a selection.
    EXPECT_EQ(record.selStart, trigger == 12 ? 2 : 0);
    EXPECT_EQ(record.selEnd, trigger == 12 ? 3 : 0);
  }
  // Focus hands the value over by reference too, through a chain.
  CReader_FieldEventData record;
  record.value = CKL_WideString(u"old");
  EXPECT_EQ(
      setup.handler.DoFieldAction(setup.Named("keystroke"), 4, document, view, field, &record), 1);
  EXPECT_EQ(Narrow(record.value), "new old");
  // Not a script, or an empty one: nothing runs, answer 0.
  EXPECT_EQ(setup.handler.RunFieldJavaScript(setup.Named("notjs"), 12, document, field, &record),
            0);
  EXPECT_EQ(setup.handler.RunFieldJavaScript(setup.Named("emptyjs"), 12, document, field, &record),
            0);
}

TEST_F(ActionScriptTest, VersionCheckScriptsAreSkippedInExactCaseOnly) {
  const CPDF_Action version = setup.Named("version");
  for (const char16_t* name : {u"!ADBE::0100_VersChkStrings", u"!ADBE::0100_VersChkVars",
                               u"!ADBE::0200_VersChkCode_XFACheck"})
    EXPECT_EQ(setup.handler.RunDocJavaScript(version, CKL_WideString(name), document, 0), 1);
  EXPECT_TRUE(setup.Console().empty());
  EXPECT_EQ(setup.handler.RunDocJavaScript(version, CKL_WideString(u"!adbe::0100_verschkvars"),
                                           document, 0),
            1);
  EXPECT_EQ(setup.Console(), (std::vector<std::string>{"version check ran"}));
  EXPECT_EQ(setup.handler.RunDocJavaScript(setup.Named("notjs"), CKL_WideString(), document, 0), 0);
  EXPECT_EQ(setup.handler.RunDocJavaScript(setup.Named("emptyjs"), CKL_WideString(), document, 0),
            0);
}

TEST_F(ActionScriptTest, DocumentEventsWaitWhileTheRuntimeIsBusy) {
  ASSERT_NE(document->GetScriptRuntime(), nullptr);
  setup.provider.last->busy = true;
  EXPECT_EQ(setup.handler.DoDocumentAction(setup.Named("gotoscript"), 10, document, view), 1);
  EXPECT_TRUE(setup.Console().empty());
  // Other entries still run their scripts.
  EXPECT_EQ(setup.handler.DoLinkAction(setup.Named("log"), document, view), 1);
  EXPECT_EQ(setup.Console().size(), 1u);
  setup.provider.last->busy = false;
  EXPECT_EQ(setup.handler.DoDocumentAction(setup.Named("gotoscript"), 10, document, view), 1);
  EXPECT_EQ(setup.Console().size(), 2u);
}

TEST_F(ActionScriptTest, FailingOrMissingScriptsLetTheChainGoOn) {
  EXPECT_EQ(setup.handler.DoAction(setup.Named("syntax"), document, view, 0), 1);
  EXPECT_EQ(setup.recorder.Tags(), "after");
  setup.recorder.tags.clear();
  EXPECT_EQ(setup.handler.DoAction(setup.Named("emptyjs"), document, view, 0), 1);
  EXPECT_EQ(setup.recorder.Tags(), "after");
}

TEST_F(ActionScriptTest, FieldChecksAfterAScriptNeedTheOpenDocumentAndTheField) {
  CReader_FieldEventData event;
  // The script ran with the field in the open document: the chain goes on.
  EXPECT_EQ(
      setup.handler.DoFieldAction(setup.Named("syntax"), 3, document, view, setup.Field(), &event),
      1);
  EXPECT_EQ(setup.recorder.Tags(), "after");
  // An empty script checks nothing, not even the view.
  setup.recorder.tags.clear();
  setup.document->RemoveView(view);
  EXPECT_EQ(
      setup.handler.DoFieldAction(setup.Named("emptyjs"), 3, document, view, setup.Field(), &event),
      0);
  EXPECT_EQ(setup.recorder.Tags(), "after");
  setup.document->AddView(view);
  // A field the form does not hold, or a document the application closed,
  // ends the call after the script.
  setup.recorder.tags.clear();
  CPDF_Field stranger(nullptr, setup.Named("notjs").GetDict());
  EXPECT_EQ(
      setup.handler.DoFieldAction(setup.Named("syntax"), 3, document, view, &stranger, &event), 0);
  setup.app.RemoveDocument(document);
  EXPECT_EQ(
      setup.handler.DoFieldAction(setup.Named("syntax"), 3, document, view, setup.Field(), &event),
      0);
  EXPECT_EQ(setup.recorder.Tags(), "");
}

TEST(ActionNoRuntimeTest, ScriptsAreSkippedSilentlyWithoutARuntime) {
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  setup.app.SetScriptRuntimeProvider(&setup.provider);  // scripting stays off
  EXPECT_EQ(
      setup.handler.DoAction(setup.Named("alternate"), setup.document.get(), &setup.view->view, 0),
      1);
  EXPECT_EQ(
      setup.handler.DoAction(setup.Named("syntax"), setup.document.get(), &setup.view->view, 0), 1);
  EXPECT_EQ(setup.recorder.Tags(), "after");
  EXPECT_EQ(setup.provider.made, 0);
  EXPECT_TRUE(setup.Console().empty());
}

}  // namespace
}  // namespace action_test
