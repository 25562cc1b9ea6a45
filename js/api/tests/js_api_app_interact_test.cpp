// The app methods that ask the user and reach the desktop, against a host
// that records every call and answers as the test sets: alerts, responses,
// pop-up menus (read back from the platform's menus), files, mail, web
// addresses, menu items and documents.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_app.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"

namespace js_api_test {
namespace {

// The tree of a platform menu as text: entries joined by ",", separators
// "-", sub-menus in brackets, checked entries with "*", greyed with "~".
// Collects each entry's identifier by name for the choice.
std::string MenuTree(HMENU menu, const std::string& choose, uint32_t& chosen) {
  std::string tree;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char16_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) return tree + "<error>";
    if (i > 0) tree += ",";
    if (info.fType & MFT_SEPARATOR) {
      tree += "-";
      continue;
    }
    const std::string name = Narrow(CKL_WideString(text));
    tree += name;
    if (info.fState & MFS_CHECKED) tree += "*";
    if ((info.fState & MFS_GRAYED) == MFS_GRAYED) tree += "~";
    if (name == choose && !chosen) chosen = info.wID;
    if (info.hSubMenu) tree += "[" + MenuTree(info.hSubMenu, choose, chosen) + "]";
  }
  return tree;
}

class InteractHost : public TestHost {
 public:
  CJS_ScriptRuntime* runtime = nullptr;
  std::vector<std::string> calls;
  int32_t alertAnswer = 1;
  bool responseOk = false;
  std::string responseText;
  std::string menuChoice;  // empty: dismissed
  std::string menuShown;
  bool browseOk = false;
  CKL_WideString browsePath;
  int32_t scriptDialogs = 0;
  int32_t alertDialogs = 0;  // the count while the last alert was up

  std::string Busy() { return runtime && runtime->IsBusy() ? " busy" : ""; }

  void BeginScriptDialog() override { ++scriptDialogs; }
  void EndScriptDialog() override { --scriptDialogs; }
  std::string Dialogs() { return " dialogs " + std::to_string(scriptDialogs); }
  int32_t ShowAlertDialog(CReader_PageView*, const CKL_WideString& message,
                          const CKL_WideString& title, int32_t button_set, int32_t icon) override {
    calls.push_back("alert " + Narrow(title) + ": " + Narrow(message) + " icon " +
                    std::to_string(icon) + " buttons " + std::to_string(button_set) + Busy());
    alertDialogs = scriptDialogs;
    return alertAnswer;
  }
  bool ShowResponseDialog(CReader_PageView*, const CKL_WideString& question,
                          const CKL_WideString& title, const CKL_WideString& default_answer,
                          const CKL_WideString& label, bool password,
                          CKL_WideString& answer) override {
    calls.push_back("response " + Narrow(question) + "|" + Narrow(title) + "|" +
                    Narrow(default_answer) + "|" + Narrow(label) + "|" +
                    (password ? "password" : "plain") + Busy());
    answer = CKL_WideString::FromUTF8(responseText.data(), static_cast<int>(responseText.size()));
    return responseOk;
  }
  uint32_t TrackPopupMenu(HMENU menu, int32_t, int32_t) override {
    uint32_t chosen = 0;
    menuShown = MenuTree(menu, menuChoice, chosen);
    return menuChoice.empty() ? 0 : chosen;
  }
  bool BrowseForDocument(bool save, const CKL_WideString& initial_name,
                         CKL_WideString& chosen_path) override {
    calls.push_back(std::string("browse ") + (save ? "save " : "open ") + Narrow(initial_name));
    chosen_path = browsePath;
    return browseOk;
  }
  void ExecuteMenuItem(const CKL_ByteString& name) override {
    calls.push_back("menu " + std::string(static_cast<const char*>(name),
                                          static_cast<size_t>(name.GetLength())));
  }
  void LaunchURL(const CKL_WideString& url) override {
    calls.push_back("launchURL " + Narrow(url) + Busy());
  }
  void SendMail(const CKL_WideString& to, const CKL_WideString& cc, const CKL_WideString& bcc,
                const CKL_WideString& subject, const CKL_WideString& message,
                int32_t show_ui) override {
    calls.push_back("mail " + Narrow(to) + "|" + Narrow(cc) + "|" + Narrow(bcc) + "|" +
                    Narrow(subject) + "|" + Narrow(message) + " ui " + std::to_string(show_ui) +
                    Busy());
  }
  CReader_Document* NewDocument() override {
    calls.push_back("newDoc");
    return FakeDocument(7);
  }
  CReader_Document* OpenDocument(const CKL_WideString& path, int32_t flags, int32_t show,
                                 const CKL_WideString&) override {
    calls.push_back("open " + Narrow(path) + " " + std::to_string(flags) + " " +
                    std::to_string(show));
    return FakeDocument(8);
  }
  CKL_WideString GetDocumentFilePath(CReader_Document* document) override {
    return document == FakeDocument(1) ? CKL_WideString(u"/p/a.pdf") : CKL_WideString();
  }
};

class AppInteract : public ::testing::Test {
 protected:
  AppInteract() : runtime_(&host_, false, nullptr) { host_.runtime = &runtime_; }

  // The script's result as text (or "error: INFO").
  std::string Run(const std::string& script, CReader_Document* document = nullptr) {
    runtime_.SetCurrentDocument(document);
    return ScriptResult(runtime_, host_.console, script);
  }

  InteractHost host_;
  CJS_ScriptRuntime runtime_;
};

TEST_F(AppInteract, AlertReadsEveryArgumentForm) {
  struct Case {
    const char* script;
    const char* shown;
  };
  const Case cases[] = {
      {"return app.alert('x')", "alert Kelst Alert: x icon 0 buttons 0 busy"},
      {"return app.alert('x', 2, 3)", "alert Kelst Alert: x icon 2 buttons 3 busy"},
      {"return app.alert('x', 1, 1, '')", "alert : x icon 1 buttons 1 busy"},
      {"return app.alert('x', 1, 1, 'T', 'more')", "alert T: x icon 1 buttons 1 busy"},
      {"return app.alert({cMsg: 'm', cTitle: 't', nIcon: 3, nType: 2})",
       "alert t: m icon 3 buttons 2 busy"},
      {"return app.alert({cMsg: 'x'})", "alert Kelst Alert: x icon 0 buttons 0 busy"},
      {"return app.alert(['a', 'b'])", "alert Kelst Alert: a,  b icon 0 buttons 0 busy"},
      {"return app.alert(true)", "alert Kelst Alert: true icon 0 buttons 0 busy"},
      {"return app.alert(false, 0)", "alert Kelst Alert: false icon 0 buttons 0 busy"},
      {"return app.alert(12.5)", "alert Kelst Alert: 12.5 icon 0 buttons 0 busy"},
  };
  for (const Case& c : cases) {
    host_.calls.clear();
    host_.alertAnswer = 3;
    EXPECT_EQ(Run(c.script), "3") << c.script;
    ASSERT_EQ(host_.calls.size(), 1u) << c.script;
    EXPECT_EQ(host_.calls[0], c.shown);
    EXPECT_FALSE(runtime_.IsBusy());
  }
  host_.calls.clear();
  EXPECT_EQ(Run("return app.alert()"), "error: [ Line: 00000 {  } ] : app.alert: ")
      << "no argument";
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(host_.alertDialogs, 1);
  EXPECT_EQ(host_.scriptDialogs, 0);
  // Every line break form ends as "\r\n".
  host_.calls.clear();
  EXPECT_EQ(Run("return app.alert('a\\nb\\r\\nc\\n\\rd')"), "3");
  ASSERT_EQ(host_.calls.size(), 1u);
  EXPECT_EQ(host_.calls[0], "alert Kelst Alert: a\r\nb\r\nc\r\nd icon 0 buttons 0 busy");
  // A message that could not be shown was not refused.
  host_.alertAnswer = 0;
  EXPECT_EQ(Run("return app.alert('x')"), "1");
  // A date shows its text.
  host_.calls.clear();
  host_.alertAnswer = 1;
  EXPECT_EQ(Run("return app.alert(new Date(2020, 0, 2))"), "1");
  ASSERT_EQ(host_.calls.size(), 1u);
  EXPECT_NE(host_.calls[0].find("2020"), std::string::npos) << host_.calls[0];
  // An Array whose length a script set by hand holds billions of holes:
  // joining them kept the reader busy until its memory ran out.
  host_.calls.clear();
  EXPECT_EQ(Run("var a = ['a']; a.length = 4294967295; return app.alert(a)"),
            "error: [ Line: 00000 {  } ] : app.alert: ");
  EXPECT_EQ(Run("var a = ['a']; a.length = 65537; return app.alert(a)"),
            "error: [ Line: 00000 {  } ] : app.alert: ");
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Run("var a = ['a', 'b']; a.length = 65536; return app.alert(a)"), "1");
  ASSERT_EQ(host_.calls.size(), 1u);
  EXPECT_EQ(host_.calls[0].substr(0, 31), "alert Kelst Alert: a,  b,  ,  ,");
}

TEST_F(AppInteract, ResponseReadsItsFormsAndCutsTheAnswer) {
  struct Case {
    const char* script;
    const char* shown;
  };
  const Case cases[] = {
      {"return app.response('q')", "response q|Kelst Orvane|||plain"},
      {"return app.response('q', 't', 'd', true, 'L')", "response q|t|d|L|password"},
      {"return app.response('q', 't', 'd', true, 'L', 0)", "response |Kelst Orvane|||plain"},
      {"return app.response()", "response |Kelst Orvane|||plain"},
      {"return app.response({cQuestion: 'q', cLabel: 'Name:', bPassword: true})",
       "response q|Kelst Orvane||Name:|password"},
      {"return app.response(['a'])", "response |Kelst Orvane|||plain"},
      {"return app.response(new Date())", "response |Kelst Orvane|||plain"},
  };
  host_.responseOk = true;
  host_.responseText = "abc";
  for (const Case& c : cases) {
    host_.calls.clear();
    EXPECT_EQ(Run(c.script), "abc") << c.script;
    ASSERT_EQ(host_.calls.size(), 1u) << c.script;
    EXPECT_EQ(host_.calls[0], c.shown) << "never busy, too";
  }
  host_.responseText = std::string(300, 'z');
  EXPECT_EQ(Run("return app.response('q').length"), "249");
  host_.responseOk = false;
  EXPECT_EQ(Run("return app.response('q') === null"), "true");
}

TEST_F(AppInteract, PopUpMenuBuildsTheTreeAndAnswersTheChoice) {
  struct Case {
    const char* script;
    const char* choice;
    const char* shown;
    const char* result;
  };
  const Case cases[] = {
      {"return app.popUpMenu('a', '-', ['Sub', 'b', 'c'], 'd')", "c", "a,-,Sub[b,c],d", "c"},
      {"return app.popUpMenu('a', '-', ['Sub', 'b', 'c'], 'd')", "", "a,-,Sub[b,c],d", "undefined"},
      {"return app.popUpMenu(['Sub'])", "Sub", "Sub", "Sub"},
      {"return app.popUpMenu(['Sub', ['Inner', 'x']])", "x", "Sub[Inner[x]]", "x"},
      {"return app.popUpMenu('a', [], 'b')", "a", "a", "a"},
      {"return app.popUpMenu('a', {}, 'b')", "", "a", "undefined"},
      {"return app.popUpMenu([undefined, 'x'], 'b')", "b", "b", "b"},
      // Holes of sparse arrays read as undefined (they once ended the reader).
      {"var s = ['S']; s[3] = 'y'; return app.popUpMenu(s, 'b')", "y", "S[y],b", "y"},
      {"var s = []; s[2] = 'y'; return app.popUpMenu(s, 'b')", "b", "b", "b"},
      // Billions of holes end where the menu would be full.
      {"var s = ['S', 'y']; s.length = 4294967295; return app.popUpMenu(s, 'b')", "y", "S[y],b",
       "y"},
      {"return app.popUpMenu()", "", "", "undefined"},
      {"return app.popUpMenuEx({cName: 'a', cReturn: 'A'}, {cName: 'b', bEnabled: false})", "a",
       "a,b~", "A"},
      {"return app.popUpMenuEx({cName: 'a', cReturn: 'A'}, {cName: 'b', bEnabled: false})", "",
       "a,b~", "Undefine"},
      {"return app.popUpMenuEx({cName: 's', oSubMenu: {cName: 't', bMarked: true}})", "t", "s[t*]",
       "t"},
      {"return app.popUpMenuEx({cName: 's', oSubMenu: [{cName: 'u'}, {cName: '-'}]}, 7)", "u",
       "s[u,-],", "u"},
      {"return app.popUpMenuEx({cName: 's', oSubMenu: []})", "", "s[]", "Undefine"},
  };
  for (const Case& c : cases) {
    host_.menuChoice = c.choice;
    host_.menuShown = "<not shown>";
    EXPECT_EQ(Run(c.script), c.result) << c.script;
    EXPECT_EQ(host_.menuShown, c.shown) << c.script;
  }
}

// Counts the levels of sub-menus in a tree text.
int Depth(const std::string& tree) {
  int depth = 0;
  int deepest = 0;
  for (char ch : tree) {
    if (ch == '[') deepest = std::max(deepest, ++depth);
    if (ch == ']') --depth;
  }
  return deepest;
}

TEST_F(AppInteract, SelfReferringAndDeepMenusStopAtThirtyTwoLevels) {
  host_.menuChoice = "";
  EXPECT_EQ(Run("var a = ['x', 'y']; a[2] = a; return app.popUpMenu(a)"), "undefined");
  EXPECT_EQ(Depth(host_.menuShown), 32) << host_.menuShown.substr(0, 80);
  EXPECT_EQ(Run("var o = {cName: 's'}; o.oSubMenu = o; return app.popUpMenuEx(o)"), "Undefine");
  EXPECT_EQ(Depth(host_.menuShown), 32) << host_.menuShown.substr(0, 80);
  EXPECT_EQ(Run("var a = ['x']; for (var i = 0; i < 5000; ++i) a = ['n', a];"
                "return app.popUpMenu(a)"),
            "undefined");
  EXPECT_EQ(Depth(host_.menuShown), 32);
  // A list or object that holds itself twice doubles at every level: the
  // menu stops at 10,000 entries instead of never finishing.
  // Entries of a tree text: one more than the commas, and one more for each
  // sub-menu with entries (its first has no comma before it).
  auto entries = [](const std::string& tree) {
    long n = 1;
    for (size_t i = 0; i < tree.size(); ++i) {
      n += tree[i] == ',' || (tree[i] == '[' && i + 1 < tree.size() && tree[i + 1] != ']');
    }
    return n;
  };
  EXPECT_EQ(Run("var a = ['x']; a[1] = a; a[2] = a; return app.popUpMenu(a)"), "undefined");
  EXPECT_EQ(entries(host_.menuShown), 10000);
  EXPECT_EQ(Run("var o = {cName: 's'}; o.oSubMenu = [o, o]; return app.popUpMenuEx(o)"),
            "Undefine");
  EXPECT_EQ(entries(host_.menuShown), 10000);
  // A menu that fits is built whole.
  host_.menuChoice = "leaf";
  EXPECT_EQ(Run("var a = ['leaf']; for (var i = 0; i < 30; ++i) a = ['n', a];"
                "return app.popUpMenu(a)"),
            "leaf");
  EXPECT_EQ(Depth(host_.menuShown), 30);
}

TEST_F(AppInteract, DocumentFileMailAndMenuMethods) {
  struct Case {
    const char* script;
    const char* result;
    const char* call;  // the host's one call, or "" for none
  };
  host_.browsePath = u"/d/x/y.pdf";
  host_.browseOk = true;
  const Case cases[] = {
      {"return app.beep()",
       "error: [ Line: 00000 {  } ] : app.beep: The amount of parameters is "
       "not correct !",
       ""},
      {"return app.beep(0, 1)",
       "error: [ Line: 00000 {  } ] : app.beep: The amount of "
       "parameters is not correct !",
       ""},
      {"return app.beep(9)", "undefined", ""},
      {"var r = app.browseForDoc({bSave: true, cFilenameInit: 'n.pdf'});"
       "return r.cPath + ' ' + r.cURL + ' ' + r.cFS",
       "/d/x/y.pdf /d/x/y.pdf DOS", "browse save n.pdf"},
      {"return app.browseForDoc()", "error: [ Line: 00000 {  } ] : app.browseForDoc: ", ""},
      {"return app.execDialog()", "null", ""},
      {"return app.execMenuItem('Save')", "undefined", "menu Save"},
      {"return app.execMenuItem('Save', 1)",
       "error: [ Line: 00000 {  } ] : app.execMenuItem: "
       "The amount of parameters is not correct !",
       ""},
      {"return app.launchURL('http://e.x/', 1)", "undefined", "launchURL http://e.x/ busy"},
      {"return app.mailMsg(true)", "undefined", "mail |||| ui 1 busy"},
      {"return app.mailMsg(false, 'a@b.c')", "undefined", "mail a@b.c|||| ui 0 busy"},
      {"return app.mailMsg({cTo: 't', cSubject: 's', bUI: false})", "undefined",
       "mail t|||s| ui 0 busy"},
      {"return typeof app.newDoc()", "object", "newDoc"},
      {"return typeof app.openDoc('/c/Docs/a.pdf')", "object", "open /c/Docs/a.pdf 0 1"},
      {"return typeof app.openDoc(' b.pdf ')", "object", "open /p/b.pdf 0 1"},
      {"return app.openDoc('')", "error: [ Line: 00000 {  } ] : app.openDoc: ", ""},
      {"return app.goBack() + app.goForward() + app.newFDF() + app.openFDF() +"
       " app.findComponent()",
       "NaN", ""},
  };
  for (const Case& c : cases) {
    host_.calls.clear();
    EXPECT_EQ(Run(c.script, FakeDocument(1)), c.result) << c.script;
    const std::string call = host_.calls.empty() ? "" : host_.calls[0];
    EXPECT_EQ(call, c.call) << c.script;
  }
  host_.calls.clear();
  EXPECT_EQ(Run("return typeof app.openDoc('b.pdf')", FakeDocument(1)), "object");
  EXPECT_EQ(host_.calls, std::vector<std::string>{"open /p/b.pdf 0 1"});
  host_.calls.clear();
  EXPECT_EQ(Run("return typeof app.openDoc('b.pdf')"), "object");
  EXPECT_EQ(host_.calls, std::vector<std::string>{"open b.pdf 0 1"}) << "no current document";
}

TEST_F(AppInteract, BeepPlaysTheSoundOfItsKind) {
  plat::test::UiSession session;
  const struct {
    int kind;
    const char* call;
  } cases[] = {{0, "beep 48"}, {1, "beep 16"},          {2, "beep 32"},        {3, "beep 64"},
               {4, "beep 0"},  {-1, "beep 4294967295"}, {9, "beep 4294967295"}};
  for (const auto& c : cases) {
    const size_t before = session.ShellCalls().size();
    EXPECT_EQ(Run("return app.beep(" + std::to_string(c.kind) + ")"), "undefined");
    const std::vector<std::string> calls = session.ShellCalls();
    ASSERT_EQ(calls.size(), before + 1) << c.kind;
    EXPECT_EQ(calls.back(), c.call) << c.kind;
  }
}

TEST_F(AppInteract, SecureReadingModeBlocksThePrivilegedMethods) {
  host_.secure = true;
  host_.browseOk = true;
  for (const char* script :
       {"return app.newDoc()", "return app.browseForDoc({})", "return app.execMenuItem('Save')",
        "return app.launchURL('http://e.x/')", "return app.mailMsg(true)"}) {
    EXPECT_EQ(Run(script), "undefined") << script;
  }
  EXPECT_TRUE(host_.calls.empty());
}

}  // namespace
}  // namespace js_api_test
