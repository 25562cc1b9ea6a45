// Runtimes and contexts: the member-name listings, the class steps, the
// current document, the pending events, the run failures and their texts,
// and the secure reading mode warning.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_classdef.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_ownedptrarray.h"
#include "js/api/cjs_runtimeadapter.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"

namespace js_api_test {
namespace {

std::string Join(const std::vector<CKL_WideString>& names) {
  std::string out;
  for (const CKL_WideString& name : names) out += (out.empty() ? "" : " ") + Narrow(name);
  return out;
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime_ = std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr); }
  void TearDown() override { runtime_.reset(); }

  TestHost host_;
  std::unique_ptr<CJS_ScriptRuntime> runtime_;
};

TEST_F(RuntimeTest, ListsPredefinedObjectsAndTheirMembers) {
  std::vector<CKL_WideString> names{CKL_WideString(u"stale")};
  runtime_->ListPredefinedObjectNames(names);
  EXPECT_EQ(Join(names),
            "border display font highlight position scaleHow scaleWhen style zoomtype ADBC "
            "Annotation app app.media Bookmark Collab color Column ColumnInfo Connection console "
            "cursor Data DataSourceInfo this doc.media event FDF Field FullScreen global identity "
            "Link MediaData MediaPlayer MediaSettings OCG PlayerInfoList PrintParams Rendition Row "
            "ScreenAnnot StatementObj TableInfo util");
  EXPECT_EQ(names.size(), 44u);

  struct Case {
    const char16_t* object;
    int which;  // 0 constants, 1 properties, 2 methods
    int32_t count;
    const char* names;
  } cases[] = {
      {u"border", 0, 5, "x s b d i u"},
      {u"border", 1, 0, "x"},
      {u"font", 0, 14,
       "x Times TimesB TimesI TimesBI Helv HelvB HelvI HelvBI Cour CourB CourI CourBI Symbol "
       "ZapfD"},
      {u"zoomtype", 2, 0, "x"},
      {u"event", 1, 20,
       "x change changeEx commitKey fieldFull keyDown modifier name rc richChange richChangeEx "
       "richValue selEnd selStart shift source target targetName type value willCommit"},
      {u"event", 0, 0, "x"},
      {u"console", 2, 4, "x clear hide println show"},
      // Without a current document "this" is app.
      {u"this", 2, 21,
       "x alert beep browseForDoc clearInterval clearTimeOut execDialog execMenuItem "
       "findComponent goBack goForward launchURL mailMsg newFDF newDoc openDoc openFDF "
       "popUpMenuEx popUpMenu response setInterval setTimeOut"},
      {u"app", 1, 15,
       "x activeDocs calculate formsVersion fs fullscreen language media platform plugIns "
       "printerNames runtimeHighlight runtimeHighlightColor viewerType viewerVariation "
       "viewerVersion"},
      {u"global", 2, 1, "x setPersistent"},
      {u"app.media", 1, 2, "x closeReason windowType"},
      {u"app.media", 2, 3, "x getPlayers getURLData openPlayer"},
      {u"nothing", 0, 0, "x"},
      {u"Icon", 0, 0, "x"},
  };
  for (const Case& test : cases) {
    std::vector<CKL_WideString> list{CKL_WideString(u"x")};
    CKL_WideString object(test.object);
    int32_t count = test.which == 0   ? runtime_->GetConstantNames(object, list)
                    : test.which == 1 ? runtime_->GetPropertyNames(object, list)
                                      : runtime_->GetMethodNames(object, list);
    EXPECT_EQ(count, test.count) << Narrow(object) << " " << test.which;
    EXPECT_EQ(Join(list), test.names) << Narrow(object) << " " << test.which;
  }
}

TEST_F(RuntimeTest, ClassStepsDefineEveryClass) {
  EXPECT_TRUE(runtime_->ClassesDefined());
  for (int step = 1; step <= kJSApiClassStepCount; ++step) {
    const CJS_ClassStep* entry = JSApi_GetClassStep(step);
    ASSERT_NE(entry, nullptr);
    if (entry->name) {
      EXPECT_GE(JSEngine_GetClassIndex(runtime_.get(), entry->name), 0) << step;
    }
  }
  EXPECT_EQ(JSApi_GetClassStep(0), nullptr);
  EXPECT_EQ(JSApi_GetClassStep(51), nullptr);
  EXPECT_FALSE(JSApi_InstallClassStep(51, {}));

  CJS_ScriptRuntime without_database(&host_, true, nullptr);
  EXPECT_FALSE(without_database.IsDatabaseEnabled());
  for (const char16_t* name : {u"ADBC", u"Column", u"ColumnInfo", u"Connection", u"DataSourceInfo",
                               u"Row", u"StatementObj", u"TableInfo"})
    EXPECT_LT(JSEngine_GetClassIndex(&without_database, name), 0);
  EXPECT_GE(JSEngine_GetClassIndex(&without_database, u"event"), 0);
  std::vector<CKL_WideString> names;
  without_database.ListPredefinedObjectNames(names);
  EXPECT_EQ(Narrow(names[9]), "ADBC");
}

TEST_F(RuntimeTest, PendingEventsBehaveAsAStack) {
  const CKL_WideString a(u"A"), b(u"B"), none;
  EXPECT_TRUE(runtime_->BeginEvent(none, 18));
  EXPECT_TRUE(runtime_->BeginEvent(none, 18));  // nameless events never clash
  EXPECT_TRUE(runtime_->BeginEvent(a, 18));
  EXPECT_FALSE(runtime_->BeginEvent(a, 18));
  EXPECT_TRUE(runtime_->BeginEvent(a, 19));  // another event of the same target
  EXPECT_TRUE(runtime_->BeginEvent(b, 18));
  runtime_->EndEvent(a, 18);  // drops A/18, A/19 and B/18
  EXPECT_TRUE(runtime_->BeginEvent(b, 18));
  EXPECT_TRUE(runtime_->BeginEvent(a, 19));
  runtime_->EndEvent(b, 18);
  runtime_->EndEvent(b, 18);  // nothing left to end
  EXPECT_TRUE(runtime_->BeginEvent(a, 19));
}

TEST_F(RuntimeTest, CurrentDocumentPointsTheThisObject) {
  CReader_Document* first = FakeDocument(1);
  CReader_Document* second = FakeDocument(2);
  runtime_->SetCurrentDocument(first);
  CJS_ScriptContext* context = runtime_->NewContext();
  context->OnConsole_Exec();
  CKL_WideString info;
  ASSERT_TRUE(context->RunScript(CKL_WideString(u"var x = 1"), info));
  Dobject* this_object = JSEngine_GetThisObject(runtime_.get());
  ASSERT_NE(this_object, nullptr);
  auto* impl = JSApi_ImplOf<CJS_DocumentImpl>(this_object);
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetReaderDocument(), first);
  // The same document again leaves the this object alone.
  impl->SetDocument(nullptr);
  runtime_->SetCurrentDocument(first);
  EXPECT_EQ(impl->GetReaderDocument(), nullptr);
  runtime_->SetCurrentDocument(second);
  EXPECT_EQ(impl->GetReaderDocument(), second);
  EXPECT_EQ(runtime_->GetCurrentDocument(), second);
  // A run in the new document gets a fresh this object pointed at it.
  ASSERT_TRUE(context->RunScript(CKL_WideString(u"x = 2"), info));
  auto* fresh = JSApi_ImplOf<CJS_DocumentImpl>(JSEngine_GetThisObject(runtime_.get()));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetReaderDocument(), second);
  runtime_->ReleaseContext(context);
}

TEST_F(RuntimeTest, ContextsAndTheAdapter) {
  CJS_ScriptContext* context = runtime_->NewContext();
  EXPECT_EQ(context->GetRuntime(), runtime_.get());
  EXPECT_EQ(context->GetHost(), &host_);
  EXPECT_EQ(context->GetKeyReserved(), 0);
  EXPECT_EQ(JSApi_ObjectFromKey(JSApi_KeyFromObject(context)), context);
  EXPECT_EQ(JSApi_ObjectFromKey(JSApi_KeyFromObject(runtime_.get())), runtime_.get());
  EXPECT_EQ(JSApi_ObjectFromKey(static_cast<CJS_ContextKey*>(nullptr)), nullptr);
  int data = 0;
  context->SetOptionB(&data);
  EXPECT_EQ(context->GetOptionB(), &data);

  CJS_RuntimeAdapter* adapter = runtime_->GetAdapter();
  EXPECT_EQ(adapter, runtime_->GetAdapter());
  adapter->SetHostValue(&data);
  EXPECT_EQ(adapter->GetHostValue(), &data);
  EXPECT_EQ(runtime_->GetHostValue(), reinterpret_cast<uintptr_t>(&data));
  EXPECT_FALSE(runtime_->KeepsGlobalObject());
  EXPECT_LT(adapter->DefineClass(u"event", 1, nullptr, nullptr, 0), 0);  // name taken
  EXPECT_EQ(adapter->GetClassIndex(u"event"), JSEngine_GetClassIndex(runtime_.get(), u"event"));
  context->OnConsole_Exec();
  JSValue* result = nullptr;
  CKL_WideString info;
  ASSERT_TRUE(adapter->RunScript(context, CKL_WideString(u"6 * 7"), info, &result, nullptr));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(JSEngine_ToInteger(result), 42);

  // An unlisted context is left alone.
  CJS_ScriptContext stranger(runtime_.get());
  runtime_->ReleaseContext(&stranger);
  runtime_->ReleaseContext(context);
}

// A member that runs a script while the calling script runs: in the same
// context, or in a second context prepared for the same event.
std::vector<std::string> g_nested;

class NestHolder : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class NestImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Nest";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool same(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
    CKL_WideString info;
    const bool ok = context->RunScript(CKL_WideString(u"1"), info);
    g_nested.push_back(std::to_string(ok) + " " + Narrow(info));
    return true;
  }
  bool other(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
    CJS_ScriptRuntime* runtime = context->GetRuntime();
    CJS_ScriptContext* inner = runtime->NewContext();
    inner->OnField_MouseUp(false, false, CKL_WideString(u"name"));
    CKL_WideString info;
    bool ok = inner->RunScript(CKL_WideString(u"1"), info);
    g_nested.push_back(std::to_string(ok) + " " + Narrow(info));
    inner->OnField_MouseUp(false, false, CKL_WideString(u"other"));
    info.Empty();
    ok = inner->RunScript(CKL_WideString(u"1"), info);
    g_nested.push_back(std::to_string(ok) + " " + Narrow(info));
    runtime->ReleaseContext(inner);
    return true;
  }
};

constexpr CJS_MethodSpec kNestMethods[] = {JSAPI_METHOD(NestImpl, same, 0),
                                           JSAPI_METHOD(NestImpl, other, 0)};

TEST_F(RuntimeTest, ReentryIsRefused) {
  ASSERT_GE(
      JSApi_DefineClass(runtime_.get(), u"Nest", 1, JSApi_ConstructObject<NestHolder, NestImpl>,
                        JSApi_DestructObject, {}, {}, kNestMethods),
      0);
  g_nested.clear();
  CJS_ScriptContext* context = runtime_->NewContext();
  context->OnField_MouseUp(false, false, CKL_WideString(u"name"));
  CKL_WideString info;
  EXPECT_TRUE(
      context->RunScript(CKL_WideString(u"Nest.same(); Nest.other(); var after = 1"), info));
  EXPECT_EQ(Narrow(info), "It runs successfully.");
  ASSERT_EQ(g_nested.size(), 3u);
  EXPECT_EQ(g_nested[0], "0 System is busy!");
  EXPECT_EQ(g_nested[1], "0 The event of the formfield exists!");
  EXPECT_EQ(g_nested[2], "1 It runs successfully.");
  // Once the outer run ended, the same event runs again.
  context->OnField_MouseUp(false, false, CKL_WideString(u"name"));
  EXPECT_TRUE(context->RunScript(CKL_WideString(u"after"), info));
  EXPECT_FALSE(context->GetEventData()->IsActive());
  runtime_->ReleaseContext(context);
}

TEST_F(RuntimeTest, RunResultsAndInfoTexts) {
  struct Case {
    const char16_t* script;
    bool compile_only;
    const char* info_before;
    bool ok;
    const char* info;
  } cases[] = {
      {u"", false, "x", true, "It runs successfully."},
      {u"var a = 1;", false, "x", true, "It runs successfully."},
      {u"x = ;", false, "x", false,
       "x[ Line: 00000 { x = ; } ] : Anonymous(1) : Error: expression expected, not ';'"},
      {u"\n\n\n\n\n\n\n\n\nvar = 3", false, "", false, "[ Line: 00009 { var = 3 } ] : "},
      {u"\n\nthrow 'boom'", false, "", false, "[ Line: 00002 {  } ] : Unhandled exception: boom"},
      {u"throw new Error('boom')", true, "", true, "It runs successfully."},
      {u"x = ;", true, "", false, "[ Line: 00000 { x = ; } ] : "},
  };
  for (const Case& test : cases) {
    CJS_ScriptContext* context = runtime_->NewContext();
    context->OnConsole_Exec();
    CKL_WideString info(CKL_WideString::FromUTF8(test.info_before));
    const CKL_WideString script(test.script);
    const bool ok =
        test.compile_only ? context->CompileScript(script, info) : context->RunScript(script, info);
    EXPECT_EQ(ok, test.ok) << Narrow(script);
    const std::string text = Narrow(info);
    EXPECT_EQ(text.substr(0, std::string(test.info).size()), test.info) << Narrow(script);
    runtime_->ReleaseContext(context);
  }
}

TEST_F(RuntimeTest, RunsStopAtTheHostsBudget) {
  host_.budget = 50;
  CJS_ScriptContext* context = runtime_->NewContext();
  context->OnConsole_Exec();
  CKL_WideString info;
  EXPECT_FALSE(context->RunScript(CKL_WideString(u"for (;;) {}"), info));
  EXPECT_NE(Narrow(info).find("script run stopped by the host"), std::string::npos) << Narrow(info);
  host_.budget = 0;
  EXPECT_TRUE(context->RunScript(CKL_WideString(u"var quick = 1"), info));
  runtime_->ReleaseContext(context);
}

// A privileged member: answers "skipped" in secure reading mode.
class GuardHolder : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class GuardImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Guard";
  using CJS_EmbedObj::CJS_EmbedObj;
  bool act(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue& result, CKL_WideString&) {
    result.SetWideString(CKL_WideString(JSApi_InSecureReadingMode(key) ? u"skipped" : u"done"));
    return true;
  }
};

constexpr CJS_MethodSpec kGuardMethods[] = {JSAPI_METHOD(GuardImpl, act, 0)};

TEST_F(RuntimeTest, SecureReadingModeWarnsOncePerDocumentAndRuntime) {
  ASSERT_GE(
      JSApi_DefineClass(runtime_.get(), u"Guard", 1, JSApi_ConstructObject<GuardHolder, GuardImpl>,
                        JSApi_DestructObject, {}, {}, kGuardMethods),
      0);
  auto run = [&](CReader_Document* document, bool alerts) {
    runtime_->SetCurrentDocument(document);
    CJS_ScriptContext* context = runtime_->NewContext();
    context->SetOptionA(alerts);
    context->OnConsole_Exec();
    CKL_WideString info;
    EXPECT_TRUE(context->RunScript(CKL_WideString(u"console.println(Guard.act())"), info))
        << Narrow(info);
    runtime_->ReleaseContext(context);
  };
  run(FakeDocument(1), true);
  EXPECT_TRUE(host_.boxes.empty());
  host_.secure = true;
  run(FakeDocument(1), true);
  run(FakeDocument(1), true);
  run(FakeDocument(2), false);  // alerts off: nothing shown, still skipped
  run(FakeDocument(2), true);   // already marked for this runtime
  run(nullptr, true);           // no document: nothing to warn
  EXPECT_EQ(host_.console, (std::vector<std::string>{"done", "skipped", "skipped", "skipped",
                                                     "skipped", "skipped"}));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].substr(0, 32), "In secure reading mode, Kelst Re");

  // Another runtime warns again for the same document.
  runtime_ = std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr);
  ASSERT_GE(
      JSApi_DefineClass(runtime_.get(), u"Guard", 1, JSApi_ConstructObject<GuardHolder, GuardImpl>,
                        JSApi_DestructObject, {}, {}, kGuardMethods),
      0);
  run(FakeDocument(1), true);
  EXPECT_EQ(host_.boxes.size(), 2u);
}

TEST(ModuleTexts, StringTableHoldsTheMessages) {
  IJS_ScriptHost host;
  struct Case {
    uint32_t id;
    const char* text;
  } cases[] = {
      {25613, "Kelst Alert"},
      {25614, "The amount of parameters is not correct !"},
      {25628, "System is busy!"},
      {25629, "The event of the formfield exists!"},
      {25630, "It runs successfully."},
      {25631, "An unhandled error!"},
      {25634,
       "The Document is trying to connect to \r\n%s\r\nIf you trust the site, choose OK. If you "
       "don't trust the site, choose Cancel."},
      {25644, "JavaScript Console"},
      {25637, ""},
  };
  for (const Case& test : cases) EXPECT_EQ(Narrow(host.LoadModuleString(test.id)), test.text);
}

}  // namespace
}  // namespace js_api_test

namespace js_api_test {
namespace {

// Reports the classes of event.target and event.source as the event data
// makes them, and whether a field implementation is found.
std::vector<std::string> g_targets;

class ProbeHolder : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class ProbeImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Probe";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool targets(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
    CJS_EventData* data = context->GetEventData();
    CJS_ScriptRuntime* runtime = context->GetRuntime();
    auto class_name = [&](Dobject* object) -> std::string {
      if (!object) return "none";
      const int index = JSEngine_GetObjectClassIndex(object);
      for (const char16_t* name : {u"Document", u"Field", u"XFAField"})
        if (index == JSEngine_GetClassIndex(runtime, name)) return Narrow(CKL_WideString(name));
      return "other";
    };
    Dobject* target = data->MakeTargetScriptObject();
    std::string line = class_name(target) + " " + class_name(data->MakeSourceScriptObject());
    if (auto* document = JSApi_ImplOf<CJS_DocumentImpl>(target))
      line += document->GetReaderDocument() == FakeDocument(7) ? " doc7" : " doc?";
    line += data->GetFieldImpl() ? " impl" : " no-impl";
    g_targets.push_back(line);
    return true;
  }
};

constexpr CJS_MethodSpec kProbeMethods[] = {JSAPI_METHOD(ProbeImpl, targets, 0)};

TEST(EventData, TargetAndSourceObjects) {
  TestHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  ASSERT_GE(JSApi_DefineClass(&runtime, u"Probe", 1, JSApi_ConstructObject<ProbeHolder, ProbeImpl>,
                              JSApi_DestructObject, {}, {}, kProbeMethods),
            0);
  runtime.SetCurrentDocument(FakeDocument(7));
  const CKL_WideString name(u"f");
  CKL_WideString value;
  int32_t rc = 0;
  struct Case {
    int32_t form_kind;
    std::function<void(CJS_ScriptContext*)> prepare;
    const char* targets;
  } cases[] = {
      {0, [&](CJS_ScriptContext* c) { c->OnField_MouseDown(false, false, name); },
       "Field Field no-impl"},
      {0, [&](CJS_ScriptContext* c) { c->OnPage_Open(nullptr); }, "Document Field doc7 no-impl"},
      {0, [&](CJS_ScriptContext* c) { c->OnField_CalculateByField(nullptr, nullptr, &value, &rc); },
       "Field Field no-impl"},
      {1, [&](CJS_ScriptContext* c) { c->OnField_MouseDown(false, false, name); },
       "XFAField XFAField no-impl"},
      {1,
       [&](CJS_ScriptContext* c) {
         c->OnField_Keystroke(0, nullptr, name, false, false, nullptr, nullptr, false, name,
                              nullptr, false, false, nullptr);
       },
       "Document XFAField doc7 no-impl"},
  };
  for (const Case& test : cases) {
    host.formKinds[FakeDocument(7)] = test.form_kind;
    g_targets.clear();
    CJS_ScriptContext* context = runtime.NewContext();
    test.prepare(context);
    CKL_WideString info;
    EXPECT_TRUE(context->RunScript(CKL_WideString(u"Probe.targets()"), info)) << Narrow(info);
    ASSERT_EQ(g_targets.size(), 1u);
    EXPECT_EQ(g_targets[0], test.targets);
    runtime.ReleaseContext(context);
  }
}

TEST(EventData, EventTextsAndResets) {
  struct Case {
    int32_t code;
    const char* type;
    const char* name;
  } cases[] = {
      {0, "", ""},
      {1, "App", "Init"},
      {8, "Page", "Open"},
      {11, "Page", "OutView"},
      {12, "Field", "Mouse Down"},
      {18, "Field", "Keystroke"},
      {24, "Screen", "Open"},
      {30, "Screen", "InView"},
      {31, "Screen", "OutView"},
      {34, "Console", "Exec"},
      {36, "BookMark", "Mouse Up"},
      {37, "Link", "Mouse Up"},
      {38, "", ""},
      {-1, "", ""},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Narrow(CKL_WideString(JSApi_EventTypeText(test.code))), test.type) << test.code;
    EXPECT_EQ(Narrow(CKL_WideString(JSApi_EventNameText(test.code))), test.name) << test.code;
  }

  CJS_EventData data(nullptr);
  EXPECT_EQ(data.GetCommitKey(), -1);
  EXPECT_FALSE(data.IsActive());
  CKL_WideString change(u"c");
  int32_t start = 5, end = 6, rc = 1;
  data.OnField_Keystroke(3, &change, CKL_WideString(u"x"), true, true, &end, &start, true,
                         CKL_WideString(u"t"), nullptr, true, true, &rc);
  EXPECT_TRUE(data.IsActive());
  data.GetSelStartRef() = 9;
  data.GetChange() = u"d";
  EXPECT_EQ(start, 9);  // written straight into the caller's variables
  EXPECT_EQ(Narrow(change), "d");
  data.OnScreen(26, true, false, nullptr);
  EXPECT_EQ(data.GetCommitKey(), -1);
  EXPECT_EQ(data.GetSelStartRef(), 0);
  EXPECT_EQ(data.GetSelEndRef(), 0);
  EXPECT_EQ(data.GetRcRef(), 0);
  EXPECT_TRUE(data.GetTargetName().IsEmpty());
  EXPECT_EQ(Narrow(CKL_WideString(data.GetName())), "Mouse Down");
  EXPECT_TRUE(data.GetModifier());
  data.EndEvent();
  EXPECT_FALSE(data.IsActive());
}

}  // namespace
}  // namespace js_api_test

namespace js_api_test {
namespace {

// A host with one document whose active view shows a page view.
class ViewHost : public TestHost {
 public:
  CReader_PageView* view = reinterpret_cast<CReader_PageView*>(uintptr_t{0x5000});
  HWND window = reinterpret_cast<HWND>(uintptr_t{0x6000});
  HWND frame = reinterpret_cast<HWND>(uintptr_t{0x7000});
  std::vector<HWND> owners;
  CReader_PageView* GetCurrentPageView(CReader_Document* document) override {
    return document == FakeDocument(1) ? view : nullptr;
  }
  HWND GetPageViewWindow(CReader_PageView* page_view) override {
    return page_view == view ? window : nullptr;
  }
  HWND GetMainFrameWnd() override { return frame; }
  int32_t MessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                     uint32_t flags) override {
    owners.push_back(owner);
    return TestHost::MessageBox(owner, text, caption, flags);
  }
};

TEST(Framework, ViewWindowAndContextAlerts) {
  ViewHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  CJS_ScriptContext* context = runtime.NewContext();
  CJS_ContextKey* key = JSApi_KeyFromObject(context);
  EXPECT_EQ(JSApi_GetViewWindow(key), nullptr);  // no current document
  EXPECT_EQ(JSApi_GetViewWindow(nullptr), nullptr);
  runtime.SetCurrentDocument(FakeDocument(1));
  EXPECT_EQ(JSApi_GetViewWindow(key), host.view);
  EXPECT_EQ(JSApi_GetViewWindowEntry(key), host.view);
  EXPECT_EQ(JSApi_GetViewWindowHandle(key), host.window);
  runtime.SetCurrentDocument(FakeDocument(2));  // a document without a view
  EXPECT_EQ(JSApi_GetViewWindowHandle(key), nullptr);

  // Alerts go to the main frame, with a warning icon and an empty caption.
  JSApi_ContextAlert(context, CKL_WideString(u"first"));
  context->SetOptionA(false);
  JSApi_ContextAlertEntry(context, CKL_WideString(u"hidden"));
  context->SetOptionA(true);
  runtime.SetCurrentDocument(nullptr);
  JSApi_ContextAlertEntry(context, CKL_WideString(u"second"));
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(host.owners, (std::vector<HWND>{host.frame, host.frame}));
  runtime.ReleaseContext(context);
}

TEST(Framework, OwnedPtrArrayDeletesItsItems) {
  static int alive = 0;
  struct Item {
    Item() { ++alive; }
    ~Item() { --alive; }
  };
  {
    CJS_OwnedPtrArray<Item> array;
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(array.Add(new Item));
    EXPECT_EQ(array.GetSize(), 9);
    EXPECT_NE(array.GetAt(8), nullptr);
    EXPECT_EQ(array.GetAt(9), nullptr);
    EXPECT_EQ(alive, 9);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace js_api_test
