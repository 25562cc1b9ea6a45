// The host object's methods over recording hosts, under both languages'
// argument rules: what reaches the application and the document host,
// the results, the count and type failures that reach nothing, focus by
// name and by object, resetting listed fields or the whole form, and runs
// without any host.
#include "xfa/script/methods/xfa_somhost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/script/methods/tests/xfa_native_test_util.h"

namespace xfa_somhost_test {

using xfa_native_test::Arg;
using xfa_native_test::B;
using xfa_native_test::CountText;
using xfa_native_test::kMismatch;
using xfa_native_test::N;
using xfa_native_test::Null;
using xfa_native_test::Obj;
using xfa_native_test::Outcome;
using xfa_native_test::S;

constexpr int32_t kFC = XFA_SCRIPTLANG_FormCalc;
constexpr int32_t kJS = XFA_SCRIPTLANG_JavaScript;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

class HostNativeTest : public xfa_native_test::NativeTest {
 protected:
  Outcome Host(int32_t language, const char16_t* member, const std::vector<Arg>& args) {
    app_host_.calls.clear();
    doc_host_.calls.clear();
    return Call(language, u"XFA_SOMHost", member, Node(u"$host"), args);
  }
  std::string Calls() const {
    std::vector<std::string> all = app_host_.calls;
    all.insert(all.end(), doc_host_.calls.begin(), doc_host_.calls.end());
    return Joined(all);
  }
};

struct Case {
  int32_t language;
  const char16_t* member;
  std::vector<Arg> args;
  // Empty: success.
  std::string error;
  std::string calls;
  // The result as the fake value holds it: "" unset, else type:text.
  std::string result;
};

std::string ResultOf(const Outcome& out) {
  if (out.type == XFA_SCRIPTVALUE_Undefined) return "";
  if (out.type == XFA_SCRIPTVALUE_Number)
    return "n:" + std::to_string(static_cast<int>(out.number));
  if (out.type == XFA_SCRIPTVALUE_String) return "s:" + out.text;
  return "t" + std::to_string(out.type);
}

TEST_F(HostNativeTest, CallsReachTheHostsWithTheArgumentsAsRead) {
  doc_host_.current = 2;
  const Case cases[] = {
      // Codes above 4 play the plain beep; negative codes pass unchanged
      // (the host compares them unsigned).
      {kFC, u"beep", {}, "", "beep 4", ""},
      {kFC, u"beep", {N(9)}, "", "beep 4", ""},
      {kFC, u"beep", {N(-1)}, "", "beep 4294967295", ""},
      {kFC, u"beep", {N(2)}, "", "beep 2", ""},
      {kFC, u"beep", {S(u"x")}, "", "beep 0", ""},
      {kJS, u"beep", {S(u"3")}, "", "beep 3", ""},
      {kJS, u"beep", {S(u"x")}, kMismatch, "", ""},
      {kJS, u"beep", {B(true)}, kMismatch, "", ""},
      {kJS, u"beep", {N(1), N(2)}, CountText("beep"), "", ""},
      {kFC, u"documentCountInBatch", {}, "", "", "n:3"},
      {kFC, u"documentInBatch", {}, "", "", "n:1"},
      {kJS, u"documentInBatch", {N(0)}, CountText("documentInBatch"), "", ""},
      {kJS, u"messageBox", {}, CountText("messageBox"), "", ""},
      {kJS, u"messageBox", {S(u"a"), S(u"b"), S(u"+1"), S(u"2")}, "", "messageBox a|b|1|2", "n:4"},
      {kJS, u"messageBox", {S(u"a"), N(5)}, kMismatch, "", ""},
      {kFC, u"messageBox", {S(u"a"), N(5)}, "", "messageBox a|5|0|0", "n:4"},
      {kJS, u"messageBox", {S(u"m")}, "", "messageBox m||0|0", "n:4"},
      // Codes the host has no box for are passed as read.
      {kJS,
       u"messageBox",
       {S(u"m"), S(u"t"), N(7), N(-2)},
       "",
       "messageBox m|t|7|4294967294",
       "n:4"},
      {kJS, u"response", {S(u"q")}, "", "response q|||0", "s:"},
      {kJS, u"response", {S(u"q"), S(u"t"), S(u"d"), N(1)}, "", "response q|t|d|1", "s:"},
      {kJS, u"response", {S(u"q"), S(u"t"), S(u"d"), Null()}, kMismatch, "", ""},
      {kJS, u"response", {}, CountText("response"), "", ""},
      {kFC, u"pageUp", {}, "", "setCurrentPage 1", ""},
      // On the last page the host is asked for the page count, which it
      // ignores.
      {kFC, u"pageDown", {}, "", "setCurrentPage 3", ""},
      {kFC, u"pageUp", {N(1)}, CountText("pageUp"), "", ""},
      {kJS, u"print", {N(1), N(0), N(3), N(0), N(1), N(0), N(0), N(1)}, "", "print 0|3|37", ""},
      {kJS, u"print", {N(1), N(0), N(3), N(1), N(1), N(1), N(1), N(1)}, "", "print 0|3|63", ""},
      {kJS,
       u"print",
       {N(0), S(u"-2"), S(u"9"), N(0), N(0), N(0), N(0), N(0)},
       "",
       "print -2|9|0",
       ""},
      {kJS, u"print", {N(1), N(0), N(3), N(0), N(1), N(0), N(0)}, CountText("print"), "", ""},
      {kJS,
       u"print",
       {N(1), N(0), N(3), N(0), N(1), N(0), N(0), N(1), N(1)},
       CountText("print"),
       "",
       ""},
      {kJS, u"print", {N(1), B(true), N(3), N(0), N(1), N(0), N(0), N(1)}, kMismatch, "", ""},
      {kJS, u"print", {N(1), N(0), N(3), N(0), N(1), N(0), N(0), Null()}, kMismatch, "", ""},
      {kFC, u"exportData", {}, "", "exportData |1", ""},
      {kJS, u"exportData", {S(u"x.xml"), B(false)}, "", "exportData x.xml|0", ""},
      {kJS, u"exportData", {N(1)}, kMismatch, "", ""},
      {kFC, u"importData", {S(u"x.xml")}, "", "importData x.xml", ""},
      {kFC, u"importData", {S(u"a"), S(u"b")}, CountText("importData"), "", ""},
      {kJS, u"gotoURL", {S(u"u")}, "", "gotoURL u|1", ""},
      {kJS, u"gotoURL", {S(u"u"), N(0)}, "", "gotoURL u|0", ""},
      {kJS, u"gotoURL", {}, CountText("gotoURL"), "", ""},
  };
  for (const Case& c : cases) {
    const Outcome out = Host(c.language, c.member, c.args);
    const std::string label = xfa_native_test::Utf8(CKL_WideString(c.member)) + " #" +
                              std::to_string(c.args.size()) + " lang " + std::to_string(c.language);
    EXPECT_EQ(out.ok, c.error.empty()) << label;
    EXPECT_EQ(out.error, c.error) << label;
    EXPECT_EQ(Calls(), c.calls) << label;
    EXPECT_EQ(ResultOf(out), c.result) << label;
  }
}

TEST_F(HostNativeTest, ResponseGivesTheTypedTextWhenConfirmed) {
  app_host_.confirm = true;
  app_host_.typed = "yes";
  EXPECT_EQ(ResultOf(Host(kJS, u"response", {S(u"q"), S(u"t"), S(u"no")})), "s:yes");
}

TEST_F(HostNativeTest, PagingAtTheEndsAndWithoutPages) {
  doc_host_.current = 0;
  Host(kFC, u"pageUp", {});
  EXPECT_EQ(Calls(), "setCurrentPage 0");
  Host(kFC, u"pageDown", {});
  EXPECT_EQ(Calls(), "setCurrentPage 1");
  doc_host_.pages = 0;
  EXPECT_TRUE(Host(kFC, u"pageDown", {}).ok);
  EXPECT_EQ(Calls(), "");
}

TEST_F(HostNativeTest, FocusByNameAndByObject) {
  // No focused widget: the result stays unset.
  Outcome out = Host(kJS, u"getFocus", {});
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined);

  CXFA_WidgetData* name = Data(u"nick");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->GetNextWidget(nullptr), nullptr);
  EXPECT_TRUE(Host(kJS, u"setFocus", {S(u"nick")}).ok);
  EXPECT_EQ(Calls(), "setFocus");
  EXPECT_EQ(doc_host_.focus, name->GetNextWidget(nullptr));
  out = Host(kJS, u"getFocus", {});
  EXPECT_TRUE(out.ok);
  ASSERT_EQ(out.type, XFA_SCRIPTVALUE_EngineObject);
  EXPECT_TRUE(out.node.IsSameNode(Form(u"nick")));

  // An object in either language.
  for (int32_t language : {kFC, kJS}) {
    EXPECT_TRUE(Host(language, u"setFocus", {Obj(u"xfa[0].form[0].form1[0].list[0]")}).ok);
    EXPECT_EQ(doc_host_.focus, Data(u"list")->GetNextWidget(nullptr));
  }
  // A name that finds nothing does nothing.
  EXPECT_TRUE(Host(kJS, u"setFocus", {S(u"nosuchfield")}).ok);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(Host(kJS, u"setFocus", {N(3)}).error, kMismatch);
  EXPECT_EQ(Host(kJS, u"setFocus", {}).error, CountText("setFocus"));
  EXPECT_EQ(Host(kJS, u"getFocus", {S(u"x")}).error, CountText("getFocus"));

  EXPECT_TRUE(Host(kJS, u"openList", {S(u"list")}).ok);
  EXPECT_TRUE(Host(kFC, u"openList", {Obj(u"xfa[0].form[0].form1[0].list[0]")}).ok);
  EXPECT_TRUE(Host(kJS, u"openList", {S(u"nosuchfield")}).ok);
  EXPECT_EQ(Host(kJS, u"openList", {Null()}).error, kMismatch);
  EXPECT_EQ(Host(kJS, u"openList", {S(u"a"), S(u"b")}).error, CountText("openList"));
}

TEST_F(HostNativeTest, ResetDataResetsListedFieldsOrTheWholeForm) {
  auto change_all = [&]() {
    for (const char16_t* path : {u"a.b", u"c", u"d", u"nick"})
      ASSERT_TRUE(Data(path)->SetValueText(CKL_WideString(u"changed"), false, -1));
  };
  change_all();
  ASSERT_EQ(Value(u"c"), "changed");
  EXPECT_TRUE(Host(kJS, u"resetData", {S(u"a.b, c")}).ok);
  EXPECT_EQ(Value(u"a.b"), "b0");
  EXPECT_EQ(Value(u"c"), "c0");
  EXPECT_EQ(Value(u"d"), "changed");

  // Spaces anywhere are dropped; empty items and names that find nothing
  // are skipped.
  change_all();
  EXPECT_TRUE(Host(kFC, u"resetData", {S(u" nosuch , ,d a,,")}).ok);
  EXPECT_EQ(Value(u"d"), "changed");
  EXPECT_TRUE(Host(kFC, u"resetData", {S(u"n i c k,")}).ok);
  EXPECT_EQ(Value(u"nick"), "default");
  EXPECT_EQ(Value(u"c"), "changed");

  for (const std::vector<Arg>& whole : {std::vector<Arg>{}, std::vector<Arg>{S(u"")}}) {
    change_all();
    EXPECT_TRUE(Host(kJS, u"resetData", whole).ok);
    EXPECT_EQ(Value(u"a.b"), "b0");
    EXPECT_EQ(Value(u"c"), "c0");
    EXPECT_EQ(Value(u"d"), "d0");
    EXPECT_EQ(Value(u"nick"), "default");
  }
  EXPECT_EQ(Host(kJS, u"resetData", {N(1)}).error, kMismatch);
  EXPECT_EQ(Host(kJS, u"resetData", {S(u"a"), S(u"b")}).error, CountText("resetData"));
}

TEST_F(HostNativeTest, WithoutHostsEveryMethodSucceedsWithoutEffect) {
  with_provider_ = false;
  struct Row {
    const char16_t* member;
    std::vector<Arg> args;
  };
  const Row rows[] = {
      {u"beep", {}},
      {u"documentCountInBatch", {}},
      {u"documentInBatch", {}},
      {u"exportData", {}},
      {u"getFocus", {}},
      {u"gotoURL", {S(u"u")}},
      {u"importData", {}},
      {u"messageBox", {S(u"m")}},
      {u"openList", {S(u"list")}},
      {u"pageDown", {}},
      {u"pageUp", {}},
      {u"print", {N(1), N(0), N(3), N(0), N(1), N(0), N(0), N(1)}},
      {u"resetData", {S(u"c")}},
      {u"response", {S(u"q")}},
      // setFocus and openList look for their host before reading the
      // target, so even a mismatched one succeeds.
      {u"setFocus", {N(3)}},
      {u"openList", {Null()}},
  };
  for (const Row& row : rows) {
    const Outcome out = Host(kJS, row.member, row.args);
    EXPECT_TRUE(out.ok) << xfa_native_test::Utf8(CKL_WideString(row.member));
    EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined);
    EXPECT_EQ(Calls(), "");
  }
  // The count is still checked first; its text needs the application, so
  // the error is empty.
  const Outcome out = Host(kJS, u"print", {});
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "");
}

TEST(HostListTokenTest, ItemsEndAtCommasAndLoseTheirSpaces) {
  struct Case {
    const char16_t* text;
    int32_t position;
    const char* item;
    int32_t next;
  };
  const Case cases[] = {
      {u"a.b, c", 0, "a.b", 4}, {u"a.b, c", 4, "c", 6}, {u"abc", 0, "abc", 3},
      {u" a b ,", 0, "ab", 6},  {u",x", 0, "", 1},      {u"x,", 2, "", 2},
      {u"", 0, "", 0},          {u"a,b", -3, "a", 2},   {u"a , b", 3, "b", 5},
  };
  for (const Case& c : cases) {
    CKL_WideString item(u"old");
    int32_t next = -1;
    XFA_NextListToken(CKL_WideStringView(c.text), c.position, item, next);
    EXPECT_EQ(xfa_native_test::Utf8(item), c.item) << xfa_native_test::Utf8(CKL_WideString(c.text));
    EXPECT_EQ(next, c.next) << xfa_native_test::Utf8(CKL_WideString(c.text));
  }
}

}  // namespace xfa_somhost_test
