// The comments' Appearance page: packed rows and reported size, the
// thickness edit and spin, the border style list, line endings, the
// colour buttons and the opacity slider's one-step drag.
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "gtest/gtest.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/pages/creader_appearanceproppage.h"
#include "markup/comments/tests/undo_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_controls.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace undo_test {
namespace appearance_page_test {

using Page = CReader_AppearancePropPage;

std::string Text(HWND dialog, int id) {
  char16_t buffer[128] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 128);
  return std::string(static_cast<const char*>(CKL_WideString(buffer).UTF8Encode()));
}

// The numbers of an array entry, "" when absent.
std::string Numbers(CPDF_Dictionary* dict, const char* key) {
  CPDF_Array* array = dict ? dict->GetArray(key) : nullptr;
  if (!array) return "";
  std::string out;
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    if (!out.empty()) out += " ";
    const float value = array->GetNumber(i);
    out += std::to_string(static_cast<int>(value * 10 + 0.5f) / 10.0f).substr(0, 3);
  }
  return out;
}

struct AppearanceFixture {
  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  UndoSetup setup{1.0, true};
  FwWnd parent;
  Page* page = nullptr;
  HWND dialog = nullptr;
  AppearanceFixture() {
    plat::RegisterSystemControls();
    setup.app.SetActiveDocument(setup.document.get());
    parent.CreateEx(0, nullptr, u"Appearance", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 400},
                    nullptr, 0);
    for (const auto& p : setup.module->GetPropertyPages())
      if (p->GetName() == CKL_WideString(u"Appearance")) page = static_cast<Page*>(p.get());
    if (page && page->CreateWindow(parent.m_hWnd)) dialog = page->GetWindow();
  }
  ~AppearanceFixture() {
    if (parent.m_hWnd) parent.DestroyWindow();
  }
  CReader_UndoManager* Undo() { return setup.Undo(); }
  int32_t Steps() {
    int32_t steps = 0;
    CReader_UndoManager* undo = Undo();
    while (undo->CanUndo(setup.document.get())) {
      undo->Undo(setup.document.get());
      ++steps;
    }
    for (int32_t i = 0; i < steps; ++i) undo->Redo(setup.document.get());
    return steps;
  }
};

TEST(AppearancePage, IsFirstAndNotForRedactions) {
  AppearanceFixture f;
  ASSERT_NE(f.page, nullptr);
  EXPECT_EQ(f.page->GetOrder(), 0);
  EXPECT_EQ(f.setup.module->GetPropertyPages().front().get(), f.page);
  EXPECT_TRUE(f.page->AppliesToKinds({u"Stamp"}));
  EXPECT_TRUE(f.page->AppliesToKinds({u"Square", u"Text"}));
  EXPECT_FALSE(f.page->AppliesToKinds({u"Redact"}));
  EXPECT_FALSE(f.page->AppliesToKinds({u"Widget"}));
  ASSERT_NE(f.dialog, nullptr);
  EXPECT_TRUE(f.page->IsInitialised());
}

TEST(AppearancePage, RowsArePackedAndTheSizeFollows) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  auto visible = [&](int id) {
    return (::GetWindowLongPtrW(::GetDlgItem(f.dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  auto top = [&](int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(f.dialog, id), &r);
    ::MapWindowPoints(nullptr, f.dialog, reinterpret_cast<POINT*>(&r), 2);
    return static_cast<int>(r.top);
  };
  f.page->LayoutRows(0x9C7);  // a square
  int32_t square_w = 0, square_h = 0;
  ASSERT_EQ(f.page->GetPreferredSize(&square_w, &square_h), 1);
  EXPECT_TRUE(visible(Page::kThicknessEdit));
  EXPECT_TRUE(visible(Page::kBorderCombo));
  EXPECT_TRUE(visible(Page::kFillButton));
  EXPECT_FALSE(visible(Page::kStartCombo));
  EXPECT_FALSE(visible(Page::kShowTextBox));

  f.page->LayoutRows(0x880);  // a note with a square
  int32_t w = 0, h = 0;
  f.page->GetPreferredSize(&w, &h);
  EXPECT_LT(h, square_h);
  EXPECT_GT(w, 0);
  EXPECT_FALSE(visible(Page::kThicknessEdit));
  EXPECT_FALSE(visible(Page::kBorderCombo));
  EXPECT_FALSE(visible(Page::kFillLabel));
  EXPECT_TRUE(visible(Page::kColorButton));
  EXPECT_TRUE(visible(Page::kSlider));
  // Color comes first at 19 pixels, its button 2 pixels above; the
  // Opacity row follows right after it.
  EXPECT_EQ(top(Page::kColorLabel), 19);
  EXPECT_EQ(top(Page::kColorButton), 17);
  EXPECT_LT(top(Page::kOpacityLabel), top(Page::kStartLabel) + 1);
  EXPECT_GT(top(Page::kSlider), top(Page::kOpacityLabel));
  EXPECT_GE(h, top(Page::kSlider) + 16);
}

TEST(AppearancePage, ThicknessIsClampedAndTheSpinWraps) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Select({"sq1"});
  f.page->Update();
  EXPECT_EQ(Text(f.dialog, Page::kThicknessEdit), "2");
  ::SetDlgItemTextW(f.dialog, Page::kThicknessEdit, u"20");
  f.page->OnThicknessChanged();
  EXPECT_EQ(Text(f.dialog, Page::kThicknessEdit), "12");
  EXPECT_EQ(f.setup.Dict("sq1")->GetDict("BS")->GetInteger("W"), 12);
  EXPECT_EQ(f.Steps(), 1);
  // Up at 12 wraps to 1; a width already held refuses the change.
  EXPECT_FALSE(f.page->OnThicknessDelta(12, 1));
  EXPECT_EQ(f.setup.Dict("sq1")->GetDict("BS")->GetInteger("W"), 1);
  EXPECT_TRUE(f.page->OnThicknessDelta(0, 1));
  // Down in an empty edit gives 12.
  ::SetDlgItemTextW(f.dialog, Page::kThicknessEdit, u"");
  EXPECT_FALSE(f.page->OnThicknessDelta(5, -1));
  EXPECT_EQ(Text(f.dialog, Page::kThicknessEdit), "12");
  EXPECT_EQ(f.setup.Dict("sq1")->GetDict("BS")->GetInteger("W"), 12);
}

TEST(AppearancePage, BorderStyleListSelectsAndSetsPatterns) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  CReader_BorderStyleCombo& combo = f.page->BorderCombo();
  EXPECT_EQ(combo.GetCount(), 9);  // every style, cloudy ones too
  // "BE" cloudy with intensity 1.
  EXPECT_EQ(combo.GetCurSel(), 7);
  // Without a shared border effect nothing is selected.
  f.setup.Dict("sq1")->Remove("BE");
  f.page->Update();
  EXPECT_EQ(combo.GetCurSel(), -1);
  f.setup.Dict("sq2")->GetDict("BE")->PutName("S", "S");
  f.setup.Dict("sq1")->PutNoRelease("BE", f.setup.Dict("sq2")->GetDict("BE")->Clone());
  f.page->Update();
  EXPECT_EQ(combo.GetCurSel(), 2);  // [3 3]
  f.setup.Dict("sq1")->GetDict("BS")->PutString("S", "D");
  combo.SetCurSel(3);
  f.page->OnBorderStyleChosen();
  for (const char* name : {"sq1", "sq2"}) {
    CPDF_Dictionary* bs = f.setup.Dict(name)->GetDict("BS");
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(std::string(bs->GetString("S")), "D");
    EXPECT_EQ(Numbers(bs, "D"), "4.0 4.0");
  }
  EXPECT_EQ(f.Steps(), 1);
}

// Draws item index of the combo into a white 120 x 20 memory picture.
struct ItemPicture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  ItemPicture(CReader_BorderStyleCombo& combo, int index) {
    HDC screen = ::GetDC(nullptr);
    dc = ::CreateCompatibleDC(screen);
    bitmap = ::CreateCompatibleBitmap(screen, 120, 20);
    ::ReleaseDC(nullptr, screen);
    old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = static_cast<UINT>(index);
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 120, 20};
    combo.DrawItem(&item);
  }
  ~ItemPicture() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
};

TEST(AppearancePage, BorderStylePreviewsDrawDashesAndClouds) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Select({"sq1"});
  f.page->Update();
  CReader_BorderStyleCombo& combo = f.page->BorderCombo();
  ASSERT_EQ(combo.GetCount(), 9);
  {
    ItemPicture solid(combo, 0);
    EXPECT_EQ(solid.At(5, 10), RGB(0, 0, 0));
    EXPECT_EQ(solid.At(50, 10), RGB(0, 0, 0));
    EXPECT_EQ(solid.At(50, 3), RGB(255, 255, 255));
  }
  {
    // [1 1] scaled by 5: five on, five off.
    ItemPicture dashed(combo, 1);
    EXPECT_EQ(dashed.At(6, 10), RGB(0, 0, 0));
    EXPECT_EQ(dashed.At(12, 10), RGB(255, 255, 255));
    EXPECT_EQ(dashed.At(16, 10), RGB(0, 0, 0));
  }
  {
    // [3 1] scaled by 6: eighteen on, six off.
    ItemPicture dashed(combo, 3);
    EXPECT_EQ(dashed.At(20, 10), RGB(0, 0, 0));
    EXPECT_EQ(dashed.At(25, 10), RGB(255, 255, 255));
  }
  for (int index : {7, 8}) {
    SCOPED_TRACE(index);
    ItemPicture cloud(combo, index);
    int grey = 0, black = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) {
        const COLORREF c = cloud.At(x, y);
        if (c == RGB(0xC0, 0xC0, 0xC0)) ++grey;
        if (c == RGB(0, 0, 0)) ++black;
      }
    EXPECT_GT(grey, 20);
    EXPECT_EQ(black, 0);
  }
}

TEST(AppearancePage, LineEndingsFollowTheCodeTable) {
  const int32_t codes[] = {0, 4, 5, 7, 8, 6, 3, 2, 1, 9};
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(Page::LineEndCodeOf(i), codes[i]);
    EXPECT_EQ(Page::LineEndIndexOf(codes[i]), i);
  }
  EXPECT_EQ(Page::LineEndCodeOf(10), 0);
  EXPECT_EQ(Page::LineEndIndexOf(42), 0);

  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Select({"sq1"});
  f.page->Update();
  // "LE" [/Square /OpenArrow].
  EXPECT_EQ(::SendDlgItemMessageW(f.dialog, Page::kStartCombo, CB_GETCURSEL, 0, 0), 8);
  EXPECT_EQ(Text(f.dialog, Page::kEndCombo), "Open");
  ::SendDlgItemMessageW(f.dialog, Page::kEndCombo, CB_SETCURSEL, 4, 0);
  f.page->OnLineEndChosen(false);
  CPDF_Array* le = f.setup.Dict("sq1")->GetArray("LE");
  ASSERT_NE(le, nullptr);
  ASSERT_EQ(le->GetCount(), 2);
  EXPECT_EQ(std::string(le->GetString(1)), "RClosedArrow");
  EXPECT_EQ(f.Steps(), 1);
}

TEST(AppearancePage, ColourButtonsWriteThePickedColourOrNone) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Select({"sq1"});
  f.page->Update();
  bool offered_none = false;
  f.page->SetPickerAnswer([&](const RECT&, bool allow_none, uint32_t* color, int32_t* none) {
    offered_none = allow_none;
    *color = 0x0000FF;
    *none = 0;
    return static_cast<INT_PTR>(IDOK);
  });
  f.page->OnColorClicked(false);
  EXPECT_EQ(Numbers(f.setup.Dict("sq1"), "C"), "1.0 0.0 0.0");
  EXPECT_EQ(f.Steps(), 1);
  f.page->SetPickerAnswer([&](const RECT&, bool allow_none, uint32_t*, int32_t* none) {
    offered_none = allow_none;
    *none = 1;
    return static_cast<INT_PTR>(IDOK);
  });
  f.page->OnColorClicked(true);
  EXPECT_TRUE(offered_none);
  EXPECT_EQ(f.setup.Dict("sq1")->GetArray("IC"), nullptr);
  EXPECT_EQ(f.Steps(), 2);
  // A picker closed without OK changes nothing.
  f.page->SetPickerAnswer(
      [](const RECT&, bool, uint32_t*, int32_t*) { return static_cast<INT_PTR>(IDCANCEL); });
  f.page->OnColorClicked(false);
  EXPECT_EQ(f.Steps(), 2);
}

TEST(AppearancePage, ColourButtonsDrawTheSwatchOrTheNoColourPicture) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Dict("sq1")->Remove("IC");
  f.setup.Select({"sq1"});
  f.page->Update();
  auto draw = [&](int id, UINT state, int x, int y) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 40);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemState = state;
    item.hwndItem = ::GetDlgItem(f.dialog, id);
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 24, 24};
    ::SendMessageW(f.dialog, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixel;
  };
  // "C" [0 0 1]: a blue swatch from the frame's edge.
  EXPECT_EQ(draw(Page::kColorButton, 0, 10, 10), RGB(0, 0, 255));
  EXPECT_EQ(draw(Page::kColorButton, ODS_SELECTED, 10, 10), RGB(0, 0, 255));
  // No "IC": the no-colour picture, not a swatch.
  EXPECT_NE(draw(Page::kFillButton, 0, 10, 10), RGB(0, 0, 255));
}

TEST(AppearancePage, SliderFocusTellsThePage) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  ::SetFocus(f.page->Slider().m_hWnd);
  f.page->Slider().SetPos(30);
  f.page->OnSliderDrag();
  ::SetFocus(::GetDlgItem(f.dialog, Page::kOpacityEdit));
  f.ui.RunUntilIdle();
  EXPECT_NEAR(f.setup.Dict("sq2")->GetNumber("CA"), 0.3f, 0.01f);
  EXPECT_EQ(f.Steps(), 1);
}

TEST(AppearancePage, EmptiedEditsGetTheirTextBackAndOpacityIsClamped) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  HWND thickness = ::GetDlgItem(f.dialog, Page::kThicknessEdit);
  ::SetFocus(thickness);
  ::SetWindowTextW(thickness, u"");
  ::SetFocus(::GetDlgItem(f.dialog, Page::kOpacityEdit));
  f.ui.RunUntilIdle();
  EXPECT_EQ(Text(f.dialog, Page::kThicknessEdit), "2");
  EXPECT_EQ(f.Steps(), 0);
  ::SetDlgItemTextW(f.dialog, Page::kOpacityEdit, u"150");
  f.page->OnOpacityChanged();
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), "100");
  EXPECT_EQ(f.page->Slider().GetPos(), 100);
  EXPECT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), 1.0f, 0.01f);
  EXPECT_EQ(f.Steps(), 1);
}

// Regression: a number past 32 bits wrapped into the range ("4294967346"
// set the opacity to 50) instead of being held at its end.
TEST(AppearancePage, OpacityPastThirtyTwoBitsIsHeldAtTheNearEnd) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  const struct {
    const char16_t* typed;
    const char* shown;
    float opacity;
  } cases[] = {{u"4294967346", "100", 1.0f},
               {u"99999999999999999999", "100", 1.0f},
               {u"2147483648", "100", 1.0f},
               {u"-4294967295", "0", 0.0f},
               {u"-99999999999999999999", "0", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ::SetDlgItemTextW(f.dialog, Page::kOpacityEdit, u"30");
    f.page->OnOpacityChanged();
    ASSERT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), 0.3f, 0.01f);
    ::SetDlgItemTextW(f.dialog, Page::kOpacityEdit, c.typed);
    f.page->OnOpacityChanged();
    EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), c.shown);
    EXPECT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), c.opacity, 0.01f);
  }
}

TEST(AppearancePage, ColorButtonOpensThePickerAndItsCellIsWritten) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  plat::test::WindowMatch match;
  HWND dialog = f.dialog;
  match.predicate = [dialog](HWND hwnd) {
    return hwnd != dialog &&
           dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd)) != nullptr;
  };
  bool opened = false;
  f.ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
    opened = true;
    auto* picker = dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd));
    const RECT cell = picker->ElementRect(4);
    const POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    session.MoveTo(hwnd, centre);
    session.Click(hwnd, centre);
  });
  ::SendMessageW(f.dialog, WM_COMMAND, MAKEWPARAM(Page::kColorButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(f.dialog, Page::kColorButton)));
  EXPECT_TRUE(opened);
  EXPECT_EQ(Numbers(f.setup.Dict("sq1"), "C"), "1.0 0.0 0.0");
  EXPECT_EQ(f.Steps(), 1);
}

TEST(AppearancePage, OpacityTextsAndTheSliderDragIsOneStep) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  f.setup.Dict("sq2")->PutNumber("CA", 0.6f);
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), "");
  EXPECT_EQ(f.page->Slider().GetPos(), 100);
  f.setup.document->ClearAnnotSelection();
  f.setup.Select({"note"});
  f.page->Update();
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), "100");

  f.setup.document->ClearAnnotSelection();
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  const std::string old_date = f.setup.ModDate("sq1");
  ::SendMessageW(f.dialog, CReader_OpacitySlider::kGotFocus,
                 reinterpret_cast<WPARAM>(f.setup.document.get()), 0);
  f.page->Slider().SetPos(40);
  f.page->OnSliderDrag();
  EXPECT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), 0.4f, 0.01f);
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), "40");
  EXPECT_EQ(f.Steps(), 0);
  ::SendMessageW(f.dialog, CReader_OpacitySlider::kLostFocus,
                 reinterpret_cast<WPARAM>(f.setup.document.get()), 0);
  EXPECT_EQ(f.Steps(), 1);
  f.Undo()->Undo(f.setup.document.get());
  EXPECT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), 0.5f, 0.01f);
  EXPECT_NEAR(f.setup.Dict("sq2")->GetNumber("CA"), 0.6f, 0.01f);
  EXPECT_EQ(f.setup.ModDate("sq1").substr(0, 16), old_date.substr(0, 16));
}

}  // namespace appearance_page_test
}  // namespace undo_test

namespace undo_test {
namespace appearance_page_test {

// The slider dragged with the mouse from 100 to 40 over two squares
// without "CA": each changes while it moves, and the focus leaving the
// slider is the one step, whose undo brings back full opacity and the
// modification dates from before the drag.
TEST(AppearancePage, SliderDraggedFromFullToFortyIsOneStepUndoneToFull) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  for (const char* name : {"sq1", "sq2"}) f.setup.Dict(name)->Remove("CA");
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), "100");
  const std::string dates[] = {f.setup.ModDate("sq1"), f.setup.ModDate("sq2")};
  CReader_OpacitySlider& slider = f.page->Slider();
  ASSERT_EQ(slider.GetPos(), 100);
  RECT thumb{}, channel{};
  slider.GetThumbRect(&thumb);
  slider.GetChannelRect(&channel);
  const int y = (thumb.top + thumb.bottom) / 2;
  const int from = (thumb.left + thumb.right) / 2;
  const int to = channel.left + (channel.right - channel.left) * 40 / 100;
  f.ui.Drag(slider.m_hWnd, POINT{from, y}, POINT{to, y}, 6);
  f.ui.RunUntilIdle();
  ASSERT_NEAR(slider.GetPos(), 40, 2);
  const float live = slider.GetPos() / 100.0f;
  EXPECT_EQ(Text(f.dialog, Page::kOpacityEdit), std::to_string(slider.GetPos()));
  for (const char* name : {"sq1", "sq2"})
    EXPECT_NEAR(f.setup.Dict(name)->GetNumber("CA"), live, 0.005f) << name;
  EXPECT_EQ(f.Steps(), 0);

  ::SetFocus(::GetDlgItem(f.dialog, Page::kOpacityEdit));
  f.ui.RunUntilIdle();
  EXPECT_EQ(f.Steps(), 1);
  f.Undo()->Undo(f.setup.document.get());
  for (const char* name : {"sq1", "sq2"})
    EXPECT_NEAR(f.setup.Dict(name)->GetNumber("CA"), 1.0f, 0.005f) << name;
  // The same moment, written as the date of a comment is written.
  EXPECT_EQ(f.setup.ModDate("sq1").substr(0, 16), dates[0].substr(0, 16));
  EXPECT_EQ(f.setup.ModDate("sq2").substr(0, 16), dates[1].substr(0, 16));
  f.Undo()->Redo(f.setup.document.get());
  for (const char* name : {"sq1", "sq2"})
    EXPECT_NEAR(f.setup.Dict(name)->GetNumber("CA"), live, 0.005f) << name;
}

}  // namespace appearance_page_test
}  // namespace undo_test

namespace undo_test {
namespace appearance_page_test {

TEST(AppearancePage, UnlistedDashPatternSelectsTheFirstDashedItem) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  // Not cloudy ("BE" /S), dashed [5 7].
  for (const char* name : {"sq1", "sq2"}) {
    f.setup.Dict(name)->GetDict("BE")->PutName("S", "S");
    CPDF_Array* dash = f.setup.Dict(name)->GetDict("BS")->GetArray("D");
    ASSERT_NE(dash, nullptr);
    while (dash->GetCount() > 0) dash->RemoveAt(0);
    dash->AppendInteger(5);
    dash->AppendInteger(7);
  }
  f.setup.Select({"sq1", "sq2"});
  f.page->Update();
  EXPECT_EQ(f.page->BorderCombo().GetCurSel(), 1);
}

TEST(AppearancePage, SliderFocusLostWithoutAMoveIsStillOneStep) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  ::SetFocus(f.page->Slider().m_hWnd);
  f.ui.RunUntilIdle();
  ::SetFocus(::GetDlgItem(f.dialog, Page::kOpacityEdit));
  f.ui.RunUntilIdle();
  EXPECT_EQ(f.Steps(), 1);
  EXPECT_NEAR(f.setup.Dict("sq1")->GetNumber("CA"), 0.5f, 0.01f);
}

// The closed list shows the chosen preview on screen; a disabled list
// draws its lines grey on 0xF0F0F0 and its clouds black.
TEST(AppearancePage, BorderStyleFaceAndDisabledColours) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  CReader_BorderStyleCombo& combo = f.page->BorderCombo();
  combo.SetCurSel(0);
  ::InvalidateRect(combo.m_hWnd, nullptr, TRUE);
  f.ui.RunUntilIdle();
  const plat::Image face = f.ui.Capture(combo.m_hWnd);
  int black = 0;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x)
      if ((face.At(x, y) & 0xFFFFFFu) == 0) ++black;
  // The solid preview is 88 pixels long.
  EXPECT_GE(black, 80);

  combo.EnableWindow(FALSE);
  {
    ItemPicture solid(combo, 0);
    EXPECT_EQ(solid.At(50, 10), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(solid.At(50, 3), RGB(0xF0, 0xF0, 0xF0));
  }
  {
    ItemPicture cloud(combo, 7);
    int grey = 0, dark = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) {
        if (cloud.At(x, y) == RGB(0xC0, 0xC0, 0xC0)) ++grey;
        if (cloud.At(x, y) == RGB(0, 0, 0)) ++dark;
      }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(grey, 0);
  }
}

}  // namespace appearance_page_test
}  // namespace undo_test

namespace undo_test {
namespace appearance_page_test {

// The Fill color button always offers the picker's "no color" row; a
// click on it removes "IC" as one step.
TEST(AppearancePage, FillPickersNoColourRowRemovesTheFill) {
  AppearanceFixture f;
  ASSERT_NE(f.dialog, nullptr);
  ::ShowWindow(f.dialog, SW_SHOW);
  f.setup.Select({"sq1"});
  f.page->Update();
  ASSERT_NE(f.setup.Dict("sq1")->GetArray("IC"), nullptr);
  plat::test::WindowMatch match;
  HWND dialog = f.dialog;
  match.predicate = [dialog](HWND hwnd) {
    return hwnd != dialog &&
           dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd)) != nullptr;
  };
  bool offered = false;
  f.ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
    auto* picker = dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd));
    const RECT row = picker->ElementRect(CReader_ColorPickerPopup::kNoColorIndex);
    offered = row.right > row.left;
    const POINT centre{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    session.MoveTo(hwnd, centre);
    session.Click(hwnd, centre);
  });
  ::SendMessageW(f.dialog, WM_COMMAND, MAKEWPARAM(Page::kFillButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(f.dialog, Page::kFillButton)));
  EXPECT_TRUE(offered);
  EXPECT_EQ(f.setup.Dict("sq1")->GetArray("IC"), nullptr);
  EXPECT_EQ(f.Steps(), 1);
  f.Undo()->Undo(f.setup.document.get());
  EXPECT_EQ(Numbers(f.setup.Dict("sq1"), "IC"), "0.0 1.0 0.0");
}

}  // namespace appearance_page_test
}  // namespace undo_test
