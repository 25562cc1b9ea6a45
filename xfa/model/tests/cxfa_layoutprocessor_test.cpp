#include "xfa/model/layout/cxfa_layoutprocessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/xfa_layout_names.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_layoutprocessor_test {

namespace {

using xfa_io_test::Load;
using xfa_io_test::Narrow;

std::string NameOf(CXFA_Node* node) {
  if (!node) return "null";
  CKL_WideString name;
  node->GetAttribute(u"name", name, false, true);
  return Narrow(name);
}

// Records page and item events in order.
class Recorder final : public IXFA_FormDocNotify {
 public:
  void OnPageEvent(CXFA_LayoutItem*, KL_INT32) override {}
  void OnLayoutPageEvent(CXFA_LayoutPage* page, KL_INT32 kind) override {
    events.push_back("page " + NameOf(page->templatePageArea) + (kind ? " removed" : " added"));
  }
  void OnNodeEvent(CXFA_Node*, KL_INT32, void*, void*) override {}
  void OnLayoutItemEvent(CXFA_LayoutProcessor*, CXFA_LayoutItem* item, KL_INT32 kind,
                         KL_DWORD) override {
    events.push_back("item " + NameOf(item->node) + " " + std::to_string(kind));
  }
  CXFA_Node* ResolveNode(CXFA_Node*, const char16_t*) override { return nullptr; }
  CXFA_DataRefScope* BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&, CXFA_DataRefScope*,
                                  KL_INT32) override {
    return nullptr;
  }
  CXFA_DataRefScope* BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override {
    return nullptr;
  }
  bool BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override { return false; }
  void ImportValueXML(CXFA_Node*, CKL_XMLNode*) override {}
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) override {}
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) override { return 0; }
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT, KL_DWORD) override {
    return 1;
  }
  std::vector<std::string> events;
};

class LayoutProcessorTest : public ::testing::Test {
 protected:
  void Open(const std::string& page_set, const std::string& content) {
    // A layout ends before its document: it tells the document it goes.
    processor.reset();
    loaded = Load(factory.get(),
                  "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>"
                  "<subform name=\"root\">" +
                      page_set + content + "</subform></template></xdp:xdp>",
                  u"", &recorder);
    ASSERT_EQ(loaded->progress, 100);
    ASSERT_TRUE(CXFA_FormBuilder(loaded->document()).BuildForm(true));
    processor.reset(XFA_CreateLayoutProcessor(loaded->document()));
    ASSERT_TRUE(processor);
  }
  // Form page sets with the page-area instances each holds.
  std::string FormPageSets() {
    std::string out;
    CXFA_Node* root = processor->GetFormRoot()->GetChildByElement(0, ids.subform, false);
    for (CXFA_Node* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->GetElement() != ids.page_set) continue;
      out += "[";
      for (CXFA_Node* area = child->GetFirstChild(); area; area = area->GetNextSibling())
        if (area->GetElement() == ids.page_area) out += NameOf(area);
      out += "]";
    }
    return out;
  }
  std::string Pages() {
    std::string out;
    for (KL_INT32 i = 0; i < processor->CountPages(); ++i)
      out += NameOf(processor->GetPage(i)->templatePageArea);
    return out;
  }
  CXFA_Node* Content() {
    return processor->GetFormRoot()->GetChildByElement(0, ids.subform, false);
  }
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  Recorder recorder;
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
  struct ProcessorDeleter {
    void operator()(CXFA_LayoutProcessor* p) const { p->Release(); }
  };
  std::unique_ptr<CXFA_LayoutProcessor, ProcessorDeleter> processor;
};

const char kTwoAreas[] =
    "<pageSet>"
    "<pageArea name=\"A\" id=\"pa\"><occur max=\"2\"/><medium short=\"612pt\" long=\"792pt\"/>"
    "<contentArea name=\"a1\" id=\"ca1\"/></pageArea>"
    "<pageArea name=\"B\" id=\"pb\"><occur max=\"2\"/><medium short=\"612pt\" long=\"792pt\" "
    "orientation=\"landscape\"/><contentArea name=\"b1\"/></pageArea>"
    "</pageSet>";

TEST_F(LayoutProcessorTest, PagesFollowOccurrencesIntoNewPageSets) {
  Open(kTwoAreas, "<subform name=\"body\"/>");
  CXFA_ContentAreaBlock* block = processor->StartPass();
  ASSERT_TRUE(block);
  EXPECT_EQ(NameOf(block->GetNode()), "a1");
  for (int i = 0; i < 4; ++i) {
    block = processor->AdvancePage(Content(), ids.content_area, u"", false, block);
    ASSERT_TRUE(block);
  }
  EXPECT_EQ(Pages(), "AABBA");
  EXPECT_EQ(FormPageSets(), "[AABB][A]");
  KL_FLOAT w, h;
  processor->GetPage(2)->GetSize(w, h);
  EXPECT_NEAR(w, 792, 0.1);
  EXPECT_NEAR(h, 612, 0.1);
  KL_INT32 page = -1, index = -1;
  EXPECT_TRUE(processor->FindBlock(block, page, index));
  EXPECT_EQ(page, 4);
  EXPECT_EQ(index, 1);
  // Each page area instance is a merged form node of its template.
  EXPECT_EQ(processor->GetPage(4)->GetFormPageArea()->GetKind(), XFA_NODEKIND_Form);
  EXPECT_EQ(processor->GetPage(4)->GetFormPageArea()->GetPrototype(),
            processor->GetPage(4)->templatePageArea);

  // A target the current block already satisfies keeps it unless forced.
  EXPECT_EQ(processor->AdvancePage(Content(), ids.content_area, u"#ca1", false, block), block);
  EXPECT_EQ(processor->CountPages(), 5);

  // A shorter second pass reuses the first pages and removes the rest,
  // items before their page, and purges the surplus page set.
  CXFA_ContentAreaBlock* last = processor->GetPage(4)->GetBlock(1);
  last->items.push_back(new CXFA_LayoutItem(last, Content()));
  last->used = 1;
  CXFA_LayoutPage* first_page = processor->GetPage(0);
  recorder.events.clear();
  block = processor->StartPass();
  block = processor->AdvancePage(Content(), ids.content_area, u"", false, block);
  processor->FinishPass();
  EXPECT_EQ(processor->GetPage(0), first_page);
  EXPECT_EQ(Pages(), "AA");
  EXPECT_EQ(FormPageSets(), "[AA]");
  // Each page area's own item lives in block 0: the first page's is made
  // again (its owner changed), the second page's is kept.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"item A 1", "item A 0", "item A 2", "item A 3", "item A 3",
                                      "item root 1", "item A 1", "page A removed", "item B 1",
                                      "page B removed", "item B 1", "page B removed"}));
}

TEST_F(LayoutProcessorTest, FirstPageAndUnusablePageSets) {
  struct Case {
    const char* name;
    const char* page_set;
    const char* pages;
  };
  const Case cases[] = {
      {"no page set", "", ""},
      {"page area without content area", "<pageSet><pageArea name=\"E\"/></pageSet>", ""},
      {"usable page area after an empty one",
       "<pageSet><pageArea name=\"E\"/><pageArea name=\"U\"><contentArea/></pageArea></pageSet>",
       "U"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.page_set, "<subform name=\"hidden\" presence=\"hidden\"/><subform name=\"body\"/>");
    CXFA_ContentAreaBlock* block = processor->StartPass();
    EXPECT_EQ(block != nullptr, *c.pages != 0);
    EXPECT_EQ(Pages(), c.pages);
    if (block) {
      EXPECT_EQ(NameOf(block->GetPage()->owner), "body");
    }
    processor->FinishPass();
    EXPECT_EQ(Pages(), c.pages);
  }
}

TEST_F(LayoutProcessorTest, ItemsOfTheLastPassAreTakenBack) {
  Open(kTwoAreas,
       "<subform name=\"s\"><field name=\"x\"/><field name=\"y\"/><field name=\"z\"/>"
       "<field name=\"w\"/></subform>");
  CXFA_ContentAreaBlock* block = processor->StartPass();
  ASSERT_TRUE(block);
  std::vector<CXFA_Node*> fields;
  for (CXFA_Node* child = Content()->GetChildByElement(0, ids.subform, false)->GetFirstChild();
       child; child = child->GetNextSibling())
    if (child->GetKind() == XFA_NODEKIND_Form) fields.push_back(child);
  ASSERT_EQ(fields.size(), 4u);
  // The last pass left x, y, z; this one asks for y, then w.
  for (int i = 0; i < 3; ++i) XFA_GetOrCreateLayoutItem(processor.get(), block, fields[i]);
  block->used = 0;
  CXFA_LayoutItem* old_y = block->items[1];
  recorder.events.clear();
  EXPECT_EQ(XFA_GetOrCreateLayoutItem(processor.get(), block, fields[1]), old_y);
  CXFA_LayoutItem* w = XFA_GetOrCreateLayoutItem(processor.get(), block, fields[3]);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"item x 1", "item w 0"}));
  std::string order;
  for (CXFA_LayoutItem* item : block->items) order += NameOf(item->node);
  EXPECT_EQ(order, "ywz");
  EXPECT_EQ(block->used, 2);

  recorder.events.clear();
  XFA_SetLayoutItemRect(processor.get(), w, nullptr, 0, 0, 0, 0, &recorder, true, 0x30);
  const KL_FLOAT offset[2] = {5, 7};
  XFA_SetLayoutItemRect(processor.get(), w, offset, 1, 2, 30, 40, &recorder, false, 0x10);
  XFA_SetLayoutItemRect(processor.get(), w, nullptr, 6, 9, 30, 40, nullptr, true, 0);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"item w 3", "item w 2", "item w 3"}));
  EXPECT_EQ(std::vector<KL_FLOAT>({w->x, w->y, w->width, w->height}),
            std::vector<KL_FLOAT>({6, 9, 30, 40}));

  // The unused z stays until the pass ends.
  processor->FinishPass();
  EXPECT_EQ(block->items.size(), 2u);

  // Iteration over the items in use, and seeking to a container's subtree.
  CXFA_LayoutItem* s = XFA_GetOrCreateLayoutItem(processor.get(), block, fields[0]->GetParent());
  CXFA_LayoutItemIterator iterator(block);
  std::string walked;
  while (CXFA_LayoutItem* item = iterator.Next()) walked += NameOf(item->node);
  EXPECT_EQ(walked, "yws");
  // Parent items through the processor's map, in any block or in this one.
  processor->SetLayoutItem(s->node, s);
  EXPECT_EQ(w->GetParentItem(false), s);
  EXPECT_EQ(w->GetParentItem(true), s);
  CXFA_LayoutItem other_piece(processor->GetPage(0)->GetBlock(0), fields[3]);
  EXPECT_EQ(other_piece.GetParentItem(false), s);
  EXPECT_EQ(other_piece.GetParentItem(true), nullptr);
  EXPECT_EQ(s->GetParentItem(false), nullptr);  // the root subform has no item

  iterator.SeekTo(s);  // the container itself comes before its fields
  EXPECT_EQ(iterator.Next(), s);
  CXFA_LayoutItem outside(block, Content());
  iterator.SeekTo(&outside);
  EXPECT_EQ(iterator.Next(), s);
  CXFA_LayoutItem missing(block, fields[2]);
  iterator.SeekTo(&missing);  // no item of z in use: nothing moves
  EXPECT_EQ(iterator.Next(), nullptr);
  iterator.SeekTo(w);
  EXPECT_EQ(iterator.Next(), w);
  EXPECT_EQ(iterator.Next(), s);
  EXPECT_EQ(iterator.Next(), nullptr);

  testing::internal::CaptureStderr();
  XFA_DumpLayoutPages(processor.get(), nullptr);
  const std::string dump = testing::internal::GetCapturedStderr();
  EXPECT_NE(dump.find("*** PAGE #0 at 0x"), std::string::npos);
  EXPECT_NE(dump.find("*** *** CONTENT #1 at 0x"), std::string::npos);
  EXPECT_NE(dump.find("*** *** *** ITEM locates at (6.0, 9.0, 30.0, 40.0) <field name=\"w\">\n"),
            std::string::npos)
      << dump;
}

}  // namespace

}  // namespace cxfa_layoutprocessor_test
