// The common-dialog wrappers: the file dialog's record and filter, single
// and multiple choices answered through the session, the virtual hooks of
// a child template, the colour and font dialogs, and the modeless find
// dialog's notifications and self-deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fwwrap_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_thread.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/framework_session.h"

namespace fw_common_dialogs_test {

namespace {

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::u16string Str(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

class FwCommonDialogsTest : public ::testing::Test {
 protected:
  FwCommonDialogsTest() {
    plat::RegisterSystemControls();
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600}, nullptr,
                  0);
    app.m_pMainWnd = &main;
    folder = U16(ui.SessionFolder());
    for (const char* name : {"a.pdf", "b.pdf", "notes.txt"}) {
      std::ofstream(ui.SessionFolder() + "/" + name) << "x";
    }
  }
  ~FwCommonDialogsTest() override {
    std::error_code ignored;
    std::filesystem::current_path(start_folder, ignored);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    FwDeleteTempObjects();
  }

  // The system image lists live as long as the process: made before the
  // session counts image lists.
  struct SystemLists {
    SystemLists() {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    }
  } system_lists;
  // The dialogs change the current folder as they end.
  std::filesystem::path start_folder = std::filesystem::current_path();
  plat::test::UiSession ui;
  plat::test::TestApp app{u"Dialogs"};
  FwWnd main;
  std::u16string folder;
};

TEST_F(FwCommonDialogsTest, TheFileDialogsRecordCarriesTheFilterNameAndFlags) {
  struct Row {
    const char16_t* filter;
    std::u16string expected;  // with its terminators
  };
  const Row rows[] = {
      {u"PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||",
       std::u16string(u"PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0\0", 45)},
      {u"FDF Files (*.FDF)|*.FDF|", std::u16string(u"FDF Files (*.FDF)\0*.FDF\0\0", 25)},
      {u"Text|*.txt", std::u16string(u"Text\0*.txt\0\0", 12)},
  };
  for (const Row& row : rows) {
    FwFileDialog dialog(TRUE, u"pdf", u"start.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        row.filter, &main);
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrFilter, row.expected.size()), row.expected);
    EXPECT_EQ(dialog.m_ofn.lStructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(dialog.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER),
              OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER);
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrFile), u"start.pdf");
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrDefExt), u"pdf");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
  }
  FwFileDialog plain(FALSE);
  EXPECT_EQ(plain.m_ofn.lpstrFilter, nullptr);
  EXPECT_EQ(plain.m_ofn.lpstrDefExt, nullptr);
  EXPECT_EQ(plain.m_ofn.lpstrFile[0], 0);
  // A name longer than the buffer is cut, never written past it.
  const std::u16string huge(10000, u'n');
  FwFileDialog cut(TRUE, nullptr, huge.c_str());
  EXPECT_EQ(std::u16string(cut.m_ofn.lpstrFile).size(), cut.m_ofn.nMaxFile - 1);
}

TEST_F(FwCommonDialogsTest, OneFileIsChosenAndItsPartsAnswered) {
  FwFileDialog dialog(TRUE, u"pdf", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                      u"PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||", &main);
  plat::test::AnswerFileDialog(ui, {folder + u"/a.pdf"});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Str(dialog.GetPathName()), folder + u"/a.pdf");
  EXPECT_EQ(Str(dialog.GetFileName()), u"a.pdf");
  EXPECT_EQ(Str(dialog.GetFileExt()), u"pdf");
  EXPECT_EQ(Str(dialog.GetFileTitle()), u"a");
  EXPECT_EQ(dialog.m_ofn.hwndOwner, main.m_hWnd);
  EXPECT_EQ(dialog.m_hWnd, nullptr);  // the child went with the dialog
  KL_POSITION pos = dialog.GetStartPosition();
  EXPECT_EQ(Str(dialog.GetNextPathName(pos)), folder + u"/a.pdf");
  EXPECT_EQ(pos, nullptr);

  FwFileDialog cancelled(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, &main);
  plat::test::AnswerFileDialog(ui, {});
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cancelled.GetStartPosition(), nullptr);
}

// A save dialog offered a long name and given a shorter one: the tail of
// the long name stays behind the terminator and is no second name.
TEST_F(FwCommonDialogsTest, AShorterNameThanTheOfferedOneIsTheWholePath) {
  const std::u16string offered = folder + u"/a much longer name.pdf";
  FwFileDialog dialog(FALSE, u"pdf", offered.c_str(), OFN_HIDEREADONLY,
                      u"PDF Files (*.pdf)|*.pdf||", &main);
  plat::test::AnswerFileDialog(ui, {folder + u"/b.pdf"});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Str(dialog.GetPathName()), folder + u"/b.pdf");
  KL_POSITION pos = dialog.GetStartPosition();
  EXPECT_EQ(Str(dialog.GetNextPathName(pos)), folder + u"/b.pdf");
  EXPECT_EQ(pos, nullptr);
}

TEST_F(FwCommonDialogsTest, SeveralFilesComeBackOneByOne) {
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                      u"Documents|*.pdf;*.txt||", &main);
  plat::test::AnswerFileDialog(ui, {folder + u"/a.pdf", folder + u"/notes.txt"});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  std::vector<std::u16string> paths;
  for (KL_POSITION pos = dialog.GetStartPosition(); pos;) {
    paths.push_back(Str(dialog.GetNextPathName(pos)));
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::u16string>{folder + u"/a.pdf", folder + u"/notes.txt"}));
  EXPECT_EQ(Str(dialog.GetPathName()), folder + u"/a.pdf");  // the first chosen
}

TEST_F(FwCommonDialogsTest, NamesInTheBufferBecomePathsWithinItsSize) {
  struct Row {
    std::u16string buffer;  // as the dialog writes it, terminators and all
    std::vector<std::u16string> paths;
  };
  const Row rows[] = {
      {std::u16string(u"/docs/one.pdf\0\0", 15), {u"/docs/one.pdf"}},
      {std::u16string(u"/docs\0a.pdf\0b.pdf\0\0", 19), {u"/docs/a.pdf", u"/docs/b.pdf"}},
      {std::u16string(u"/\0a.pdf\0\0", 9), {u"/a.pdf"}},
      {std::u16string(u"/docs\0a.pdf\0/elsewhere/c.pdf\0\0", 30),
       {u"/docs/a.pdf", u"/elsewhere/c.pdf"}},
      {std::u16string(u"\0\0", 2), {}},
  };
  for (const Row& row : rows) {
    FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    std::u16string buffer = row.buffer;
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    std::vector<std::u16string> paths;
    for (KL_POSITION pos = dialog.GetStartPosition(); pos && paths.size() < 10;) {
      paths.push_back(Str(dialog.GetNextPathName(pos)));
    }
    EXPECT_EQ(paths, row.paths);
  }
  // A buffer whose last name runs to its end without terminators.
  std::u16string unterminated = u"/docs";
  unterminated += u'\0';
  unterminated += u"abc";
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
  dialog.m_ofn.lpstrFile = unterminated.data();
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(unterminated.size());
  KL_POSITION pos = dialog.GetStartPosition();
  EXPECT_EQ(Str(dialog.GetNextPathName(pos)), u"/docs");
  EXPECT_EQ(pos, nullptr);
}

// A save dialog with a child template whose hooks log what they see.
class LoggingFileDialog : public FwFileDialog {
 public:
  explicit LoggingFileDialog(FwWnd* parent)
      : FwFileDialog(FALSE, u"pdf", u"out.pdf", OFN_HIDEREADONLY,
                     u"PDF Files (*.pdf)|*.pdf|Text Files (*.txt)|*.txt||", parent),
        owner_(parent->m_hWnd) {}

  std::vector<std::string> log;
  int refusals_left = 1;
  std::u16string path_at_ok;

 private:
  HWND owner_;

 protected:
  BOOL OnInitDialog() override {
    HWND check = ::GetDlgItem(m_hWnd, IDC_WRAPPER_CHILD_CHECK);
    log.push_back(std::string("init-dialog") + (check ? " check" : "") +
                  (plat::test::IsFileDialog(::GetParent(m_hWnd)) ? " in-file-dialog" : ""));
    return TRUE;
  }
  void OnInitDone() override { log.push_back("init-done"); }
  void OnFolderChange() override { log.push_back("folder"); }
  void OnTypeChange() override {
    log.push_back("type " + std::to_string(m_ofn.nFilterIndex) +
                  (::IsWindowEnabled(owner_) ? "" : " owner-disabled"));
    SetControlText(cmb13, u"out.txt");
  }
  BOOL OnFileNameOK() override {
    path_at_ok = Str(GetPathName());
    log.push_back(refusals_left > 0 ? "refused" : "accepted");
    return refusals_left-- > 0;
  }
};

TEST_F(FwCommonDialogsTest, TheHooksOfAChildTemplateReachTheDerivedDialog) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), fwwrap_pack());
  LoggingFileDialog dialog(&main);
  dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
  dialog.m_ofn.hInstance = GetModuleHandleW(nullptr);
  dialog.m_ofn.lpTemplateName = MAKEINTRESOURCEW(IDD_WRAPPER_FILE_CHILD);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  plat::test::WindowMatch file_dialog;
  file_dialog.predicate = [](HWND hwnd) { return plat::test::IsFileDialog(hwnd); };
  ui.OnModal(file_dialog, plat::test::Steps({
                              [](plat::test::UiSession& session, HWND hwnd) {
                                // The user picks the second type.
                                HWND types = GetDlgItem(hwnd, cmb1);
                                SendMessageW(types, CB_SETCURSEL, 1, 0);
                                SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(types));
                                session.RunUntilIdle();
                              },
                              plat::test::PressButton(IDOK),
                              plat::test::PressButton(IDOK),
                          }));
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.log,
            (std::vector<std::string>{"init-dialog check in-file-dialog", "init-done", "folder",
                                      "type 2 owner-disabled", "refused", "accepted"}));
  EXPECT_EQ(dialog.path_at_ok, folder + u"/out.txt");
  EXPECT_EQ(Str(dialog.GetPathName()), folder + u"/out.txt");
  EXPECT_EQ(Str(dialog.GetFileExt()), u"txt");
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(FwCommonDialogsTest, ColourAndFontDialogsAnswerTheirChoice) {
  FwColorDialog colors(RGB(1, 2, 3), CC_FULLOPEN, &main);
  EXPECT_NE(colors.m_cc.Flags & CC_RGBINIT, 0u);
  EXPECT_EQ(colors.m_cc.lpCustColors, FwColorDialog::GetSavedCustomColors());
  plat::test::AnswerColorDialog(ui, RGB(10, 20, 30));
  ASSERT_EQ(colors.DoModal(), IDOK);
  EXPECT_EQ(colors.GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(colors.m_cc.hwndOwner, main.m_hWnd);
  FwColorDialog plain;
  EXPECT_EQ(plain.m_cc.Flags & CC_RGBINIT, 0u);

  LOGFONTW start{};
  start.lfHeight = -16;
  start.lfWeight = FW_BOLD;
  const std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), start.lfFaceName);
  FwFontDialog fonts(&start, CF_EFFECTS | CF_SCREENFONTS, nullptr, &main);
  EXPECT_NE(fonts.m_cf.Flags & CF_INITTOLOGFONTSTRUCT, 0u);
  plat::test::WindowMatch any;
  any.class_name = u"#32770";
  ui.OnModal(any, plat::test::PressButton(IDOK));
  ASSERT_EQ(fonts.DoModal(), IDOK);
  EXPECT_FALSE(fonts.GetFaceName().IsEmpty());
  EXPECT_TRUE(fonts.IsBold());
  EXPECT_EQ(fonts.GetSize(), 120);  // 16 pixels at 96 dpi
  LOGFONTW chosen{};
  fonts.GetCurrentFont(&chosen);
  EXPECT_EQ(chosen.lfWeight, fonts.GetWeight());

  FwFontDialog cancelled(nullptr, CF_SCREENFONTS, nullptr, &main);
  ui.OnModal(any, plat::test::PressButton(IDCANCEL));
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

// The owner of a find dialog: logs each notification and drops its
// pointer on the ending one, as the program's views do.
class FindOwner : public FwWnd {
 public:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != FwFindReplaceDialog::GetFindReplaceMessage()) {
      return FwWnd::OnMessage(message, wParam, lParam, result);
    }
    FwFindReplaceDialog* notifier = FwFindReplaceDialog::GetNotifier(lParam);
    std::string line = notifier == find ? "ours" : "other";
    if (notifier->IsTerminating()) {
      line += " end";
      find = nullptr;
    } else {
      line += notifier->FindNext() ? " next " : " ? ";
      const std::u16string text = Str(notifier->GetFindString());
      line += "'" + std::string(text.begin(), text.end()) + "'";
      if (notifier->MatchCase()) line += " case";
      if (notifier->MatchWholeWord()) line += " word";
      line += notifier->SearchDown() ? " down" : " up";
    }
    log.push_back(line);
    *result = 0;
    return TRUE;
  }
  FwFindReplaceDialog* find = nullptr;
  std::vector<std::string> log;
};

class CountedFind : public FwFindReplaceDialog {
 public:
  explicit CountedFind(int* alive) : alive_(alive) { ++*alive_; }
  ~CountedFind() override { --*alive_; }

 private:
  int* alive_;
};

TEST_F(FwCommonDialogsTest, TheFindDialogNotifiesItsOwnerAndDeletesItselfWhenItGoes) {
  FindOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             {20, 20, 600, 500}, nullptr, 0));
  int alive = 0;
  auto* find = new CountedFind(&alive);
  ASSERT_TRUE(find->Create(TRUE, u"needle", nullptr, FR_DOWN, &owner));
  owner.find = find;
  EXPECT_EQ(find->m_fr.hwndOwner, owner.m_hWnd);
  EXPECT_EQ(FwWnd::FromHandlePermanent(find->m_hWnd), find);
  ASSERT_TRUE(IsWindowVisible(find->m_hWnd));
  HWND window = find->m_hWnd;

  // Find Next by click, then Match case and Enter through the owner's
  // pre-translation.
  RECT button{};
  GetWindowRect(GetDlgItem(window, IDOK), &button);
  POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ScreenToClient(window, &centre);
  ui.Click(window, centre);
  ui.Click(GetDlgItem(window, chx2), {4, 4});
  SetFocus(GetDlgItem(window, edt1));
  ui.Key(VK_RETURN);
  ASSERT_EQ(owner.log.size(), 2u);
  EXPECT_EQ(owner.log[0], "ours next 'needle' down");
  EXPECT_EQ(owner.log[1], "ours next 'needle' case down");

  // Escape ends it: the owner hears of it, then the window and the object
  // go.
  ui.Key(VK_ESCAPE);
  ui.RunUntilIdle();
  ASSERT_EQ(owner.log.size(), 3u);
  EXPECT_EQ(owner.log[2], "ours end");
  EXPECT_EQ(owner.find, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(alive, 0);

  // A dialog whose owner goes first goes with it.
  auto* orphan = new CountedFind(&alive);
  ASSERT_TRUE(orphan->Create(FALSE, u"a", u"b", FR_DOWN, &owner));
  EXPECT_EQ(alive, 1);
  owner.DestroyWindow();
  ui.RunUntilIdle();
  EXPECT_EQ(alive, 0);

  // A dialog that cannot be made stays the caller's.
  CountedFind failed(&alive);
  failed.m_fr.wFindWhatLen = 0;  // refused by the dialog
  EXPECT_FALSE(failed.Create(TRUE, u"x", nullptr, FR_DOWN, &main));
  EXPECT_EQ(failed.m_hWnd, nullptr);
  EXPECT_EQ(CommDlgExtendedError(), FRERR_BUFFERLENGTHZERO);
}

}  // namespace

}  // namespace fw_common_dialogs_test
