// The dialog service's form, action and security dialogs: the permission
// tree, the field copies grid, the show/hide and reset field choices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_menus.h"
#include "dialogs/creader_dlgfieldcopies.h"
#include "dialogs/creader_dlgmenuitem.h"
#include "dialogs/creader_dlgpermission.h"
#include "dialogs/creader_dlgresetform.h"
#include "dialogs/creader_dlgsecuritypage.h"
#include "dialogs/creader_dlgshowhidefield.h"
#include "dialogs/creader_dlgsubmitform.h"
#include "dialogs/creader_globalwnd.h"
#include "dialogs/reader_globalwndtree.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_formdialogs_test {
namespace {

using plat::test::EndWith;
using plat::test::FromTemplate;
using plat::test::UiSession;
using Perm = CReader_DlgPermission;

class GlobalWndFormDialogsTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
  CReader_GlobalWndModule service{nullptr};
};

HTREEITEM ItemWithData(HWND tree, LPARAM data) {
  for (HTREEITEM item : globalwnd_tree::AllItems(tree))
    if (globalwnd_tree::ItemData(tree, item) == data) return item;
  return nullptr;
}

// The codes of the checked permission items, in tree order.
std::vector<int> CheckedCodes(HWND tree) {
  std::vector<int> codes;
  for (HTREEITEM item : globalwnd_tree::AllItems(tree))
    if (globalwnd_tree::IsChecked(tree, item))
      codes.push_back(static_cast<int>(globalwnd_tree::ItemData(tree, item)));
  return codes;
}

// The space key on the item of the given data, the tree focused.
void SpaceOn(UiSession& s, HWND tree, LPARAM data) {
  ::SetFocus(tree);
  ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(ItemWithData(tree, data)));
  s.Key(VK_SPACE);
}

TEST(GlobalWndPermissionBits, AreTheUnionOfTheCheckedItems) {
  struct Case {
    std::vector<int> checked;
    int32_t bits;
  };
  const Case cases[] = {
      {{}, 0},
      // Low resolution alone still prints, whatever follows it in the tree.
      {{Perm::kPrintLow}, 0x4},
      {{Perm::kPrintHigh}, 0x804},
      {{Perm::kPrintLow, Perm::kPrintHigh}, 0x804},
      {{Perm::kFillForm, Perm::kComment}, 0x120},
      {{Perm::kScreenReader, Perm::kExtract}, 0x210},
      {Perm::Codes(), -4},
  };
  for (const Case& c : cases) {
    std::vector<int> checked;
    for (int code : c.checked)
      if (!Perm::IsRoot(code)) checked.push_back(code);
    EXPECT_EQ(Perm::BitsOf(checked), c.bits) << checked.size();
  }
}

TEST_F(GlobalWndFormDialogsTest, PermissionTreeShowsTheBitsAndKeepsItemsConsistent) {
  struct Case {
    const char* what;
    int32_t given;
    std::vector<int> shown;
    // Space-key toggles, in order, then OK.
    std::vector<int> toggles;
    std::vector<int> after;
    int32_t answer;
  };
  const Case cases[] = {
      {"comments",
       0x20,
       {Perm::kFillForm, Perm::kComment},
       {},
       {Perm::kFillForm, Perm::kComment},
       0x120},
      {"modify",
       0x8,
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       {},
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       0x508},
      {"high alone", 0, {}, {Perm::kPrintHigh}, {Perm::kPrintLow, Perm::kPrintHigh}, 0x804},
      {"low with high off", 0, {}, {Perm::kPrintHigh, Perm::kPrintHigh}, {Perm::kPrintLow}, 0x4},
      {"unchecking low takes high",
       0x804,
       {Perm::kPrintLow, Perm::kPrintHigh},
       {Perm::kPrintLow},
       {},
       0},
      {"modify brings pages and forms",
       0,
       {},
       {Perm::kModify},
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       0x508},
      {"unchecking forms takes comments and modify",
       0x28,
       {Perm::kFillForm, Perm::kComment, Perm::kManagePages, Perm::kModify},
       {Perm::kFillForm},
       {Perm::kManagePages},
       0x400},
      {"extract brings the screen reader",
       0,
       {},
       {Perm::kExtract},
       {Perm::kScreenReader, Perm::kExtract},
       0x210},
      {"a root does not toggle", 0, {}, {Perm::kPrintRoot, Perm::kChangeRoot}, {}, 0},
      {"all",
       -4,
       {Perm::kPrintLow, Perm::kPrintHigh, Perm::kFillForm, Perm::kComment, Perm::kManagePages,
        Perm::kModify, Perm::kScreenReader, Perm::kExtract},
       {},
       {Perm::kPrintLow, Perm::kPrintHigh, Perm::kFillForm, Perm::kComment, Perm::kManagePages,
        Perm::kModify, Perm::kScreenReader, Perm::kExtract},
       -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.OnModal(FromTemplate(kGlobalWndPermissionDialog), [&](UiSession& s, HWND dialog) {
      HWND tree = ::GetDlgItem(dialog, kGlobalWndPermissionTree);
      EXPECT_EQ(CheckedCodes(tree), c.shown);
      for (int code : c.toggles) SpaceOn(s, tree, code);
      EXPECT_EQ(CheckedCodes(tree), c.after);
      plat::test::PressButton(IDOK)(s, dialog);
    });
    int32_t bits = c.given;
    EXPECT_EQ(service.EditPermissions(nullptr, &bits), 1);
    EXPECT_EQ(bits, c.answer);
  }
}

TEST_F(GlobalWndFormDialogsTest, PermissionDescriptionFollowsTheSelectionAndCancelKeepsTheBits) {
  ui.OnModal(FromTemplate(kGlobalWndPermissionDialog), [&](UiSession& s, HWND dialog) {
    HWND tree = ::GetDlgItem(dialog, kGlobalWndPermissionTree);
    auto description = [&] {
      char16_t text[512] = {};
      ::GetDlgItemTextW(dialog, kGlobalWndPermissionDescription, text, 512);
      return std::u16string(text);
    };
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemWithData(tree, Perm::kScreenReader)));
    EXPECT_EQ(description(),
              u"Enable text access for screen reader devices for the visually impaired.");
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemWithData(tree, Perm::kChangeRoot)));
    EXPECT_EQ(description(), u"");
    SpaceOn(s, tree, Perm::kModify);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  int32_t bits = 0x20;
  EXPECT_EQ(service.EditPermissions(nullptr, &bits), 0);
  EXPECT_EQ(bits, 0x20);
}

// ---------------------------------------------------------------------------
// Field copies.

using Copies = CReader_DlgFieldCopies;

const CKL_FloatRect kLetter(0, 612, 0, 792);

std::vector<CReader_FieldCopyRecord> TwoFields() {
  return {{7, CKL_FloatRect(100, 200, 700, 720)}, {9, CKL_FloatRect(120, 150, 650, 680)}};
}

// The rectangles of every copy, "key left right bottom top" a line, as
// python3 prints them for the same rule.
std::string Lines(const std::vector<CReader_FieldCopies>& copies) {
  std::ostringstream out;
  char line[128];
  for (const auto& copy : copies)
    for (const auto& r : copy.rects) {
      std::snprintf(line, sizeof line, "%u %.2f %.2f %.2f %.2f\n", copy.key, r.left, r.right,
                    r.bottom, r.top);
      out << line;
    }
  return out.str();
}

std::string PythonGrid(int columns, int rows, double gap, double dx, double dy) {
  std::ostringstream script;
  script << "fields=[(7,100,200,700,720),(9,120,150,650,680)]\n"
            "l=min(f[1] for f in fields);r=max(f[2] for f in fields)\n"
            "b=min(f[3] for f in fields);t=max(f[4] for f in fields)\n"
            "W=r-l;H=t-b\n"
            "for key,fl,fr,fb,ft in fields:\n"
            " for j in range("
         << rows << "):\n  for k in range(" << columns << "):\n"
         << "   x=" << dx << "+k*(" << gap << "+W);y=" << dy << "-j*(" << gap << "+H)\n"
         << "   print('%d %.2f %.2f %.2f %.2f'%(key,fl+x,fr+x,fb+y,ft+y))\n";
  const std::string path = testing::TempDir() + "globalwnd_copies_grid.py";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(script.str().c_str(), f);
    std::fclose(f);
  }
  std::string out;
  if (FILE* p = ::popen((PAGORY_PYTHON " " + path + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
  }
  return out;
}

TEST(GlobalWndFieldCopiesLayout, MatchesTheGridRuleAndRefusesWhatLeavesThePage) {
  if (PythonGrid(1, 1, 0, 0, 0).empty()) GTEST_SKIP() << "python3 is missing";
  const auto fields = TwoFields();
  const CReader_FieldCopiesGrid grids[] = {
      {2, 3, 3, 3, 0, 0},
      {2, 3, 3, 3, 0, 2},  // after Up
      {2, 3, 3, 3, 2, 2},  // and Right
      {1, 1, 0, 0, 0, 0},
  };
  for (const auto& g : grids) {
    std::vector<CReader_FieldCopies> copies;
    ASSERT_TRUE(Copies::Layout(fields, kLetter, g, &copies));
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].rows, g.rows);
    EXPECT_EQ(Lines(copies),
              PythonGrid(g.columns, g.rows, g.horizontal_gap, g.x_offset, g.y_offset));
  }
  // The union is 100 wide at 100..200: five columns with 3 points between
  // them end at 612, the page's edge; rows go down from 720 in steps of 73.
  EXPECT_EQ(Copies::LargestColumns(fields, kLetter, 3), 5);
  EXPECT_EQ(Copies::LargestRows(fields, kLetter, 3), 9);
  const CReader_FieldCopiesGrid refused[] = {
      {6, 1, 3, 3, 0, 0},     // the sixth column ends at 715
      {1, 10, 3, 3, 0, 0},    // the tenth row goes below 0
      {1, 1, 3, 3, 0, 73},    // above the page
      {1, 1, 3, 3, -101, 0},  // left of it
      {0, 1, 3, 3, 0, 0},    {1, 0, 3, 3, 0, 0}, {1, 1, -1, 3, 0, 0},
  };
  for (const auto& g : refused) {
    std::vector<CReader_FieldCopies> copies(1);
    EXPECT_FALSE(Copies::Layout(fields, kLetter, g, &copies)) << g.columns << "x" << g.rows;
    EXPECT_EQ(copies.size(), 1u);  // untouched
  }
}

TEST(GlobalWndFieldCopiesLayout, ZeroSizeFieldsWithoutAGapFitOnce) {
  const std::vector<CReader_FieldCopyRecord> empty{{1, CKL_FloatRect(300, 300, 400, 400)}};
  EXPECT_EQ(Copies::LargestColumns(empty, kLetter, 0), 1);
  EXPECT_EQ(Copies::LargestRows(empty, kLetter, 0), 1);
  // With a gap the copies step by the gap alone.
  EXPECT_EQ(Copies::LargestColumns(empty, kLetter, 3), 105);
  // A field at the right edge: one column.
  const std::vector<CReader_FieldCopyRecord> edge{{1, CKL_FloatRect(560, 610, 10, 30)}};
  EXPECT_EQ(Copies::LargestColumns(edge, kLetter, 3), 1);
  EXPECT_EQ(Copies::LargestRows(edge, kLetter, 3), 1);
}

class RecordingListener final : public CReader_FieldCopiesListener {
 public:
  struct Call {
    std::vector<CReader_FieldCopies> copies;
    int32_t preview;
    int32_t same_name;
  };
  std::vector<Call> calls;
  void OnCopiesChanged(const std::vector<CReader_FieldCopies>& copies, int32_t preview,
                       int32_t same_name) override {
    calls.push_back({copies, preview, same_name});
  }
};

std::u16string ItemText(HWND dialog, int id) {
  char16_t text[64] = {};
  ::GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

// Types text into an edit and moves the focus on, as leaving it does.
void TypeAndLeave(UiSession& s, HWND dialog, int id, const std::u16string& text) {
  ::SetFocus(::GetDlgItem(dialog, id));
  ::SetDlgItemTextW(dialog, id, text.c_str());
  ::SetFocus(::GetDlgItem(dialog, kGlobalWndCopiesPreview));
  s.RunUntilIdle();
}

// A click on the upper (lower) arrow of a spin.
void Spin(UiSession& s, HWND dialog, int id, bool up) {
  HWND spin = ::GetDlgItem(dialog, id);
  RECT r{};
  ::GetClientRect(spin, &r);
  s.Click(spin, {r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
}

TEST_F(GlobalWndFormDialogsTest, FieldCopiesStartTwoByTwoAndRefuseWhatDoesNotFit) {
  RecordingListener listener;
  size_t calls_before_ok = 0;
  ui.OnModal(FromTemplate(kGlobalWndFieldCopiesDialog), [&](UiSession& s, HWND dialog) {
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].copies.size(), 2u);
    EXPECT_EQ(listener.calls[0].copies[0].rects.size(), 4u);
    EXPECT_EQ(listener.calls[0].preview, 1);
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesRows), u"2");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesColumns), u"2");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesWidth), u"0.04");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kGlobalWndCopiesSameName)));
    // Above the largest count, and 0: the old count is shown again.
    TypeAndLeave(s, dialog, kGlobalWndCopiesRows, u"10");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesRows), u"2");
    TypeAndLeave(s, dialog, kGlobalWndCopiesColumns, u"0");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesColumns), u"2");
    EXPECT_EQ(listener.calls.size(), 1u);
    TypeAndLeave(s, dialog, kGlobalWndCopiesRows, u"3");
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[1].copies[0].rows, 3);
    // The up arrow adds a column; the width spin's up arrow 0.01 inch.
    Spin(s, dialog, kGlobalWndCopiesColumnsSpin, true);
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesColumns), u"3");
    Spin(s, dialog, kGlobalWndCopiesWidthSpin, true);
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesWidth), u"0.05");
    Spin(s, dialog, kGlobalWndCopiesWidthSpin, false);
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesWidth), u"0.04");
    // Up until the top row meets the page's top: 720 + 36 x 2 = 792.
    for (int i = 0; i < 40; ++i) plat::test::PressButton(kGlobalWndCopiesUp)(s, dialog);
    EXPECT_FLOAT_EQ(listener.calls.back().copies[0].rects[0].top, 792);
    plat::test::PressButton(kGlobalWndCopiesPreview)(s, dialog);
    EXPECT_EQ(listener.calls.back().preview, 0);
    calls_before_ok = listener.calls.size();
    // Enter in an edit: its value applies before the dialog ends.
    ::SetFocus(::GetDlgItem(dialog, kGlobalWndCopiesRows));
    ::SetDlgItemTextW(dialog, kGlobalWndCopiesRows, u"1");
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(service.CreateFieldCopies(nullptr, &listener, TwoFields(), kLetter, 0), 1);
  ASSERT_EQ(listener.calls.size(), calls_before_ok + 1);
  EXPECT_EQ(listener.calls.back().copies[0].rows, 1);
  EXPECT_EQ(listener.calls.back().copies[0].rects.size(), 3u);
}

TEST_F(GlobalWndFormDialogsTest, FieldCopiesOfAZeroWidthFieldWithNoGapKeepOneColumn) {
  RecordingListener listener;
  const std::vector<CReader_FieldCopyRecord> empty{{1, CKL_FloatRect(300, 300, 400, 420)}};
  ui.OnModal(FromTemplate(kGlobalWndFieldCopiesDialog), [&](UiSession& s, HWND dialog) {
    TypeAndLeave(s, dialog, kGlobalWndCopiesWidth, u"0");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesWidth), u"0.00");
    TypeAndLeave(s, dialog, kGlobalWndCopiesColumns, u"1");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesColumns), u"1");
    TypeAndLeave(s, dialog, kGlobalWndCopiesColumns, u"99");
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesColumns), u"1");
    // The height spin's down arrow at a gap of 0.00 does nothing.
    TypeAndLeave(s, dialog, kGlobalWndCopiesHeight, u"0");
    const size_t calls = listener.calls.size();
    Spin(s, dialog, kGlobalWndCopiesHeightSpin, false);
    EXPECT_EQ(ItemText(dialog, kGlobalWndCopiesHeight), u"0.00");
    EXPECT_EQ(listener.calls.size(), calls);
    plat::test::PressButton(kGlobalWndCopiesCancel)(s, dialog);
  });
  EXPECT_EQ(service.CreateFieldCopies(nullptr, &listener, empty, kLetter, 1), 0);
  EXPECT_EQ(listener.calls.back().copies[0].rects.size(), 2u);  // the 2 rows of the start
}

// ---------------------------------------------------------------------------
// Show/hide and reset.

// A form of text fields "b", "A", a choice "c", a push button, a field
// marked no-export and a signature with an empty rectangle.
class FormDocument final : public IReader_Document {
 public:
  FormDocument() {
    pdf_ = pdf_test::PdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R 8 0 "
        "R] >> >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /FT /Tx /T (b) >>",
        "<< /FT /Btn /Ff 65536 /T (push) >>",
        "<< /FT /Tx /T (A) >>",
        "<< /FT /Ch /T (c) >>",
        "<< /FT /Tx /Ff 4 /T (noexport) >>",
        "<< /FT /Sig /T (sig) /Rect [0 0 0 0] >>",
    });
    ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(pdf_.data()),
                             static_cast<KL_UINT32>(pdf_.size()), true) == 0;
    form_ = std::make_unique<CPDF_InteractiveForm>(parser_.GetDocument(), false);
  }
  CPDF_Document* GetPDFDocument() override { return ok_ ? parser_.GetDocument() : nullptr; }
  // The dictionary of the field of the name.
  CPDF_Dictionary* Dict(const char16_t* name) const {
    for (KL_INT32 i = 0; i < form_->CountFields(); ++i)
      if (CPDF_Field* f = form_->GetField(i); f && Text(f->GetFullName()) == name)
        return f->GetFieldDict();
    return nullptr;
  }
  static std::u16string Text(const CKL_WideString& text) {
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  std::vector<std::u16string> Names(const std::vector<CPDF_Dictionary*>& dicts) const {
    std::vector<std::u16string> names;
    for (CPDF_Dictionary* d : dicts)
      if (CPDF_Field* f = form_->GetFieldByDict(d)) names.push_back(Text(f->GetFullName()));
    return names;
  }

 private:
  std::string pdf_;
  CPDF_Parser parser_;
  bool ok_ = false;
  std::unique_ptr<CPDF_InteractiveForm> form_;
};

class NoDocument final : public IReader_Document {};

std::vector<std::u16string> ListTexts(HWND list) {
  std::vector<std::u16string> texts;
  const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[64] = {};
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    texts.emplace_back(text);
  }
  return texts;
}

std::vector<std::u16string> TreeTexts(HWND tree, bool checked_only) {
  std::vector<std::u16string> texts;
  for (HTREEITEM item : globalwnd_tree::AllItems(tree)) {
    if (checked_only && !globalwnd_tree::IsChecked(tree, item)) continue;
    char16_t text[64] = {};
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_TEXT;
    it.hItem = item;
    it.pszText = text;
    it.cchTextMax = 64;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    texts.emplace_back(text);
  }
  return texts;
}

HTREEITEM ItemNamed(HWND tree, const std::u16string& name) {
  const auto texts = TreeTexts(tree, false);
  const auto items = globalwnd_tree::AllItems(tree);
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == name) return items[i];
  return nullptr;
}

// A click on the item's check box, found by hit testing along its row.
void ClickCheckBox(UiSession& s, HWND tree, HTREEITEM item) {
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = item;
  ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
  for (int x = 0; x < row.left; ++x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, (row.top + row.bottom) / 2};
    ::SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON)) {
      s.Click(tree, hit.pt);
      return;
    }
  }
  ADD_FAILURE() << "no check box";
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

TEST_F(GlobalWndFormDialogsTest, ShowHideListsEveryFieldAndAnswersTheChoice) {
  FormDocument doc;
  ui.OnModal(FromTemplate(kGlobalWndShowHideDialog), [&](UiSession& s, HWND dialog) {
    HWND list = ::GetDlgItem(dialog, kGlobalWndShowHideList);
    EXPECT_EQ(ListTexts(list),
              (std::vector<std::u16string>{u"A", u"b", u"c", u"noexport", u"push", u"sig"}));
    EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // the given "b"
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kGlobalWndShowHideShow), BST_CHECKED);
    EXPECT_EQ(::GetFocus(), list);
    ::SendMessageW(list, LB_SETCURSEL, 2, 0);
    plat::test::PressButton(kGlobalWndShowHideHide)(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  int32_t show = 1;
  CPDF_Dictionary* field = doc.Dict(u"b");
  ASSERT_TRUE(field);
  EXPECT_EQ(service.EditShowHideField(nullptr, &doc, &show, &field), 1);
  EXPECT_EQ(show, 0);
  EXPECT_EQ(field, doc.Dict(u"c"));

  // A field that is not in the form: the first one is selected.
  ui.OnModal(FromTemplate(kGlobalWndShowHideDialog), [&](UiSession& s, HWND dialog) {
    EXPECT_EQ(SendDlgItemMessageW(dialog, kGlobalWndShowHideList, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kGlobalWndShowHideHide), BST_CHECKED);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  show = 0;
  field = doc.GetPDFDocument()->GetRoot();  // a dictionary but no field
  EXPECT_EQ(service.EditShowHideField(nullptr, &doc, &show, &field), 1);
  EXPECT_EQ(field, doc.Dict(u"A"));

  // No form: OK stays off.
  NoDocument none;
  ui.OnModal(FromTemplate(kGlobalWndShowHideDialog), [&](UiSession& s, HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, IDOK));
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  field = nullptr;
  EXPECT_EQ(service.EditShowHideField(nullptr, &none, &show, &field), 0);
  EXPECT_EQ(field, nullptr);
}

TEST_F(GlobalWndFormDialogsTest, ResetTreeLeavesOutPushButtonsAndAnswersTheCheckedFields) {
  FormDocument doc;
  const std::vector<std::u16string> listed{u"A", u"b", u"c", u"noexport", u"sig"};
  struct Case {
    const char* what;
    int32_t all;
    std::vector<const char16_t*> given;
    std::function<void(UiSession&, HWND, HWND)> act;
    int32_t answer_all;
    std::vector<std::u16string> answer;
  };
  const Case cases[] = {
      {"all, one unchecked by the space key",
       1,
       {},
       [](UiSession& s, HWND dialog, HWND tree) {
         EXPECT_FALSE(Enabled(dialog, kGlobalWndResetFormSelectAll));
         ::SetFocus(tree);
         ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                        reinterpret_cast<LPARAM>(ItemNamed(tree, u"b")));
         s.Key(VK_SPACE);
         EXPECT_TRUE(Enabled(dialog, kGlobalWndResetFormSelectAll));
       },
       0,
       {u"A", u"c", u"noexport", u"sig"}},
      {"every item checked answers the flag, not the list",
       0,
       {u"c"},
       [](UiSession& s, HWND dialog, HWND tree) {
         EXPECT_EQ(TreeTexts(tree, true), std::vector<std::u16string>{u"c"});
         plat::test::PressButton(kGlobalWndResetFormSelectAll)(s, dialog);
         EXPECT_FALSE(Enabled(dialog, kGlobalWndResetFormSelectAll));
       },
       1,
       {}},
      {"a click on a check box",
       0,
       {u"c"},
       [](UiSession& s, HWND dialog, HWND tree) {
         ClickCheckBox(s, tree, ItemNamed(tree, u"A"));
         EXPECT_EQ(TreeTexts(tree, true), (std::vector<std::u16string>{u"A", u"c"}));
         ClickCheckBox(s, tree, ItemNamed(tree, u"c"));
         EXPECT_EQ(TreeTexts(tree, true), std::vector<std::u16string>{u"A"});
         EXPECT_TRUE(Enabled(dialog, kGlobalWndResetFormDeselectAll));
       },
       0,
       {u"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.OnModal(FromTemplate(kGlobalWndResetFormDialog), [&](UiSession& s, HWND dialog) {
      HWND tree = ::GetDlgItem(dialog, kGlobalWndResetFormTree);
      EXPECT_EQ(TreeTexts(tree, false), listed);
      c.act(s, dialog, tree);
      plat::test::PressButton(IDOK)(s, dialog);
    });
    int32_t all = c.all;
    std::vector<CPDF_Dictionary*> fields;
    for (const char16_t* name : c.given) fields.push_back(doc.Dict(name));
    EXPECT_EQ(service.EditResetForm(nullptr, &doc, &all, &fields), 1);
    EXPECT_EQ(all, c.answer_all);
    EXPECT_EQ(doc.Names(fields), c.answer);
  }

  // Nothing checked: OK is off; Cancel keeps the caller's values.
  ui.OnModal(FromTemplate(kGlobalWndResetFormDialog), [&](UiSession& s, HWND dialog) {
    plat::test::PressButton(kGlobalWndResetFormDeselectAll)(s, dialog);
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, kGlobalWndResetFormDeselectAll));
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  int32_t all = 1;
  std::vector<CPDF_Dictionary*> fields{doc.Dict(u"b")};
  EXPECT_EQ(service.EditResetForm(nullptr, &doc, &all, &fields), 0);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(fields.size(), 1u);
}

// ---------------------------------------------------------------------------
// Menu items.

TEST(GlobalWndMenuItemNames, AreComparedExactlyAndTitlesCleaned) {
  struct NameCase {
    const char* name;
    bool executable;
  };
  const NameCase names[] = {{"FitPage", true},
                            {"fitpage", false},
                            {"FitPage ", false},
                            {"Annots:Tool:InkMenuItem", true},
                            {"AcroSendMail:SendMail", true},
                            {"DeletePages", true},
                            {"SaveAs", true},
                            {"Open", false},
                            {"", false}};
  for (const NameCase& c : names)
    EXPECT_EQ(Reader_IsExecutableMenuItem(CKL_ByteString(c.name)), c.executable) << c.name;
  struct TitleCase {
    const char16_t* title;
    const char16_t* clean;
  };
  const TitleCase titles[] = {{u"&Fit Page\tCtrl+0", u"Fit Page"},
                              {u"  Save &As...  ", u"Save As..."},
                              {u"\tTab first", u"Tab first"},
                              {u"A&&B", u"AB"},
                              {u"", u""}};
  for (const TitleCase& c : titles)
    EXPECT_EQ(FormDocument::Text(Reader_CleanMenuTitle(CKL_WideString(c.title))),
              std::u16string(c.clean));
}

CReader_MenuItem* MenuEntry(const char* name, const char16_t* title, int32_t command,
                            CReader_Menu* sub = nullptr) {
  auto* item = new CReader_MenuItem;
  item->SetName(CKL_ByteString(name));
  item->SetTitleField(CKL_WideString(title));
  item->SetCommandId(command);
  if (sub) item->SetSubMenu(sub, 1);
  return item;
}

CReader_Menu* MenuOf(std::vector<CReader_MenuItem*> items) {
  auto* menu = new CReader_Menu;
  for (CReader_MenuItem* item : items) menu->InsertItem(item, -1, 1);
  return menu;
}

// "&File" with two executable items, "&Edit" with none, "&View" whose only
// executable item sits two levels down.
struct TestMenuBar {
  TestMenuBar() {
    bar.AddItem(MenuEntry("File", u"&File", -1,
                          MenuOf({MenuEntry("Open", u"&Open...\tCtrl+O", 57601),
                                  MenuEntry("SaveAs", u"Save &As...\tCtrl+Shift+S", 57604),
                                  MenuEntry("", u"", 0), MenuEntry("Print", u"&Print...", 57607)})),
                -1, 1);
    bar.AddItem(MenuEntry("Edit", u"&Edit", -1, MenuOf({MenuEntry("Copy", u"&Copy", 57634)})), -1,
                1);
    bar.AddItem(
        MenuEntry("View", u"&View", -1,
                  MenuOf({MenuEntry("Rotate", u"&Rotate", 33010),
                          MenuEntry("Zoom", u"&Zoom", -1,
                                    MenuOf({MenuEntry("FitPage", u"&Fit Page\tCtrl+0", 33020),
                                            MenuEntry("Marquee", u"&Marquee", 33021)}))})),
        -1, 1);
  }
  CReader_MenuBar bar;
};

std::u16string ItemTitle(HWND tree, HTREEITEM item) {
  char16_t text[64] = {};
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_TEXT;
  it.hItem = item;
  it.pszText = text;
  it.cchTextMax = 64;
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return text;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
  return ::SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
         TVIS_EXPANDED;
}

TEST_F(GlobalWndFormDialogsTest, MenuItemTreeShowsTheExecutableItemsAndAnswersTheChosenName) {
  TestMenuBar menus;
  service.SetMenuBarForTesting(&menus.bar);
  ui.OnModal(FromTemplate(kGlobalWndMenuItemDialog), [&](UiSession& s, HWND dialog) {
    HWND tree = ::GetDlgItem(dialog, kGlobalWndMenuItemTree);
    EXPECT_EQ(TreeTexts(tree, false),
              (std::vector<std::u16string>{u"File", u"Save As...", u"Print...", u"View", u"Zoom",
                                           u"Fit Page"}));
    HTREEITEM selected = globalwnd_tree::Selected(tree);
    EXPECT_EQ(ItemTitle(tree, selected), u"Fit Page");
    EXPECT_TRUE(Enabled(dialog, IDOK));
    EXPECT_TRUE(IsExpanded(tree, ItemNamed(tree, u"View")));
    // A menu is no answer.
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemNamed(tree, u"File")));
    EXPECT_FALSE(Enabled(dialog, IDOK));
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemNamed(tree, u"Print...")));
    EXPECT_TRUE(Enabled(dialog, IDOK));
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CKL_ByteString name("FitPage");
  EXPECT_EQ(service.EditMenuItem(nullptr, &name), 1);
  EXPECT_EQ(name, CKL_ByteString("Print"));

  struct Case {
    const char* name;
    const char16_t* selected;
  };
  const Case cases[] = {{"fitpage", nullptr}, {"", u"File"}};
  for (const Case& c : cases) {
    ui.OnModal(FromTemplate(kGlobalWndMenuItemDialog), [&](UiSession& s, HWND dialog) {
      HWND tree = ::GetDlgItem(dialog, kGlobalWndMenuItemTree);
      HTREEITEM selected = globalwnd_tree::Selected(tree);
      if (c.selected)
        EXPECT_EQ(ItemTitle(tree, selected), c.selected);
      else
        EXPECT_EQ(selected, nullptr);
      EXPECT_FALSE(Enabled(dialog, IDOK));
      // Roots are expanded, sub-menus stay collapsed.
      EXPECT_TRUE(IsExpanded(tree, ItemNamed(tree, u"View")));
      EXPECT_FALSE(IsExpanded(tree, ItemNamed(tree, u"Zoom")));
      plat::test::PressButton(IDCANCEL)(s, dialog);
    });
    CKL_ByteString kept(c.name);
    EXPECT_EQ(service.EditMenuItem(nullptr, &kept), 0);
    EXPECT_EQ(kept, CKL_ByteString(c.name));
  }
}

// ---------------------------------------------------------------------------
// Submit a form.

void PickKind(HWND dialog, int kind) {
  ::SendDlgItemMessageW(dialog, kGlobalWndSubmitKinds, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kGlobalWndSubmitKinds, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kGlobalWndSubmitKinds)));
}

bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != 0; }

int WidthOf(HWND dialog, int id) {
  RECT r{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  return r.right - r.left;
}

// A service that records what the submit dialog proposes to browse.
class BrowseRecorder final : public CReader_DialogService {
 public:
  std::vector<std::u16string> proposed;
  int32_t BrowseFormDataFile(HWND, int32_t open, CKL_WideString* path, int32_t kind) override {
    EXPECT_EQ(open, 0);
    EXPECT_EQ(kind, 1);
    proposed.push_back(FormDocument::Text(*path));
    *path = CKL_WideString(u"/tmp/chosen.fdf");
    return 1;
  }
};

TEST_F(GlobalWndFormDialogsTest, SubmitFormRulesFollowTheTargetTheFormatAndTheFields) {
  FormDocument doc;
  struct Case {
    const char* what;
    CReader_SubmitFormValues given;
    std::function<void(UiSession&, HWND)> act;
    CReader_SubmitFormValues answer;
    std::vector<std::u16string> fields;
  };
  CReader_SubmitFormValues email;
  email.address = CKL_WideString(u"mailto:forms@example.org");
  CReader_SubmitFormValues ftp;
  ftp.kind = 1;
  ftp.address = CKL_WideString(u"ftp://example.org/in");
  ftp.user = CKL_WideString(u"me");
  ftp.password = CKL_WideString(u"secret");
  const Case cases[] = {
      {"e-mail with mailto: and one address",
       email,
       [](UiSession& s, HWND dialog) {
         HWND tree = ::GetDlgItem(dialog, kGlobalWndSubmitTree);
         // Neither the push button nor the no-export field is listed.
         EXPECT_EQ(TreeTexts(tree, false), (std::vector<std::u16string>{u"A", u"b", u"c", u"sig"}));
         EXPECT_EQ(TreeTexts(tree, true).size(), 4u);
         EXPECT_FALSE(::IsWindowEnabled(tree));
         EXPECT_FALSE(Visible(dialog, kGlobalWndSubmitBrowse));
         EXPECT_FALSE(Visible(dialog, kGlobalWndSubmitUser));
         EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitAddressLabel), u"E-mail address:");
         plat::test::PressButton(IDOK)(s, dialog);
       },
       email,
       {}},
      {"web, XFDF, selected A",
       email,
       [](UiSession& s, HWND dialog) {
         PickKind(dialog, 2);
         EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitAddress), u"");
         EXPECT_FALSE(Enabled(dialog, IDOK));
         ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"http://example.org/cgi");
         plat::test::PressButton(kGlobalWndSubmitXfdf)(s, dialog);
         // The format empties the address too.
         EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitAddress), u"");
         ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"http://example.org/cgi");
         plat::test::PressButton(kGlobalWndSubmitSelectedFields)(s, dialog);
         HWND tree = ::GetDlgItem(dialog, kGlobalWndSubmitTree);
         EXPECT_TRUE(TreeTexts(tree, true).empty());
         EXPECT_FALSE(Enabled(dialog, IDOK));
         EXPECT_TRUE(::IsWindowEnabled(tree));
         ClickCheckBox(s, tree, ItemNamed(tree, u"A"));
         EXPECT_TRUE(Enabled(dialog, IDOK));
         EXPECT_TRUE(Enabled(dialog, kGlobalWndSubmitSelectAll));
         plat::test::PressButton(IDOK)(s, dialog);
       },
       {3, 2, CKL_WideString(u"http://example.org/cgi"), 0, {}, 0, {}, {}},
       {u"A"}},
      {"PDF submits every field",
       email,
       [](UiSession& s, HWND dialog) {
         plat::test::PressButton(kGlobalWndSubmitSelectedFields)(s, dialog);
         plat::test::PressButton(kGlobalWndSubmitPdf)(s, dialog);
         EXPECT_FALSE(Enabled(dialog, kGlobalWndSubmitAllFields));
         EXPECT_FALSE(Enabled(dialog, kGlobalWndSubmitSelectedFields));
         EXPECT_FALSE(Enabled(dialog, kGlobalWndSubmitTree));
         // No field is checked, so OK waits for one whatever the format.
         PickKind(dialog, 2);
         ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"http://example.org/pdf");
         EXPECT_FALSE(Enabled(dialog, IDOK));
         plat::test::PressButton(kGlobalWndSubmitPdf)(s, dialog);
         ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"http://example.org/pdf");
         EndWith(IDCANCEL)(s, dialog);
       },
       email,
       {}},
      {"anonymous FTP forgets the credentials",
       ftp,
       [](UiSession& s, HWND dialog) {
         EXPECT_TRUE(Visible(dialog, kGlobalWndSubmitUser));
         EXPECT_TRUE(Enabled(dialog, kGlobalWndSubmitUser));
         EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitPassword), u"secret");
         plat::test::PressButton(kGlobalWndSubmitAnonymous)(s, dialog);
         EXPECT_FALSE(Enabled(dialog, kGlobalWndSubmitUser));
         plat::test::PressButton(IDOK)(s, dialog);
       },
       {0, 1, CKL_WideString(u"ftp://example.org/in"), 1, {}, 1, {}, {}},
       {}},
      {"FTP with a login keeps it",
       ftp,
       [](UiSession& s, HWND dialog) { plat::test::PressButton(IDOK)(s, dialog); },
       ftp,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.OnModal(FromTemplate(kGlobalWndSubmitFormDialog),
               [&](UiSession& s, HWND dialog) { c.act(s, dialog); });
    CReader_SubmitFormValues values = c.given;
    const bool cancelled = std::string(c.what).find("PDF") != std::string::npos;
    EXPECT_EQ(service.EditSubmitForm(nullptr, &doc, &values), cancelled ? 0 : 1);
    if (cancelled) continue;
    EXPECT_EQ(values.format, c.answer.format);
    EXPECT_EQ(values.kind, c.answer.kind);
    EXPECT_EQ(FormDocument::Text(values.address), FormDocument::Text(c.answer.address));
    EXPECT_EQ(values.all_fields, c.answer.all_fields);
    EXPECT_EQ(doc.Names(values.fields), c.fields);
    EXPECT_EQ(values.anonymous, c.answer.anonymous);
    EXPECT_EQ(FormDocument::Text(values.user), FormDocument::Text(c.answer.user));
    EXPECT_EQ(FormDocument::Text(values.password), FormDocument::Text(c.answer.password));
  }
}

TEST_F(GlobalWndFormDialogsTest, SubmitFormPdfAnswersAllFieldsAndEmailIsChecked) {
  FormDocument doc;
  ui.OnModal(FromTemplate(kGlobalWndSubmitFormDialog), [&](UiSession& s, HWND dialog) {
    plat::test::PressButton(kGlobalWndSubmitPdf)(s, dialog);
    ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"ab@example.org");
    ASSERT_TRUE(Enabled(dialog, IDOK));
    plat::test::AnswerMessageBox(s, {u"#32770"}, IDOK);
    plat::test::PressButton(IDOK)(s, dialog);
    const auto boxes = plat::test::MessageBoxes(s);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Please enter a valid email address!");
    ASSERT_TRUE(::IsWindow(dialog));  // still open, the address selected
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, kGlobalWndSubmitAddress));
    const auto selection =
        static_cast<DWORD>(::SendDlgItemMessageW(dialog, kGlobalWndSubmitAddress, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 14);
    ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"abc@example.org");
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CReader_SubmitFormValues values;
  values.all_fields = 0;
  values.fields = {doc.Dict(u"b")};
  EXPECT_EQ(service.EditSubmitForm(nullptr, &doc, &values), 1);
  EXPECT_EQ(values.format, 6);
  EXPECT_EQ(values.all_fields, 1);
  EXPECT_TRUE(values.fields.empty());
  EXPECT_EQ(FormDocument::Text(values.address), u"abc@example.org");
}

TEST_F(GlobalWndFormDialogsTest, SubmitFormLocalFileShowsBrowseAndProposesTheFormatPattern) {
  FormDocument doc;
  CPDF_InteractiveForm form(doc.GetPDFDocument(), false);
  BrowseRecorder recorder;
  CReader_SubmitFormValues given;
  given.format = 5;
  ui.OnModal(FromTemplate(kGlobalWndSubmitFormDialog), [&](UiSession& s, HWND dialog) {
    const int wide = WidthOf(dialog, kGlobalWndSubmitAddress);
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kGlobalWndSubmitHtml), BST_CHECKED);
    PickKind(dialog, 3);
    EXPECT_TRUE(Visible(dialog, kGlobalWndSubmitBrowse));
    EXPECT_LT(WidthOf(dialog, kGlobalWndSubmitAddress), wide);
    EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitAddressLabel), u"Local file:");
    plat::test::PressButton(kGlobalWndSubmitBrowse)(s, dialog);
    EXPECT_EQ(ItemText(dialog, kGlobalWndSubmitAddress), u"/tmp/chosen.fdf");
    plat::test::PressButton(kGlobalWndSubmitXfdf)(s, dialog);
    ::SetDlgItemTextW(dialog, kGlobalWndSubmitAddress, u"/nonexistent/x.xfdf");
    plat::test::PressButton(kGlobalWndSubmitBrowse)(s, dialog);
    PickKind(dialog, 2);
    EXPECT_FALSE(Visible(dialog, kGlobalWndSubmitBrowse));
    EXPECT_EQ(WidthOf(dialog, kGlobalWndSubmitAddress), wide);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  CReader_DlgSubmitForm dialog(nullptr, nullptr, &recorder, &form, given);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(recorder.proposed, (std::vector<std::u16string>{u"*.tmp", u"*.xfdf"}));
}

// ---------------------------------------------------------------------------
// The security page.

// A document with the given permission bits, its catalog's AcroForm
// SigFlags, and optionally a file parsed with its user password.
class SecurityDocument final : public IReader_Document {
 public:
  SecurityDocument(uint32_t bits, int sig_flags) : bits_(bits) {
    pdf_ = pdf_test::PdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /SigFlags " +
            std::to_string(sig_flags) + " >> >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
    });
    ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(pdf_.data()),
                             static_cast<KL_UINT32>(pdf_.size()), true) == 0;
  }
  // The file at path opened with the user password; the bits are its own.
  SecurityDocument(const std::string& path, const char* password) {
    parser_.SetPassword(password);
    ok_ = parser_.OpenFile(path.c_str(), true) == 0;
    bits_ = ok_ ? parser_.PermissionBits() : 0;
  }
  bool ok() const { return ok_; }
  uint32_t GetPermissions() override { return bits_; }
  uint32_t CheckPermission(uint32_t mask) override { return bits_ & mask; }
  CPDF_Document* GetPDFDocument() override { return ok_ ? parser_.GetDocument() : nullptr; }
  CPDF_Parser* GetParser() override { return ok_ ? &parser_ : nullptr; }

 private:
  std::string pdf_;
  CPDF_Parser parser_;
  bool ok_ = false;
  uint32_t bits_ = 0;
};

// What the page's caller functions see and answer.
struct SecurityCaller {
  bool has_security = false;
  int32_t can_change = 1;
  int32_t method = 0;
  std::vector<int32_t> applied;
};
SecurityCaller g_security;

bool GetSecurityState(IReader_App*, int32_t* can_change, int32_t* method) {
  *can_change = g_security.can_change;
  *method = g_security.method;
  return g_security.has_security;
}

void ApplySecurity(IReader_App*, int32_t* method) { g_security.applied.push_back(*method); }

struct PageView {
  int selected;
  bool change_enabled;
  bool list_enabled;
  std::vector<std::u16string> values;
};

PageView ViewOf(HWND page) {
  PageView view;
  view.selected =
      static_cast<int>(::SendDlgItemMessageW(page, kGlobalWndSecurityMethods, CB_GETCURSEL, 0, 0));
  view.change_enabled = Enabled(page, kGlobalWndSecurityChange);
  view.list_enabled = Enabled(page, kGlobalWndSecurityMethods);
  for (int i = 0; i < 8; ++i)
    view.values.push_back(ItemText(page, kGlobalWndSecurityFirstValue + i));
  return view;
}

// A file encrypted by qpdf with low-resolution printing and no changes.
std::string QpdfEncrypted() {
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) return std::string();
  const std::string plain = testing::TempDir() + "globalwnd_security_plain.pdf";
  const std::string out = testing::TempDir() + "globalwnd_security_locked.pdf";
  std::ofstream(plain, std::ios::binary) << pdf_test::PdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
  const std::string command = "qpdf --encrypt u o 128 --use-aes=y --print=low --modify=none -- " +
                              plain + " " + out + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? out : std::string();
}

TEST_F(GlobalWndFormDialogsTest, SecurityPageSummarisesThePermissionsAndTheMethod) {
  const std::u16string A = u"Allowed", N = u"Not Allowed";
  SecurityDocument open(0xFFFFFFFC, 0);
  SecurityDocument signed_form(0x4, 3);
  const std::string locked_path = QpdfEncrypted();
  SecurityDocument locked(locked_path, "u");
  struct Case {
    const char* what;
    IReader_Document* document;
    SecurityCaller caller;
    PageView expected;
  };
  std::vector<Case> cases = {
      {"no document", nullptr, {}, {-1, true, true, {u"", u"", u"", u"", u"", u"", u"", u""}}},
      {"no security", &open, {}, {0, false, true, {A, A, A, A, A, A, A, A}}},
      {"signed and locked",
       &signed_form,
       {true, 1, 0, {}},
       {-1, false, false, {A, N, N, N, N, N, N, N}}},
      {"certificate that may not change",
       &open,
       {true, 0, 2, {}},
       {2, false, false, {A, A, A, A, A, A, A, A}}},
  };
  if (locked.ok())
    cases.push_back({"password from qpdf",
                     &locked,
                     {true, 1, 0, {}},
                     {1, true, true, {A, N, N, N, N, A, A, N}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_security = c.caller;
    ui.OnModal(FromTemplate(kGlobalWndShowHideDialog), [&](UiSession& s, HWND dialog) {
      HWND host = ::GetDlgItem(dialog, 30020);
      CReader_DlgSecurityPage page(nullptr, GetSecurityState, ApplySecurity);
      page.SetDocument(c.document);
      ASSERT_TRUE(page.CreatePage(host));
      EXPECT_EQ(::GetParent(page.m_hWnd), host);
      const PageView view = ViewOf(page.m_hWnd);
      EXPECT_EQ(view.selected, c.expected.selected);
      EXPECT_EQ(view.change_enabled, c.expected.change_enabled);
      EXPECT_EQ(view.list_enabled, c.expected.list_enabled);
      EXPECT_EQ(view.values, c.expected.values);
      EXPECT_EQ(ItemText(page.m_hWnd, 27057), u"Signing:");
      page.DestroyWindow();
      EndWith(IDCANCEL)(s, dialog);
    });
    CReader_GlobalWndDialog properties(nullptr, kGlobalWndShowHideDialog, nullptr);
    EXPECT_EQ(properties.DoModal(), IDCANCEL);
  }
  if (!locked.ok()) GTEST_SKIP() << "qpdf is missing: the encrypted case did not run";
}

TEST_F(GlobalWndFormDialogsTest, SecurityPageChoosingAMethodClosesTheHostingDialogFirst) {
  SecurityDocument open(0xFFFFFFFC, 0);
  g_security = {};
  std::vector<int32_t> applied_while_open;
  // The host dialog stands for the document properties; its group box is
  // the page's host window.
  ui.OnModal(FromTemplate(kGlobalWndShowHideDialog), [&](UiSession& s, HWND dialog) {
    CReader_DlgSecurityPage page(nullptr, GetSecurityState, ApplySecurity);
    page.SetDocument(&open);
    ASSERT_TRUE(page.CreatePage(::GetDlgItem(dialog, 30020)));
    HWND list = ::GetDlgItem(page.m_hWnd, kGlobalWndSecurityMethods);
    // The current method again: nothing.
    ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kGlobalWndSecurityMethods, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(g_security.applied.empty());
    // Enter and Escape leave the page alone.
    ::SendMessageW(page.m_hWnd, WM_COMMAND, IDOK, 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
    ::SendMessageW(list, CB_SETCURSEL, 1, 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kGlobalWndSecurityMethods, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    applied_while_open = g_security.applied;
    // Still unprotected, so the page shows no encryption again.
    EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
    page.DestroyWindow();
    (void)s;
  });
  CReader_GlobalWndDialog properties(nullptr, kGlobalWndShowHideDialog, nullptr);
  EXPECT_EQ(properties.DoModal(), IDOK);
  EXPECT_EQ(applied_while_open, std::vector<int32_t>{1});
}

// A click on a permission's check box: the tree toggles it, the dialog
// brings the items that depend on it along.
TEST_F(GlobalWndFormDialogsTest, PermissionClickOnACheckBoxAppliesTheDependencies) {
  ui.OnModal(FromTemplate(kGlobalWndPermissionDialog), [&](UiSession& s, HWND dialog) {
    HWND tree = ::GetDlgItem(dialog, kGlobalWndPermissionTree);
    ClickCheckBox(s, tree, ItemWithData(tree, Perm::kComment));
    EXPECT_EQ(CheckedCodes(tree), (std::vector<int>{Perm::kFillForm, Perm::kComment}));
    EXPECT_EQ(globalwnd_tree::Selected(tree), ItemWithData(tree, Perm::kComment));
    ClickCheckBox(s, tree, ItemWithData(tree, Perm::kFillForm));
    EXPECT_TRUE(CheckedCodes(tree).empty());
    ClickCheckBox(s, tree, ItemWithData(tree, Perm::kPrintLow));
    plat::test::PressButton(IDOK)(s, dialog);
  });
  int32_t bits = 0;
  EXPECT_EQ(service.EditPermissions(nullptr, &bits), 1);
  EXPECT_EQ(bits, 0x4);
}

}  // namespace
}  // namespace globalwnd_formdialogs_test
