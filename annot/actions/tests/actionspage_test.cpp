// The "Actions" page over a recording provider: which triggers and types
// it lists, the tree of triggers, actions and description lines, the
// button rules, the commands with the records they hand the provider and
// the selection kept afterwards, and providers replacing each other.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/actions/creader_actionspage.h"
#include "annot/modules/creader_propertyboxwnd.h"
#include "annot/tests/tree_items.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/tests/app_test_fakes.h"
#include "baseannot_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace actionspage_test {
namespace {

using plat::test::UiSession;

class TestSource : public CReader_PropertySource {
 public:
  IReader_Document* GetDocument() override { return document; }
  int32_t CountSelected() override { return 1; }
  void* GetSelected(int32_t) override { return nullptr; }
  void GetKinds(std::vector<CKL_WideString>* out) override {
    out->clear();
    for (const auto& k : kinds) out->push_back(CKL_WideString(k.c_str()));
  }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override { return 1; }
  CKL_WideString GetTitle(const CKL_WideString&) override { return u"Title"; }
  IReader_Document* document = nullptr;
  std::vector<std::u16string> kinds{u"Link "};
};

// Keeps a list of records that its changes edit, and logs each call with
// the records it was given ("<trigger>/<type>/<action name>").
class RecordingProvider : public CReader_ActionProvider {
 public:
  RecordingProvider(std::vector<int32_t> triggers, std::vector<std::string>* log)
      : triggers_(std::move(triggers)), log_(log) {}
  ~RecordingProvider() override {
    for (auto& [dict, name] : names_) dict->Release();
  }

  CPDF_Dictionary* Action(const std::string& name) {
    for (auto& [dict, n] : names_)
      if (n == name) return dict;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    names_.push_back({dict, name});
    return dict;
  }
  void Add(int32_t trigger, int32_t type, const std::string& name,
           std::vector<std::u16string> lines = {}) {
    CReader_ActionRecord record;
    record.trigger = trigger;
    record.type = type;
    record.action = name.empty() ? nullptr : Action(name);
    for (const auto& line : lines) record.lines.push_back(CKL_WideString(line.c_str()));
    list.push_back(record);
  }

  void SetHost(CReader_PropertyBox* box) override { host = box; }
  int32_t AcceptsTrigger(int32_t trigger) override {
    return std::count(triggers_.begin(), triggers_.end(), trigger) ? 1 : 0;
  }
  int32_t AcceptsActionType(int32_t type) override { return type >= 1 && type <= 9; }
  void GetActions(CReader_ActionRecordList* records) override {
    for (const auto& r : list) records->push_back(std::make_unique<CReader_ActionRecord>(r));
  }
  int32_t AddAction(CReader_ActionRecord* r) override {
    Log("add", r);
    Add(r->trigger, r->type, "new" + std::to_string(list.size()));
    return answer;
  }
  int32_t MoveUp(CReader_ActionRecord* previous, CReader_ActionRecord* r) override {
    Log("up", previous, r);
    Swap(previous, r);
    return answer;
  }
  int32_t MoveDown(CReader_ActionRecord* r, CReader_ActionRecord* next) override {
    Log("down", r, next);
    Swap(r, next);
    return answer;
  }
  int32_t EditAction(CReader_ActionRecord* r) override {
    Log("edit", r);
    return answer;
  }
  int32_t DeleteAction(CReader_ActionRecord* r) override {
    Log("delete", r);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CReader_ActionRecord& x) {
                                return x.trigger == r->trigger &&
                                       (r->action ? x.action == r->action : r->type == 0);
                              }),
               list.end());
    return answer;
  }

  std::vector<CReader_ActionRecord> list;
  CReader_PropertyBox* host = nullptr;
  int32_t answer = 1;

 private:
  std::string Name(CPDF_Dictionary* dict) {
    for (auto& [d, n] : names_)
      if (d == dict) return n;
    return "-";
  }
  void Log(const std::string& what, CReader_ActionRecord* a, CReader_ActionRecord* b = nullptr) {
    std::string entry = what;
    for (CReader_ActionRecord* r : {a, b})
      if (r)
        entry += " " + std::to_string(r->trigger) + "/" + std::to_string(r->type) + "/" +
                 Name(r->action);
    log_->push_back(entry);
  }
  void Swap(CReader_ActionRecord* a, CReader_ActionRecord* b) {
    auto find = [&](CReader_ActionRecord* r) {
      return std::find_if(list.begin(), list.end(),
                          [&](const CReader_ActionRecord& x) { return x.action == r->action; });
    };
    auto i = find(a), j = find(b);
    if (i != list.end() && j != list.end()) std::iter_swap(i, j);
  }

  std::vector<int32_t> triggers_;
  std::vector<std::string>* log_;
  std::vector<std::pair<CPDF_Dictionary*, std::string>> names_;
};

constexpr auto& ItemText = annot_test::TreeItemText;
constexpr auto& Next = annot_test::TreeNext;

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

class ActionsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    main = ui.CreateTopLevel(u"Main", DefWindowProcW, RECT{100, 100, 700, 600});
    f.frame.main_window = main;
    f.app.SetFrameHost(&f.frame);
    pack = CReader_ResourcePack::Create(&res);
    ASSERT_NE(pack, nullptr);
    box =
        std::make_unique<CReader_PropertyBoxWnd>(&f.app, [](uint32_t) { return CKL_WideString(); });
    page = std::make_unique<CReader_ActionsPage>(&f.app, pack);
    box->AddPage(page.get());
    links = new TestSource;
    links->document = &document;
    box->AddSource(0, 1, links, nullptr);
    pages = new TestSource;
    pages->document = &document;
    pages->kinds = {u"Page"};
    box->AddSource(2, 0, pages, nullptr);
    page->SetActionProvider(0, &link_provider);
    page->SetActionProvider(2, &page_provider);
  }
  void TearDown() override {
    box.reset();
    page.reset();
    pack->Release();
    DestroyWindow(main);
    ui.RunUntilIdle();
  }

  HWND Item(int id) { return GetDlgItem(page->GetWindow(), id); }
  std::vector<std::u16string> List(int id) {
    std::vector<std::u16string> out;
    HWND list = Item(id);
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t buffer[128] = {};
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
      out.push_back(buffer);
    }
    return out;
  }
  // "Trigger[Action[line,line],Action]..." with the selected item starred
  // and collapsed items marked "+".
  std::string Tree() {
    HWND tree = Item(CReader_ActionsPage::kTree);
    HTREEITEM selected = Next(tree, nullptr, TVGN_CARET);
    std::function<std::string(HTREEITEM)> walk = [&](HTREEITEM first) {
      std::string out;
      for (HTREEITEM item = first; item; item = Next(tree, item, TVGN_NEXT)) {
        if (!out.empty()) out += ",";
        out += Narrow(ItemText(tree, item));
        if (item == selected) out += "*";
        if (HTREEITEM child = Next(tree, item, TVGN_CHILD)) {
          const LRESULT state =
              SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
          out += std::string(state & TVIS_EXPANDED ? "" : "+") + "[" + walk(child) + "]";
        }
      }
      return out;
    };
    return walk(Next(tree, nullptr, TVGN_ROOT));
  }
  // Selects the item by its path of texts.
  void Select(std::vector<std::u16string> path) {
    HWND tree = Item(CReader_ActionsPage::kTree);
    HTREEITEM item = Next(tree, nullptr, TVGN_ROOT);
    for (size_t level = 0; level < path.size(); ++level) {
      while (item && ItemText(tree, item) != path[level]) item = Next(tree, item, TVGN_NEXT);
      ASSERT_NE(item, nullptr) << Narrow(path[level]);
      if (level + 1 < path.size()) item = Next(tree, item, TVGN_CHILD);
    }
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
  std::string Buttons() {
    std::string out;
    for (int id : {CReader_ActionsPage::kAdd, CReader_ActionsPage::kUp, CReader_ActionsPage::kDown,
                   CReader_ActionsPage::kEdit, CReader_ActionsPage::kDelete})
      out += IsWindowEnabled(Item(id)) ? "1" : "0";
    return out;
  }
  void Press(int id) {
    SendMessageW(page->GetWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(id)));
  }

  UiSession ui;
  app_test::AppFixture f;
  HWND main = nullptr;
  app_test::FakeDocument document;
  CReader_CompiledResData res{baseannot_pack()};
  CReader_ResourcePack* pack = nullptr;
  std::vector<std::string> log;
  RecordingProvider link_provider{{0}, &log};
  RecordingProvider page_provider{{4, 5, 6, 7}, &log};
  std::unique_ptr<CReader_PropertyBoxWnd> box;
  std::unique_ptr<CReader_ActionsPage> page;
  TestSource* links = nullptr;
  TestSource* pages = nullptr;
};

TEST_F(ActionsPageTest, PageDescribesItselfAndAppliesToItsKinds) {
  EXPECT_EQ(std::u16string(page->GetTitle()), u"Actions");
  EXPECT_EQ(std::u16string(page->GetName()), u"Actions");
  EXPECT_EQ(page->GetOrder(), 10);
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(link_provider.host, box.get());
  struct Case {
    int32_t kind;
    std::vector<std::u16string> kinds;
    int32_t applies;
  } cases[] = {
      {0, {u"Link "}, 1},
      {0, {u"Link"}, 1},
      {0, {u"Screen Movie"}, 1},
      {0, {u"Screen Image"}, 1},
      {0, {u"Screen "}, 1},
      {0, {u"Widget Text"}, 1},
      {0, {u"Square "}, 0},
      {0, {u"Link ", u"Link x"}, 0},
      {0, {}, 0},
      {1, {}, 1},
      {2, {}, 1},
      {3, {u"Link "}, 0},
  };
  for (const Case& c : cases) {
    TestSource source;
    source.kinds = c.kinds;
    EXPECT_EQ(page->AppliesTo(c.kind, &source), c.applies) << c.kind;
  }
}

TEST_F(ActionsPageTest, ListsFollowTheProviderOfTheKind) {
  box->Show(0);
  ASSERT_EQ(box->GetCurrentPage(), page.get());
  EXPECT_EQ(List(CReader_ActionsPage::kTriggerList), (std::vector<std::u16string>{u"Mouse Up"}));
  EXPECT_EQ(
      List(CReader_ActionsPage::kTypeList),
      (std::vector<std::u16string>{u"Go to a page view", u"Open/execute a file", u"Open a web link",
                                   u"Show/hide a field", u"Execute a menu item", u"Submit a form",
                                   u"Reset a form", u"Import form data", u"Run a JavaScript"}));
  EXPECT_EQ(SendMessageW(Item(CReader_ActionsPage::kTypeList), CB_GETITEMDATA, 2, 0), 3);
  box->Update(2);
  EXPECT_EQ(box->GetCurrentPage(), page.get());
  EXPECT_EQ(List(CReader_ActionsPage::kTriggerList),
            (std::vector<std::u16string>{u"Page Visible", u"Page Invisible", u"Page Open",
                                         u"Page Close"}));
  EXPECT_EQ(SendMessageW(Item(CReader_ActionsPage::kTriggerList), CB_GETITEMDATA, 3, 0), 7);
}

TEST_F(ActionsPageTest, TreeAndCommands) {
  // A provider that accepts Mouse Down too.
  RecordingProvider both{{0, 1}, &log};
  both.Add(0, 3, "X", {u"URL: a"});
  both.Add(0, 9, "Y", {u"l1", u"l2"});
  both.Add(1, 1, "Z");
  page->SetActionProvider(0, &both);
  box->Show(0);
  EXPECT_EQ(Tree(),
            "Mouse Up*[Open a web link[URL: a],Run a JavaScript[l1,l2]],Mouse Down[Go to a page "
            "view]");
  EXPECT_EQ(Buttons(), "10001");
  Select({u"Mouse Up", u"Run a JavaScript"});
  EXPECT_EQ(Buttons(), "11011");
  Select({u"Mouse Up", u"Run a JavaScript", u"l2"});
  EXPECT_EQ(Buttons(), "10000");

  Select({u"Mouse Up", u"Run a JavaScript"});
  Press(CReader_ActionsPage::kUp);
  EXPECT_EQ(log.back(), "up 0/3/X 0/9/Y");
  EXPECT_EQ(Tree(),
            "Mouse Up[Run a JavaScript*[l1,l2],Open a web link[URL: a]],Mouse Down[Go to a page "
            "view]");
  EXPECT_EQ(GetFocus(), Item(CReader_ActionsPage::kTree));
  Press(CReader_ActionsPage::kDown);
  EXPECT_EQ(log.back(), "down 0/9/Y 0/3/X");
  EXPECT_EQ(Tree(),
            "Mouse Up[Open a web link[URL: a],Run a JavaScript*[l1,l2]],Mouse Down[Go to a page "
            "view]");
  Press(CReader_ActionsPage::kEdit);
  EXPECT_EQ(log.back(), "edit 0/9/Y");
  EXPECT_NE(Tree().find("Run a JavaScript*"), std::string::npos);

  // Delete keeps the previous sibling selected; the whole trigger goes
  // from its trigger item, selecting the one before it.
  Press(CReader_ActionsPage::kDelete);
  EXPECT_EQ(log.back(), "delete 0/9/Y");
  EXPECT_EQ(Tree(), "Mouse Up[Open a web link*[URL: a]],Mouse Down[Go to a page view]");
  Select({u"Mouse Down"});
  Press(CReader_ActionsPage::kDelete);
  EXPECT_EQ(log.back(), "delete 1/0/-");
  EXPECT_EQ(Tree(), "Mouse Up*[Open a web link[URL: a]]");

  // Add with the two lists' choices.
  SendMessageW(Item(CReader_ActionsPage::kTypeList), CB_SETCURSEL, 8, 0);
  Press(CReader_ActionsPage::kAdd);
  EXPECT_EQ(log.back(), "add 0/9/-");
  EXPECT_EQ(Tree(), "Mouse Up*[Open a web link[URL: a],Run a JavaScript]");

  // A refused change leaves the tree as it was.
  both.answer = 0;
  Select({u"Mouse Up", u"Open a web link"});
  Press(CReader_ActionsPage::kEdit);
  EXPECT_EQ(log.back(), "edit 0/3/X");
  EXPECT_NE(Tree().find("Open a web link*"), std::string::npos);
  // Double click on the selected action edits it.
  HWND tree = Item(CReader_ActionsPage::kTree);
  NMHDR header{tree, static_cast<UINT_PTR>(CReader_ActionsPage::kTree),
               static_cast<UINT>(NM_DBLCLK)};
  const size_t before = log.size();
  SendMessageW(page->GetWindow(), WM_NOTIFY, CReader_ActionsPage::kTree,
               reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(log.size(), before + 1);
}

TEST_F(ActionsPageTest, VariousActionsAndTheLastDelete) {
  link_provider.Add(0, 0, "");
  box->Show(0);
  EXPECT_EQ(Tree(), "Mouse Up*[Varias]");
  Select({u"Mouse Up", u"Varias"});
  // Add and Edit are off for differing actions; Delete stays.
  EXPECT_EQ(Buttons(), "00001");
  link_provider.list.clear();
  link_provider.Add(0, 3, "only");
  box->Update(0);
  page->Update();
  Select({u"Mouse Up", u"Open a web link"});
  Press(CReader_ActionsPage::kDelete);
  EXPECT_EQ(Tree(), "");
  EXPECT_EQ(Next(Item(CReader_ActionsPage::kTree), nullptr, TVGN_CARET), nullptr);
  EXPECT_EQ(Buttons(), "10000");
}

TEST_F(ActionsPageTest, EnterAndEscapeLeaveThePage) {
  box->Show(0);
  SetForegroundWindow(box->GetWindow());
  SetFocus(Item(CReader_ActionsPage::kTriggerList));
  ui.RunUntilIdle();
  SendMessageW(page->GetWindow(), WM_COMMAND, IDOK, 0);
  SendMessageW(page->GetWindow(), WM_COMMAND, IDCANCEL, 0);
  ui.Key(VK_RETURN);
  EXPECT_TRUE(IsWindow(page->GetWindow()));
  EXPECT_TRUE(IsWindowVisible(page->GetWindow()));
}

TEST_F(ActionsPageTest, SecondProviderOfAKindReplacesTheFirst) {
  RecordingProvider second{{0, 8}, &log};
  page->SetActionProvider(0, &second);
  EXPECT_EQ(second.host, box.get());
  EXPECT_EQ(page->GetActionProvider(0), &second);
  EXPECT_EQ(page->GetActionProvider(2), &page_provider);
  box->Show(0);
  EXPECT_EQ(List(CReader_ActionsPage::kTriggerList),
            (std::vector<std::u16string>{u"Mouse Up", u"On Receive Focus"}));
  // A kind without provider leaves the page alone.
  EXPECT_EQ(page->GetActionProvider(1), nullptr);
}

}  // namespace
}  // namespace actionspage_test
