// Random input through the manager delegate to a tree of every widget kind:
// nothing crashes, drawing keeps working and every reference comes back.
#include <gtest/gtest.h>

#include <random>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_combobox.h"
#include "xfa/widgets/library/cywl_datetimepicker.h"
#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_listitemstore.h"
#include "xfa/widgets/library/cywl_monthcalendar.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_picturebox.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace {

class Providers : public IYWL_CheckBoxDP, public IYWL_PictureBoxDP, public IYWL_MonthCalendarDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString& text) override {
    text = u"Caption";
    return 0;
  }
  KL_FLOAT GetBoxSize(CYWL_Widget*) override { return 13; }
  CKL_Bitmap* GetPicture(CYWL_Widget*) override { return &picture; }
  CKL_Bitmap* GetErrorPicture(CYWL_Widget*) override { return nullptr; }
  KL_INT32 GetRotation(CYWL_Widget*) override { return 90; }
  KL_INT32 GetFlipMode(CYWL_Widget*) override { return 1; }
  KL_INT32 GetScale(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = y = 1.5f;
    return 0;
  }
  KL_INT32 GetOffset(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = y = 2;
    return 0;
  }
  KL_INT32 GetCurDay(CYWL_Widget*) override { return 17; }
  KL_INT32 GetCurMonth(CYWL_Widget*) override { return 12; }
  KL_INT32 GetCurYear(CYWL_Widget*) override { return 2026; }
  CKL_Bitmap picture;
};

TEST(WidgetRobustnessTest, RandomMessagesThroughTheDelegate) {
  KL_EnsureGraphicsEngineForTests();
  KL_INT32 live_before = CYWL_Object::GetLiveCount();
  {
    TestApp app;
    Providers providers;
    ASSERT_TRUE(providers.picture.Create(20, 10, KL_DIB_Argb));
    providers.picture.Clear(0xff336699);
    CYWL_CheckBoxThemePart check_theme;
    CYWL_ScrollBarThemePart bar_theme;
    CYWL_PictureBoxThemePart picture_theme;
    CYWL_MonthCalendarThemePart calendar_theme;
    CYWL_ListBoxThemePart list_theme;
    CYWL_EditThemePart edit_theme;
    CYWL_ComboBoxThemePart combo_theme;
    CYWL_DateTimePickerThemePart picker_theme;
    edit_theme.Initialize();
    combo_theme.Initialize();
    picker_theme.Initialize();
    check_theme.Initialize();
    list_theme.Initialize();
    calendar_theme.Initialize();

    auto form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget());
    form->GetProperties()->rect = {0, 0, 400, 300};
    form->Initialize();
    std::vector<CKL_RefPtr<CYWL_Widget>> widgets;
    auto add = [&](CYWL_Widget* widget, CKL_RectF rect, IYWL_ThemeProvider* theme, void* provider,
                   KL_UINT32 styles, KL_UINT32 styles_ex) {
      auto holder = CKL_RefPtr<CYWL_Widget>::Adopt(widget);
      CYWL_WidgetProperties* p = widget->GetProperties();
      p->rect = rect;
      p->parent = form.Get();
      p->styles = styles;
      p->styles_ex = styles_ex;
      p->theme = theme;
      p->data_provider = provider;
      widget->Initialize();
      widget->Update();
      widgets.push_back(holder);
    };
    add(new CYWL_CheckBox(), {10, 10, 120, 20}, &check_theme,
        static_cast<IYWL_CheckBoxDP*>(&providers), YWL_STYLE_BORDER, YWL_CHECKBOX_3STATE | 0x1400);
    add(new CYWL_CheckBox(), {10, 40, 120, 20}, &check_theme,
        static_cast<IYWL_CheckBoxDP*>(&providers), 0, YWL_CHECKBOX_RADIO | 0x300);
    add(new CYWL_ScrollBar(form.Get()), {380, 0, 17, 300}, &bar_theme, nullptr, 0,
        YWL_SCROLLBAR_VERTICAL);
    add(new CYWL_ScrollBar(form.Get()), {0, 283, 380, 17}, &bar_theme, nullptr,
        YWL_STYLE_EDGE_SUNKEN, 0);
    add(new CYWL_PictureBox(), {150, 10, 60, 60}, &picture_theme,
        static_cast<IYWL_PictureBoxDP*>(&providers), YWL_STYLE_BORDER, 0);
    add(new CYWL_MonthCalendar(), {150, 80, 200, 160}, &calendar_theme,
        static_cast<IYWL_MonthCalendarDP*>(&providers), 0, 0);
    CYWL_WidgetProperties list_props;
    std::vector<CYWL_ListBox*> lists;
    for (KL_UINT32 styles_ex : {YWL_LISTBOX_MULTISELECT | YWL_LISTBOX_SHOWSCROLLBARS, 0u}) {
      auto* list = new CYWL_ListBox(list_props);
      for (int i = 0; i < 12; ++i) list->AddString(u"Item", i == 3);
      add(list, {10, 70 + 90.0f * lists.size(), 130, 80}, &list_theme, list->GetStore(),
          list->GetStyles(), styles_ex);
      lists.push_back(list);
    }
    // The widgets with popups and text: index 8 on.
    CYWL_WidgetProperties plain;
    std::vector<CYWL_EditImpl*> edits;
    auto* edit = new CYWL_Edit(plain);
    add(edit, {220, 10, 150, 60}, &edit_theme, nullptr, edit->GetStyles() | YWL_STYLE_VSCROLL,
        YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN | YWL_EDIT_VALIGN_CENTER);
    edits.push_back(edit);
    auto* line = new CYWL_Edit(plain);
    add(line, {220, 250, 150, 20}, &edit_theme, nullptr, line->GetStyles(), 0);
    edits.push_back(line);
    std::vector<CYWL_ComboBox*> combos;
    for (KL_UINT32 styles_ex : {0u, YWL_COMBOBOX_EDITABLE}) {
      auto* combo = new CYWL_ComboBox(plain);
      for (int i = 0; i < 8; ++i) combo->AddString(u"Choice");
      add(combo, {150, 245.0f + 20 * combos.size(), 120, 20}, &combo_theme, combo->GetStore(),
          combo->GetStyles(), styles_ex);
      combos.push_back(combo);
    }
    auto* picker = new CYWL_DateTimePicker(plain);
    add(picker, {10, 260, 130, 20}, &picker_theme, picker->GetDataProvider(), picker->GetStyles(),
        0);
    static_cast<CYWL_ScrollBar*>(widgets[2].Get())->SetRange(0, 100);
    static_cast<CYWL_ScrollBar*>(widgets[3].Get())->SetRange(0, 5);

    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(400, 300, KL_DIB_Argb, 0, 0), 0);
    CYWL_WidgetMgrDelegate* delegate = app.delegate();
    std::mt19937 random(176);
    auto any = [&](int n) { return static_cast<int>(random() % n); };
    std::vector<bool> inserted(widgets.size(), true);
    static constexpr KL_INT32 kCommands[] = {1, 2, 3, 4, 5, 6, 10, 11, 12};
    static constexpr KL_UINT32 kKeys[] = {YWL_VK_SPACE, YWL_VK_TAB, YWL_VK_UP,     YWL_VK_DOWN,
                                          YWL_VK_HOME,  YWL_VK_END, YWL_VK_LEFT,   YWL_VK_RIGHT,
                                          u'a',         8,          YWL_VK_DELETE, 13};
    static const char16_t* kTexts[] = {
        u"",           u"x",        u"Choice",
        u"two\nlines", u"2011-3-5", u"a much longer text than any field here can show"};
    for (int i = 0; i < 20000; ++i) {
      size_t w = any(static_cast<int>(widgets.size()));
      CYWL_Widget* widget = widgets[w].Get();
      switch (any(14)) {
        case 0:
        case 1:
        case 2: {
          CYWL_MsgMouse mouse;
          mouse.command = kCommands[any(9)];
          mouse.x = static_cast<KL_FLOAT>(any(440) - 20);
          mouse.y = static_cast<KL_FLOAT>(any(340) - 20);
          delegate->OnProcessMessageToForm(form.Get(), &mouse);
          break;
        }
        case 3: {
          CYWL_MsgKey key;
          key.command = 1 + any(3);
          key.key_code = kKeys[any(12)];
          key.flags = static_cast<KL_UINT32>(any(8));
          delegate->OnProcessMessageToForm(form.Get(), &key);
          break;
        }
        case 4: {
          CYWL_MsgSetFocus focus;
          focus.source = widgets[any(static_cast<int>(widgets.size()))].Get();
          focus.dest = widget;
          delegate->OnProcessMessageToForm(any(2) ? widget : focus.source, &focus);
          break;
        }
        case 5:
          widget->SetCapture(widget, any(2));
          break;
        case 6:
          widget->SetStates(YWL_STATE_INVISIBLE, any(2));
          break;
        case 7:
          if (inserted[w]) {
            widget->Finalize();
          } else {
            widget->GetProperties()->parent = form.Get();
            widget->Initialize();
            widget->Update();
          }
          inserted[w] = !inserted[w];
          break;
        case 8:
        case 9: {
          CYWL_ListBox* list = lists[any(2)];
          int n = list->GetStore()->Count();
          int what = any(20);
          if (what == 0)
            list->DeleteAll();
          else if (what < 10)
            list->DeleteItem(any(n + 2) - 1);
          else
            list->AddString(u"Added", any(2));
          list->Update();
          break;
        }
        case 10: {
          const char16_t* text = kTexts[any(6)];
          switch (any(4)) {
            case 0:
              edits[any(2)]->SetText(text);
              break;
            case 1:
              combos[any(2)]->SetEditText(text);
              break;
            case 2:
              picker->SetEditText(text);
              break;
            default:
              combos[any(2)]->SetCurSel(any(12) - 2);
              break;
          }
          break;
        }
        case 11:
          if (any(2))
            combos[any(2)]->ShowDropDown(any(2));
          else
            picker->ShowMonthCalendar(any(2));
          break;
        case 12: {
          CYWL_ComboBox* combo = combos[any(2)];
          int what = any(10);
          if (what == 0)
            combo->DeleteAll();
          else if (what < 5)
            combo->DeleteItem(any(combo->GetStore()->Count() + 2) - 1);
          else
            combo->AddString(u"More");
          combo->Update();
          break;
        }
        case 13: {
          // A widget finalised while its popup is open, later brought back.
          size_t p = 10 + any(3);
          if (!inserted[p]) break;
          if (p == 12)
            picker->ShowMonthCalendar(true);
          else
            combos[p - 10]->ShowDropDown(true);
          widgets[p]->Finalize();
          inserted[p] = false;
          break;
        }
      }
      app.host.timers.Advance(static_cast<KL_UINT32>(any(300)));
      if (i % 100 == 99) {
        ASSERT_EQ(delegate->OnDrawWidget(form.Get(), &graphics, nullptr), 0);
      }
    }
    for (size_t w = 0; w < widgets.size(); ++w) {
      if (inserted[w]) widgets[w]->Finalize();
      EXPECT_EQ(widgets[w]->GetRefCount(), 1);
    }
    form->Finalize();
    widgets.clear();
    form.Reset();
    CYWL_ThemePart::FreeSharedResources();
  }
  EXPECT_EQ(CYWL_Object::GetLiveCount(), live_before);
}

}  // namespace
