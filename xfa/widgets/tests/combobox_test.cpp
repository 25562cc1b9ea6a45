// The combo box: its drop-down list, matching typed text against the items,
// the keys, focus and what it draws; sequences of mouse and key messages
// give tables of events, current items, edit texts and open lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_combobox.h"
#include "xfa/widgets/library/cywl_listitemstore.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace {

class ComboTheme : public CYWL_ComboBoxThemePart {
 public:
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    backgrounds.push_back({params->part, params->states});
    return CYWL_ComboBoxThemePart::DrawBackground(params);
  }
  KL_INT32 DrawText(CYWL_ThemeText* params) override {
    texts.push_back(
        std::u16string(static_cast<const char16_t*>(params->text), params->text.GetLength()));
    return CYWL_ComboBoxThemePart::DrawText(params);
  }
  std::vector<std::pair<KL_INT32, KL_UINT32>> backgrounds;
  std::vector<std::u16string> texts;
};

// Records the combo box's events as letters: D drop-down, C close-up,
// S selection changed.
class EventLog : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    switch (event->GetClassID()) {
      case YWL_CLASSID_EVTDROPDOWN:
        log += "D";
        break;
      case YWL_CLASSID_EVTCLOSEUP:
        log += "C";
        break;
      case YWL_CLASSID_EVTSELECTCHANGED:
        log += "S";
        break;
      default:
        break;
    }
    return 1;
  }
  std::string log;
};

// A combo box of five items at (10, 200) in a top-level form; a one-pixel
// border around a 120 x 20 client area whose last 17 pixels are the button.
struct Combo {
  explicit Combo(KL_UINT32 styles_ex) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    for (const char16_t* name : {u"Apple", u"Banana", u"Blueberry", u"Cherry", u"Date"})
      items.Append(name, 0);
    CYWL_WidgetProperties form_props;
    form_props.rect = {0, 0, 400, 400};
    form_props.styles = YWL_STYLE_POPUP;
    form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget(form_props, nullptr));
    form->Initialize();
    log = CKL_RefPtr<EventLog>::Adopt(new EventLog());
    log->Initialize();
    log->RegisterEventTarget();
    CYWL_WidgetProperties props;
    props.rect = {10, 200, 122, 22};
    props.styles = YWL_STYLE_BORDER;
    props.styles_ex = styles_ex;
    props.parent = form.Get();
    props.theme = &theme;
    props.data_provider = static_cast<IYWL_ListBoxDP*>(&items);
    combo = CKL_RefPtr<CYWL_ComboBoxImpl>::Adopt(new CYWL_ComboBoxImpl(props, nullptr));
    combo->Initialize();
    combo->Update();
  }
  ~Combo() {
    log->UnregisterEventTarget();
    combo->Finalize();
    log->Finalize();
    form->Finalize();
  }
  void Mouse(CYWL_Widget* to, KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    delegate->OnProcessMessageToForm(to, &mouse);
  }
  void Key(KL_INT32 command, KL_UINT32 code) {
    CYWL_MsgKey key;
    key.command = command;
    key.key_code = code;
    delegate->OnProcessMessageToForm(combo.Get(), &key);
  }
  // Runs a sequence: B click on the button, F click on the field, mN move
  // over list item N, rN release there, M move onto the button from the
  // list, R release on the button through the list, P press outside the
  // list, U/D keys Up/Down, u/d Up/Down in the open list, E Enter in the
  // list, cX the character X, f focus in, o focus out.
  void Run(const std::string& steps) {
    CYWL_ComboList* list = combo->GetListPart();
    auto item_y = [](char n) { return 1 + 20 * (n - '0') + 10.0f; };
    for (size_t i = 0; i < steps.size(); ++i) {
      char s = steps[i];
      switch (s) {
        case 'B':
          Mouse(combo.Get(), YWL_MOUSE_LBUTTONDOWN, 110, 10);
          Mouse(combo.Get(), YWL_MOUSE_LBUTTONUP, 110, 10);
          break;
        case 'F':
          Mouse(combo.Get(), YWL_MOUSE_LBUTTONDOWN, 20, 10);
          Mouse(combo.Get(), YWL_MOUSE_LBUTTONUP, 20, 10);
          break;
        case 'm':
          Mouse(list, YWL_MOUSE_MOVE, 20, item_y(steps[++i]));
          break;
        case 'r':
          Mouse(list, YWL_MOUSE_LBUTTONUP, 20, item_y(steps[++i]));
          break;
        case 'M':
        case 'R': {
          // The button in list coordinates.
          CKL_RectF lr = list->GetProperties()->rect;
          KL_FLOAT x = 10 + 110 - lr.left;
          KL_FLOAT y = 200 + 10 - lr.top;
          Mouse(list, s == 'M' ? YWL_MOUSE_MOVE : YWL_MOUSE_LBUTTONUP, x, y);
          break;
        }
        case 'P':
          Mouse(list, YWL_MOUSE_LBUTTONDOWN, -50, -50);
          break;
        case 'U':
        case 'D':
          Key(YWL_KEY_DOWN, s == 'U' ? YWL_VK_UP : YWL_VK_DOWN);
          break;
        case 'u':
        case 'd':
        case 'E': {
          CYWL_MsgKey key;
          key.command = YWL_KEY_DOWN;
          key.key_code = s == 'u' ? YWL_VK_UP : s == 'd' ? YWL_VK_DOWN : YWL_VK_RETURN;
          key.dest = list;
          list->ProcessMessage(&key);
          break;
        }
        case 'c':
          Key(YWL_KEY_CHAR, static_cast<KL_UINT32>(steps[++i]));
          break;
        case 'f':
        case 'o': {
          CYWL_MsgSetFocus focus;
          (s == 'f' ? focus.dest : focus.source) = combo.Get();
          delegate->OnProcessMessageToForm(combo.Get(), &focus);
          break;
        }
        default:
          FAIL() << "bad step " << s;
      }
    }
  }
  std::string EditText() {
    CKL_WideString text;
    if (combo->GetEditText(text) < 0) return "<none>";
    return std::string(static_cast<const char16_t*>(text),
                       static_cast<const char16_t*>(text) + text.GetLength());
  }

  CYWL_WidgetMgrDelegate* delegate = XFA_GetYWLApp()->GetWidgetMgr()->GetDelegate();
  ComboTheme theme;
  CYWL_ListItemStore items;
  CKL_RefPtr<CYWL_Widget> form;
  CKL_RefPtr<EventLog> log;
  CKL_RefPtr<CYWL_ComboBoxImpl> combo;
};

TEST(ComboBoxTest, Sequences) {
  TestApp app;
  struct Case {
    const char* name;
    KL_UINT32 styles_ex;
    std::string steps;
    std::string events;
    KL_INT32 cur_sel;
    std::string edit_text;
    bool open;
  } cases[] = {
      {"field click opens", 0, "F", "D", -1, "<none>", true},
      {"choose by moving and releasing", 0, "Fm2r2", "DSC", 2, "Blueberry", false},
      {"release without a move chooses nothing", 0, "Fr2", "D", -1, "<none>", true},
      {"release on the button without a move keeps it open", 0, "FR", "D", -1, "<none>", true},
      {"press outside closes", 0, "FP", "DC", -1, "<none>", false},
      {"moved, released outside the items", 0, "Fm1r7", "DC", -1, "<none>", false},
      {"a second click lands on the list's capture and closes", 0, "FF", "DC", -1, "<none>", false},
      {"Enter closes", 0, "FdE", "DSC", 0, "Apple", false},
      {"keys in the open list choose", 0, "Fm3r3Fdd", "DSCDSS", 4, "Date", true},
      {"up on the first stays", 0, "Fm0r0u", "DSCS", 0, "Apple", false},
      {"keys without a list: down from none", 0, "fD", "", 0, "Apple", false},
      {"down on the last does nothing", 0, "fDDDDDD", "", 4, "Date", false},
      {"up on the first does nothing", 0, "fDU", "", 0, "Apple", false},
      {"editable: the field does not open", YWL_COMBOBOX_EDITABLE, "F", "", -1, "", false},
      {"editable: button opens", YWL_COMBOBOX_EDITABLE, "B", "D", -1, "<none>", true},
      {"editable: choose fills the edit", YWL_COMBOBOX_EDITABLE, "Bm3r3", "DSC", 3, "Cherry",
       false},
      {"editable: down without a match", YWL_COMBOBOX_EDITABLE, "fcxD", "", 0, "Apple", false},
      {"editable: down on a prefix match", YWL_COMBOBOX_EDITABLE, "fcBD", "", 1, "Banana", false},
      {"editable: down on an exact match", YWL_COMBOBOX_EDITABLE, "fcBDD", "", 2, "Blueberry",
       false},
      {"editable: & and ( are characters", YWL_COMBOBOX_EDITABLE, "fc&c(", "", -1, "&(", false},
      {"editable: button matches the typed text", YWL_COMBOBOX_EDITABLE, "fcCB", "D", 3, "Cherry",
       true},
  };
  for (const Case& c : cases) {
    Combo combo(c.styles_ex);
    combo.Run(c.steps);
    EXPECT_EQ(combo.log->log, c.events) << c.name;
    EXPECT_EQ(combo.combo->GetCurSel(), c.cur_sel) << c.name;
    EXPECT_EQ(combo.EditText(), c.edit_text) << c.name;
    EXPECT_EQ(combo.combo->IsDropDownShown(), c.open) << c.name;
  }
}

TEST(ComboBoxTest, DropDownPlacementAndCapture) {
  TestApp app;
  Combo c(0);
  c.combo->SetCurSel(1);
  c.Run("F");
  CYWL_ComboList* list = c.combo->GetListPart();
  ASSERT_TRUE(list->IsVisible());
  // As wide as the combo box at least, as tall as its items, and the
  // current item selected.
  const CKL_RectF& r = list->GetProperties()->rect;
  EXPECT_GE(r.width, 122);
  EXPECT_EQ(r.height, 5 * 20 + 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(list->GetSelIndex(0), 1);
  EXPECT_EQ(app.mgr()->GetCapture(), list);
  EXPECT_TRUE(list->IsNoMoveYet());
  c.Run("m3");
  EXPECT_FALSE(list->IsNoMoveYet());
  EXPECT_EQ(list->GetSelIndex(0), 3);
  c.Run("P");
  EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
  EXPECT_TRUE(list->IsNoMoveYet());
  EXPECT_FALSE(c.combo->IsButtonPressed());
  // Before any move inside the list, moves and the release reach the
  // combo box's button.
  c.Mouse(c.combo.Get(), YWL_MOUSE_LBUTTONDOWN, 20, 10);
  EXPECT_EQ(c.combo->GetButtonState(), 2);
  EXPECT_TRUE(c.combo->IsButtonPressed());
  c.Run("M");
  EXPECT_EQ(c.combo->GetButtonState(), 2);
  c.Run("R");
  EXPECT_EQ(c.combo->GetButtonState(), 1);
  EXPECT_FALSE(c.combo->IsButtonPressed());
  EXPECT_TRUE(list->IsVisible());
}

TEST(ComboBoxTest, OperationsAndAlignment) {
  TestApp app;
  {
    Combo c(0);
    // No edit part: the forwarding operations refuse.
    EXPECT_EQ(c.combo->SetEditText(u"x"), -1);
    EXPECT_EQ(c.combo->GetEditTextLength(), -1);
    EXPECT_EQ(c.combo->SetEditLimit(3), -1);
    EXPECT_EQ(c.combo->GetEditLimit(), -1);
    EXPECT_EQ(c.combo->EditDoClipboard(2), -1);
    EXPECT_EQ(c.combo->EditUndo({}), 0);
    KL_INT32 start = 0;
    EXPECT_EQ(c.combo->GetEditSelRange(0, start), -1);
    // SetCurSel range checks, and no event.
    struct {
      KL_INT32 index;
      KL_INT32 expect;
    } sel[] = {{2, 2}, {5, -1}, {-3, -1}, {4, 4}};
    for (auto s : sel) {
      c.combo->SetCurSel(s.index);
      EXPECT_EQ(c.combo->GetCurSel(), s.expect) << s.index;
    }
    EXPECT_EQ(c.log->log, "");
    EXPECT_EQ(c.EditText(), "Date");
    CKL_RectF rect;
    ASSERT_EQ(c.combo->GetWidgetRect(rect, true), 0);
    EXPECT_EQ(rect.width, 100 + 17 + 2);
    EXPECT_EQ(rect.height, 16 + 2);
  }
  {
    Combo c(YWL_COMBOBOX_EDITABLE | YWL_COMBOBOX_EDIT_HRIGHT | YWL_COMBOBOX_EDIT_VCENTER |
            YWL_COMBOBOX_EDIT_DISTRIBUTED | YWL_COMBOBOX_LIST_CENTER);
    CYWL_ComboEdit* edit = c.combo->GetEditPart();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetStylesEx() & YWL_EDIT_ALIGN_MASK,
              YWL_EDIT_HALIGN_RIGHT | YWL_EDIT_VALIGN_CENTER | YWL_EDIT_DISTRIBUTED);
    CKL_RectF er = edit->GetProperties()->rect;
    EXPECT_EQ(er.width, 120 - 17);
    c.Run("B");
    EXPECT_EQ(c.combo->GetListPart()->GetStylesEx() & YWL_LISTBOX_ALIGN_MASK, 0x30u);
    c.Run("P");
    c.combo->SetCurSel(1);
    EXPECT_EQ(c.EditText(), "Banana");
    c.combo->SetCurSel(9);
    EXPECT_EQ(c.EditText(), "");
    EXPECT_EQ(c.combo->SetEditText(u"Cher"), 0);
    EXPECT_EQ(c.combo->SetEditSelRange(1, 2), 0);
    KL_INT32 start = 0;
    EXPECT_EQ(c.combo->GetEditSelRange(0, start), 2);
    EXPECT_EQ(start, 1);
    // Removing the editable style hides the edit part; adding it shows it.
    c.combo->ModifyStylesEx(0, YWL_COMBOBOX_EDITABLE);
    EXPECT_FALSE(edit->IsVisible());
    c.combo->ModifyStylesEx(YWL_COMBOBOX_EDITABLE, 0);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_EQ(c.combo->GetEditPart(), edit);
  }
  {
    // Adding the style to a plain combo box makes the edit part.
    Combo c(0);
    EXPECT_EQ(c.combo->GetEditPart(), nullptr);
    c.combo->ModifyStylesEx(YWL_COMBOBOX_EDITABLE, 0);
    EXPECT_NE(c.combo->GetEditPart(), nullptr);
  }
}

TEST(ComboBoxTest, FocusAndDrawing) {
  TestApp app;
  {
    Combo c(YWL_COMBOBOX_EDITABLE);
    c.combo->SetCurSel(3);
    c.Run("f");
    CYWL_ComboEdit* edit = c.combo->GetEditPart();
    EXPECT_TRUE(c.combo->GetStates() & YWL_STATE_FOCUSED);
    EXPECT_TRUE(edit->GetStates() & YWL_STATE_FOCUSED);
    KL_INT32 start = 0;
    EXPECT_EQ(c.combo->GetEditSelRange(0, start), 6);
    c.Run("o");
    EXPECT_FALSE(c.combo->GetStates() & YWL_STATE_FOCUSED);
    EXPECT_FALSE(edit->GetStates() & YWL_STATE_FOCUSED);
    EXPECT_EQ(edit->CountSelRanges(), 0);
  }
  {
    Combo c(0);
    c.combo->SetCurSel(2);
    c.Run("f");
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(200, 60, KL_DIB_Argb, 0, 0), 0);
    ASSERT_EQ(c.combo->DrawWidget(&graphics, nullptr), 0);
    // Field (focused with an item), its text, then the button.
    std::vector<std::pair<KL_INT32, KL_UINT32>> expect = {{3, 4}, {4, 0}};
    std::vector<std::pair<KL_INT32, KL_UINT32>> parts;
    for (auto& b : c.theme.backgrounds)
      if (b.first == 3 || b.first == 4) parts.push_back(b);
    EXPECT_EQ(parts, expect);
    ASSERT_EQ(c.theme.texts.size(), 1u);
    EXPECT_EQ(c.theme.texts[0], u"Blueberry");
    EXPECT_EQ(c.combo->DrawWidget(nullptr, nullptr), -1);
  }
}

// A host that leaves the focus to the library.
class LibraryFocusHost : public FakeHost {
 public:
  CYWL_WidgetMgrAdapter* GetWidgetMgrAdapter(CYWL_WidgetMgrDelegate* delegate) override {
    delegate->SetCapability(0);
    return &adapter;
  }
};

TEST(ComboBoxTest, ClosingGivesTheFocusBack) {
  LibraryFocusHost host;
  CYWL_App app(&host);
  app.GetObject()->Initialize();
  XFA_SetYWLApp(&app);
  for (const char* steps : {"FP", "Fm1r1", "FdE"}) {
    Combo c(0);
    c.Run("F");
    EXPECT_EQ(app.GetWidgetMgr()->GetFocus(), c.combo->GetListPart()) << steps;
    c.Run(std::string(steps).substr(1));
    EXPECT_FALSE(c.combo->IsDropDownShown()) << steps;
    EXPECT_EQ(app.GetWidgetMgr()->GetFocus(), c.combo.Get()) << steps;
  }
  app.GetObject()->Finalize();
  XFA_SetYWLApp(nullptr);
}

}  // namespace

namespace {

TEST(ComboBoxTest, BuiltInItems) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  ComboTheme theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 122, 22};
  props.theme = &theme;
  auto combo = CKL_RefPtr<CYWL_ComboBox>::Adopt(new CYWL_ComboBox(props));
  EXPECT_EQ(combo->GetStyles() & CYWL_ComboBox::kConstructionStyles,
            CYWL_ComboBox::kConstructionStyles);
  for (const char16_t* name : {u"one", u"two", u"three", u"four", u"five"})
    EXPECT_EQ(combo->AddString(name), 1);
  combo->Initialize();
  combo->Update();
  combo->SetCurSel(4);
  EXPECT_EQ(combo->GetCurSel(), 4);
  // Deleting leaves the current selection, here past the end; what reads
  // it finds nothing there.
  EXPECT_EQ(combo->DeleteItem(1), 1);
  EXPECT_EQ(combo->DeleteItem(9), 1);
  EXPECT_EQ(combo->GetStore()->Count(), 4);
  EXPECT_EQ(combo->GetCurSel(), 4);
  CKL_WideString text(u"kept");
  EXPECT_EQ(combo->GetItemText(4, text), -1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"kept");
  EXPECT_EQ(combo->GetItemText(1, text), 0);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"three");
  CKL_WideString shown;
  EXPECT_EQ(combo->GetEditText(shown), -1);
  combo->SetCurSel(4);
  EXPECT_EQ(combo->GetCurSel(), -1);
  // The list opens over what is left.
  combo->SetCurSel(3);
  combo->ShowDropDown(true);
  EXPECT_EQ(combo->GetListPart()->GetSelIndex(0), 3);
  combo->ShowDropDown(false);
  EXPECT_EQ(combo->DeleteAll(), 1);
  EXPECT_EQ(combo->GetStore()->Count(), 0);
  combo->Finalize();
}

}  // namespace
