// The action handler: Next chains (order, loops, a view that goes away, a
// very long chain), the dispatch by type, the field checks after a script,
// and the handler's place in the BaseAnnot module.
#include <gtest/gtest.h>

#include <string>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/tests/action_test_support.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "pdf/interactive/cpdf_field.h"

namespace action_test {
namespace {

TEST(ActionChainTest, NextRunsDepthFirstInArrayOrder) {
  struct Case {
    const char* action;
    const char* tags;
    int32_t result;
  } cases[] = {
      {"single", "a b", 1},
      {"array", "a b c", 1},
      {"empty", "a", 1},
      {"absent", "a", 1},
      {"depth", "a b c d e", 1},
      // X -> Y -> X: both ran once, the repeat ends the call.
      {"loop", "x y", 0},
      // [Y, Z] with Z in Y's chain: Z runs inside Y's chain, the second Z
      // ends the call.
      {"shared", "p y z", 0},
  };
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    setup.recorder.tags.clear();
    EXPECT_EQ(
        setup.handler.DoAction(setup.Named(c.action), setup.document.get(), &setup.view->view, 0),
        c.result);
    EXPECT_EQ(setup.recorder.Tags(), c.tags);
  }
}

TEST(ActionChainTest, EveryEntryWalksTheSameChainAndStartsAFreshVisitedSet) {
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Document* document = setup.document.get();
  CReader_DocView* view = &setup.view->view;
  const CPDF_Action action = setup.Named("shared");
  CReader_FieldEventData event;
  const std::function<int32_t()> entries[] = {
      [&] { return setup.handler.DoAction(action, document, view, 0); },
      [&] { return setup.handler.DoBookmarkAction(nullptr, action, 0, document, view); },
      [&] { return setup.handler.DoDocumentAction(action, 10, document, view); },
      [&] { return setup.handler.DoScreenAction(action, 0, document, view, nullptr); },
      [&] { return setup.handler.DoLinkAction(action, document, view); },
      [&] { return setup.handler.DoFieldAction(action, 2, document, view, setup.Field(), &event); },
  };
  for (const auto& entry : entries) {
    setup.recorder.tags.clear();
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(setup.recorder.Tags(), "p y z");
  }
}

TEST(ActionChainTest, AViewThatLeavesItsDocumentStopsTheChain) {
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  setup.recorder.hook = [&](const std::string& tag) {
    if (tag == "leave") setup.document->RemoveView(&setup.view->view);
  };
  EXPECT_EQ(
      setup.handler.DoLinkAction(setup.Named("leave"), setup.document.get(), &setup.view->view), 0);
  EXPECT_EQ(setup.recorder.Tags(), "leave");
  // A view the document never had stops the chain after its first action;
  // without a document nothing runs.
  setup.recorder.tags.clear();
  router_test::TestView stranger(setup.document.get());
  EXPECT_EQ(setup.handler.DoAction(setup.Named("single"), setup.document.get(), &stranger.view, 0),
            0);
  EXPECT_EQ(setup.recorder.Tags(), "a");
  setup.recorder.tags.clear();
  EXPECT_EQ(setup.handler.DoAction(setup.Named("single"), nullptr, &setup.view->view, 0), 0);
  EXPECT_EQ(setup.recorder.Tags(), "");
}

TEST(ActionChainTest, DispatchSendsFormAndMediaTypesToTheirHandlers) {
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  EXPECT_EQ(
      setup.handler.DoAction(setup.Named("types"), setup.document.get(), &setup.view->view, 0), 1);
  EXPECT_EQ(setup.recorder.calls,
            (std::vector<std::string>{"Hide:head", "Sound:Sound", "Movie:Movie", "Hide:Hide",
                                      "SubmitForm:SubmitForm", "ResetForm:ResetForm",
                                      "ImportData:ImportData", "Rendition:Rendition"}));
  // The go-to went to its destination in the view, the remote go-to
  // (without a file) asked the application to open what it names.
  EXPECT_EQ(setup.view->host.log, (std::vector<std::string>{"host go to 1 [27 0 R /FitH 500]"}));
  EXPECT_EQ(setup.frame.opened, (std::vector<std::u16string>{u""}));
  // Without installed handlers those types do nothing and the chain goes on.
  setup.recorder.calls.clear();
  setup.handler.SetFormActionHandler(nullptr);
  setup.handler.SetMediaActionHandler(nullptr);
  EXPECT_EQ(
      setup.handler.DoAction(setup.Named("types"), setup.document.get(), &setup.view->view, 0), 1);
  EXPECT_TRUE(setup.recorder.calls.empty());
}

TEST(ActionChainTest, TheSkipFlagKeepsGoTosStillAndRunsTheRest) {
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  EXPECT_EQ(
      setup.handler.DoAction(setup.Named("types"), setup.document.get(), &setup.view->view, 1), 1);
  EXPECT_TRUE(setup.view->host.log.empty());
  EXPECT_TRUE(setup.frame.opened.empty());
  EXPECT_EQ(setup.recorder.calls.size(), 8u);
  // Other entries have no such flag.
  EXPECT_EQ(setup.handler.DoLinkAction(setup.Named("gotoscript"), setup.document.get(),
                                       &setup.view->view),
            1);
  EXPECT_EQ(setup.view->host.log, (std::vector<std::string>{"host go to 1 [27 0 R /FitH 500]"}));
}

TEST(ActionChainTest, AHundredThousandActionChainRunsToTheEnd) {
  pdftest::TempDir dir;
  const std::string path = dir.Path("long.pdf");
  int status = 0;
  pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(router_test::Data("make_action_fixtures.py")) +
                     " --long 100000 " + pdftest::Quote(path),
                 &status);
  if (status != 0) GTEST_SKIP() << "python3-pikepdf missing";
  ActionSetup setup;
  ASSERT_TRUE(setup.document);
  Reader_CodecScope codecs;
  std::unique_ptr<CPDF_Parser> parser = pdftest::Open(path);
  ASSERT_TRUE(parser);
  const CPDF_Action head(parser->GetDocument()->GetRoot()->GetDict("OpenAction"));
  ASSERT_NE(head.GetDict(), nullptr);
  EXPECT_EQ(setup.handler.DoAction(head, setup.document.get(), &setup.view->view, 0), 1);
  EXPECT_EQ(setup.recorder.calls.size(), 100000u);
  EXPECT_EQ(setup.recorder.tags.back(), "last");
}

TEST(ActionChainTest, TheBaseAnnotModuleRegistersTheOneHandler) {
  app_test::UiFixture f;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[4] = [](HINSTANCE instance, CReader_App* app) {
    return Reader_CreateBaseAnnotModule(instance, app);
  };
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  auto* handler = dynamic_cast<CReader_ActionHandler*>(f.app.GetActionHandler());
  ASSERT_NE(handler, nullptr);
  RecordingHandlers recorder;
  handler->SetFormActionHandler(&recorder);
  EXPECT_EQ(handler->GetFormActionHandler(), &recorder);
  f.app.ReleaseModulesAndPlugins();
  EXPECT_EQ(f.app.GetActionHandler(), nullptr);
}

}  // namespace
}  // namespace action_test
