// The instance managers of the natives form: adding and inserting within
// the maximum, removing within the minimum and the bounds of the index,
// moving, setting the count (with no upper bound and with a minimum
// below 0), the JavaScript reading of indexes and merge flags, and the
// exported form and data after the changes.
#include "xfa/script/methods/xfa_sominstancemanager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/methods/tests/xfa_native_test_util.h"

namespace xfa_sominstancemanager_test {

using xfa_native_test::Arg;
using xfa_native_test::B;
using xfa_native_test::CountText;
using xfa_native_test::kMismatch;
using xfa_native_test::N;
using xfa_native_test::Null;
using xfa_native_test::Outcome;
using xfa_native_test::S;

constexpr int32_t kFC = XFA_SCRIPTLANG_FormCalc;
constexpr int32_t kJS = XFA_SCRIPTLANG_JavaScript;
constexpr const char* kMax = "The element [max] has violated its allowable number of occurrences\n";
constexpr const char* kMin = "The element [min] has violated its allowable number of occurrences\n";
constexpr const char* kBounds = "Index value is out of bounds";

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Start tags of the element, however the exporter breaks its lines.
int32_t Tags(const std::string& xml, const std::string& name) {
  int32_t count = 0;
  const std::string open = "<" + name;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : 0;
    if (next == '>' || next == '/' || next == ' ' || next == '\n') ++count;
  }
  return count;
}

class InstanceManagerTest : public xfa_native_test::NativeTest {
 protected:
  // name is the manager's subform ("row" for "_row").
  Outcome Manager(int32_t language, const char16_t* name, const char16_t* member,
                  const std::vector<Arg>& args) {
    return Call(language, u"XFA_SOMInstanceManager", member, ManagerNode(name), args);
  }
  CXFA_ScriptNodeRef ManagerNode(const char16_t* name) {
    return Form((std::u16string(u"_") + name).c_str());
  }
  CXFA_Node* ManagerOf(const char16_t* name) { return ManagerNode(name).GetXFANode(); }
  int32_t Count(const char16_t* name) { return CXFA_Node::CountInstances(ManagerOf(name)); }
  std::string Cells() {
    std::string out;
    for (int32_t i = 0; i < Count(u"row"); ++i) {
      CXFA_Node* instance = CXFA_Node::GetInstanceAt(ManagerOf(u"row"), i);
      const CXFA_ScriptNodeRef node = CXFA_ScriptNodeRef::CreateForNode(instance);
      out +=
          (out.empty() ? "" : " ") + xfa_script_test::ValueOf(xfa_script_test::Find(node, u"cell"));
    }
    return out;
  }
  std::string Export(const char* packet) {
    xfa_fuzz::MemoryWrite out;
    CXFA_DocHandler* handler = form_->app()->GetDocHandler();
    EXPECT_EQ(handler->ExportPacket(form_->form(), packet, &out, 1, 0, 0), 1) << packet;
    return out.data;
  }
};

TEST_F(InstanceManagerTest, AddAndInsertStopAtTheMaximum) {
  ASSERT_EQ(Count(u"row"), 2);
  ASSERT_EQ(ManagerOf(u"row")->GetOccurMax(), 3);
  Outcome out = Manager(kFC, u"row", u"addInstance", {});
  EXPECT_TRUE(out.ok);
  ASSERT_EQ(out.type, XFA_SCRIPTVALUE_EngineObject);
  EXPECT_TRUE(out.node.IsSameNode(
      CXFA_ScriptNodeRef::CreateForNode(CXFA_Node::GetInstanceAt(ManagerOf(u"row"), 2))));
  EXPECT_EQ(Count(u"row"), 3);
  for (const char16_t* member : {u"addInstance", u"insertInstance"}) {
    out = Manager(kJS, u"row", member, {N(0)});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, kMax);
    EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined);
  }
  EXPECT_EQ(Count(u"row"), 3);
  // The maximum is checked before the merge flag is read.
  EXPECT_EQ(Manager(kJS, u"row", u"addInstance", {Null()}).error, kMax);
  // Without an upper bound every call adds.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Manager(kFC, u"line", u"addInstance", {}).ok);
  EXPECT_EQ(Count(u"line"), 6);
}

TEST_F(InstanceManagerTest, JavaScriptIndexesAndMergeFlags) {
  struct Case {
    const char16_t* member;
    std::vector<Arg> args;
    std::string error;
    // The instance the result is, -1 for none.
    int32_t at;
  };
  const Case cases[] = {
      {u"insertInstance", {N(0), B(true)}, "", 0},
      {u"insertInstance", {S(u"2")}, "", 2},
      {u"insertInstance", {S(u"+2")}, "", 2},
      {u"insertInstance", {S(u"2a")}, kMismatch, -1},
      {u"insertInstance", {B(true)}, kMismatch, -1},
      {u"insertInstance", {N(0), Null()}, kMismatch, -1},
      {u"insertInstance", {}, CountText("insertInstance"), -1},
      {u"addInstance", {B(false)}, "", 4},
      {u"addInstance", {Null()}, kMismatch, -1},
      {u"addInstance", {N(1), N(1)}, CountText("addInstance"), -1},
      // No instance at index - 1: nothing made, success with no result.
      {u"insertInstance", {N(7)}, "", -1},
  };
  for (const Case& c : cases) {
    const std::string label =
        xfa_native_test::Utf8(CKL_WideString(c.member)) + " " +
        (c.args.empty() ? std::string()
                        : std::string(c.args[0].text.begin(), c.args[0].text.end()));
    const int32_t before = Count(u"line");
    const Outcome out = Manager(kJS, u"line", c.member, c.args);
    EXPECT_EQ(out.ok, c.error.empty()) << label;
    EXPECT_EQ(out.error, c.error) << label;
    if (c.at < 0) {
      EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined) << label;
      EXPECT_EQ(Count(u"line"), before) << label;
      continue;
    }
    EXPECT_EQ(Count(u"line"), before + 1) << label;
    EXPECT_TRUE(out.node.IsSameNode(
        CXFA_ScriptNodeRef::CreateForNode(CXFA_Node::GetInstanceAt(ManagerOf(u"line"), c.at))))
        << label;
  }
}

TEST_F(InstanceManagerTest, RemoveWithinTheMinimumAndTheIndexes) {
  ASSERT_TRUE(Manager(kFC, u"row", u"addInstance", {}).ok);
  struct Step {
    Arg index;
    std::string error;
    int32_t count_after;
  };
  const Step steps[] = {
      // A negative index names no instance.
      {N(-1), kBounds, 3},
      {S(u"-1"), kBounds, 3},
      {N(3), kBounds, 3},
      {S(u"x"), kMismatch, 3},
      {N(2), "", 2},
      {N(0), "", 1},
      // The minimum is 1.
      {N(0), kMin, 1},
  };
  for (const Step& step : steps) {
    const Outcome out = Manager(kJS, u"row", u"removeInstance", {step.index});
    const std::string label(step.index.text.begin(), step.index.text.end());
    EXPECT_EQ(out.ok, step.error.empty()) << label;
    EXPECT_EQ(out.error, step.error) << label;
    EXPECT_EQ(Count(u"row"), step.count_after) << label;
  }
  EXPECT_EQ(Manager(kJS, u"row", u"removeInstance", {}).error, CountText("removeInstance"));
  // With min 0 the last instance goes.
  ASSERT_EQ(Count(u"line"), 1);
  EXPECT_TRUE(Manager(kFC, u"line", u"removeInstance", {N(0)}).ok);
  EXPECT_EQ(Count(u"line"), 0);
}

TEST_F(InstanceManagerTest, MoveExchangesInstancesWithinTheCount) {
  ASSERT_EQ(Cells(), "r0 r1");
  EXPECT_TRUE(Manager(kJS, u"row", u"moveInstance", {N(0), N(0)}).ok);
  EXPECT_EQ(Cells(), "r0 r1");
  EXPECT_TRUE(Manager(kJS, u"row", u"moveInstance", {S(u"0"), S(u"+1")}).ok);
  EXPECT_EQ(Cells(), "r1 r0");
  EXPECT_EQ(Manager(kJS, u"row", u"moveInstance", {N(0), N(2)}).error, kBounds);
  EXPECT_EQ(Manager(kJS, u"row", u"moveInstance", {N(2), N(0)}).error, kBounds);
  EXPECT_EQ(Manager(kJS, u"row", u"moveInstance", {N(0)}).error, CountText("moveInstance"));
  EXPECT_EQ(Manager(kJS, u"row", u"moveInstance", {N(0), B(false)}).error, kMismatch);
  EXPECT_EQ(Cells(), "r1 r0");
  ASSERT_TRUE(Manager(kFC, u"line", u"removeInstance", {N(0)}).ok);
  EXPECT_EQ(Manager(kFC, u"line", u"moveInstance", {N(0), N(0)}).error, kBounds);
}

TEST_F(InstanceManagerTest, SetInstancesAddsAndRemovesAtTheEnd) {
  EXPECT_EQ(Manager(kJS, u"row", u"setInstances", {N(0)}).error, kMin);
  EXPECT_EQ(Count(u"row"), 2);
  // Above the maximum it adds up to the maximum and still succeeds.
  EXPECT_TRUE(Manager(kJS, u"four", u"setInstances", {N(5)}).ok);
  EXPECT_EQ(Count(u"four"), 4);
  EXPECT_TRUE(Manager(kJS, u"four", u"setInstances", {S(u"1")}).ok);
  EXPECT_EQ(Count(u"four"), 1);
  EXPECT_TRUE(Manager(kFC, u"row", u"setInstances", {N(3)}).ok);
  EXPECT_EQ(Count(u"row"), 3);
  EXPECT_TRUE(Manager(kFC, u"row", u"setInstances", {N(1)}).ok);
  EXPECT_EQ(Cells(), "r0");
  EXPECT_EQ(Manager(kJS, u"row", u"setInstances", {}).error, CountText("setInstances"));
  EXPECT_EQ(Manager(kJS, u"row", u"setInstances", {S(u"1.5")}).error, kMismatch);
}

TEST_F(InstanceManagerTest, UnboundedManagerRefusesCountsPastTheCap) {
  // Asking for more than the cap changes nothing at all.
  EXPECT_EQ(Manager(kJS, u"line", u"setInstances", {N(20000)}).error, kMax);
  EXPECT_EQ(Count(u"line"), 1);
  EXPECT_EQ(Manager(kFC, u"line", u"setInstances", {N(XFA_MAX_UNBOUNDED_INSTANCES + 1)}).error,
            kMax);
  EXPECT_EQ(Count(u"line"), 1);
  EXPECT_TRUE(Manager(kFC, u"line", u"setInstances", {N(40)}).ok);
  EXPECT_EQ(Count(u"line"), 40);
}

TEST_F(InstanceManagerTest, MinimumBelowZeroEndsWithNoInstanceLeft) {
  for (const char16_t* name : {u"row", u"line"}) {
    ASSERT_TRUE(ManagerOf(name)->SetOccurMin(-1));
    ASSERT_EQ(ManagerOf(name)->GetOccurMin(), -1);
    // Removal at index -1 is refused once the count is 0; the loop ends
    // there instead of asking again for ever.
    EXPECT_TRUE(Manager(kJS, name, u"setInstances", {N(-1)}).ok);
    EXPECT_EQ(Count(name), 0);
  }
}

TEST_F(InstanceManagerTest, ExportedFormAndDataHoldTheChangedInstances) {
  ASSERT_TRUE(Manager(kFC, u"row", u"addInstance", {}).ok);
  ASSERT_TRUE(Manager(kFC, u"four", u"setInstances", {N(4)}).ok);
  ASSERT_TRUE(Manager(kFC, u"line", u"removeInstance", {N(0)}).ok);
  form_->view()->UpdateDocView();
  const std::string form = Export("form");
  const std::string datasets = Export("datasets");
  EXPECT_EQ(Occurrences(form, "name=\"row\""), 3u) << form;
  EXPECT_EQ(Occurrences(form, "name=\"four\""), 4u) << form;
  EXPECT_EQ(Occurrences(form, "name=\"line\""), 0u) << form;
  EXPECT_EQ(Tags(datasets, "row"), 3) << datasets;
  EXPECT_EQ(Tags(datasets, "four"), 4) << datasets;
  EXPECT_EQ(Tags(datasets, "line"), 0) << datasets;

  // A PDF that carries the exported packets passes qpdf's check.
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0 ||
      std::system(PAGORY_PYTHON " -c 'import pikepdf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "qpdf or pikepdf missing";
  }
  const std::string dir = ::testing::TempDir();
  const std::string form_path = dir + "/x279_form.xml";
  const std::string data_path = dir + "/x279_datasets.xml";
  const std::string pdf_path = dir + "/x279_instances.pdf";
  std::ofstream(form_path, std::ios::binary) << form;
  std::ofstream(data_path, std::ios::binary) << datasets;
  const std::string script =
      "import pikepdf,sys\n"
      "pdf=pikepdf.new()\n"
      "pdf.add_blank_page()\n"
      "form=pdf.make_stream(open(sys.argv[1],'rb').read())\n"
      "data=pdf.make_stream(open(sys.argv[2],'rb').read())\n"
      "pdf.Root.AcroForm=pdf.make_indirect(pikepdf.Dictionary(Fields=pikepdf.Array(),"
      "XFA=pikepdf.Array([pikepdf.String('form'),form,pikepdf.String('datasets'),data])))\n"
      "pdf.save(sys.argv[3])\n";
  const std::string script_path = dir + "/x279_make.py";
  std::ofstream(script_path) << script;
  ASSERT_EQ(std::system((PAGORY_PYTHON " " + script_path + " " + form_path + " " + data_path + " " +
                         pdf_path)
                            .c_str()),
            0);
  EXPECT_EQ(std::system(("qpdf --check " + pdf_path + " >/dev/null").c_str()), 0);
}

}  // namespace xfa_sominstancemanager_test
