// The model roots, the record and datadescription proxies, the pseudo
// models and their pseudo properties, as the provider of an opened form
// makes them.
#include "xfa/script/cxfa_scriptobject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/script/cxfa_pseudomodel.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace cxfa_scriptobject_test {

using xfa_script_test::ClassOf;
using xfa_script_test::Find;
using xfa_script_test::Narrow;
using xfa_script_test::ValueOf;

std::string NameOf(const CXFA_ScriptNodeRef& node) {
  CKL_WideString name;
  node.GetNamedValue(u"name", name);
  return Narrow(name);
}

class ScriptObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
    provider = form.provider();
    ASSERT_NE(provider, nullptr);
  }
  CXFA_ScriptNodeRef Root(void (CXFA_ScriptModelProvider::*get)(CXFA_ScriptNodeRef&)) {
    CXFA_ScriptNodeRef root;
    (provider->*get)(root);
    return root;
  }
  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_ScriptModelProvider* provider = nullptr;
};

TEST_F(ScriptObjectTest, ModelRootConstants) {
  struct Case {
    void (CXFA_ScriptModelProvider::*get)(CXFA_ScriptNodeRef&);
    int32_t kind;
    const char* class_name;
    const char* name;
    const char* parent_class;  // "" for none
    int32_t properties;
  };
  const Case cases[] = {
      {&CXFA_ScriptModelProvider::GetXfaRoot, 5, "xfa", "xfa", "", 0},
      {&CXFA_ScriptModelProvider::GetFormModel, 6, "form", "form", "xfa", 0},
      {&CXFA_ScriptModelProvider::GetTemplateModel, 7, "template", "template", "xfa", 0},
      {&CXFA_ScriptModelProvider::GetConfigModel, 8, "config", "config", "xfa", 0},
      {&CXFA_ScriptModelProvider::GetDatasetsModel, 9, "datasets", "datasets", "xfa", 1},
      {&CXFA_ScriptModelProvider::GetDataDescription, 10, "datadescription", "datadescription",
       "datasets", -1},
      {&CXFA_ScriptModelProvider::GetDataModel, 12, "dataGroup", "data", "datasets", 0},
      {&CXFA_ScriptModelProvider::GetHostModel, 2, "hostPseudoModel", "host", "xfa", 12},
      {&CXFA_ScriptModelProvider::GetEventModel, 3, "eventPseudoModel", "event", "xfa", 17},
      {&CXFA_ScriptModelProvider::GetLayoutModel, 4, "layoutPseudoModel", "layout", "xfa", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_name);
    CXFA_ScriptNodeRef root = Root(c.get);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.GetKind(), c.kind);
    EXPECT_EQ(root.GetElementType(), 0);
    EXPECT_EQ(ClassOf(root), c.class_name);
    EXPECT_EQ(NameOf(root), c.name);
    CXFA_ScriptNodeRef parent;
    root.GetParent(parent, false);
    EXPECT_EQ(ClassOf(parent), c.parent_class);
    if (c.properties >= 0) {
      EXPECT_EQ(root.CountProperties(), c.properties);
    }
    // One object per document: a second request answers the same one, and
    // objects of one kind are the same.
    CXFA_ScriptNodeRef again = Root(c.get);
    EXPECT_EQ(again.Get(), root.Get());
    EXPECT_TRUE(root.Get()->IsSame(again.Get()));
    EXPECT_FALSE(root.Get()->IsSame(nullptr));
    CKL_WideString other_name(u"kept");
    root.Get()->GetNamedValue(u"title", other_name);
    if (c.kind != 10) {
      EXPECT_EQ(Narrow(other_name), "kept");
    }
  }
  EXPECT_FALSE(Root(&CXFA_ScriptModelProvider::GetFormModel)
                   .Get()
                   ->IsSame(Root(&CXFA_ScriptModelProvider::GetTemplateModel).Get()));
}

TEST_F(ScriptObjectTest, ModelRootsHoldThePacketsTopElements) {
  CXFA_ScriptNodeRef form_model = Root(&CXFA_ScriptModelProvider::GetFormModel);
  ASSERT_EQ(form_model.Get()->CountChildren(), 2);  // the instance manager and "order"
  CXFA_ScriptNodeRef order(form_model.Get()->GetChild(1));
  EXPECT_EQ(NameOf(order), "order");
  CXFA_ScriptNodeRef parent;
  order.GetParent(parent, false);
  EXPECT_EQ(parent.Get(), form_model.Get());
  EXPECT_EQ(form_model.Get()->GetChild(2), nullptr);
  EXPECT_EQ(form_model.Get()->GetChild(-1), nullptr);
  // "datasets" does not become its children's parent.
  CXFA_ScriptNodeRef datasets = Root(&CXFA_ScriptModelProvider::GetDatasetsModel);
  ASSERT_GE(datasets.Get()->CountChildren(), 1);
  CXFA_ScriptNodeRef data_element(datasets.Get()->GetChild(0));
  data_element.GetParent(parent, false);
  EXPECT_EQ(ClassOf(parent), "datasets");
  EXPECT_EQ(parent.GetKind(), 1);  // the DOM's datasets element, not the model
  // Removing from "form" gives the child its DOM parent back; the index of
  // the count does nothing.
  const int32_t count = form_model.Get()->CountChildren();
  form_model.RemoveChild(count);
  EXPECT_EQ(form_model.Get()->CountChildren(), count);
  form_model.RemoveChild(1);
  EXPECT_EQ(form_model.Get()->CountChildren(), count - 1);
  order.GetParent(parent, false);
  EXPECT_EQ(parent.GetKind(), 1);
  EXPECT_EQ(ClassOf(parent), "form");
  // And inserting it again makes the root its parent again.
  form_model.InsertChild(99, order);
  order.GetParent(parent, false);
  EXPECT_EQ(parent.Get(), form_model.Get());
}

TEST_F(ScriptObjectTest, ModelRootIterationAndFilters) {
  CXFA_ScriptNodeRef form_model = Root(&CXFA_ScriptModelProvider::GetFormModel);
  EXPECT_EQ(form_model.Get()->FirstChild(2), nullptr);
  void* position = form_model.Get()->FirstChild(3);
  ASSERT_NE(position, nullptr);
  int seen = 0;
  while (position) {
    CXFA_ScriptNodeRef child(form_model.Get()->NextChild(&position));
    if (!child.IsNull()) ++seen;
  }
  EXPECT_EQ(seen, form_model.Get()->CountChildren());
  CXFA_ScriptNodeRef datasets = Root(&CXFA_ScriptModelProvider::GetDatasetsModel);
  EXPECT_EQ(datasets.Get()->FirstChild(0), nullptr);
  EXPECT_EQ(datasets.Get()->FirstChild(2), nullptr);
  EXPECT_EQ(datasets.Get()->FirstChild(3), nullptr);
  EXPECT_NE(datasets.Get()->FirstChild(1), nullptr);
  // An empty root still starts an iteration; the first step ends it.
  xfa_script_test::OpenedForm bare;
  ASSERT_TRUE(bare.Open(xfa_script_test::Fixture("nodatasets.xdp"), xfa_script_test::Stage::kView));
  CXFA_ScriptNodeRef empty;
  bare.provider()->GetFormModel(empty);
  ASSERT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.Get()->CountChildren(), 0);
  void* start = empty.Get()->FirstChild(1);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(empty.Get()->NextChild(&start), nullptr);
  EXPECT_EQ(start, nullptr);
}

TEST_F(ScriptObjectTest, NamePropertiesArePseudoProperties) {
  CXFA_ScriptNodeRef data = Root(&CXFA_ScriptModelProvider::GetDataModel);
  CXFA_ScriptNodeRef name;
  data.GetNamedProperty(u"name", name);
  ASSERT_FALSE(name.IsNull());
  EXPECT_EQ(name.GetKind(), 0);
  EXPECT_EQ(ClassOf(name), "name");
  CXFA_ScriptNodeRef again;
  data.GetNamedProperty(u"name", again);
  EXPECT_NE(again.Get(), name.Get());  // a fresh one each time
  CXFA_ScriptNodeRef other;
  data.GetNamedProperty(u"title", other);
  EXPECT_TRUE(other.IsNull());
  data.GetPropertyAt(0, other);
  EXPECT_TRUE(other.IsNull());
  // A pseudo property holds no value and has no parent.
  name.SetString(u"x");
  EXPECT_EQ(ValueOf(name), "");
  name.Get()->SetParent(data.Get());
  CXFA_ScriptNodeRef parent;
  name.GetParent(parent, false);
  EXPECT_TRUE(parent.IsNull());
  EXPECT_EQ(name.GetInteger(), 0);
  EXPECT_FALSE(name.GetBoolean());
}

TEST_F(ScriptObjectTest, RecordStandsForTheFirstDataRecord) {
  CXFA_ScriptNodeRef record = Root(&CXFA_ScriptModelProvider::GetRecord);
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(record.GetKind(), 11);
  EXPECT_EQ(ClassOf(record), "order");
  EXPECT_EQ(NameOf(record), "");
  CXFA_ScriptNodeRef data = Root(&CXFA_ScriptModelProvider::GetDataModel);
  CXFA_ScriptNodeRef first(data.Get()->GetChild(0));
  EXPECT_EQ(record.GetXFANode(), first.GetXFANode());
  EXPECT_TRUE(record.Get()->IsSame(first.Get()));
  EXPECT_EQ(record.Get()->CountChildren(), 3);
  CXFA_ScriptNodeRef qty = Find(record, u"qty");
  EXPECT_EQ(ValueOf(qty), "3");
  EXPECT_EQ(record.CountChildrenOfClass(u""), 0);
  std::vector<CXFA_ScriptNode*> none;
  record.GetProperties(none);
  EXPECT_TRUE(none.empty());
  void* position = record.Get()->FirstChild(3);
  int seen = 0;
  while (position) {
    CXFA_ScriptNodeRef child(record.Get()->NextChild(&position));
    if (!child.IsNull()) ++seen;
  }
  EXPECT_EQ(seen, 3);
  // The datadescription proxy answers its packet root's properties and
  // has no children.
  CXFA_ScriptNodeRef description = Root(&CXFA_ScriptModelProvider::GetDataDescription);
  EXPECT_EQ(description.Get()->CountChildren(), 0);
  EXPECT_EQ(description.CountProperties(), 0);  // free XML carries no schema attributes
}

TEST_F(ScriptObjectTest, PseudoModelPropertyTables) {
  struct Case {
    void (CXFA_ScriptModelProvider::*get)(CXFA_ScriptNodeRef&);
    std::vector<const char16_t*> names;
  };
  const Case cases[] = {
      {&CXFA_ScriptModelProvider::GetHostModel,
       {u"name", u"className", u"appType", u"calculationsEnabled", u"currentPage", u"language",
        u"numPages", u"platform", u"title", u"validationsEnabled", u"variation", u"version"}},
      {&CXFA_ScriptModelProvider::GetEventModel,
       {u"className", u"change", u"commitKey", u"fullText", u"keyDown", u"modifier",
        u"newContentType", u"newText", u"prevContentType", u"prevText", u"reenter", u"selEnd",
        u"selStart", u"shift", u"soapFaultCode", u"soapFaultString", u"target"}},
      {&CXFA_ScriptModelProvider::GetLayoutModel, {u"className", u"ready"}},
  };
  for (const Case& c : cases) {
    CXFA_ScriptNodeRef model = Root(c.get);
    SCOPED_TRACE(ClassOf(model));
    ASSERT_EQ(model.CountProperties(), static_cast<int32_t>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i) {
      CXFA_ScriptNodeRef by_index;
      model.GetPropertyAt(static_cast<int32_t>(i), by_index);
      EXPECT_EQ(ClassOf(by_index), Narrow(CKL_WideString(c.names[i])));
      EXPECT_EQ(by_index.GetKind(), 0);
      CXFA_ScriptNodeRef by_name;
      model.GetNamedProperty(c.names[i], by_name);
      EXPECT_EQ(ClassOf(by_name), Narrow(CKL_WideString(c.names[i])));
    }
    CXFA_ScriptNodeRef outside;
    model.GetPropertyAt(static_cast<int32_t>(c.names.size()), outside);
    EXPECT_TRUE(outside.IsNull());
    model.GetPropertyAt(-1, outside);
    EXPECT_TRUE(outside.IsNull());
    model.GetNamedProperty(u"classname", outside);  // case counts
    EXPECT_TRUE(outside.IsNull());
  }
  CXFA_ScriptNodeRef host = Root(&CXFA_ScriptModelProvider::GetHostModel);
  CXFA_ScriptNodeRef title;
  host.GetNamedProperty(u"Title", title);
  EXPECT_TRUE(title.IsNull());
  host.GetNamedProperty(u"title", title);
  EXPECT_EQ(ClassOf(title), "title");
  CXFA_ScriptNodeRef name;
  Root(&CXFA_ScriptModelProvider::GetEventModel).GetNamedProperty(u"name", name);
  EXPECT_TRUE(name.IsNull());
  Root(&CXFA_ScriptModelProvider::GetLayoutModel).GetNamedProperty(u"name", name);
  EXPECT_TRUE(name.IsNull());
  // The models keep a value of their own.
  CXFA_ScriptNodeRef event = Root(&CXFA_ScriptModelProvider::GetEventModel);
  event.SetString(u"changed");
  EXPECT_EQ(ValueOf(event), "changed");
  EXPECT_FALSE(event.Get()->IsSame(host.Get()));
}

}  // namespace cxfa_scriptobject_test
