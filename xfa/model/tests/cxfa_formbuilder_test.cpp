#include "xfa/model/dom/cxfa_formbuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_formbuilder_test {

namespace {

using xfa_io_test::Load;
using xfa_io_test::Narrow;

const std::string kDataOpen =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>";
const std::string kDataClose = "</xfa:data></xfa:datasets>";

std::string Package(const std::string& template_body, const std::string& data) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>" + template_body +
         "</template>" + (data.empty() ? "" : kDataOpen + data + kDataClose) + "</xdp:xdp>";
}

std::string NameOf(CXFA_Node* node) {
  CKL_WideString name;
  node->GetAttribute(u"name", name, false, true);
  return Narrow(name);
}

// The form's containers and instance managers, one per line, depth first:
// "NAME -> DATA" (DATA the bound data node's class name or "-") and
// "NAME count N min A max B" for instance managers.
void List(CXFA_Node* parent, int depth, std::string& out) {
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form) continue;
    out.append(static_cast<size_t>(depth), ' ');
    out += Narrow(child->GetClassNameString()) + " " + NameOf(child);
    if (child->GetElement() == 133) {
      out += " count " + std::to_string(CXFA_Node::CountInstances(child)) + " min " +
             std::to_string(child->GetOccurMin()) + " max " + std::to_string(child->GetOccurMax()) +
             "\n";
      continue;
    }
    CXFA_Node* data = child->GetBindingNode();
    out += " -> " + (data ? Narrow(data->GetClassNameString()) : std::string("-")) + "\n";
    if (child->GetElement() != 58) List(child, depth + 1, out);
  }
}

class FormBuilderTest : public ::testing::Test {
 protected:
  // Loads the package and builds the form with its data.
  std::string Build(const std::string& template_body, const std::string& data,
                    KL_INT32 per_manager = 0, KL_INT32 in_all = 0) {
    loaded = Load(factory.get(), Package(template_body, data));
    EXPECT_EQ(loaded->progress, 100);
    loaded->document()->SetInstanceLimits(per_manager, in_all);
    form = CXFA_FormBuilder(loaded->document()).BuildForm(true);
    std::string out;
    if (form) List(form, 0, out);
    return out;
  }
  CXFA_Node* Manager(const char16_t* name) {
    for (CXFA_Node* child = form->GetFirstChild()->GetNextSibling()->GetFirstChild(); child;
         child = child->GetNextSibling()) {
      CKL_WideString value;
      if (child->GetElement() == 133 && child->GetAttribute(u"name", value, false, false) &&
          value == CKL_WideString(name))
        return child;
    }
    return nullptr;
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
  CXFA_Node* form = nullptr;
};

TEST_F(FormBuilderTest, OccurrencesAgainstData) {
  const std::string optional =
      "<subform name=\"root\"><subform name=\"opt\"><occur min=\"0\" initial=\"0\"/>"
      "<field name=\"f\"/></subform></subform>";
  EXPECT_EQ(Build(optional, "<root><x>1</x></root>"),
            "instanceManager _root count 1 min 1 max 1\n"
            "subform root -> root\n"
            " instanceManager _opt count 0 min 0 max 1\n");
  EXPECT_EQ(Build(optional, "<root><opt><f>2</f></opt></root>"),
            "instanceManager _root count 1 min 1 max 1\n"
            "subform root -> root\n"
            " instanceManager _opt count 1 min 0 max 1\n"
            " subform opt -> opt\n"
            "  field f -> f\n");
  std::string five = "<root>";
  for (int i = 0; i < 5; ++i) five += "<rec><v>" + std::to_string(i) + "</v></rec>";
  five += "</root>";
  for (const char* max : {"3", "-1"}) {
    Build(std::string("<subform name=\"root\"><subform name=\"rec\"><occur max=\"") + max +
              "\"/><field name=\"v\"/></subform></subform>",
          five);
    CXFA_Node* im = Manager(u"_rec");
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(CXFA_Node::CountInstances(im), max[0] == '3' ? 3 : 5) << max;
    CXFA_Node* last = CXFA_Node::GetInstanceAt(im, CXFA_Node::CountInstances(im) - 1);
    CKL_WideString value;
    ASSERT_TRUE(last->GetFirstChild() && last->GetBindingNode());
    EXPECT_EQ(CXFA_Node::GetInstanceAt(im, CXFA_Node::CountInstances(im)), nullptr);
  }
}

TEST_F(FormBuilderTest, OccurrenceReads) {
  struct Case {
    const char* occur;
    KL_INT32 min, max, initial;
  } cases[] = {
      {"", 1, 1, 1},
      {"<occur/>", 1, 1, 1},
      {"<occur min=\"2\" max=\"1\"/>", 2, 2, 2},
      {"<occur min=\"0\" max=\"-1\" initial=\"4\"/>", 0, -1, 4},
      {"<occur min=\"1\" max=\"3\" initial=\"9\"/>", 1, 3, 3},
      {"<occur min=\"2\" max=\"5\" initial=\"0\"/>", 2, 5, 2},
      {"<occur min=\"3\" max=\"5\"/>", 3, 5, 3},
  };
  for (const Case& c : cases) {
    Build(std::string("<subform name=\"root\"><subform name=\"s\">") + c.occur +
              "</subform></subform>",
          "");
    CXFA_Node* im = Manager(u"_s");
    ASSERT_NE(im, nullptr) << c.occur;
    EXPECT_EQ(im->GetOccurMin(), c.min) << c.occur;
    EXPECT_EQ(im->GetOccurMax(), c.max) << c.occur;
    EXPECT_EQ(im->GetOccurInitial(), c.initial) << c.occur;
    EXPECT_EQ(CXFA_Node::CountInstances(im), c.initial) << c.occur;
  }
}

// Counts the form nodes of a subtree made from the template node named name.
int CountNamed(CXFA_Node* root, const std::string& name) {
  int count = 0;
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    if (node->GetElement() == 80 && NameOf(node) == name) ++count;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      stack.push_back(child);
  }
  return count;
}

// An occur asking for 2^31-1 instances made a 400-byte template grow the
// form past 21 GB; the merge stops at the document's limits and the layout
// says so.
TEST_F(FormBuilderTest, OccurInitialIsCappedAndTheCutReported) {
  struct ProcessorDeleter {
    void operator()(CXFA_LayoutProcessor* p) const { p->Release(); }
  };
  auto cut_reported = [&] {
    std::unique_ptr<CXFA_LayoutProcessor, ProcessorDeleter> processor(
        XFA_CreateLayoutProcessor(loaded->document()));
    return processor && processor->InstanceCapReached();
  };
  const std::string huge =
      "<subform name=\"root\"><subform name=\"r\">"
      "<occur min=\"0\" max=\"-1\" initial=\"2147483647\"/><field name=\"v\"/></subform>"
      "</subform>";
  Build(huge, "");
  ASSERT_NE(Manager(u"_r"), nullptr);
  EXPECT_EQ(CXFA_Node::CountInstances(Manager(u"_r")),
            CXFA_Document::kDefaultMaxInstancesPerManager);
  EXPECT_TRUE(cut_reported());

  // Nested managers each within their own limit still meet the form's.
  const std::string nested =
      "<subform name=\"root\"><subform name=\"outer\">"
      "<occur min=\"0\" max=\"-1\" initial=\"2147483647\"/><subform name=\"inner\">"
      "<occur max=\"-1\" initial=\"2147483647\"/><field name=\"v\"/></subform>"
      "</subform></subform>";
  Build(nested, "", 50, 1000);
  EXPECT_EQ(CountNamed(form, "outer") + CountNamed(form, "inner") + CountNamed(form, "root"), 1000);
  EXPECT_EQ(CXFA_Node::CountInstances(Manager(u"_outer")), 20);
  EXPECT_TRUE(cut_reported());

  // A form within the limits reports nothing, and a new merge clears the cut.
  Build(std::string("<subform name=\"root\"><subform name=\"r\">"
                    "<occur max=\"-1\" initial=\"50\"/></subform></subform>"),
        "", 50, 1000);
  EXPECT_EQ(CXFA_Node::CountInstances(Manager(u"_r")), 50);
  EXPECT_FALSE(cut_reported());
}

TEST_F(FormBuilderTest, InstanceOperations) {
  Build(
      "<subform name=\"root\"><subform name=\"r\"><occur min=\"1\" max=\"4\" initial=\"3\"/>"
      "<field name=\"v\"/></subform><subform name=\"after\"/></subform>",
      "<root><r><v>a</v></r><r><v>b</v></r><r><v>c</v></r></root>");
  CXFA_Node* im = Manager(u"_r");
  ASSERT_NE(im, nullptr);
  ASSERT_EQ(CXFA_Node::CountInstances(im), 3);
  std::vector<CXFA_Node*> instances;
  for (int i = 0; i < 3; ++i) instances.push_back(CXFA_Node::GetInstanceAt(im, i));
  CXFA_Node* after = instances[2]->GetNextSibling();
  ASSERT_NE(after, nullptr);

  // Indexes at or past the count change nothing.
  EXPECT_EQ(CXFA_Node::RemoveInstance(im, 3), nullptr);
  EXPECT_EQ(CXFA_Node::MoveInstance(im, 0, 3), nullptr);
  EXPECT_EQ(CXFA_Node::MoveInstance(im, -1, 0), nullptr);
  EXPECT_EQ(CXFA_Node::MoveInstance(im, 1, 1), nullptr);
  EXPECT_EQ(instances[2]->GetNextSibling(), after);
  EXPECT_FALSE(after->HasFlag(XFA_NODEFLAG_Removed));

  // Moving 0 and 2 exchanges them and leaves 1.
  EXPECT_EQ(CXFA_Node::MoveInstance(im, 0, 2), instances[0]);
  EXPECT_EQ(CXFA_Node::GetInstanceAt(im, 0), instances[2]);
  EXPECT_EQ(CXFA_Node::GetInstanceAt(im, 1), instances[1]);
  EXPECT_EQ(CXFA_Node::GetInstanceAt(im, 2), instances[0]);
  EXPECT_EQ(instances[0]->GetNextSibling(), after);

  // Insert up to the maximum, then refused.
  CXFA_Node* inserted = CXFA_Node::InsertInstance(im, 1, true);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(CXFA_Node::GetInstanceAt(im, 1), inserted);
  EXPECT_EQ(CXFA_Node::CountInstances(im), 4);
  EXPECT_EQ(CXFA_Node::InsertInstance(im, 0, true), nullptr);
  EXPECT_EQ(CXFA_Node::InsertInstance(im, 5, true), nullptr);

  // Removing takes the bound data node along; the minimum stays.
  CXFA_Node* data = instances[1]->GetBindingNode();
  ASSERT_NE(data, nullptr);
  CXFA_Node* data_parent = data->GetParent();
  EXPECT_EQ(CXFA_Node::RemoveInstance(im, 2), instances[1]);
  EXPECT_EQ(data->GetParent(), nullptr);
  EXPECT_EQ(data_parent->CountChildren(u"r"), 2);
  EXPECT_TRUE(instances[1]->HasFlag(XFA_NODEFLAG_Removed));
  while (CXFA_Node::CountInstances(im) > 1) ASSERT_NE(CXFA_Node::RemoveInstance(im, 0), nullptr);
  EXPECT_EQ(CXFA_Node::RemoveInstance(im, 0), nullptr);
  EXPECT_EQ(CXFA_Node::CountInstances(im), 1);
  EXPECT_EQ(after->GetParent(), im->GetParent());
  EXPECT_FALSE(after->HasFlag(XFA_NODEFLAG_Removed));
}

TEST_F(FormBuilderTest, ScopesAndExclusionGroups) {
  // Without consuming the rest of the data only the merge binds.
  EXPECT_EQ(Build("<subform name=\"root\" mergeMode=\"matchTemplate\">"
                  "<subform><field name=\"a\"/></subform>"
                  "<subform name=\"named\"><field name=\"b\"/></subform>"
                  "<exclGroup name=\"g\"><field name=\"c\"/></exclGroup></subform>",
                  "<root><a>1</a><b>2</b><c>3</c><g>x</g></root>"),
            "instanceManager _root count 1 min 1 max 1\n"
            "subform root -> root\n"
            " instanceManager _ count 1 min 1 max 1\n"
            " subform  -> -\n"
            "  field a -> a\n"
            " instanceManager _named count 1 min 1 max 1\n"
            " subform named -> -\n"
            "  field b -> -\n"
            " exclGroup g -> g\n"
            "  field c -> -\n");
  // Consuming the data binds what is left by name, three levels deep, but
  // never a field of an exclusion group.
  EXPECT_EQ(Build("<subform name=\"root\"><subform name=\"named\"><subform name=\"in\">"
                  "<field name=\"b\"/></subform></subform>"
                  "<exclGroup name=\"g\"><field name=\"c\"/></exclGroup></subform>",
                  "<root><b>2</b><c>3</c></root>"),
            "instanceManager _root count 1 min 1 max 1\n"
            "subform root -> root\n"
            " instanceManager _named count 1 min 1 max 1\n"
            " subform named -> -\n"
            "  instanceManager _in count 1 min 1 max 1\n"
            "  subform in -> -\n"
            "   field b -> b\n"
            " exclGroup g -> -\n"
            "  field c -> -\n");
}

// The form node named NAME, depth first below PARENT.
CXFA_Node* FindForm(CXFA_Node* parent, const std::string& name) {
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form || child->GetElement() == 133) continue;
    if (NameOf(child) == name) return child;
    if (CXFA_Node* found = FindForm(child, name)) return found;
  }
  return nullptr;
}

// A data subtree as "name(child,child)".
std::string DataTree(CXFA_Node* node) {
  std::string out = Narrow(node->GetClassNameString());
  CXFA_Node* child = node->GetFirstChild();
  if (!child) return out;
  out += "(";
  for (; child; child = child->GetNextSibling())
    out += DataTree(child) + (child->GetNextSibling() ? "," : "");
  return out + ")";
}

TEST_F(FormBuilderTest, DataNodesForUnboundContainers) {
  struct Case {
    const char* template_body;
    const char* data;
    std::vector<std::string> create;  // in this order
    const char* tree;                 // the data packet's first child
  } cases[] = {
      // After the data node of the nearest earlier bound sibling, else
      // first in the scope.
      {"<subform name=\"root\"><field name=\"d\"/><field name=\"a\"/><field name=\"b\"/>"
       "<field name=\"c\"/></subform>",
       "<root><a>1</a><z>2</z></root>",
       {"c", "b", "d"},
       "root(d,a,b,c,z)"},
      // A named subform without data gets a group, placed after the data
      // of the field before it; an unnamed one and an area pass on, and a
      // subform that matches nothing gets none.
      {"<subform name=\"root\"><field name=\"a\"/><subform name=\"s\"><subform>"
       "<area><field name=\"x\"/></area></subform></subform>"
       "<subform name=\"n\"><bind match=\"none\"/><field name=\"y\"/></subform></subform>",
       "<root><a>1</a></root>",
       {"x", "y"},
       "root(y,a,s(x))"},
      // Without datasets the data packet and every named level are made.
      {"<subform name=\"root\"><subform name=\"s\"><field name=\"x\"/></subform></subform>",
       "",
       {"x"},
       "root(s(x))"},
  };
  for (const Case& c : cases) {
    Build(c.template_body, c.data);
    ASSERT_NE(form, nullptr) << c.template_body;
    for (const std::string& name : c.create) {
      CXFA_Node* container = FindForm(form, name);
      ASSERT_NE(container, nullptr) << name;
      ASSERT_EQ(container->GetBindingNode(), nullptr) << name;
      CXFA_Node* data = container->CreateDataNode(false);
      ASSERT_NE(data, nullptr) << name;
      EXPECT_EQ(container->GetBindingNode(), data) << name;
      EXPECT_EQ(data->GetBindingNode(), container) << name;
      EXPECT_EQ(Narrow(data->GetClassNameString()), name);
    }
    CXFA_Node* packet = loaded->document()->GetPacket(u"data");
    ASSERT_NE(packet, nullptr) << c.template_body;
    ASSERT_NE(packet->GetFirstChild(), nullptr) << c.template_body;
    EXPECT_EQ(DataTree(packet->GetFirstChild()), c.tree) << c.template_body;
  }
  // An unnamed container gets no data node.
  Build("<subform name=\"root\"><field/></subform>", "<root/>");
  CXFA_Node* root = FindForm(form, "root");
  ASSERT_NE(root, nullptr);
  CXFA_Node* unnamed = root->GetFirstChild();
  while (unnamed && unnamed->GetElement() != 58) unnamed = unnamed->GetNextSibling();
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->CreateDataNode(false), nullptr);
  EXPECT_EQ(unnamed->GetBindingNode(), nullptr);
}

// The data packet's first level as the form nodes bound to it, each as its
// name and its place among the equally named siblings ("a1" the second a).
std::string Placement(CXFA_Node* data_root) {
  std::string out;
  for (CXFA_Node* data = data_root->GetFirstChild(); data; data = data->GetNextSibling()) {
    CXFA_Node* bound = data->GetBindingNode();
    std::string label = Narrow(data->GetClassNameString());
    if (bound) {
      int index = 0;
      for (CXFA_Node* sibling = bound->GetParent()->GetFirstChild(); sibling != bound;
           sibling = sibling->GetNextSibling())
        if (sibling->GetElement() != 133 && NameOf(sibling) == label) ++index;
      label += std::to_string(index);
    }
    out += (out.empty() ? "" : ",") + label;
  }
  return out;
}

TEST_F(FormBuilderTest, NewDataFollowsTheFormOrderOfItsSiblings) {
  // Steps: "+a1" makes the data of a's second instance, "-a1" removes that
  // instance, "^a1" inserts a new one there. After each step the data of
  // the root lists what it is bound to.
  const std::string three_managers =
      "<subform name=\"root\"><subform name=\"a\"><occur min=\"0\" initial=\"3\" max=\"-1\"/>"
      "</subform><subform name=\"b\"/><subform name=\"c\"><occur min=\"0\" initial=\"2\" "
      "max=\"-1\"/></subform></subform>";
  struct Case {
    const char* what;
    std::string template_body;
    const char* data;
    std::vector<std::pair<std::string, std::string>> steps;
  } cases[] = {
      {"added at the end, then in the middle, under three managers",
       three_managers,
       "<root><b/></root>",
       {{"+c0", "b0,c0"},
        {"+c1", "b0,c0,c1"},
        {"+a2", "a2,b0,c0,c1"},
        {"+a0", "a0,a2,b0,c0,c1"},
        {"+a1", "a0,a1,a2,b0,c0,c1"}}},
      {"after removals of the last and of the middle instance",
       three_managers,
       "<root><b/></root>",
       {{"+a0", "a0,b0"},
        {"+a1", "a0,a1,b0"},
        {"+a2", "a0,a1,a2,b0"},
        {"+c0", "a0,a1,a2,b0,c0"},
        {"+c1", "a0,a1,a2,b0,c0,c1"},
        {"-c1", "a0,a1,a2,b0,c0"},
        {"^c1", "a0,a1,a2,b0,c0"},
        {"+c1", "a0,a1,a2,b0,c0,c1"},
        {"-a1", "a0,a1,b0,c0,c1"},
        {"^a1", "a0,a2,b0,c0,c1"},
        {"+a1", "a0,a1,a2,b0,c0,c1"}}},
      // The data's last node belongs to a, yet b comes later in the form:
      // new data goes after b's.
      {"data in another order than the form's",
       "<subform name=\"root\"><subform name=\"a\"/><subform name=\"b\"/>"
       "<subform name=\"c\"><occur min=\"0\" initial=\"2\" max=\"-1\"/></subform></subform>",
       "<root><b/><a/></root>",
       {{"+c1", "b0,c1,a0"}, {"+c0", "b0,c0,c1,a0"}}},
  };
  for (const Case& c : cases) {
    Build(c.template_body, c.data);
    ASSERT_NE(form, nullptr) << c.what;
    CXFA_Node* data_root = loaded->document()->GetPacket(u"data")->GetFirstChild();
    ASSERT_NE(data_root, nullptr) << c.what;
    for (const auto& [step, expected] : c.steps) {
      const std::u16string manager = u"_" + std::u16string(1, static_cast<char16_t>(step[1]));
      CXFA_Node* im = Manager(manager.c_str());
      ASSERT_NE(im, nullptr) << c.what << " " << step;
      const KL_INT32 index = step[2] - '0';
      if (step[0] == '+') {
        CXFA_Node* instance = CXFA_Node::GetInstanceAt(im, index);
        ASSERT_NE(instance, nullptr) << c.what << " " << step;
        ASSERT_NE(instance->CreateDataNode(false), nullptr) << c.what << " " << step;
      } else if (step[0] == '-') {
        ASSERT_NE(CXFA_Node::RemoveInstance(im, index), nullptr) << c.what << " " << step;
      } else {
        ASSERT_NE(CXFA_Node::InsertInstance(im, index, true), nullptr) << c.what << " " << step;
      }
      EXPECT_EQ(Placement(data_root), expected) << c.what << " " << step;
    }
  }
}

// The instances as a walk from the manager finds them: the first `count`
// form nodes after it, by name ("?" for a node without one).
std::string InstancesByWalk(CXFA_Node* im) {
  std::string out;
  KL_INT32 left = CXFA_Node::CountInstances(im);
  for (CXFA_Node* node = im->GetNextSibling(); node && left > 0; node = node->GetNextSibling()) {
    if (node->GetKind() != XFA_NODEKIND_Form) continue;
    CKL_WideString name;
    node->GetAttribute(u"name", name, false, false);
    out += (out.empty() ? "" : ",") + (name.IsEmpty() ? std::string("?") : Narrow(name));
    --left;
  }
  return out;
}

std::string InstancesByIndex(CXFA_Node* im) {
  std::string out;
  for (KL_INT32 i = 0; i < CXFA_Node::CountInstances(im); ++i) {
    CXFA_Node* node = CXFA_Node::GetInstanceAt(im, i);
    if (!node) return out + "|null at " + std::to_string(i);
    CKL_WideString name;
    node->GetAttribute(u"name", name, false, false);
    out += (out.empty() ? "" : ",") + (name.IsEmpty() ? std::string("?") : Narrow(name));
  }
  if (CXFA_Node::GetInstanceAt(im, CXFA_Node::CountInstances(im))) out += "|past the end";
  return out;
}

TEST_F(FormBuilderTest, InstanceIndexesFollowEveryChangeOfTheSiblings) {
  // Each instance gets a name of its own so that the order shows. Besides
  // the manager's own operations, the siblings change under it directly:
  // a node linked in or out through the parent, in front of an instance or
  // after the last one, and a move.
  Build(
      "<subform name=\"root\"><subform name=\"a\"><occur min=\"0\" max=\"-1\" initial=\"2\"/>"
      "</subform><subform name=\"r\"><occur min=\"0\" max=\"-1\" initial=\"3\"/>"
      "<field name=\"v\"/></subform><subform name=\"after\"/></subform>",
      "");
  ASSERT_NE(form, nullptr);
  CXFA_Node* im = Manager(u"_r");
  CXFA_Node* other = Manager(u"_a");
  ASSERT_NE(im, nullptr);
  ASSERT_NE(other, nullptr);
  CXFA_Node* parent = im->GetParent();
  int made = 0;
  auto rename = [&made](CXFA_Node* node) {
    const std::u16string name = u"i" + std::u16string(1, static_cast<char16_t>(u'a' + made++));
    node->SetAttribute(u"name", CKL_WideStringView(name.c_str()), false);
  };
  for (KL_INT32 i = 0; i < CXFA_Node::CountInstances(im); ++i)
    rename(CXFA_Node::GetInstanceAt(im, i));
  ASSERT_EQ(InstancesByIndex(im), "ia,ib,ic");
  CXFA_Node* after_template = FindForm(form, "after")->GetPrototype();
  auto loose_subform = [&]() {
    CXFA_Node* node = loaded->document()->GetFactory()->CreateFormNode(after_template);
    node->SetAttribute(u"name", u"loose", false);
    return node;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  const std::vector<Step> steps = {
      {"append", [&] { rename(CXFA_Node::InsertInstance(im, 3, true)); }, "ia,ib,ic,id"},
      {"insert first", [&] { rename(CXFA_Node::InsertInstance(im, 0, true)); }, "ie,ia,ib,ic,id"},
      {"insert in the middle", [&] { rename(CXFA_Node::InsertInstance(im, 2, true)); },
       "ie,ia,if,ib,ic,id"},
      {"remove the last", [&] { CXFA_Node::RemoveInstance(im, 5); }, "ie,ia,if,ib,ic"},
      {"remove the first", [&] { CXFA_Node::RemoveInstance(im, 0); }, "ia,if,ib,ic"},
      {"remove in the middle", [&] { CXFA_Node::RemoveInstance(im, 1); }, "ia,ib,ic"},
      {"move", [&] { CXFA_Node::MoveInstance(im, 0, 2); }, "ic,ib,ia"},
      {"another manager's instance added",
       [&] { CXFA_Node::InsertInstance(other, CXFA_Node::CountInstances(other), true); },
       "ic,ib,ia"},
      {"a node linked in front of an instance",
       [&] { parent->InsertChildBefore(loose_subform(), CXFA_Node::GetInstanceAt(im, 1)); },
       "ic,loose,ib"},
      {"that node unlinked", [&] { parent->RemoveChild(CXFA_Node::GetInstanceAt(im, 1), true); },
       "ic,ib,ia"},
      {"an instance unlinked through the parent",
       [&] { parent->RemoveChild(CXFA_Node::GetInstanceAt(im, 2), true); }, "ic,ib,_after"},
      {"a node linked after the manager",
       [&] { im->InsertAfter(XFA_RELATION_NextSibling, loose_subform()); }, "loose,ic,ib"},
      {"an instance added after that", [&] { rename(CXFA_Node::InsertInstance(im, 3, true)); },
       "loose,ic,ib,ig"},
      {"the first removed", [&] { CXFA_Node::RemoveInstance(im, 0); }, "ic,ib,ig"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(InstancesByIndex(im), step.expected) << step.what;
    EXPECT_EQ(InstancesByWalk(im), step.expected) << step.what;
  }
}

TEST_F(FormBuilderTest, InsertedInstanceMergesInItsParentsScope) {
  // The new instance binds no group of its own: its children match the
  // unbound data of the nearest named ancestor's scope (here through an
  // unnamed subform), and only when asked to bind data.
  for (bool bind : {true, false}) {
    Build(
        "<subform name=\"root\"><subform><subform name=\"r\"><occur max=\"-1\"/>"
        "<field name=\"v\"/></subform></subform></subform>",
        "<root><r><v>a</v></r><v>loose</v></root>");
    CXFA_Node* unnamed = FindForm(form, "root")->GetFirstChild();
    while (unnamed && unnamed->GetElement() == 133) unnamed = unnamed->GetNextSibling();
    ASSERT_NE(unnamed, nullptr);
    CXFA_Node* im = unnamed->GetFirstChild();
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(im->GetElement(), 133u);
    ASSERT_EQ(CXFA_Node::CountInstances(im), 1);
    CXFA_Node* inserted = CXFA_Node::InsertInstance(im, 1, bind);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(CXFA_Node::GetInstanceAt(im, 1), inserted);
    EXPECT_EQ(inserted->GetBindingNode(), nullptr);
    CXFA_Node* field = FindForm(inserted, "v");
    ASSERT_NE(field, nullptr);
    CXFA_Node* data = field->GetBindingNode();
    if (!bind) {
      EXPECT_EQ(data, nullptr);
      continue;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Narrow(data->GetParent()->GetClassNameString()), "root");
    EXPECT_EQ(data->GetBindingNode(), field);
  }
}

TEST_F(FormBuilderTest, DeepestTemplateMergesExportsAndGoes) {
  // xdp, template and the field count: 997 subforms reach the 1,000 levels
  // the loader accepts.
  std::string body;
  for (int i = 0; i < 997; ++i) body += "<subform name=\"s\">";
  body += "<field name=\"f\"/>";
  for (int i = 0; i < 997; ++i) body += "</subform>";
  Build(body, "<s><s><f>1</f></s></s>");
  ASSERT_NE(form, nullptr);
  int depth = 0;
  for (CXFA_Node* node = form; node; node = node->GetChildByElement(0, 80, false)) ++depth;
  EXPECT_EQ(depth, 998);
  xfa_io_test::MemoryWrite sink;
  std::unique_ptr<CXFA_PacketExporter> exporter(XFA_CreatePacketExporter(loaded->document()));
  ASSERT_TRUE(
      exporter->Export(u"xdp", &sink, XFA_EXPORT_Wrapper | XFA_EXPORT_TemplateNodes, nullptr));
  EXPECT_GT(sink.data.size(), 997u * 2 * 20);
  loaded.reset();
}

}  // namespace

}  // namespace cxfa_formbuilder_test
