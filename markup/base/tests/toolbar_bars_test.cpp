// The "Format" and "Property" bars: how the module builds them, what each
// command does to the states and their sinks, the update pass, the
// installed fonts, the scale menu, language and tool changes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/ui/creader_toolbars.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/base/tests/toolbar_test_support.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/testing/commdlg_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace toolbar_bars_test {
namespace {

using Calls = std::vector<std::string>;
using toolbar_test::ToolbarSetup;

// The picker a modal loop runs, or null.
CReader_ColorPickerPopup* PickerOf(HWND hwnd) {
  return dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd));
}

plat::test::WindowMatch PickerMatch() {
  plat::test::WindowMatch match;
  match.predicate = [](HWND hwnd) { return PickerOf(hwnd) != nullptr; };
  return match;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Clicks element `index` of the next picker.
void ClickElementOfNextPicker(plat::test::UiSession& ui, int32_t index) {
  ui.OnModal(PickerMatch(), [index](plat::test::UiSession& session, HWND hwnd) {
    CReader_ColorPickerPopup* picker = PickerOf(hwnd);
    const POINT at = Centre(picker->ElementRect(index));
    session.MoveTo(hwnd, at);
    session.Click(hwnd, at);
  });
}

TEST(ToolbarModule, BuildsBothBarsHiddenWithTheirButtonsBoxesAndTexts) {
  for (bool tabbed : {false, true}) {
    SCOPED_TRACE(tabbed ? "tabbed" : "classic");
    plat::test::UiSession ui;
    ToolbarSetup f(ui, tabbed);
    ASSERT_NE(f.Module(), nullptr);
    CReader_Toolbar* format = f.FormatBar();
    CReader_Toolbar* property = f.PropertyBar();
    ASSERT_NE(format, nullptr);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(f.ui().FindToolbar(CKL_ByteString("Format"), nullptr), format);
    EXPECT_EQ(format->GetButtonCount(), 13);
    EXPECT_EQ(property->GetButtonCount(), 2);
    EXPECT_EQ(format->IsVisible(), 0);
    EXPECT_EQ(property->IsVisible(), 0);
    EXPECT_EQ(format->IsFrameManaged(), 1);
    EXPECT_EQ(format->GetTitle(), CKL_WideString(u"Format"));
    EXPECT_EQ(format->GetDisplayTitle(), CKL_WideString(u"&Format"));
    EXPECT_EQ(property->GetDisplayTitle(), CKL_WideString(u"&Property"));
    EXPECT_EQ(format->GetBarWnd()->GetImageSize().cx, tabbed ? 32 : 24);
    for (int i = 0; i < format->GetButtonCount(); ++i)
      EXPECT_GE(format->GetButton(i)->GetImageIndex(), 0) << i;

    CReader_ToolButton* text_color = format->FindButtonById(kFormatTextColor);
    ASSERT_NE(text_color, nullptr);
    EXPECT_EQ(text_color->GetLabel(), CKL_WideString(u"Text color"));
    EXPECT_EQ(text_color->GetTooltip(),
              CKL_WideString(u"Set text color for the selected typewritten text"));
    // The font name button's description is in no table: empty.
    EXPECT_TRUE(format->FindButtonById(kFormatFontName)->GetTooltip().IsEmpty());
    EXPECT_EQ(format->FindButtonById(kFormatHorzScale)->IsDropDownButton(), 1);
    EXPECT_EQ(property->FindButtonById(kPropertyOpacity)->IsDropDownButton(), 1);
    EXPECT_EQ(property->FindButtonById(kPropertyColor)->GetLabel(), CKL_WideString(u"Color"));

    KitToolbarComboBoxButton* names = f.Box(kFormatFontName);
    KitToolbarComboBoxButton* sizes = f.Box(kFormatFontSize);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(names->GetWidth(), 200);
    EXPECT_EQ(sizes->GetWidth(), 50);
    ASSERT_EQ(names->GetCount(), 6);
    const char16_t* standard[] = {u"Courier",     u"Helvetica",    u"Symbol",
                                  u"Times Roman", u"ZapfDingbats", u""};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(std::u16string(names->GetItem(i)), standard[i]);
      EXPECT_EQ(names->GetItemData(i),
                i < 5 ? static_cast<DWORD_PTR>(i + 1) : static_cast<DWORD_PTR>(-1));
    }
    EXPECT_EQ(names->GetCurSel(), 1);
    EXPECT_EQ(names->GetText(), u"Helvetica");
    ASSERT_EQ(sizes->GetCount(), 16);
    EXPECT_EQ(sizes->GetItemData(15), 72u);
    EXPECT_EQ(sizes->GetCurSel(), 4);
    EXPECT_EQ(sizes->GetText(), u"12");
  }
}

TEST(ToolbarModule, WithoutTheModuleTheLookupsAnswerNull) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui, false, false);
  EXPECT_EQ(Reader_GetToolbarModuleObject(&f.app), nullptr);
  EXPECT_EQ(Reader_GetCommentPropertyState(&f.app), nullptr);
  EXPECT_EQ(Reader_GetToolbarAccessor(&f.app), nullptr);
  CReader_FontListProvider provider(&f.app);
  EXPECT_EQ(provider.GetFontNameList(), nullptr);
}

TEST(FormatBar, TheBoxesAndPlainButtonsReachTheStateAndTheSink) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_TextFormatState* s = f.Text();
  ASSERT_NE(s, nullptr);
  CReader_FormatBarHandler* handler = f.Module()->GetFormatHandler();
  // No sink: only the state changes.
  EXPECT_EQ(handler->OnCommand(kFormatBold), 1);
  EXPECT_EQ(s->GetBoldValue(), 1);
  toolbar_test::TextSink sink;
  s->SetSink(&sink);

  CReader_ToolButton* name_box = f.FormatBar()->FindButtonById(kFormatFontName);
  Reader_OnFontNameChosen(name_box->GetClientData(), CKL_WideString(u"courier"));
  EXPECT_EQ(s->FontName(), CKL_WideString(u"courier"));
  EXPECT_EQ(f.Box(kFormatFontName)->GetCurSel(), 0);  // ignoring case
  s->SetFontName(CKL_WideString(u"Not In The Box"));
  EXPECT_EQ(f.Box(kFormatFontName)->GetCurSel(), -1);
  EXPECT_EQ(s->FontName(), CKL_WideString(u"Not In The Box"));

  CReader_ToolButton* size_box = f.FormatBar()->FindButtonById(kFormatFontSize);
  Reader_OnFontSizeChosen(size_box->GetClientData(), CKL_WideString(u"14.5pt"));
  EXPECT_EQ(s->GetFontSize(), 14.5f);
  EXPECT_EQ(f.Box(kFormatFontSize)->GetText(), u"14");
  Reader_OnFontSizeChosen(size_box->GetClientData(), CKL_WideString(u"big"));
  EXPECT_EQ(s->GetFontSize(), 0.0f);  // not a number
  // Only a decimal number counts: no hexadecimal or exponent forms.
  for (const char16_t* typed : {u"0x1A", u"1e3"}) {
    Reader_OnFontSizeChosen(size_box->GetClientData(), CKL_WideString(typed));
    EXPECT_LE(s->GetFontSize(), 1.0f) << std::string(CKL_WideString(typed).UTF8Encode());
  }
  // The box is written only when its whole number differs.
  f.Box(kFormatFontSize)->SetText(u"10");
  s->SetFontSize(12.9f);
  EXPECT_EQ(f.Box(kFormatFontSize)->GetText(), u"12");
  f.Box(kFormatFontSize)->SetText(u"12.0");
  s->SetFontSize(12.2f);
  EXPECT_EQ(f.Box(kFormatFontSize)->GetText(), u"12.0");

  handler->OnCommand(kFormatBold);
  s->SetItalic(0, 0);
  handler->OnCommand(kFormatItalic);
  handler->OnCommand(kFormatAlignLeft);  // already left: nothing
  handler->OnCommand(kFormatAlignRight);
  handler->OnCommand(kFormatAlignCenter);
  EXPECT_EQ(handler->OnCommand(4242), 0);
  EXPECT_EQ(sink.calls, (Calls{"font name courier/", "font size 14.500000", "font size 0.000000",
                               "font size 0.000000", "font size 1.000000", "bold 0 1", "italic 1 0",
                               "alignment 2", "alignment 1"}));
  EXPECT_EQ(s->GetAlignment(), 1);
  s->SetSink(nullptr);
}

TEST(FormatBar, ChoosingInTheFontNameBoxReachesTheSinkThroughTheToolbar) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_TextFormatState* s = f.Text();
  toolbar_test::TextSink sink;
  s->SetSink(&sink);
  s->SetActive(1);
  s->ShowFormatBar(1);
  f.frame->RecalcLayout();
  ui.RunUntilIdle();
  ASSERT_EQ(s->IsFormatBarVisible(), 1);
  CReader_ToolButton* name_box = f.FormatBar()->FindButtonById(kFormatFontName);
  HWND combo = name_box->GetComboControl();
  ASSERT_NE(combo, nullptr);
  // The user picks "Times Roman": the combo tells the toolbar window.
  SendMessageW(combo, CB_SETCURSEL, 3, 0);
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELENDOK),
               reinterpret_cast<LPARAM>(combo));
  ui.RunUntilIdle();
  EXPECT_EQ(s->FontName(), CKL_WideString(u"Times Roman"));
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.back(), "font name Times Roman/");
  s->SetSink(nullptr);
}

TEST(FormatBar, TheColourButtonsOpenThePickerAndPassItsAnswer) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_TextFormatState* s = f.Text();
  CReader_FormatBarHandler* handler = f.Module()->GetFormatHandler();
  toolbar_test::TextSink sink;
  s->SetSink(&sink);

  ClickElementOfNextPicker(ui, 1);
  handler->OnCommand(kFormatTextColor);
  EXPECT_EQ(s->GetTextColor(), CReader_ColorPickerPopup::CellColor(1));

  // Only the fill picker has the "no color" row: white and none.
  ClickElementOfNextPicker(ui, CReader_ColorPickerPopup::kNoColorIndex);
  handler->OnCommand(kFormatFillColor);
  EXPECT_EQ(s->GetFillColor(), 0xFFFFFFu);
  EXPECT_EQ(s->IsFillNone(), 1);

  // "other color" through the system dialog, starting at the entry colour.
  ClickElementOfNextPicker(ui, CReader_ColorPickerPopup::kOtherColorIndex);
  plat::test::AnswerColorDialog(ui, RGB(10, 20, 30));
  handler->OnCommand(kFormatBorderColor);
  EXPECT_EQ(s->GetBorderColor(), static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(s->IsBorderNone(), 0);

  // A click outside cancels: nothing changes.
  ui.OnModal(PickerMatch(), [](plat::test::UiSession& session, HWND hwnd) {
    session.Click(hwnd, POINT{-20, -20});
  });
  handler->OnCommand(kFormatTextColor);
  EXPECT_EQ(s->GetTextColor(), CReader_ColorPickerPopup::CellColor(1));
  EXPECT_EQ(sink.calls,
            (Calls{"text color " + toolbar_test::Hex(CReader_ColorPickerPopup::CellColor(1)),
                   "fill color FFFFFF 1", "border color 1E140A 0"}));
  s->SetSink(nullptr);
}

TEST(FormatBar, TheUpdatePassChecksAndEnablesFromTheState) {
  plat::test::UiSession ui;
  if (!KL_GetGraphicsModule()) {
    ASSERT_TRUE(KL_InitGraphicsEngine());
  }
  ToolbarSetup f(ui);
  CReader_TextFormatState* s = f.Text();
  // Inactive: every button unchecked and disabled, and no fonts loaded.
  toolbar_test::RecordingCmdUI off = f.Update(kFormatBold);
  EXPECT_EQ(off.checked, 0);
  EXPECT_EQ(off.enabled, 0);
  EXPECT_EQ(f.Module()->LoadInstalledFonts(0), 0);
  EXPECT_EQ(f.Module()->GetFormatHandler()->Update(4242, &off), 0);

  s->SetActive(1);
  s->SetAlignment(2);
  s->SetEnableFlag(5, 0);
  s->SetBold(1, 1);
  s->SetItalic(1, 0);
  struct Case {
    int32_t id;
    int checked;
    int enabled;
  };
  const Case cases[] = {
      {kFormatTextColor, 0, -1},   {kFormatBorderColor, 0, 1}, {kFormatFillColor, 0, 0},
      {kFormatBold, 1, -1},        {kFormatItalic, -1, -1},    {kFormatAlignLeft, 0, -1},
      {kFormatAlignCenter, 0, -1}, {kFormatAlignRight, 1, -1}, {kFormatCharSpacing, 0, -1},
      {kFormatHorzScale, 0, -1},   {kFormatLineLeading, 0, -1}};
  for (const Case& c : cases) {
    toolbar_test::RecordingCmdUI u = f.Update(c.id);
    EXPECT_EQ(u.checked, c.checked) << c.id;
    EXPECT_EQ(u.enabled, c.enabled) << c.id;
  }
  s->SetEnableFlag(6, 0);
  toolbar_test::RecordingCmdUI bold = f.Update(kFormatBold);
  EXPECT_EQ(bold.checked, 0);
  EXPECT_EQ(bold.enabled, 0);

  // The first active update loaded the installed fonts, once.
  EXPECT_EQ(f.Module()->LoadInstalledFonts(0), 1);
  KitToolbarComboBoxButton* names = f.Box(kFormatFontName);
  const int count = names->GetCount();
  EXPECT_GT(count, 6);
  f.Module()->LoadInstalledFonts(1);
  EXPECT_EQ(names->GetCount(), count);
  CReader_FontNameList* list = f.Module()->GetFontNameList();
  for (int32_t i = 0; i < list->Count(); ++i) {
    CKL_WideString name, alternate;
    list->Get(i, name, alternate);
    int starting = 0;
    for (int item = 0; item < count; ++item) {
      const CKL_WideString text(names->GetItem(item));
      starting +=
          text.GetLength() >= name.GetLength() &&
          text.Left(name.GetLength()).CompareNoCase(static_cast<const char16_t*>(name)) == 0;
    }
    EXPECT_GE(starting, 1) << std::string(name.UTF8Encode());
  }
  for (int item = 6; item < count; ++item)
    EXPECT_EQ(names->GetItemData(item), static_cast<DWORD_PTR>(item + 1));

  // The name and size boxes follow the state once per change.
  s->SetFontName(CKL_WideString(u"Symbol"));
  s->SetFontNameChanged(1);
  f.Update(kFormatFontName);
  EXPECT_EQ(names->GetText(), u"Symbol");
  EXPECT_EQ(s->IsFontNameChanged(), 0);
  struct SizeCase {
    float size;
    const char16_t* text;
    int selected;
  };
  for (const SizeCase& c : {SizeCase{10.5f, u"10.500", -1}, SizeCase{12.00005f, u"12", 4}}) {
    s->SetFontSize(c.size);
    f.Box(kFormatFontSize)->SelectItem(-1);
    s->SetFontSizeChanged(1);
    f.Update(kFormatFontSize);
    EXPECT_EQ(f.Box(kFormatFontSize)->GetText(), c.text);
    EXPECT_EQ(f.Box(kFormatFontSize)->GetCurSel(), c.selected);
    EXPECT_EQ(s->IsFontSizeChanged(), 0);
  }
}

TEST(FormatBar, TheScaleMenuMarksTheCurrentValueAndMoreCanBeCancelled) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_TextFormatState* s = f.Text();
  toolbar_test::TextSink sink;
  s->SetSink(&sink);
  CReader_FormatBarHandler* handler = f.Module()->GetFormatHandler();
  ui.AnswerMenu(26033);
  handler->OnCommand(kFormatHorzScale);
  EXPECT_EQ(s->GetHorzScale(), 150);

  s->SetHorzScale(90);
  ui.AnswerMenu(26038);
  plat::test::WindowMatch dialog;
  dialog.caption = u"Horizontal Scale";
  ui.OnModal(dialog, plat::test::UiSession::Close());
  handler->OnDropDown(kFormatHorzScale);
  EXPECT_EQ(s->GetHorzScale(), 90);
  EXPECT_EQ(sink.calls, (Calls{"scale 150"}));
  const auto menus = ui.Menus();
  ASSERT_EQ(menus.size(), 2u);
  const std::string first = plat::test::UiSession::MenuText(menus[0]);
  const std::string second = plat::test::UiSession::MenuText(menus[1]);
  EXPECT_NE(first.find("100%"), std::string::npos) << first;
  // 90 is none of the items: nothing is marked.
  EXPECT_EQ(second.find("checked"), std::string::npos) << second;
  EXPECT_NE(first.find("checked"), std::string::npos) << first;
  s->SetSink(nullptr);
}

TEST(PropertyBar, ColourAndUpdateFollowTheCommentState) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_CommentPropertyState* s = f.Property();
  ASSERT_NE(s, nullptr);
  toolbar_test::PropertySink sink;
  s->SetSink(&sink);
  toolbar_test::RecordingCmdUI off = f.Update(kPropertyColor);
  EXPECT_EQ(off.checked, 0);
  EXPECT_EQ(off.enabled, 0);
  s->SetActive(1);
  toolbar_test::RecordingCmdUI on = f.Update(kPropertyOpacity);
  EXPECT_EQ(on.checked, 0);
  EXPECT_EQ(on.enabled, -1);

  // The property picker has no "no color" row: its first element is cell 1.
  ui.OnModal(PickerMatch(), [](plat::test::UiSession& session, HWND hwnd) {
    CReader_ColorPickerPopup* picker = PickerOf(hwnd);
    const RECT none = picker->ElementRect(0);
    EXPECT_LE(none.right, none.left);
    const POINT at = Centre(picker->ElementRect(91));
    session.MoveTo(hwnd, at);
    session.Click(hwnd, at);
  });
  f.Module()->GetPropertyHandler()->OnCommand(kPropertyColor);
  EXPECT_EQ(s->GetColor(), 0u);
  EXPECT_EQ(sink.calls, (Calls{"color 000000"}));
  s->SetSink(nullptr);
}

TEST(ToolbarModule, ALanguageChangeSetsTitlesAndListNamesWithoutAccessMarks) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_Toolbar* editing = f.ui().CreateToolbar(CKL_ByteString("ShowHideToolbarEditing"),
                                                  CKL_WideString(u"x"), nullptr, 1);
  f.FormatBar()->FindButtonById(kFormatBold)->SetLabel(CKL_WideString(u"stale"));
  f.Module()->OnUILanguageChanged();
  EXPECT_EQ(f.FormatBar()->GetDisplayTitle(), CKL_WideString(u"Format"));
  EXPECT_EQ(f.FormatBar()->GetTitle(), CKL_WideString(u"Format"));
  EXPECT_EQ(f.PropertyBar()->GetDisplayTitle(), CKL_WideString(u"Property"));
  EXPECT_EQ(editing->GetTitle(), CKL_WideString(u"Advanced Editing"));
  EXPECT_EQ(f.FormatBar()->FindButtonById(kFormatBold)->GetLabel(), CKL_WideString(u"Bold"));
}

TEST(ToolbarModule, InTabbedModeLeavingTheTextToolsHidesTheFormatBar) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui, true);
  CReader_TextFormatState* s = f.Text();
  app_test::RecordingTool typewriter("Typewriter"), callout("Callout"), select("Select Text");
  s->ShowFormatBar(1);
  ASSERT_EQ(s->IsFormatBarVisible(), 1);
  s->ShowFormatBar(1);  // already shown: nothing
  EXPECT_EQ(s->IsFormatBarVisible(), 1);
  f.Module()->OnCurrentToolChanged(&typewriter, &callout);
  EXPECT_EQ(s->IsFormatBarVisible(), 1);
  f.Module()->OnCurrentToolChanged(nullptr, &select);  // no old tool
  EXPECT_EQ(s->IsFormatBarVisible(), 1);
  f.Module()->OnCurrentToolChanged(&typewriter, &select);
  EXPECT_EQ(s->IsFormatBarVisible(), 0);

  // The Property bar is shown again whatever its state.
  CReader_CommentPropertyState* p = f.Property();
  p->ShowPropertyBar(1);
  EXPECT_EQ(p->IsPropertyBarVisible(), 1);
  p->ShowPropertyBar(1);
  EXPECT_EQ(p->IsPropertyBarVisible(), 1);
  p->ShowPropertyBar(0);
  EXPECT_EQ(p->IsPropertyBarVisible(), 0);
}

}  // namespace
}  // namespace toolbar_bars_test
