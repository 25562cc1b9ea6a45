// The painters drawn through their widgets, compared with golden PNGs in
// tests/data/golden. Run tests/data/make_goldens.sh to write them again
// (then look at every image before committing it).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_combobox.h"
#include "xfa/widgets/library/cywl_datetimepicker.h"
#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_listitemstore.h"
#include "xfa/widgets/library/cywl_monthcalendar.h"
#include "xfa/widgets/library/cywl_picturebox.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace golden_test {

namespace {

std::string GoldenPath(const char* name) {
  return std::string(PAGORY_TEST_DATA) + "/golden/" + name + ".png";
}

// Compares the canvas with the golden image, or writes it when asked to.
void ExpectGolden(CKL_Graphics& graphics, const char* name) {
  CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
  int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  std::vector<KL_UINT32> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * w], bitmap->GetBuffer() + y * bitmap->GetPitch(),
                static_cast<size_t>(w) * 4);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.format = PNG_FORMAT_BGRA;
  std::string path = GoldenPath(name);
  if (std::getenv("PAGORY_UPDATE_GOLDENS")) {
    png.width = w;
    png.height = h;
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
    return;
  }
  ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << "missing " << path;
  png.format = PNG_FORMAT_BGRA;
  ASSERT_EQ(static_cast<int>(png.width), w);
  ASSERT_EQ(static_cast<int>(png.height), h);
  std::vector<KL_UINT32> golden(static_cast<size_t>(w) * h);
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, golden.data(), 0, nullptr));
  int differing = 0;
  for (size_t i = 0; i < golden.size(); ++i) differing += golden[i] != pixels[i];
  EXPECT_EQ(differing, 0) << name << ": first difference at pixel " << [&] {
    for (size_t i = 0; i < golden.size(); ++i)
      if (golden[i] != pixels[i]) return static_cast<long>(i);
    return -1L;
  }();
}

class Providers : public IYWL_CheckBoxDP, public IYWL_PictureBoxDP, public IYWL_MonthCalendarDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString& text) override {
    text = caption;
    return 0;
  }
  KL_FLOAT GetBoxSize(CYWL_Widget*) override { return 13; }
  CKL_Bitmap* GetPicture(CYWL_Widget*) override { return &picture; }
  CKL_Bitmap* GetErrorPicture(CYWL_Widget*) override { return nullptr; }
  KL_INT32 GetRotation(CYWL_Widget*) override { return rotation; }
  KL_INT32 GetFlipMode(CYWL_Widget*) override { return flip; }
  KL_INT32 GetScale(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = y = 2;
    return 0;
  }
  KL_INT32 GetOffset(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = y = 0;
    return 0;
  }
  KL_INT32 GetCurDay(CYWL_Widget*) override { return 5; }
  KL_INT32 GetCurMonth(CYWL_Widget*) override { return 3; }
  KL_INT32 GetCurYear(CYWL_Widget*) override { return 2011; }
  CKL_WideString caption;
  CKL_Bitmap picture;
  KL_INT32 rotation = 0, flip = 0;
};

// Every shape and mark of the check box in every drawn state, both schemes:
// rows are shape x scheme, columns mark x state.
TEST(WidgetGoldenTest, CheckBoxes) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  Providers providers;
  CYWL_CheckBoxThemePart theme;
  theme.Initialize();
  static constexpr KL_UINT32 kMarks[] = {0, 0x400, 0x800, 0xc00, 0x1000, 0x1400};
  // unchecked, checked, neutral, hovered checked, pressed, disabled checked
  static constexpr KL_UINT32 kStates[] = {0,
                                          YWL_CHECKBOX_CHECKED,
                                          YWL_CHECKBOX_NEUTRAL,
                                          YWL_CHECKBOX_CHECKED | YWL_CHECKBOX_HOVERED,
                                          YWL_CHECKBOX_PRESSED,
                                          YWL_CHECKBOX_CHECKED | YWL_STATE_DISABLED};
  constexpr int kCell = 16;
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(6 * 6 * kCell, 8 * kCell, KL_DIB_Argb, 0, 0), 0);
  for (KL_UINT32 scheme = 0; scheme < 2; ++scheme) {
    theme.SetThemeID(nullptr, scheme, false);
    for (KL_UINT32 shape = 0; shape < 4; ++shape) {
      for (int m = 0; m < 6; ++m) {
        for (int s = 0; s < 6; ++s) {
          auto box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox());
          box->GetProperties()->rect = {0, 0, 14, 14};
          box->GetProperties()->styles = 0;
          box->GetProperties()->styles_ex = (shape << 8) | kMarks[m] | YWL_CHECKBOX_3STATE;
          box->GetProperties()->states = kStates[s];
          box->SetThemeProvider(&theme);
          box->SetDataProvider(static_cast<IYWL_CheckBoxDP*>(&providers));
          box->Update();
          CKL_Matrix at(1, 0, 0, 1, static_cast<KL_FLOAT>((m * 6 + s) * kCell + 1),
                        static_cast<KL_FLOAT>((scheme * 4 + shape) * kCell + 1));
          box->DrawWidget(&graphics, &at);
        }
      }
    }
  }
  theme.SetThemeID(nullptr, 0, false);
  ExpectGolden(graphics, "checkboxes");
  CYWL_ThemePart::FreeSharedResources();
}

TEST(WidgetGoldenTest, ScrollBarsPictureAndCalendar) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  Providers providers;
  ASSERT_TRUE(providers.picture.Create(12, 8, KL_DIB_Argb));
  providers.picture.Clear(0xff3060c0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      reinterpret_cast<KL_UINT32*>(providers.picture.GetBuffer() +
                                   y * providers.picture.GetPitch())[x] = 0xffe04020;
  CYWL_ScrollBarThemePart bar_theme;
  CYWL_PictureBoxThemePart picture_theme;
  CYWL_MonthCalendarThemePart calendar_theme;
  calendar_theme.Initialize();

  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(330, 200, KL_DIB_Argb, 0, 0), 0);
  // A vertical bar with its thumb pressed and a disabled horizontal one.
  auto vertical = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar());
  vertical->GetProperties()->rect = {0, 0, 17, 160};
  vertical->GetProperties()->styles = 0;
  vertical->GetProperties()->styles_ex = YWL_SCROLLBAR_VERTICAL;
  vertical->SetThemeProvider(&bar_theme);
  vertical->SetRange(0, 100);
  vertical->SetTrackPos(30);
  vertical->Update();
  vertical->Initialize();
  CYWL_MsgMouse press;
  press.command = YWL_MOUSE_LBUTTONDOWN;
  const CKL_RectF& thumb = vertical->GetPartRect(CYWL_ScrollBar::kThumb);
  press.x = 8;
  press.y = thumb.top + 2;
  vertical->ProcessMessage(&press);
  vertical->DrawWidget(&graphics, nullptr);
  auto horizontal = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar());
  horizontal->GetProperties()->rect = {0, 0, 300, 17};
  horizontal->GetProperties()->styles = 0;
  horizontal->GetProperties()->states = YWL_STATE_DISABLED;
  horizontal->SetThemeProvider(&bar_theme);
  horizontal->SetRange(0, 10);
  horizontal->SetTrackPos(10);
  horizontal->Update();
  CKL_Matrix below(1, 0, 0, 1, 20, 175);
  horizontal->DrawWidget(&graphics, &below);

  auto picture = CKL_RefPtr<CYWL_PictureBox>::Adopt(new CYWL_PictureBox());
  picture->GetProperties()->rect = {0, 0, 40, 40};
  picture->GetProperties()->styles = YWL_STYLE_BORDER;
  picture->SetThemeProvider(&picture_theme);
  picture->SetDataProvider(static_cast<IYWL_PictureBoxDP*>(&providers));
  providers.flip = 3;
  picture->Update();
  CKL_Matrix beside(1, 0, 0, 1, 25, 5);
  picture->DrawWidget(&graphics, &beside);

  auto calendar = CKL_RefPtr<CYWL_MonthCalendar>::Adopt(new CYWL_MonthCalendar());
  calendar->GetProperties()->rect = {0, 0, 200, 160};
  calendar->GetProperties()->styles = 0;
  calendar->SetThemeProvider(&calendar_theme);
  calendar->SetDataProvider(static_cast<IYWL_MonthCalendarDP*>(&providers));
  calendar->Update();
  calendar->SetSelect(2011, 3, 10);
  CKL_Matrix right(1, 0, 0, 1, 75, 5);
  calendar->DrawWidget(&graphics, &right);
  ExpectGolden(graphics, "scrollbars_picture_calendar");
  vertical->Finalize();
  CYWL_ThemePart::FreeSharedResources();
}

// The list box hands its theme to its scroll bars; this one paints each by
// its own part.
class ListAndBarTheme : public CYWL_ListBoxThemePart {
 public:
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    if (params && params->widget && params->widget->GetClassID() == YWL_CLASSID_SCROLLBAR)
      return bars.DrawBackground(params);
    return CYWL_ListBoxThemePart::DrawBackground(params);
  }
  CYWL_ScrollBarThemePart bars;
};

// A focused multiple-selection list box with both bars scrolled a little:
// the manager draws the list and its bars.
TEST(WidgetGoldenTest, ListBox) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  ListAndBarTheme theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 120, 100};
  props.styles_ex = YWL_LISTBOX_MULTISELECT | YWL_LISTBOX_SHOWSCROLLBARS;
  auto list = CKL_RefPtr<CYWL_ListBox>::Adopt(new CYWL_ListBox(props));
  list->SetThemeProvider(&theme);
  const char16_t* names[] = {u"January",   u"February", u"March",    u"April",
                             u"May",       u"June",     u"July",     u"August",
                             u"September", u"October",  u"November", u"December"};
  for (const char16_t* name : names) list->AddString(name, false);
  list->Initialize();
  list->Update();
  list->SetSelItem(2, true);
  list->SetSelItem(3, true);
  list->SetFocusItem(list->GetStore()->GetItem(list.Get(), 3));
  list->GetProperties()->states |= YWL_STATE_FOCUSED;
  CYWL_EvtScroll scroll;
  scroll.source = list->GetVScrollBar();
  scroll.code = YWL_SCROLL_TRACKPOS;
  scroll.pos = 30;
  list->ProcessEvent(&scroll);
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(124, 104, KL_DIB_Argb, 0, 0), 0);
  graphics.GetRenderDevice()->GetBitmap()->Clear(0xffffffff);
  CKL_Matrix at(1, 0, 0, 1, 2, 2);
  ASSERT_EQ(app.delegate()->OnDrawWidget(list.Get(), &graphics, &at), 0);
  ExpectGolden(graphics, "listbox");
  list->Finalize();
  CYWL_ThemePart::FreeSharedResources();
}

// A focused multi-line edit, text centred vertically, with a selection that
// runs across two lines.
TEST(WidgetGoldenTest, Edit) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  CYWL_EditThemePart theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 140, 70};
  props.styles = YWL_STYLE_BORDER;
  props.styles_ex = YWL_EDIT_MULTILINE | YWL_EDIT_VALIGN_CENTER;
  auto edit = CKL_RefPtr<CYWL_EditImpl>::Adopt(new CYWL_EditImpl(props, nullptr));
  edit->SetThemeProvider(&theme);
  edit->Initialize();
  edit->SetText(u"Dear reader,\nthe form is ready.");
  edit->Update();
  CYWL_MsgSetFocus focus;
  focus.dest = edit.Get();
  app.delegate()->OnProcessMessageToForm(edit.Get(), &focus);
  edit->AddSelRange(5, 14);
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(144, 74, KL_DIB_Argb, 0, 0), 0);
  graphics.GetRenderDevice()->GetBitmap()->Clear(0xffffffff);
  CKL_Matrix at(1, 0, 0, 1, 2, 2);
  ASSERT_EQ(app.delegate()->OnDrawWidget(edit.Get(), &graphics, &at), 0);
  ExpectGolden(graphics, "edit");
  edit->Finalize();
  CYWL_ThemePart::FreeSharedResources();
}

// Paints each widget of an open combo box by its own part.
class ComboPartsTheme : public CYWL_ComboBoxThemePart {
 public:
  KL_INT32 Initialize() override {
    list.Initialize();
    bars.Initialize();
    return CYWL_ComboBoxThemePart::Initialize();
  }
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    if (params && params->widget) {
      if (params->widget->GetClassID() == YWL_CLASSID_SCROLLBAR) return bars.DrawBackground(params);
      if (params->widget->GetClassID() == YWL_CLASSID_LISTBOX) return list.DrawBackground(params);
    }
    return CYWL_ComboBoxThemePart::DrawBackground(params);
  }
  KL_INT32 DrawText(CYWL_ThemeText* params) override {
    if (params && params->widget && params->widget->GetClassID() == YWL_CLASSID_LISTBOX)
      return list.DrawText(params);
    return CYWL_ComboBoxThemePart::DrawText(params);
  }
  CYWL_ListBoxThemePart list;
  CYWL_ScrollBarThemePart bars;
};

// A combo box with its drop-down open over it, the pointer on the third
// item: the field, the button and the list with its highlighted item.
TEST(WidgetGoldenTest, ComboBoxOpen) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  ComboPartsTheme theme;
  theme.Initialize();
  CYWL_ListItemStore items;
  for (const char16_t* name : {u"Apple", u"Banana", u"Cherry", u"Date"}) items.Append(name, 0);
  CYWL_WidgetProperties form_props;
  form_props.rect = {0, 0, 160, 130};
  form_props.styles = YWL_STYLE_POPUP;
  auto form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget(form_props, nullptr));
  form->Initialize();
  CYWL_WidgetProperties props;
  props.rect = {10, 100, 122, 22};
  props.styles = YWL_STYLE_BORDER;
  props.parent = form.Get();
  props.theme = &theme;
  props.data_provider = static_cast<IYWL_ListBoxDP*>(&items);
  auto combo = CKL_RefPtr<CYWL_ComboBoxImpl>::Adopt(new CYWL_ComboBoxImpl(props, nullptr));
  combo->Initialize();
  combo->Update();
  combo->SetCurSel(1);
  combo->ShowDropDown(true);
  CYWL_ComboList* list = combo->GetListPart();
  CYWL_MsgMouse move;
  move.command = YWL_MOUSE_MOVE;
  move.x = 20;
  move.y = 1 + 20 * 2 + 10;
  app.delegate()->OnProcessMessageToForm(list, &move);
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(160, 130, KL_DIB_Argb, 0, 0), 0);
  graphics.GetRenderDevice()->GetBitmap()->Clear(0xffffffff);
  CKL_Matrix at_combo(1, 0, 0, 1, 10, 100);
  ASSERT_EQ(app.delegate()->OnDrawWidget(combo.Get(), &graphics, &at_combo), 0);
  const CKL_RectF& lr = list->GetProperties()->rect;
  CKL_Matrix at_list(1, 0, 0, 1, lr.left, lr.top);
  ASSERT_EQ(app.delegate()->OnDrawWidget(list, &graphics, &at_list), 0);
  ExpectGolden(graphics, "combobox_open");
  combo->Finalize();
  form->Finalize();
  CYWL_ThemePart::FreeSharedResources();
}

// Paints the picker, its edit part and its calendar each by its own part.
class PickerPartsTheme : public CYWL_DateTimePickerThemePart {
 public:
  KL_INT32 Initialize() override {
    edit.Initialize();
    calendar.Initialize();
    return CYWL_DateTimePickerThemePart::Initialize();
  }
  CYWL_ThemePart* For(CYWL_ThemeParams* params) {
    if (params && params->widget) {
      if (params->widget->GetClassID() == YWL_CLASSID_EDIT) return &edit;
      if (params->widget->GetClassID() == YWL_CLASSID_MONTHCALENDAR) return &calendar;
    }
    return nullptr;
  }
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    CYWL_ThemePart* part = For(params);
    return part ? part->DrawBackground(params)
                : CYWL_DateTimePickerThemePart::DrawBackground(params);
  }
  KL_INT32 DrawText(CYWL_ThemeText* params) override {
    CYWL_ThemePart* part = For(params);
    return part ? part->DrawText(params) : CYWL_DateTimePickerThemePart::DrawText(params);
  }
  void* GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) override {
    CYWL_ThemePart* part = For(params);
    return part ? part->GetCapacity(params, id)
                : CYWL_DateTimePickerThemePart::GetCapacity(params, id);
  }
  CYWL_EditThemePart edit;
  CYWL_MonthCalendarThemePart calendar;
};

// A picker showing a picked date with its calendar open above it.
TEST(WidgetGoldenTest, DateTimePickerOpen) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  PickerPartsTheme theme;
  theme.Initialize();
  CYWL_WidgetProperties form_props;
  form_props.rect = {0, 0, 220, 220};
  form_props.styles = YWL_STYLE_POPUP;
  auto form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget(form_props, nullptr));
  form->Initialize();
  CYWL_WidgetProperties props;
  props.rect = {5, 190, 142, 22};
  props.styles = YWL_STYLE_BORDER;
  props.parent = form.Get();
  props.owner = form.Get();
  props.theme = &theme;
  auto picker = CKL_RefPtr<CYWL_DateTimePicker>::Adopt(new CYWL_DateTimePicker(props));
  picker->SetToday(2011, 3, 17);
  picker->Initialize();
  picker->Update();
  picker->ProcessSelChanged(2011, 3, 5);
  picker->SetCurSel(2011, 3, 5);
  picker->ShowMonthCalendar(true);
  CYWL_DateTimeCalendar* calendar = picker->GetCalendarPart();
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(220, 220, KL_DIB_Argb, 0, 0), 0);
  graphics.GetRenderDevice()->GetBitmap()->Clear(0xffffffff);
  CKL_Matrix at_picker(1, 0, 0, 1, 5, 190);
  ASSERT_EQ(app.delegate()->OnDrawWidget(picker.Get(), &graphics, &at_picker), 0);
  const CKL_RectF& cr = calendar->GetProperties()->rect;
  CKL_Matrix at_calendar(1, 0, 0, 1, cr.left, cr.top);
  ASSERT_EQ(app.delegate()->OnDrawWidget(calendar, &graphics, &at_calendar), 0);
  ExpectGolden(graphics, "datetimepicker_open");
  picker->Finalize();
  form->Finalize();
  CYWL_ThemePart::FreeSharedResources();
}

}  // namespace

}  // namespace golden_test
