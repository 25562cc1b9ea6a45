// Hooks and child templates of the file dialog: the notification order,
// the CDM_* answers, the placement of a child with and without stc32, the
// save-as options child reacting to type changes, and a picker that
// replaces the dialog's procedure to take files and folders at once.
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "commdlgtest_ids.h"
#include "platform/commdlg/tests/file_dialog_fixture.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"

namespace commdlg_test {
namespace file_dialog_hook_test {
namespace {

plat::test::WindowMatch FileDialog() {
  plat::test::WindowMatch m;
  m.class_name = u"#32770";
  m.predicate = plat::test::IsFileDialog;
  return m;
}

std::u16string Text(HWND dialog, UINT message) {
  char16_t text[1024] = {};
  SendMessageW(dialog, message, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

// ---------------------------------------------------------------------------
// The notification order.

std::vector<std::string> g_events;
int g_refusals = 0;

UINT_PTR LoggingHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    g_events.push_back("WM_INITDIALOG " + std::to_string(ofn->lCustData));
    return TRUE;
  }
  if (message == WM_DESTROY) g_events.push_back("WM_DESTROY");
  if (message != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const OFNOTIFYW*>(lParam);
  HWND dialog = GetParent(hook);
  EXPECT_EQ(n->hdr.hwndFrom, dialog);
  switch (n->hdr.code) {
    case CDN_INITDONE:
      g_events.push_back("CDN_INITDONE");
      break;
    case CDN_FOLDERCHANGE:
      g_events.push_back("CDN_FOLDERCHANGE " +
                         std::filesystem::path(plat::Utf16ToUtf8(Text(dialog, CDM_GETFOLDERPATH)))
                             .filename()
                             .string());
      break;
    case CDN_SELCHANGE:
      g_events.push_back("CDN_SELCHANGE " + plat::Utf16ToUtf8(Text(dialog, CDM_GETSPEC)));
      break;
    case CDN_TYPECHANGE:
      g_events.push_back("CDN_TYPECHANGE " + std::to_string(n->lpOFN->nFilterIndex));
      break;
    case CDN_FILEOK: {
      const std::u16string file = n->lpOFN->lpstrFile;
      g_events.push_back("CDN_FILEOK " + plat::Utf16ToUtf8(file.substr(file.rfind(u'/') + 1)));
      // The first answer refuses the name, which keeps the dialog open.
      if (g_refusals-- > 0) {
        SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
        return TRUE;
      }
      break;
    }
    case CDN_HELP:
      g_events.push_back("CDN_HELP");
      break;
    default:
      g_events.push_back("other " + std::to_string(static_cast<int>(n->hdr.code)));
  }
  return FALSE;
}

TEST_F(FileDialogTest, TheHookHearsNotificationsInOrder) {
  g_events.clear();
  g_refusals = 1;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_SHOWHELP;
  ofn.lpfnHook = LoggingHook;
  ofn.lCustData = 77;
  bool stayed = false;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"a.pdf");
    ChooseType(s, d, 2);
    Press(s, d, pshHelp);
    Press(s, d, IDOK);
    stayed = IsWindowVisible(d);
    TypeName(s, d, u"sub");
    Press(s, d, IDOK);
    ClickRow(s, d, u"inner.pdf");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ofn.nFilterIndex, 3u);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"WM_INITDIALOG 77", "CDN_INITDONE", "CDN_FOLDERCHANGE Files",
                                      "CDN_SELCHANGE a.pdf",
                                      // Down twice in the type combo: each step is a change.
                                      "CDN_TYPECHANGE 2", "CDN_TYPECHANGE 3", "CDN_HELP",
                                      "CDN_FILEOK a.pdf",  // refused
                                      "CDN_FOLDERCHANGE sub", "CDN_SELCHANGE inner.pdf",
                                      "CDN_FILEOK inner.pdf", "WM_DESTROY"}));
}

// ---------------------------------------------------------------------------
// The CDM_* answers.

TEST_F(FileDialogTest, ControlMessagesAnswerWithSizesAsWin32) {
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, u"a.pdf");
    struct Case {
      UINT message;
      std::u16string text;
    };
    const Case cases[] = {
        {CDM_GETSPEC, u"a.pdf"},
        {CDM_GETFILEPATH, dir + u"/a.pdf"},
        {CDM_GETFOLDERPATH, dir},
    };
    for (const Case& c : cases) {
      char16_t text[512];
      std::fill(std::begin(text), std::end(text), u'#');
      // Too small: the size needed and nothing written.
      EXPECT_EQ(SendMessageW(d, c.message, 3, reinterpret_cast<LPARAM>(text)),
                static_cast<LRESULT>(c.text.size() + 1))
          << c.message;
      EXPECT_EQ(text[0], u'#');
      EXPECT_EQ(SendMessageW(d, c.message, 512, reinterpret_cast<LPARAM>(text)),
                static_cast<LRESULT>(c.text.size() + 1));
      EXPECT_EQ(std::u16string(text), c.text);
    }
    // The folder's id list: its size first, then the list itself.
    const LRESULT size = SendMessageW(d, CDM_GETFOLDERIDLIST, 0, 0);
    ASSERT_GT(size, 2);
    std::vector<uint8_t> pidl(static_cast<size_t>(size));
    EXPECT_EQ(
        SendMessageW(d, CDM_GETFOLDERIDLIST, pidl.size(), reinterpret_cast<LPARAM>(pidl.data())),
        size);
    char16_t path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl.data()), path));
    EXPECT_EQ(std::u16string(path), dir);
    // edt1 and cmb13 both name the name box.
    EXPECT_EQ(SendMessageW(d, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(u"b.pdf")), 1);
    EXPECT_EQ(NameBoxText(d), u"b.pdf");
    SendMessageW(d, CDM_SETCONTROLTEXT, stc3, reinterpret_cast<LPARAM>(u"Name:"));
    char16_t label[32] = {};
    GetDlgItemTextW(d, stc3, label, 32);
    EXPECT_EQ(std::u16string(label), u"Name:");
    SendMessageW(d, CDM_HIDECONTROL, chx1, 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, chx1)));
    // A default extension set by message replaces the record's.
    SendMessageW(d, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(u"txt"));
    TypeName(s, d, u"notes");
    Press(s, d, IDOK);
  });
  ofn.lpstrDefExt = u"pdf";
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"/notes.txt");
}

// ---------------------------------------------------------------------------
// Child templates in memory.

UINT_PTR QuietHook(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A standard dialog template in memory, as callers write one.
class ChildTemplate {
 public:
  ChildTemplate(DWORD style, short cx, short cy) {
    Dword(style);
    Dword(0);
    count_at_ = words_.size();
    for (WORD w : {WORD{0}, WORD{0}, WORD{0}, static_cast<WORD>(cx), static_cast<WORD>(cy)})
      Word(w);
    Word(0);  // menu
    Word(0);  // class
    Word(0);  // title
    Word(8);  // font
    Text(u"MS Shell Dlg");
  }
  ChildTemplate& Item(WORD cls, const std::u16string& text, DWORD style, WORD id, short x, short y,
                      short cx, short cy) {
    if (words_.size() % 2) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(id);
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);
    ++words_[count_at_];
    return *this;
  }
  // A global block holding the template, `cut` bytes short.
  HGLOBAL Block(size_t cut = 0) const {
    const size_t size = words_.size() * 2 - cut;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    std::memcpy(GlobalLock(block), words_.data(), size);
    GlobalUnlock(block);
    return block;
  }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const std::u16string& t) {
    for (char16_t c : t) Word(c);
    Word(0);
  }
  std::vector<WORD> words_;
  size_t count_at_ = 0;
};

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(FileDialogTest, AChildTemplateGoesBelowOrAroundTheStandardControls) {
  constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK | DS_SETFONT;
  // Without stc32 the child goes below and the dialog grows by its height.
  ChildTemplate below(kChild, 300, 40);
  below.Item(0x80, u"&Extra", BS_AUTOCHECKBOX | WS_TABSTOP, 500, 7, 5, 100, 10);
  // With stc32 the standard controls move into its rectangle.
  ChildTemplate around(kChild, 330, 240);
  around.Item(0x80, u"&Top", BS_PUSHBUTTON | WS_TABSTOP, 501, 5, 5, 60, 14)
      .Item(0x82, u"", SS_LEFT, stc32, 15, 25, 300, 196);
  for (bool framed : {false, true}) {
    HGLOBAL block = (framed ? around : below).Block();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLETEMPLATEHANDLE | OFN_ENABLEHOOK;
    ofn.hInstance = static_cast<HINSTANCE>(block);
    ofn.lpfnHook = QuietHook;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      HWND child = nullptr;
      for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgItem(c, framed ? 501 : 500)) child = c;
      ASSERT_NE(child, nullptr);
      RECT client{};
      GetClientRect(d, &client);
      MapWindowPoints(d, nullptr, reinterpret_cast<POINT*>(&client), 2);
      const RECT child_rect = ScreenRect(child);
      const int standard[] = {lst2, cmb2, cmb13, cmb1, IDOK, IDCANCEL, stc2, stc3, stc4};
      if (framed) {
        const RECT frame = ScreenRect(GetDlgItem(child, stc32));
        for (int id : standard) EXPECT_TRUE(Inside(ScreenRect(GetDlgItem(d, id)), frame)) << id;
        EXPECT_FALSE(Inside(ScreenRect(GetDlgItem(child, 501)), frame));
        EXPECT_EQ(client.bottom, child_rect.bottom);
      } else {
        for (int id : standard)
          EXPECT_LE(ScreenRect(GetDlgItem(d, id)).bottom, child_rect.top) << id;
        EXPECT_EQ(client.bottom, child_rect.bottom);
        EXPECT_EQ(child_rect.bottom - child_rect.top,
                  ScreenRect(GetDlgItem(child, 500)).bottom - child_rect.top +
                      (child_rect.bottom - ScreenRect(GetDlgItem(child, 500)).bottom));
      }
      // The child's controls take input like the dialog's own.
      if (!framed) {
        HWND extra = GetDlgItem(child, 500);
        RECT r{};
        GetClientRect(extra, &r);
        s.Click(extra, POINT{5, r.bottom / 2});
        EXPECT_EQ(IsDlgButtonChecked(child, 500), BST_CHECKED);
      }
      Press(s, d, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    GlobalFree(block);
  }
  // A template cut short in its block is refused before any window.
  HGLOBAL cut = around.Block(8);
  ofn.hInstance = static_cast<HINSTANCE>(cut);
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_LOADRESFAILURE);
  GlobalFree(cut);
  // A template whose control cannot be made leaves no dialog behind.
  ChildTemplate unknown(kChild, 100, 20);
  unknown.Item(0x99, u"", 0, 502, 0, 0, 10, 10);
  HGLOBAL bad = unknown.Block();
  ofn.hInstance = static_cast<HINSTANCE>(bad);
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
  GlobalFree(bad);
}

// ---------------------------------------------------------------------------
// The save-as options child: a type change picks the extension in the name
// box and enables the controls that fit the output.

struct SaveAsState {
  int first = -1, last = -1;
} g_save_as;

void EnableForOutput(HWND hook, bool text) {
  for (int id : {1002, 1003, 1004}) EnableWindow(GetDlgItem(hook, id), text);
  const bool range = text && IsDlgButtonChecked(hook, 1004) == BST_CHECKED;
  EnableWindow(GetDlgItem(hook, 1005), range);
  EnableWindow(GetDlgItem(hook, 1006), range);
  EnableWindow(GetDlgItem(hook, 1126), !text);
}

UINT_PTR SaveAsHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    CheckRadioButton(hook, 1002, 1004, 1004);
    for (int id : {1005, 1006})
      for (const char16_t* page : {u"1", u"2", u"3"})
        SendDlgItemMessageW(hook, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(page));
    SendDlgItemMessageW(hook, 1005, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageW(hook, 1006, CB_SETCURSEL, 2, 0);
    EnableForOutput(hook, ofn->nFilterIndex == 2);
    EnableWindow(GetDlgItem(hook, 1421), FALSE);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const OFNOTIFYW*>(lParam);
  HWND dialog = GetParent(hook);
  if (n->hdr.code == CDN_TYPECHANGE) {
    const bool text = n->lpOFN->nFilterIndex == 2;
    EnableForOutput(hook, text);
    std::u16string name = Text(dialog, CDM_GETSPEC);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    name += text ? u".txt" : u".pdf";
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name.c_str()));
  } else if (n->hdr.code == CDN_FILEOK) {
    g_save_as.first = static_cast<int>(GetDlgItemInt(hook, 1005, nullptr, FALSE)) - 1;
    g_save_as.last = static_cast<int>(GetDlgItemInt(hook, 1006, nullptr, FALSE)) - 1;
  }
  return FALSE;
}

TEST_F(FileDialogTest, SaveAsOptionsFollowTheFileType) {
  static std::once_flag once;
  std::call_once(
      once, [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), commdlgtest_pack()); });
  const char16_t filter[] =
      u"PDF Files(*.pdf)\0*.pdf\0TXT Files(*.txt)\0*.txt\0All Files(*.*)\0*.*\0";
  std::u16string initial = u"report";
  std::copy(initial.begin(), initial.end(), buffer.begin());
  ofn.lpstrFilter = filter;
  ofn.lpstrDefExt = u"pdf";
  ofn.Flags =
      OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ofn.hInstance = GetModuleHandleW(nullptr);
  ofn.lpTemplateName = MAKEINTRESOURCEW(IDD_SAVE_AS_OPTIONS);
  ofn.lpfnHook = SaveAsHook;
  bool pdf_state[2] = {}, text_state[2] = {};
  std::u16string named;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    HWND hook = nullptr;
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, 1005)) hook = c;
    ASSERT_NE(hook, nullptr);
    // "&Setting..." stays where the template puts it: the dialog has no
    // control -606.
    EXPECT_EQ(GetDlgItem(d, -606), nullptr);
    pdf_state[0] = IsWindowEnabled(GetDlgItem(hook, 1005));
    pdf_state[1] = IsWindowEnabled(GetDlgItem(hook, 1126));
    TypeName(s, d, u"report.pdf");
    ChooseType(s, d, 1);
    named = NameBoxText(d);
    text_state[0] = IsWindowEnabled(GetDlgItem(hook, 1005));
    text_state[1] = IsWindowEnabled(GetDlgItem(hook, 1126));
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(named, u"report.txt");
  EXPECT_FALSE(pdf_state[0]);
  EXPECT_TRUE(pdf_state[1]);
  EXPECT_TRUE(text_state[0]);
  EXPECT_FALSE(text_state[1]);
  EXPECT_EQ(ResultText(ofn), dir + u"/report.txt");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(g_save_as.first, 0);
  EXPECT_EQ(g_save_as.last, 2);
}

// ---------------------------------------------------------------------------
// A picker of files and folders at once: at CDN_INITDONE it replaces the
// dialog's procedure and takes OK itself, reading the selected items from
// child 1 of 1121 and the names from the name box.

struct Picker {
  WNDPROC old = nullptr;
  std::u16string folder;
  std::vector<std::string> picked;
} g_picker;

// Up to `count` quoted names; without a closing quote a text longer than 4
// characters is the one name.
std::vector<std::u16string> SplitNames(std::u16string text, int count) {
  const size_t b = text.find_first_not_of(u' ');
  const size_t e = text.find_last_not_of(u' ');
  text = b == std::u16string::npos ? u"" : text.substr(b, e - b + 1);
  std::vector<std::u16string> names;
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const size_t open = text.find(u'"', at);
    const size_t close = open == std::u16string::npos ? open : text.find(u'"', open + 1);
    if (close == std::u16string::npos) {
      if (text.size() > 4 && names.empty()) names.push_back(text);
      break;
    }
    names.push_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}

LRESULT PickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND || LOWORD(wParam) != IDOK)
    return CallWindowProcW(g_picker.old, dialog, message, wParam, lParam);
  g_picker.picked.clear();
  HWND list = GetDlgItem(GetDlgItem(dialog, 1121), 1);
  if (!list) return 0;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
  if (count == 0) return 0;
  std::u16string folder = g_picker.folder;
  if (folder.back() != u'/') folder += u'/';
  char16_t box[1024] = {};
  GetDlgItemTextW(dialog, cmb13, box, 1024);
  const std::vector<std::u16string> names = SplitNames(box, count);
  size_t next = 0;
  for (int i = -1;;) {
    i = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED));
    if (i < 0) break;
    char16_t item[512] = {};
    LVITEMW it{};
    it.pszText = item;
    it.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    std::error_code ec;
    // Relative to the current directory, which follows the folder shown.
    if (std::filesystem::is_directory(plat::Utf16ToUtf8(item), ec)) {
      g_picker.picked.push_back("folder " + plat::Utf16ToUtf8(item));
      continue;
    }
    if (next >= names.size()) continue;
    const std::u16string path = folder + names[next++];
    if (std::filesystem::exists(plat::Utf16ToUtf8(path), ec))
      g_picker.picked.push_back("file " + plat::Utf16ToUtf8(path.substr(path.rfind(u'/') + 1)));
  }
  EndDialog(dialog, 1);
  return 0;
}

UINT_PTR PickerHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const OFNOTIFYW*>(lParam);
  HWND dialog = GetParent(hook);
  if (n->hdr.code == CDN_INITDONE) {
    g_picker.folder = Text(dialog, CDM_GETFOLDERPATH);
    g_picker.old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickerProc)));
  } else if (n->hdr.code == CDN_FOLDERCHANGE) {
    g_picker.folder = Text(dialog, CDM_GETFOLDERPATH);
  }
  return FALSE;
}

TEST_F(FileDialogTest, APickerTakesFilesAndFoldersThroughItsOwnProcedure) {
  g_picker = {};
  ofn.Flags =
      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK;
  ofn.nFilterIndex = 3;
  ofn.lpfnHook = PickerHook;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"sub");
    ClickRow(s, d, u"a.pdf", true);
    ClickRow(s, d, u"c.txt", true);
    Press(s, d, IDOK);
  });
  EXPECT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(g_picker.picked, (std::vector<std::string>{"folder sub", "file a.pdf", "file c.txt"}));
  EXPECT_EQ(g_picker.folder, dir);
}

UINT_PTR RefusingHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_FILEOK) {
    SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
    return TRUE;
  }
  return FALSE;
}

TEST_F(FileDialogTest, TheSessionAnswerTellsAnEndedDialogFromOneThatStayed) {
  // A caller's procedure that takes OK itself ends the dialog: no failure.
  g_picker = {};
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK;
  ofn.nFilterIndex = 3;
  ofn.lpfnHook = PickerHook;
  plat::test::AnswerFileDialog(ui, {dir + u"/a.pdf", dir + u"/c.txt"});
  EXPECT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(g_picker.picked, (std::vector<std::string>{"file a.pdf", "file c.txt"}));
  // A hook that refuses every name keeps the dialog: the answer fails the
  // test and cancels it.
  ofn.lpfnHook = RefusingHook;
  plat::test::AnswerFileDialog(ui, {dir + u"/b.pdf"});
  BOOL chosen = TRUE;
  EXPECT_NONFATAL_FAILURE(chosen = GetOpenFileNameW(&ofn), "(it stayed open)");
  EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace file_dialog_hook_test
}  // namespace commdlg_test
