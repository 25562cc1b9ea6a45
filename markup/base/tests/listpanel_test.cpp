// The list panel view: its windows and layout, the painted header, the
// buttons, the row callbacks and the selection rule of deleting rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/base/panels/creader_listpanelview.h"
#include "platform/framework/fw_controls.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace listpanel_test {

constexpr int kColumnWidth = 200;

class Recorder : public CReader_ListPanelCallbacks {
 public:
  void SelectionChanged(CReader_ListPanelRow* row) override { Add("select", row); }
  void RowActivated(CReader_ListPanelRow* row) override { Add("activate", row); }
  void ItemChanged(CReader_ListPanelRow* row) override { changed.push_back(row); }
  void RowRemoved(CReader_ListPanelRow* row) override { Add("removed", row); }
  void Add(const char* what, CReader_ListPanelRow* row) {
    calls.push_back(std::string(what) + ":" + (row ? Name(row) : std::string("null")));
  }
  static std::string Name(CReader_ListPanelRow* row) {
    const CKL_WideString& name = row->GetCell(0);
    return std::string(static_cast<const char*>(name.UTF8Encode()));
  }
  std::vector<std::string> calls;
  std::vector<CReader_ListPanelRow*> changed;
};

struct Fixture {
  explicit Fixture(int rows = 3) {
    parent = ui.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 600, 400});
    // The view never reads the document; it only needs one to make its bar.
    view = std::make_unique<CReader_ListPanelView>(nullptr,
                                                   reinterpret_cast<CPDF_Document*>(&document));
    EXPECT_EQ(view->Create(parent), 1);
    RECT client{};
    ::GetClientRect(parent, &client);
    ::MoveWindow(view->GetWindow(), 0, 0, client.right, client.bottom, TRUE);
    static const char16_t* const kTitles[] = {
        u"Name of the attached file, long enough to be cut", u"Description of the attachment",
        u"Modified on the date shown here", u"Size of the file in bytes",
        u"Location in the document"};
    for (int i = 0; i < kListPanelCells; ++i) {
      CReader_ListPanelColumn* column = view->AddColumn();
      column->SetTitle(kTitles[i]);
      column->SetWidth(kColumnWidth);
      column->Insert(i);
    }
    view->SetCallbacks(&recorder);
    view->SetCallbacksEnabled(0);
    for (int i = 0; i < rows; ++i) {
      CReader_ListPanelRow* row = view->NewRow();
      const std::u16string name = u"row" + std::u16string(1, char16_t(u'1' + i));
      row->SetName(name.c_str());
      row->SetCell1(u"d");
      row->SetCell4(u"p");
      row->Append();
    }
    view->SetCallbacksEnabled(1);
    ui.RunUntilIdle();
  }
  ~Fixture() {
    view.reset();
    ::DestroyWindow(parent);
    ui.RunUntilIdle();
  }
  HWND List() { return view->GetBar()->List().m_hWnd; }
  POINT RowPoint(int index) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 20, (r.top + r.bottom) / 2};
  }
  // Below the last row, well inside the visible part of the list.
  POINT EmptyPoint() { return POINT{30, RowPoint(view->GetRowCount() - 1).y + 60}; }
  int Selected() {
    return static_cast<int>(
        SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }

  plat::test::UiSession ui;
  int document = 0;
  HWND parent = nullptr;
  Recorder recorder;
  std::unique_ptr<CReader_ListPanelView> view;
};

RECT ChildRect(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  POINT origin{r.left, r.top};
  ::ScreenToClient(::GetParent(child), &origin);
  return RECT{origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top)};
}

TEST(ListPanel, WindowsAndLayoutKeepTheStripAboveTheList) {
  Fixture f(0);
  HWND bar = f.view->GetWindow();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(bar), static_cast<int>(kListPanelBarId));
  EXPECT_EQ(::GetParent(bar), f.parent);
  EXPECT_EQ(f.view->Create(f.parent), 0) << "the bar exists";
  HWND strip = f.view->GetBar()->ToolStrip()->m_hWnd;
  EXPECT_EQ(::GetDlgCtrlID(strip), static_cast<int>(kListPanelToolStripId));
  EXPECT_EQ(::GetDlgCtrlID(f.List()), static_cast<int>(kListPanelListId));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(f.List(), GWL_STYLE)) & 0xFFFF,
            kListPanelListStyle & 0xFFFF);
  const DWORD ex = static_cast<DWORD>(SendMessageW(f.List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_EQ(ex & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), 0x21u);
  const SIZE sizes[] = {{600, 400}, {250, 500}, {120, 60}};
  for (const SIZE& s : sizes) {
    ::MoveWindow(bar, 0, 0, s.cx, s.cy, TRUE);
    f.ui.RunUntilIdle();
    const RECT sr = ChildRect(strip);
    const RECT lr = ChildRect(f.List());
    EXPECT_EQ(sr.top, 0);
    EXPECT_EQ(sr.bottom - sr.top, 30) << s.cx;
    EXPECT_EQ(sr.right - sr.left, s.cx);
    EXPECT_EQ(lr.top, 30);
    EXPECT_EQ(lr.bottom, s.cy);
    EXPECT_EQ(lr.right - lr.left, s.cx);
  }
  // The strip is painted in the theme's colour.
  EXPECT_EQ(f.ui.Pixel(strip, POINT{5, 5}), GetSysColor(COLOR_BTNFACE));
}

TEST(ListPanel, ButtonsStartDisabledAndCallTheirCallbackOnAReleaseInside) {
  Fixture f(0);
  CReader_ListPanelButton* button = f.view->AddButton(5001);
  ASSERT_NE(button, nullptr);
  f.view->AddButton(5002);
  EXPECT_EQ(f.view->GetButtonCount(), 2);
  EXPECT_FALSE(button->IsWindowEnabled());
  EXPECT_EQ(::GetParent(button->m_hWnd), f.view->GetBar()->ToolStrip()->m_hWnd);
  int clicks = 0;
  button->SetClickCallback([&](CReader_App*) { ++clicks; });
  ::MoveWindow(button->m_hWnd, 2, 2, 24, 24, TRUE);
  f.view->EnableButton(5001, 1);
  EXPECT_TRUE(button->IsWindowEnabled());
  EXPECT_FALSE(f.view->GetButton(1)->IsWindowEnabled());
  f.ui.Click(button->m_hWnd, POINT{5, 5});
  EXPECT_EQ(clicks, 1);
  f.ui.Drag(button->m_hWnd, POINT{5, 5}, POINT{200, 5});
  EXPECT_EQ(clicks, 1);
  f.view->RemoveButton(0);
  EXPECT_EQ(f.view->GetButtonCount(), 1);
  EXPECT_EQ(f.view->GetButton(0)->GetDlgCtrlID(), 5002);
}

TEST(ListPanel, HeaderDrawsItsLinesAndCutsLongTitles) {
  Fixture f(0);
  HWND header = reinterpret_cast<HWND>(SendMessageW(f.List(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT client{};
  ::GetClientRect(header, &client);
  ASSERT_GT(client.bottom, 4);
  EXPECT_EQ(f.ui.Pixel(header, POINT{10, 0}), CReader_ListPanelHeader::kLineColour);
  EXPECT_EQ(f.ui.Pixel(header, POINT{10, client.bottom - 1}), CReader_ListPanelHeader::kLineColour);
  EXPECT_EQ(f.ui.Pixel(header, POINT{kColumnWidth, 1}), CReader_ListPanelHeader::kLineColour);
  // The title's ink stays inside its column and nearly fills it; the last
  // marks before the edge are the three dots of the ellipsis, on the
  // baseline only.
  int leftmost = kColumnWidth, rightmost = -1;
  for (int x = 0; x < kColumnWidth + 40; ++x)
    for (int y = 1; y < client.bottom - 1; ++y)
      if (f.ui.Pixel(header, POINT{x, y}) == RGB(0, 0, 0)) {
        leftmost = std::min(leftmost, x);
        if (x < kColumnWidth) rightmost = std::max(rightmost, x);
      }
  ASSERT_GE(rightmost, 0) << "no title drawn";
  EXPECT_LT(leftmost, 15);
  EXPECT_GT(rightmost, kColumnWidth - 15);
  int ink_rows = 0;
  for (int y = 1; y < client.bottom - 1; ++y)
    for (int x = rightmost - 2; x <= rightmost; ++x)
      if (f.ui.Pixel(header, POINT{x, y}) == RGB(0, 0, 0)) {
        ++ink_rows;
        break;
      }
  EXPECT_LE(ink_rows, 3) << "the title ends in dots, not a letter";
}

TEST(ListPanel, ClicksReportSelectionAndActivationUnlessDisabled) {
  Fixture f;
  EXPECT_TRUE(f.recorder.calls.empty()) << "rows appended with callbacks off";
  ASSERT_EQ(f.view->GetRowCount(), 3);
  f.ui.Click(f.List(), f.RowPoint(1));
  EXPECT_EQ(f.recorder.calls, std::vector<std::string>{"select:row2"});
  EXPECT_EQ(f.view->GetSelectedRow(), f.view->GetRow(1));
  EXPECT_FALSE(f.recorder.changed.empty());
  EXPECT_EQ(f.recorder.changed.back(), f.view->GetRow(1));

  f.recorder.calls.clear();
  f.ui.Click(f.List(), f.EmptyPoint());
  EXPECT_EQ(f.recorder.calls, std::vector<std::string>{"select:null"});
  EXPECT_EQ(f.view->GetBar()->GetRememberedRow(), nullptr);
  EXPECT_EQ(SendMessageW(f.List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1);

  f.recorder.calls.clear();
  f.ui.DoubleClick(f.List(), f.RowPoint(2));
  ASSERT_FALSE(f.recorder.calls.empty());
  EXPECT_EQ(f.recorder.calls.back(), "activate:row3");
  f.recorder.calls.clear();
  f.ui.DoubleClick(f.List(), f.EmptyPoint());
  for (const std::string& call : f.recorder.calls)
    EXPECT_EQ(call.find("activate"), std::string::npos) << call;

  // Disabled: the remembered row follows, nothing is reported.
  f.view->SetCallbacksEnabled(0);
  f.recorder.calls.clear();
  f.recorder.changed.clear();
  f.ui.Click(f.List(), f.RowPoint(0));
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_TRUE(f.recorder.changed.empty());
  EXPECT_EQ(f.view->GetBar()->GetRememberedRow(), f.view->GetRow(0));
}

TEST(ListPanel, DeletingRowsMovesTheSelectionToANeighbour) {
  struct Case {
    int rows;
    int selected;
    int expected;  // the item selected afterwards, -1 for none
  } cases[] = {{3, 2, 1}, {3, 0, 0}, {3, 1, 1}, {1, 0, -1}};
  for (const Case& c : cases) {
    Fixture f(c.rows);
    f.ui.Click(f.List(), f.RowPoint(c.selected));
    CReader_ListPanelRow* doomed = f.view->GetRow(c.selected);
    const std::string name = Recorder::Name(doomed);
    f.recorder.calls.clear();
    f.view->DeleteRow(c.selected);
    EXPECT_EQ(f.recorder.calls, std::vector<std::string>{"removed:" + name});
    EXPECT_EQ(f.view->GetRowCount(), c.rows - 1);
    EXPECT_EQ(f.Selected(), c.expected) << c.rows << " rows, deleting " << c.selected;
    if (c.expected >= 0) {
      // The next of the first is now the first; the previous of the last
      // is the one before it.
      const int original = c.selected == c.rows - 1 ? c.selected - 1 : c.selected + 1;
      EXPECT_EQ(Recorder::Name(f.view->GetSelectedRow()), "row" + std::to_string(original + 1));
    } else {
      EXPECT_EQ(f.view->GetSelectedRow(), nullptr);
    }
  }
}

TEST(ListPanel, TheDestructorReportsEveryRemainingRow) {
  Recorder* recorder = nullptr;
  std::vector<std::string> calls;
  {
    Fixture f;
    recorder = &f.recorder;
    f.view.reset();
    calls = recorder->calls;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"removed:row1", "removed:row2", "removed:row3"}));
}

TEST(ListPanel, RowsRedrawTheirCellsAndTitlesChange) {
  Fixture f;
  CReader_ListPanelRow* row = f.view->GetRow(1);
  row->SetCell3(u"42 KB");
  row->Redraw();
  char16_t text[64] = {};
  LVITEMW item{};
  item.iSubItem = 3;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(f.List(), LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::u16string(text), u"42 KB");
  f.view->SetColumnTitle(0, u"Name");
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = text;
  column.cchTextMax = 64;
  SendMessageW(f.List(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  EXPECT_EQ(std::u16string(text), u"Name");
  EXPECT_EQ(column.cx, kColumnWidth);
}

}  // namespace listpanel_test
