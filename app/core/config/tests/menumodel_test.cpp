// The menu-bar models: each item's button gets its own title back, then the
// translation keyed like a Windows menu.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/reader_language.h"
#include "base/ckl_xmlelement.h"

namespace menumodel_test {

class Item : public IReader_MenuModelItem {
 public:
  Item(UINT id, std::u16string title) : id_(id), title_(std::move(title)), button_(u"stale") {}
  Item* Add(UINT id, std::u16string title) {
    children_.push_back(std::make_unique<Item>(id, std::move(title)));
    return children_.back().get();
  }
  bool IsSeparator() const override { return id_ == 0 && title_.empty(); }
  UINT GetCommandId() const override { return id_; }
  CKL_WideString GetTitle() const override { return CKL_WideString(title_.c_str()); }
  int CountSubItems() const override { return static_cast<int>(children_.size()); }
  IReader_MenuModelItem* GetSubItem(int i) const override { return children_[i].get(); }
  void SetButtonText(const CKL_WideString& text) override {
    button_ =
        std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  }
  const std::u16string& Button() const { return button_; }

 private:
  UINT id_;
  std::u16string title_;
  std::u16string button_;
  std::vector<std::unique_ptr<Item>> children_;
};

class Model : public IReader_MenuModel {
 public:
  Item* Add(UINT id, std::u16string title) { return root_.Add(id, std::move(title)); }
  int CountItems() const override { return root_.CountSubItems(); }
  IReader_MenuModelItem* GetItem(int i) const override { return root_.GetSubItem(i); }

 private:
  Item root_{0, u"root"};
};

TEST(MenuModel, ItemsAreKeyedAsWindowsMenusAndUntranslatedOnesKeepTheirTitle) {
  const char xml[] =
      "<L><Menus><M id='128'><P id='&amp;File' text='File-zh'><I id='40001' text='Open-zh'/></P>"
      "<P id='|0' text='never'/><P id='Zoom' text='not keyed'/></M>"
      "<M id='1070'><P id='|1' text='Second-zh'/><I id='|1|0' text='Nested-zh'/></M></Menus></L>";
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(xml, sizeof(xml) - 1));
  ASSERT_TRUE(root);

  Model bar;
  Item* file = bar.Add(5000, u"&File");
  Item* open = file->Add(40001, u"&Open");
  Item* exit = file->Add(40002, u"E&xit");
  Item* zoom = bar.Add(5060, u"Zoom");  // a pop-up id that gets no key
  Item* in = zoom->Add(40003, u"In");
  Reader_TranslateMenuModel(root.get(), &bar, 128);
  EXPECT_EQ(file->Button(), u"File-zh");
  EXPECT_EQ(open->Button(), u"Open-zh");
  EXPECT_EQ(exit->Button(), u"E&xit");
  EXPECT_EQ(zoom->Button(), u"Zoom");
  EXPECT_EQ(in->Button(), u"In");

  Model app;
  Item* first = app.Add(5000, u"First");
  first->Add(40010, u"a");
  Item* second = app.Add(5001, u"Second");
  Item* nested = second->Add(5002, u"Nested");
  nested->Add(40011, u"b");
  Reader_TranslateMenuModel(root.get(), &app, 1070);
  EXPECT_EQ(first->Button(), u"First");
  EXPECT_EQ(second->Button(), u"Second-zh");
  EXPECT_EQ(nested->Button(), u"Nested-zh");

  // Without a document every button shows its own title again.
  Reader_TranslateMenuModel(nullptr, &bar, 128);
  EXPECT_EQ(file->Button(), u"&File");
  EXPECT_EQ(open->Button(), u"&Open");
  // The hooks: without them nothing happens; with them the installed model.
  static Model* installed = nullptr;
  installed = &bar;
  Reader_SetMenuModelHooks([]() -> IReader_MenuModel* { return installed; }, nullptr);
  Reader_TranslateAppMenu(1070);
  Reader_TranslateMenuBar(128);
  EXPECT_EQ(file->Button(), u"&File");
  Reader_SetMenuModelHooks(nullptr, nullptr);
}

}  // namespace menumodel_test
