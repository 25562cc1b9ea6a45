// The registries of the application object: append on register, the last
// occurrence removed on unregister, and the lookup orders.
#include <functional>

#include <gtest/gtest.h>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/application/creader_service.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_selectionhandler.h"

namespace app_registry_test {

namespace {

using app_test::AppFixture;
using app_test::Log;
using app_test::Trace;

// Listens to one event of every kind and logs its tag.
struct Multi : CReader_AppEventHandler,
               CReader_DocEventHandler,
               CReader_PageViewListener,
               CReader_DocChangeListener,
               CReader_PreferencePageListener,
               CReader_DialogListener,
               CReader_InputListener {
  explicit Multi(std::string t) : tag(std::move(t)) {}
  void OnStartupDone() override { Log(tag); }
  void OnDocChanged(IReader_Document*) override { Log(tag); }
  void OnPageViewOpened(CReader_PageView*) override { Log(tag); }
  void OnPagesDidInsert(IReader_Document*, int32_t, int32_t) override { Log(tag); }
  void OnOK() override { Log(tag); }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override {
    Log(tag);
    return 0;
  }
  std::string tag;
};

struct ListKind {
  const char* name;
  std::function<int32_t(CReader_App&, Multi*)> add;
  std::function<int32_t(CReader_App&, Multi*)> remove;  // empty: no unregister
  std::function<void(CReader_App&)> fire;
  int32_t absent_answer;
};

IReader_Document* const kDoc = reinterpret_cast<IReader_Document*>(0x100);
CReader_PageView* const kPageView = reinterpret_cast<CReader_PageView*>(0x200);

const ListKind kKinds[] = {
    {"application", [](CReader_App& a, Multi* m) { return a.RegisterAppEventHandler(m); },
     [](CReader_App& a, Multi* m) { return a.UnregisterAppEventHandler(m); },
     [](CReader_App& a) { a.FireStartupDone(); }, 0},
    {"document", [](CReader_App& a, Multi* m) { return a.RegisterDocEventHandler(m); },
     [](CReader_App& a, Multi* m) { return a.UnregisterDocEventHandler(m); },
     [](CReader_App& a) { a.FireDocChanged(kDoc); }, 0},
    {"page view", [](CReader_App& a, Multi* m) { return a.RegisterPageViewListener(m); },
     [](CReader_App& a, Multi* m) { return a.UnregisterPageViewListener(m); },
     [](CReader_App& a) { a.FirePageViewOpened(kPageView); }, 0},
    {"document change", [](CReader_App& a, Multi* m) { return a.RegisterDocChangeListener(m); },
     [](CReader_App& a, Multi* m) { return a.UnregisterDocChangeListener(m); },
     [](CReader_App& a) { a.FirePagesDidInsert(kDoc, 0, 1); }, 1},
    {"input", [](CReader_App& a, Multi* m) { return a.RegisterInputListener(m); },
     [](CReader_App& a, Multi* m) { return a.UnregisterInputListener(m); },
     [](CReader_App& a) {
       POINT p{1, 1};
       a.FireLButtonDown(kPageView, 0, &p);
     },
     0},
    {"preference", [](CReader_App& a, Multi* m) { return a.RegisterPreferencePageListener(m); },
     nullptr, [](CReader_App& a) { a.FirePreferencePageOK(); }, 0},
    {"dialog", [](CReader_App& a, Multi* m) { return a.RegisterDialogListener(m); }, nullptr,
     [](CReader_App& a) { a.FireDialogOK(); }, 0},
};

std::vector<std::string> Fired(CReader_App& app, const ListKind& kind) {
  Trace().clear();
  kind.fire(app);
  return Trace();
}

using Tags = std::vector<std::string>;

TEST(AppRegistries, ListenersAppendAndTheLastOccurrenceIsRemoved) {
  for (const ListKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    AppFixture f;
    Multi a("A"), b("B");
    EXPECT_EQ(kind.add(f.app, &a), 1);
    EXPECT_EQ(kind.add(f.app, &b), 1);
    EXPECT_EQ(kind.add(f.app, &a), 1);  // held twice, called twice
    EXPECT_EQ(Fired(f.app, kind), (Tags{"A", "B", "A"}));
    if (!kind.remove) continue;
    EXPECT_EQ(kind.remove(f.app, &a), 1);
    EXPECT_EQ(Fired(f.app, kind), (Tags{"A", "B"}));
    EXPECT_EQ(kind.remove(f.app, &a), 1);
    EXPECT_EQ(Fired(f.app, kind), (Tags{"B"}));
    EXPECT_EQ(kind.remove(f.app, &a), kind.absent_answer);
    EXPECT_EQ(Fired(f.app, kind), (Tags{"B"}));
  }
}

struct NamedSelection : CReader_SelectionHandler {
  explicit NamedSelection(const char* n) : name(n) {}
  CKL_ByteString GetName() override { return name; }
  const char* name;
};

struct NamedCapture : app_test::IdleCaptureHandler {
  explicit NamedCapture(const char* n) : name(n) {}
  CKL_ByteString GetName() override { return name; }
  const char* name;
};

TEST(AppRegistries, HandlerLookupsFindTheNewerSelectionAndInputButTheOlderCapture) {
  AppFixture f;
  NamedSelection text1("Text"), text2("Text");
  NamedCapture cap1("Drag"), cap2("Drag");
  app_test::RecordingInputHandler in1("Annotation", nullptr), in2("Annotation", nullptr);
  for (auto* h : {&text1, &text2}) EXPECT_EQ(f.app.RegisterSelectionHandler(h), 1);
  for (auto* h : {&cap1, &cap2}) EXPECT_EQ(f.app.RegisterCaptureHandler(h), 1);
  for (auto* h : {&in1, &in2}) EXPECT_EQ(f.app.RegisterInputHandler(h), 1);
  EXPECT_EQ(f.app.RegisterInputHandler(nullptr), 0);

  EXPECT_EQ(f.app.FindSelectionHandler("Text"), &text2);
  EXPECT_EQ(f.app.FindCaptureHandler("Drag"), &cap1);
  EXPECT_EQ(f.app.FindInputHandler("Annotation"), &in2);
  EXPECT_EQ(f.app.FindSelectionHandler("text"), nullptr);  // exact names
  EXPECT_EQ(f.app.FindCaptureHandler("Other"), nullptr);

  EXPECT_EQ(f.app.UnregisterSelectionHandler(&text2), 1);
  EXPECT_EQ(f.app.FindSelectionHandler("Text"), &text1);
  EXPECT_EQ(f.app.UnregisterSelectionHandler(&text2), 0);
  EXPECT_EQ(f.app.UnregisterCaptureHandler(&cap1), 1);
  EXPECT_EQ(f.app.FindCaptureHandler("Drag"), &cap2);
  EXPECT_EQ(f.app.UnregisterInputHandler(&in2), 1);
  EXPECT_EQ(f.app.FindInputHandler("Annotation"), &in1);
  EXPECT_EQ(f.app.UnregisterInputHandler(&in2), 0);

  EXPECT_EQ(f.app.GetSelectionHandlerCount(), 1);
  EXPECT_EQ(f.app.GetSelectionHandlerAt(0), &text1);
}

struct Svc : CReader_Service {
  Svc(const char* n, const char16_t* w) : name(n), wide(w) {}
  void Release() override {}
  CKL_ByteString GetName() override { return name; }
  CKL_WideString GetWideName() override { return wide; }
  const char* name;
  const char16_t* wide;
};

TEST(AppRegistries, ToolsCommandIdsServicesAndIndexesOutsideTheLists) {
  AppFixture f;
  app_test::RecordingNavPanel panels[5] = {
      app_test::RecordingNavPanel("t0"), app_test::RecordingNavPanel("t1"),
      app_test::RecordingNavPanel("t2"), app_test::RecordingNavPanel("t3"),
      app_test::RecordingNavPanel("t4")};
  app_test::RecordingTool tool("t0");
  for (auto& panel : panels) EXPECT_EQ(f.app.RegisterToolWithCommand(&panel), 1);
  EXPECT_EQ(f.app.RegisterTool(&tool), 1);
  EXPECT_EQ(f.app.GetToolCommandId("t0"), 45401);
  EXPECT_EQ(f.app.GetToolCommandId("t4"), 45405);
  EXPECT_EQ(f.app.GetToolCommandId("T4"), 0);
  EXPECT_EQ(f.app.GetToolByCommandId(45403), &panels[2]);
  EXPECT_EQ(f.app.GetToolByCommandId(45406), nullptr);
  EXPECT_EQ(f.app.FindToolByName("t3"), &panels[3]);
  EXPECT_EQ(f.app.FindToolByName("T3"), nullptr);      // exact among the panels
  EXPECT_EQ(f.app.FindRegisteredTool("T0"), &tool);    // case ignored among the tools
  EXPECT_EQ(f.app.FindRegisteredTool("t3"), nullptr);  // not in the tool list

  Svc s1("Spell", u"spell"), s2("spell", u"second");
  f.app.RegisterService(&s1);
  f.app.RegisterService(&s2);
  EXPECT_EQ(f.app.FindService("SPELL"), &s1);
  EXPECT_EQ(f.app.FindServiceByWideName(u"second"), &s2);
  EXPECT_EQ(f.app.FindServiceByWideName(u"SECOND"), nullptr);

  const int32_t outside[] = {-1, 5, 1000};
  for (int32_t i : outside) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.app.GetToolAt(i), nullptr);
    EXPECT_EQ(f.app.GetDocument(i), nullptr);
    EXPECT_EQ(f.app.GetServiceAt(i), nullptr);
    EXPECT_EQ(f.app.GetToolByCommandIndex(i), nullptr);
    EXPECT_EQ(f.app.GetSelectionHandlerAt(i), nullptr);
  }
  EXPECT_EQ(f.app.GetToolAt(f.app.GetToolCount()), nullptr);
  EXPECT_EQ(f.app.GetToolByCommandIndex(4), &panels[4]);

  app_test::FakeDocument d1, d2;
  f.app.AddDocument(&d1);
  f.app.AddDocument(&d2);
  EXPECT_EQ(f.app.GetDocument(1), &d2);
  EXPECT_EQ(f.app.IsDocumentOpen(&d2), 1);
  EXPECT_EQ(f.app.IsDocumentOpen(nullptr), 0);
  f.app.RemoveDocument(&d1);
  EXPECT_EQ(f.app.GetDocument(0), &d2);
  EXPECT_EQ(f.app.IsDocumentOpen(&d1), 0);

  f.app.ReportMissingAddOn("", 1, 2);  // nothing recorded
  f.app.ReportMissingAddOn("Spelling", 7, 8);
  const Reader_MissingAddOn* found = f.app.FindMissingAddOn("SPELLING");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value1, 7);
  EXPECT_EQ(f.app.FindMissingAddOn(""), nullptr);
}

struct NamedEffect : CReader_TransitionEffect {
  void GetName(CKL_WideString& name) override { name = u"Wipe"; }
  int32_t HasDirections() override { return 0; }
  int32_t CountDirections() override { return 0; }
  void GetDirectionName(CKL_WideString& name, int32_t) override { name.Empty(); }
};

TEST(AppRegistries, TransitionsKeepRegistrationOrderOnceEachAndAnswerNullOutside) {
  AppFixture f;
  NamedEffect first, second;
  EXPECT_EQ(f.app.GetTransitionCount(), 0);
  EXPECT_EQ(f.app.RegisterTransition(&first), 1);
  EXPECT_EQ(f.app.RegisterTransition(&second), 1);
  EXPECT_EQ(f.app.RegisterTransition(&first), 0);
  EXPECT_EQ(f.app.RegisterTransition(nullptr), 0);
  EXPECT_EQ(f.app.GetTransitionCount(), 2);
  EXPECT_EQ(f.app.GetTransition(0), &first);
  EXPECT_EQ(f.app.GetTransition(1), &second);
  for (int32_t i : {-1, 2, 100}) EXPECT_EQ(f.app.GetTransition(i), nullptr) << i;
}

}  // namespace

}  // namespace app_registry_test
