// Data exchange: every exchange both ways on a template with every control
// kind, the integer and number texts, the checks with their message boxes,
// focus and selection after a failure, radio groups and control binding.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "fw_dialog_support.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_dialog.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace fw_data_exchange_test {

namespace {

using plat::test::UiSession;

// A dialog whose exchange the test supplies.
class ExchangeDialog : public FwDialog {
 public:
  std::function<void(FwDataExchange*)> exchange;
  void DoDataExchange(FwDataExchange* dx) override {
    if (exchange) exchange(dx);
  }
};

class FwDataExchangeTest : public ::testing::Test {
 protected:
  FwDataExchangeTest() {
    plat::RegisterSystemControls();
    fwtest::DialogModule();
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 650, 500},
                  nullptr, 0);
    app.m_pMainWnd = &main;
    EXPECT_TRUE(dlg.Create(IDD_EXCHANGE, &main));
    dlg.ShowWindow(SW_SHOW);
    ui.RunUntilIdle();
  }
  ~FwDataExchangeTest() override {
    dlg.DestroyWindow();
    main.DestroyWindow();
  }
  HWND Item(int id) { return GetDlgItem(dlg.m_hWnd, id); }
  std::u16string Text(int id) {
    CKL_WideString t;
    dlg.GetDlgItemText(id, t);
    return std::u16string(static_cast<const char16_t*>(t));
  }
  // The text of the last message box, empty when none was shown since.
  std::u16string LastBox(size_t before) {
    const auto boxes = plat::test::MessageBoxes(ui);
    return boxes.size() > before ? boxes.back().text : std::u16string();
  }
  void AddItems(int id, UINT message) {
    for (const char16_t* s : {u"apple", u"banana", u"cherry"}) {
      SendMessageW(Item(id), message, 0, reinterpret_cast<LPARAM>(s));
    }
  }

  UiSession ui;
  plat::test::TestApp app;
  FwWnd main;
  ExchangeDialog dlg;
};

struct Members {
  CKL_WideString text;
  int integer = 0;
  UINT unsigned_integer = 0;
  long long_integer = 0;
  double real = 0;
  float single = 0;
  int check = 0, radio = -1, other_radio = -1;
  CKL_WideString combo_text;
  int combo_index = -1, list_index = -1, scroll = 0, slider = 0;
};

TEST_F(FwDataExchangeTest, EveryExchangeRunsBothWays) {
  AddItems(31, CB_ADDSTRING);
  AddItems(32, CB_ADDSTRING);
  AddItems(33, LB_ADDSTRING);
  SetScrollRange(Item(34), SB_CTL, 0, 50, FALSE);
  SendMessageW(Item(35), TBM_SETRANGE, FALSE, MAKELPARAM(0, 20));
  Members m;
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 20, m.text);
    DDX_Text(dx, 21, m.integer);
    DDX_Text(dx, 22, m.unsigned_integer);
    DDX_Text(dx, 23, m.long_integer);
    DDX_Text(dx, 24, m.real);
    DDX_Text(dx, 25, m.single);
    DDX_Check(dx, 26, m.check);
    DDX_Radio(dx, 27, m.radio);
    DDX_Radio(dx, 30, m.other_radio);
    DDX_CBString(dx, 31, m.combo_text);
    DDX_CBIndex(dx, 32, m.combo_index);
    DDX_LBIndex(dx, 33, m.list_index);
    DDX_Scroll(dx, 34, m.scroll);
    DDX_Slider(dx, 35, m.slider);
  };
  m.text = u"hello";
  m.integer = -42;
  m.unsigned_integer = 4000000000u;
  m.long_integer = -2147483647L - 1;
  m.real = 1.0 / 3;
  m.single = 0.1f;
  m.check = 2;
  m.radio = 1;
  m.combo_text = u"ban";
  m.combo_index = 2;
  m.list_index = 1;
  m.scroll = 17;
  m.slider = 9;
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(Text(20), u"hello");
  EXPECT_EQ(Text(21), u"-42");
  EXPECT_EQ(Text(22), u"4000000000");
  EXPECT_EQ(Text(23), u"-2147483648");
  EXPECT_EQ(Text(24), u"0.333333333333333");
  EXPECT_EQ(Text(25), u"0.1");
  EXPECT_EQ(SendMessageW(Item(26), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  EXPECT_EQ(dlg.GetCheckedRadioButton(27, 30), 28);
  EXPECT_EQ(Text(31), u"banana") << "the first item starting with the text";
  EXPECT_EQ(SendMessageW(Item(32), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageW(Item(33), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(Item(34), SB_CTL), 17);
  EXPECT_EQ(SendMessageW(Item(35), TBM_GETPOS, 0, 0), 9);

  dlg.SetDlgItemText(20, u"world");
  dlg.SetDlgItemText(21, u"  17 ");
  dlg.SetDlgItemText(22, u"+8");
  dlg.SetDlgItemText(23, u"2147483647");
  dlg.SetDlgItemText(24, u" 2.5e3 ");
  dlg.SetDlgItemText(25, u"-0.25");
  SendMessageW(Item(26), BM_SETCHECK, BST_CHECKED, 0);
  dlg.CheckRadioButton(27, 29, 29);
  dlg.CheckDlgButton(30, BST_CHECKED);
  dlg.SetDlgItemText(31, u"typed");
  SendMessageW(Item(32), CB_SETCURSEL, 0, 0);
  SendMessageW(Item(33), LB_SETCURSEL, 2, 0);
  SetScrollPos(Item(34), SB_CTL, 33, FALSE);
  SendMessageW(Item(35), TBM_SETPOS, TRUE, 4);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(m.text, u"world");
  EXPECT_EQ(m.integer, 17);
  EXPECT_EQ(m.unsigned_integer, 8u);
  EXPECT_EQ(m.long_integer, 2147483647L);
  EXPECT_EQ(m.real, 2500.0);
  EXPECT_EQ(m.single, -0.25f);
  EXPECT_EQ(m.check, 1);
  EXPECT_EQ(m.radio, 2);
  EXPECT_EQ(m.other_radio, 0) << "a group of one, split off by WS_GROUP";
  EXPECT_EQ(m.combo_text, u"typed");
  EXPECT_EQ(m.combo_index, 0);
  EXPECT_EQ(m.list_index, 2);
  EXPECT_EQ(m.scroll, 33);
  EXPECT_EQ(m.slider, 4);
}

TEST_F(FwDataExchangeTest, StringExchangesWithListsAndDropDownLists) {
  AddItems(31, CB_ADDSTRING);
  AddItems(32, CB_ADDSTRING);
  AddItems(33, LB_ADDSTRING);
  CKL_WideString editable, exact, list_only, listed;
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_CBStringExact(dx, 31, editable);
    DDX_CBStringExact(dx, 32, list_only);
    DDX_LBString(dx, 33, listed);
    DDX_CBString(dx, 32, exact);
  };
  editable = u"che";  // no exact item: the edit field shows the text
  list_only = u"cherry";
  listed = u"ban";
  exact = u"cherry";
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(Text(31), u"che");
  EXPECT_EQ(SendMessageW(Item(31), CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(Item(32), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageW(Item(33), LB_GETCURSEL, 0, 0), 1) << "the first item with the prefix";
  listed = u"zzz";
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(SendMessageW(Item(33), LB_GETCURSEL, 0, 0), LB_ERR) << "no match clears it";
  SendMessageW(Item(32), CB_SETCURSEL, 1, 0);
  SendMessageW(Item(33), LB_SETCURSEL, 0, 0);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(list_only, u"banana");
  EXPECT_EQ(exact, u"banana");
  EXPECT_EQ(listed, u"apple");
  EXPECT_EQ(editable, u"che");
}

TEST_F(FwDataExchangeTest, IntegerAndNumberTextsAreReadStrictly) {
  struct Case {
    const char16_t* text;
    bool ok;
    int value;
  };
  const Case ints[] = {
      {u" 42 ", true, 42},
      {u"-7", true, -7},
      {u"+5", true, 5},
      {u"\t3", true, 3},
      {u"4x", false, 0},
      {u"99999999999", false, 0},
      {u"", false, 0},
      {u" ", false, 0},
      {u"- 5", false, 0},
      {u"2147483648", false, 0},
      {u"-2147483648", true, INT32_MIN},
      {u"1 2", false, 0},
      {u"0x10", false, 0},
      {u"٣", false, 0},
  };
  int value = 0;
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Text(dx, 21, value); };
  for (const Case& c : ints) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    value = 1234;
    dlg.SetDlgItemText(21, c.text);
    const size_t before = plat::test::MessageBoxes(ui).size();
    if (!c.ok) plat::test::AnswerMessageBox(ui, {.text = u"Please enter an integer."}, IDOK);
    EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
    EXPECT_EQ(value, c.ok ? c.value : 1234) << "a failure leaves the member alone";
    EXPECT_EQ(LastBox(before), c.ok ? u"" : u"Please enter an integer.");
  }

  UINT unsigned_value = 0;
  struct UCase {
    const char16_t* text;
    bool ok;
    UINT value;
  };
  const UCase uints[] = {{u"4294967295", true, 4294967295u},
                         {u"4294967296", false, 0},
                         {u"-7", false, 0},
                         {u"-0", false, 0},
                         {u"0", true, 0}};
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Text(dx, 22, unsigned_value); };
  for (const UCase& c : uints) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    dlg.SetDlgItemText(22, c.text);
    if (!c.ok) plat::test::AnswerMessageBox(ui, {.text = u"Please enter an integer."}, IDOK);
    EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(unsigned_value, c.value);
    }
  }

  double real = 0;
  struct RCase {
    const char16_t* text;
    bool ok;
    double value;
  };
  const RCase reals[] = {
      {u"1.5", true, 1.5}, {u" -2e3 ", true, -2000}, {u".5", true, 0.5},  {u"1,5", false, 0},
      {u"abc", false, 0},  {u"1e999", false, 0},     {u"inf", false, 0},  {u"nan", false, 0},
      {u"", false, 0},     {u"\n1", false, 0},       {u"1.5x", false, 0},
  };
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Text(dx, 24, real); };
  for (const RCase& c : reals) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    dlg.SetDlgItemText(24, c.text);
    if (!c.ok) plat::test::AnswerMessageBox(ui, {.text = u"Please enter a number."}, IDOK);
    EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(real, c.value);
    }
  }

  float single = 0;
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Text(dx, 25, single); };
  dlg.SetDlgItemText(25, u"1e39");
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter a number."}, IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE)) << "beyond a float's range";
}

TEST_F(FwDataExchangeTest, AFailedCheckTellsTheUserSelectsTheEditAndEndsThePass) {
  int percent = 0, after = 0;
  bool after_ran = false;
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 21, percent);
    DDV_MinMaxInt(dx, percent, 0, 100);
    after_ran = true;
    DDX_Text(dx, 37, after);
  };
  dlg.SetDlgItemText(37, u"5");
  dlg.SetDlgItemText(21, u"101");
  ::SetFocus(Item(20));
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter an integer between 0 and 100."}, IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  ui.RunUntilIdle();
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"Please enter an integer between 0 and 100.");
  EXPECT_FALSE(IsWindow(boxes.back().hwnd)) << "the box is gone";
  EXPECT_EQ(GetFocus(), Item(21));
  const LRESULT sel = SendMessageW(Item(21), EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 3) << "the whole text is selected";
  EXPECT_EQ(percent, 101) << "the exchange itself took the value";
  EXPECT_TRUE(after_ran);
  EXPECT_EQ(after, 0) << "exchanges after a failure do nothing";
  dlg.SetDlgItemText(21, u"100");
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(after, 5);

  double ratio = 0;
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 24, ratio);
    DDV_MinMaxDouble(dx, ratio, 0.5, 1.5);
  };
  dlg.SetDlgItemText(24, u"2");
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter a number between 0.5 and 1.5."}, IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE));

  UINT count = 0;
  long offset = 0;
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 22, count);
    DDV_MinMaxUInt(dx, count, 1, 9);
    DDX_Text(dx, 23, offset);
    DDV_MinMaxLong(dx, offset, -5, 5);
  };
  dlg.SetDlgItemText(22, u"3");
  dlg.SetDlgItemText(23, u"-6");
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter an integer between -5 and 5."}, IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(GetFocus(), Item(23)) << "the check belongs to the exchange before it";
}

TEST_F(FwDataExchangeTest, AModalDialogStaysOpenOnEnterUntilItsValueFits) {
  ExchangeDialog modal;
  modal.m_nIDTemplate = IDD_EXCHANGE;
  modal.m_pParentWnd = &main;
  int percent = 0;
  modal.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 21, percent);
    DDV_MinMaxInt(dx, percent, 0, 100);
  };
  bool open_after_failure = false;
  HWND focus_after_failure = nullptr;
  ui.OnModal(plat::test::FromTemplate(IDD_EXCHANGE), [&](UiSession& s, HWND d) {
    plat::test::SetItemText(21, u"101")(s, d);
    plat::test::AnswerMessageBox(s, {.text = u"Please enter an integer between 0 and 100."}, IDOK);
    s.Key(VK_RETURN);
    open_after_failure = IsWindowVisible(d) != FALSE;
    focus_after_failure = GetFocus() == GetDlgItem(d, 21) ? d : nullptr;
    plat::test::SetItemText(21, u"50")(s, d);
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_TRUE(open_after_failure);
  EXPECT_NE(focus_after_failure, nullptr) << "the edit has the focus";
  EXPECT_EQ(percent, 50);
}

TEST_F(FwDataExchangeTest, MaxCharsLimitsTheEditWhenLoadingAndChecksWhenSaving) {
  CKL_WideString name = u"abc";
  dlg.exchange = [&](FwDataExchange* dx) {
    DDX_Text(dx, 20, name);
    DDV_MaxChars(dx, name, 5);
  };
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(SendMessageW(Item(20), EM_GETLIMITTEXT, 0, 0), 5);
  SendMessageW(Item(20), EM_LIMITTEXT, 0, 0);  // as if the text came from elsewhere
  dlg.SetDlgItemText(20, u"abcdef");
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter no more than 5 characters."}, IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(GetFocus(), Item(20));
}

TEST_F(FwDataExchangeTest, RadioGroupsRunToTheNextGroupStart) {
  int radio = 5;
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Radio(dx, 27, radio); };
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(radio, -1) << "none checked";
  dlg.CheckDlgButton(30, BST_CHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(radio, -1) << "a button past the WS_GROUP boundary is not in the group";
  dlg.CheckDlgButton(27, BST_CHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(radio, 0);
  radio = -1;
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(dlg.GetCheckedRadioButton(27, 29), 0) << "writing -1 clears the group";
  EXPECT_EQ(dlg.IsDlgButtonChecked(30), static_cast<UINT>(BST_CHECKED)) << "the next group stays";
  radio = 2;
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_EQ(dlg.GetCheckedRadioButton(27, 29), 29);
}

class Recorder : public FwWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++set_texts;
    return FwWnd::WindowProc(message, wParam, lParam);
  }
  int set_texts = 0;
};

TEST_F(FwDataExchangeTest, ControlBindingSubclassesOnceAndAMissingControlFailsThePass) {
  Recorder label;
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Control(dx, 36, label); };
  ASSERT_TRUE(dlg.UpdateData(FALSE));
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(label.m_hWnd, Item(36));
  EXPECT_EQ(FwWnd::FromHandlePermanent(Item(36)), &label);
  dlg.SetDlgItemText(36, u"changed");
  EXPECT_EQ(label.set_texts, 1) << "messages reach the object once";

  int missing = 0;
  dlg.exchange = [&](FwDataExchange* dx) { DDX_Text(dx, 999, missing); };
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_TRUE(label.UnsubclassWindow());
}

TEST(FwDataExchangeConversions, RealsAreWrittenWithTheirPrecisionInTheCLocale) {
  struct Case {
    double value;
    int precision;
    const char16_t* text;
  };
  const Case cases[] = {
      {0.1, 15, u"0.1"},         {1.0 / 3, 15, u"0.333333333333333"},
      {1.0 / 3, 6, u"0.333333"}, {1e20, 15, u"1e+20"},
      {-0.0, 15, u"-0"},         {123456789.0, 6, u"1.23457e+08"},
  };
  for (const Case& c : cases) EXPECT_EQ(FwFormatRealText(c.value, c.precision), c.text);
  double back = 0;
  EXPECT_TRUE(FwParseRealText(FwFormatRealText(0.1, 15), &back));
  EXPECT_EQ(back, 0.1);
  // Rounded to 15 digits the largest doubles overflow when read back (a
  // range message for -DBL_MAX .. DBL_MAX showed text its own parser
  // refused): they are written exactly instead.
  for (double edge : {-DBL_MAX, DBL_MAX, -FLT_MAX * 1.0, DBL_MIN, DBL_TRUE_MIN}) {
    const std::u16string text = FwFormatRealText(edge, 15);
    EXPECT_TRUE(FwParseRealText(text, &back)) << edge;
  }
  EXPECT_EQ(FwFormatRealText(-DBL_MAX, 15), u"-1.7976931348623157e+308");
  EXPECT_EQ(FwFormatRealText(-FLT_MAX, 6), u"-3.40282e+38");
}

}  // namespace

}  // namespace fw_data_exchange_test
