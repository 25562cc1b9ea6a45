// The Security page of the document properties: what it shows for
// unsecured and secured documents, the method combo's choices, and when it
// is not made or its controls stay disabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/objects/application/ireader_framehost.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitypage.h"
#include "security/creader_securitysettings.h"
#include "security/security_resources.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace securitypage_test {
namespace {

namespace fs = std::filesystem;
using Page = CReader_SecurityPage;
using password_test::SecDocument;
using plat::test::UiSession;

std::u16string TextOf(HWND window, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(window, id, buffer, 256);
  return buffer;
}

LRESULT SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A frame host that says the main frame is an in-place frame.
class InPlaceHost final : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsInPlaceDocFrame() override { return 1; }
};

class SecurityPage : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = CReader_SecurityModule::FromApp(app_.app());
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("security_page_");
    plain_ = dir_ / "plain.pdf";
    ASSERT_TRUE(password_test::MakePlain(plain_));
    encrypted_ = dir_ / "encrypted.pdf";
    ASSERT_TRUE(password_test::Encrypt(plain_, encrypted_, "u", "o", "128", "--use-aes=y"));
    sheet_ = app_.ui.CreateTopLevel(u"Properties", SheetProc, RECT{0, 0, 600, 500});
  }
  void TearDown() override {
    app_.app()->SetActiveDocument(nullptr);
    if (sheet_) ::DestroyWindow(sheet_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The page made for the document, with its record when given.
  HWND Open(Page& page, SecDocument& document, CReader_SecuritySettings* record) {
    if (record) module_->GetSettingsMap()->SetAt(&document, record);
    app_.app()->AddDocument(&document);
    app_.app()->SetActiveDocument(&document);
    return page.Create(sheet_);
  }
  void Close(Page& page, SecDocument& document) {
    if (page.m_hWnd) page.DestroyWindow();
    module_->GetSettingsMap()->SetAt(&document, nullptr);
    app_.app()->RemoveDocument(&document);
  }
  CReader_PasswordSettings* PasswordRecord() { return new CReader_PasswordSettings(app_.app()); }

  security_test::SecurityApp app_;
  CReader_SecurityModule* module_ = nullptr;
  fs::path dir_, plain_, encrypted_;
  HWND sheet_ = nullptr;
};

const int kSummary[] = {Page::kPrinting, Page::kFillForm,      Page::kComment, Page::kManagePages,
                        Page::kModify,   Page::kAccessibility, Page::kExtract, Page::kSigning};

std::u16string Summary(HWND page) {
  std::u16string out;
  for (int id : kSummary) out += (TextOf(page, id) == u"Allowed" ? u"A" : u"-");
  return out;
}

TEST_F(SecurityPage, AnUnsecuredDocumentShowsNoEncryption) {
  SecDocument document(app_.app(), plain_, "");
  Page page(app_.app());
  HWND window = Open(page, document, nullptr);
  ASSERT_TRUE(window);
  HWND combo = ::GetDlgItem(window, Page::kMethodCombo);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(page.GetCurrentTitle(), CKL_WideString(u"No Encryption"));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, Page::kChangeSettings)));
  EXPECT_TRUE(::IsWindowEnabled(combo));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, Page::kMethodText)));
  // Everything is allowed, signing too: the file has no security handler.
  EXPECT_EQ(Summary(window), u"AAAAAAAA");
  Close(page, document);
}

TEST_F(SecurityPage, TheSummaryFollowsThePermissionBits) {
  struct Case {
    const char* name;
    bool encrypted;
    uint32_t permissions;
    const char16_t* summary;
  } cases[] = {
      {"nothing allowed", true, static_cast<uint32_t>(-3904), u"--------"},
      {"form filling alone, encrypted", true, static_cast<uint32_t>(-3904 | 0x100), u"-A------"},
      {"form filling alone, unencrypted", false, 0x100, u"-A-----A"},
      {"modify", true, 0x8, u"-A-AA---"},
      {"copy", true, 0x10, u"-----AA-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecDocument document(app_.app(), c.encrypted ? encrypted_ : plain_, c.encrypted ? "u" : "");
    document.SetPermissions(c.permissions);
    Page page(app_.app());
    HWND window = Open(page, document, c.encrypted ? PasswordRecord() : nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(Summary(window), c.summary);
    if (c.encrypted) {
      EXPECT_EQ(page.GetCurrentTitle(), CKL_WideString(u"Password Encryption"));
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, Page::kChangeSettings)));
    }
    Close(page, document);
  }
}

TEST_F(SecurityPage, ChoosingTheSameMethodOrCancellingTheRemovalKeepsTheSecurity) {
  SecDocument document(app_.app(), encrypted_, "o");
  Page page(app_.app());
  CReader_PasswordSettings* record = PasswordRecord();
  record->owner_access = 1;
  HWND window = Open(page, document, record);
  ASSERT_TRUE(window);
  HWND combo = ::GetDlgItem(window, Page::kMethodCombo);
  int questions = 0;
  plat::test::WindowMatch question;
  question.text = u"Are you sure you want to remove security from this document?";
  app_.ui.OnModal(
      question,
      [&](UiSession&, HWND box) {
        ++questions;
        ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
      },
      false);
  auto choose = [&](int index) {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(Page::kMethodCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
  };
  choose(1);
  EXPECT_EQ(questions, 0);
  choose(0);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(module_->GetSettingsMap()->Lookup(&document), record);
  EXPECT_EQ(page.GetCurrentTitle(), CKL_WideString(u"No Encryption"));
  Close(page, document);
}

TEST_F(SecurityPage, NoPageForDynamicXfaAndDisabledControlsInPlace) {
  SecDocument document(app_.app(), plain_, "");
  document.xfa_kind = 1;
  app_.app()->AddDocument(&document);
  app_.app()->SetActiveDocument(&document);
  CReader_SecurityPageProvider provider(app_.app());
  HWND tabs = ::CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400,
                                sheet_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tabs);
  provider.OnOpened(tabs);
  EXPECT_EQ(provider.GetPage()->m_hWnd, nullptr);
  EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
  document.xfa_kind = 2;
  provider.OnOpened(tabs);
  EXPECT_NE(provider.GetPage()->m_hWnd, nullptr);
  EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 1);
  provider.OnDestroyed();
  EXPECT_EQ(provider.GetPage()->m_hWnd, nullptr);
  app_.app()->RemoveDocument(&document);

  InPlaceHost in_place(app_.app());
  app_.app()->SetFrameHost(&in_place);
  SecDocument secured(app_.app(), encrypted_, "o");
  Page page(app_.app());
  HWND window = Open(page, secured, PasswordRecord());
  ASSERT_TRUE(window);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, Page::kChangeSettings)));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, Page::kMethodCombo)));
  CReader_SecurityCommand command{app_.app(), kSecCommandPasswordEncrypt};
  EXPECT_EQ(Security_IsButtonEnabled(&command), 0);
  EXPECT_EQ(Security_IsCommandEnabled(&command), 1);
  Close(page, secured);
  app_.app()->SetFrameHost(&app_.fixture.frame);
}

}  // namespace
}  // namespace securitypage_test
