// The Certificate Encrypt dialog driven as a user would: the list and its
// buttons over the dialog's own recipient set, Import from "MY" and Browse
// for ".cer" files with the set's refusals, Remove, Permission through the
// dialog service, the list keys and the algorithm radios.
#include "security/creader_certificatedialog.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_file.h"
#include "platform/system/win_constants.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win.h"
#include "security/creader_recipientset.h"
#include "security/security_resources.h"
#include "security/tests/certificate_test_support.h"
#include "security/tests/security_test_support.h"

namespace certificate_dialog_test {
namespace {

namespace fs = std::filesystem;
using Dialog = CReader_CertificateDialog;
using plat::test::FromTemplate;
using plat::test::UiSession;

// The dialog service's permission dialog, answered with a fixed value.
class FakeDialogs final : public CReader_Module, public CReader_DialogService {
 public:
  CKL_ByteString GetName() override { return CKL_ByteString("GlobalWnd"); }
  void Release() override { delete this; }
  int32_t EditPermissions(HWND /*parent*/, int32_t* permissions) override {
    asked.push_back(*permissions);
    if (!confirm) return 0;
    *permissions = answer;
    return 1;
  }
  static CReader_Module* Create(HINSTANCE, CReader_App*) { return current = new FakeDialogs(); }

  static inline FakeDialogs* current = nullptr;
  std::vector<int32_t> asked;
  int32_t answer = 0;
  bool confirm = true;
};

struct DialogApp {
  DialogApp() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[14] = FakeDialogs::Create;
    table[27] = CReader_SecurityModule::Create;
    fixture.app.SetModuleFactoryTable(table);
    fixture.app.InitModules();
  }
  ~DialogApp() { fixture.app.ReleaseModulesAndPlugins(); }
  UiSession ui;
  app_test::AppFixture fixture;
};

std::u16string TextOf(HWND window, int id) {
  char16_t buffer[512] = {};
  ::GetDlgItemTextW(window, id, buffer, 512);
  return buffer;
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

HWND ListOf(HWND dialog) { return ::GetDlgItem(dialog, Dialog::kList); }

int Rows(HWND dialog) {
  return static_cast<int>(::SendMessageW(ListOf(dialog), LVM_GETITEMCOUNT, 0, 0));
}

std::vector<int> Selected(HWND dialog) {
  std::vector<int> rows;
  for (int row = 0; row < Rows(dialog); ++row) {
    if (::SendMessageW(ListOf(dialog), LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED)
      rows.push_back(row);
  }
  return rows;
}

std::u16string Cell(HWND dialog, int row, int column) {
  char16_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 256;
  ::SendMessageW(ListOf(dialog), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

void ClickRow(UiSession& s, HWND dialog, int row, bool ctrl = false) {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  ::SendMessageW(ListOf(dialog), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  if (ctrl) s.InjectKey(VK_CONTROL, true);
  s.Click(ListOf(dialog), {rect.left + 10, (rect.top + rect.bottom) / 2});
  if (ctrl) s.InjectKey(VK_CONTROL, false);
}

void Press(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class CertificateDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { security_test::MakeSystemImageLists(); }
  void SetUp() override {
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    dir_ = uiprobe_run::MakeTempDir("certificate_dialog_");
    a_ = certificate_test::MakeRecipient(dir_.string(), "a", "Alice Reader", "keyEncipherment");
    b_ = certificate_test::MakeRecipient(dir_.string(), "b", "Bob Reader", "dataEncipherment");
    signing_ = certificate_test::MakeRecipient(dir_.string(), "s", "Sign Only", "digitalSignature");
    ASSERT_TRUE(a_.cert.ok && b_.cert.ok && signing_.cert.ok);
    for (const auto* who : {&a_, &b_, &signing_}) {
      const fs::path cer = dir_ / (who == &a_ ? "a.cer" : who == &b_ ? "b.cer" : "s.cer");
      cert_test::WriteFile(cer.string(), who->cert.der);
    }
    cert_test::WriteFile((dir_ / "junk.cer").string(), "not a certificate");
    // The clock a minute into the certificates' validity.
    PCCERT_CONTEXT context = security_test::ContextOf(a_.cert);
    app_.ui.SetUtcNow(security_test::FileTimeMs(context->pCertInfo->NotBefore) + 60000);
    CertFreeCertificateContext(context);
    security_test::RecordMessageBoxes(app_.ui, &messages_, &kOk);
  }
  void TearDown() override {
    certificate_test::UseStore("");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  CReader_App* app() { return &app_.fixture.app; }
  std::u16string Text(uint32_t id) {
    return static_cast<const char16_t*>(Security_LoadString(app(), id));
  }
  std::u16string Cer(const char* name) { return (dir_ / name).u16string(); }
  void Browse(HWND dialog, const char* name) {
    plat::test::AnswerFileDialog(app_.ui, {Cer(name)});
    Press(dialog, Dialog::kBrowse);
  }
  // Runs the dialog with the steps and answers whatever it returns.
  INT_PTR Run(Dialog& dialog, std::function<void(UiSession&, HWND)> steps) {
    app_.ui.OnModal(FromTemplate(kSecCertificateDialogTemplate),
                    [steps](UiSession& s, HWND d) { steps(s, d); });
    return dialog.DoModal();
  }

  DialogApp app_;
  fs::path dir_;
  certificate_test::Recipient a_, b_, signing_;
  std::vector<std::u16string> messages_;
  static constexpr WPARAM kOk = IDOK;
};

TEST_F(CertificateDialog, AnEmptySetOpensWithOkDisabledAndTheAllowedSummaryGreyed) {
  Dialog dialog(app(), nullptr);
  bool ok = true, summary = true, remove = true, details = true, save_box = false,
       aes256_box = true;
  std::u16string printing, name_column;
  EXPECT_EQ(Run(dialog,
                [&](UiSession&, HWND d) {
                  ok = Enabled(d, IDOK);
                  summary = Enabled(d, Dialog::kPrintingText);
                  remove = Enabled(d, Dialog::kRemove);
                  details = Enabled(d, Dialog::kDetails) || Enabled(d, Dialog::kPermissionButton);
                  printing = TextOf(d, Dialog::kPrintingText);
                  save_box = ::IsWindowVisible(::GetDlgItem(d, Dialog::kSaveAsPolicy));
                  aes256_box = ::IsWindowVisible(::GetDlgItem(d, Dialog::kAES256));
                  Press(d, IDCANCEL);
                }),
            IDCANCEL);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(summary);
  EXPECT_FALSE(remove);
  EXPECT_FALSE(details);
  EXPECT_EQ(printing, Text(kSecTextHighResolution));
  EXPECT_TRUE(save_box);
  EXPECT_FALSE(aes256_box);
}

TEST_F(CertificateDialog, BrowseAddsRowsAndRefusesWhatTheSetRefuses) {
  Dialog dialog(app(), nullptr);
  dialog.SetShowSaveAsPolicy(0);
  std::vector<int> rows_after;
  std::u16string name, email;
  bool save_box = true, ok = false;
  Run(dialog, [&](UiSession&, HWND d) {
    save_box = ::IsWindowVisible(::GetDlgItem(d, Dialog::kSaveAsPolicy));
    for (const char* file : {"a.cer", "junk.cer", "a.cer", "s.cer", "b.cer"}) {
      Browse(d, file);
      rows_after.push_back(Rows(d));
    }
    name = Cell(d, 0, 0);
    email = Cell(d, 0, 1);
    ok = Enabled(d, IDOK);
    Press(d, IDOK);
  });
  EXPECT_FALSE(save_box);
  EXPECT_EQ(rows_after, (std::vector<int>{1, 1, 1, 1, 2}));
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[0], Text(27773));
  EXPECT_EQ(messages_[1], Text(27768));
  EXPECT_EQ(messages_[2], Text(27807));
  EXPECT_EQ(name, u"Alice Reader");
  EXPECT_EQ(email, u"a@example.org");
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.GetRecipients()->Count(), 2);
}

TEST_F(CertificateDialog, AnExpiredCertificateIsRefused) {
  // The clock a day after the end of a certificate valid for one day.
  const auto brief = certificate_test::MakeRecipient(dir_.string(), "e", "Brief", "", 1);
  ASSERT_TRUE(brief.cert.ok);
  cert_test::WriteFile((dir_ / "e.cer").string(), brief.cert.der);
  PCCERT_CONTEXT context = security_test::ContextOf(brief.cert);
  app_.ui.SetUtcNow(security_test::FileTimeMs(context->pCertInfo->NotAfter) + 86400000);
  CertFreeCertificateContext(context);
  Dialog dialog(app(), nullptr);
  int rows = -1;
  Run(dialog, [&](UiSession&, HWND d) {
    Browse(d, "e.cer");
    rows = Rows(d);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(rows, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], Text(27808));
}

TEST_F(CertificateDialog, AFileThatDoesNotOpenIsReportedByTheFileLayer) {
  // A socket is a name the file dialog sees but that no one can open for
  // reading, whoever runs the test.
  const std::string socket_path = (dir_ / "socket.cer").string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  FwFileException expected;
  ASSERT_FALSE(FwFile().Open(reinterpret_cast<LPCWSTR>(Cer("socket.cer").c_str()), FwFile::modeRead,
                             &expected));
  char16_t text[512] = {};
  ASSERT_TRUE(expected.GetErrorMessage(text, 512));

  Dialog dialog(app(), nullptr);
  int rows = -1;
  Run(dialog, [&](UiSession&, HWND d) {
    Browse(d, "socket.cer");
    rows = Rows(d);
    Press(d, IDCANCEL);
  });
  ::close(listener);
  EXPECT_EQ(rows, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], std::u16string(text));
}

TEST_F(CertificateDialog, ImportTakesACertificateOfMyStoreOnceOnly) {
  certificate_test::UseStore(a_.store);
  int chooser_hidden_columns = 0;
  app_.ui.OnModal(
      {.caption = u"Select Certificate"},
      [&](UiSession&, HWND chooser) {
        HWND list = ::GetDlgItem(chooser, 1001);
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
        chooser_hidden_columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        ::SendMessageW(chooser, WM_COMMAND, IDOK, 0);
      },
      false);
  Dialog dialog(app(), nullptr);
  std::vector<int> rows;
  Run(dialog, [&](UiSession&, HWND d) {
    Press(d, Dialog::kImport);
    rows.push_back(Rows(d));
    Press(d, Dialog::kImport);
    rows.push_back(Rows(d));
    Press(d, IDOK);
  });
  EXPECT_EQ(chooser_hidden_columns, 3);  // the location column is hidden
  EXPECT_EQ(rows, (std::vector<int>{1, 1}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], Text(27768));
  EXPECT_EQ(dialog.GetRecipients()->Count(), 1);
}

TEST_F(CertificateDialog, SelectionDecidesTheButtonsAndTheSummary) {
  Dialog dialog(app(), nullptr);
  struct Seen {
    std::vector<int> selected;
    bool remove, details, permission, summary;
    std::u16string printing;
  };
  std::vector<Seen> seen;
  auto look = [&](HWND d) {
    seen.push_back({Selected(d), Enabled(d, Dialog::kRemove), Enabled(d, Dialog::kDetails),
                    Enabled(d, Dialog::kPermissionButton), Enabled(d, Dialog::kPrintingText),
                    TextOf(d, Dialog::kPrintingText)});
  };
  FakeDialogs::current->answer = 0;  // printing not allowed
  bool ok_after_remove = true;
  Run(dialog, [&](UiSession& s, HWND d) {
    Browse(d, "a.cer");
    Browse(d, "b.cer");
    look(d);  // 0: Browse focused the list, which picked the first row
    ClickRow(s, d, 1);
    Press(d, Dialog::kPermissionButton);
    look(d);  // 1: row 1 without printing
    ClickRow(s, d, 0, true);
    look(d);  // 2: two rows
    Press(d, Dialog::kRemove);
    look(d);  // 3: none left
    ok_after_remove = Enabled(d, IDOK);
    Press(d, IDCANCEL);
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(FakeDialogs::current->asked, (std::vector<int32_t>{-4}));
  EXPECT_EQ(seen[1].selected, (std::vector<int>{1}));
  EXPECT_TRUE(seen[1].remove && seen[1].details && seen[1].permission && seen[1].summary);
  EXPECT_EQ(seen[1].printing, Text(kSecTextNotAllowed));
  EXPECT_EQ(seen[2].selected, (std::vector<int>{0, 1}));
  EXPECT_TRUE(seen[2].remove);
  EXPECT_FALSE(seen[2].details || seen[2].permission);
  EXPECT_EQ(seen[2].printing, Text(kSecTextHighResolution));  // the first selected row
  EXPECT_TRUE(seen[3].selected.empty());
  EXPECT_FALSE(seen[3].remove || seen[3].details || seen[3].summary);
  EXPECT_FALSE(ok_after_remove);
}

TEST_F(CertificateDialog, PermissionKeepsTheBitsOutsideTheMaskSet) {
  struct Case {
    const char* name;
    int32_t answer;
    bool confirm;
    int32_t stored;
  };
  const Case cases[] = {
      {"nothing allowed", 0, true, ~0xF3F},
      {"printing only", 4, true, ~0xF3F | 4},
      {"cancelled", 0, false, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDialogs::current->answer = c.answer;
    FakeDialogs::current->confirm = c.confirm;
    Dialog dialog(app(), nullptr);
    Run(dialog, [&](UiSession& s, HWND d) {
      Browse(d, "a.cer");
      ClickRow(s, d, 0);
      Press(d, Dialog::kPermissionButton);
      Press(d, IDOK);
    });
    std::vector<PCCERT_CONTEXT> certificates;
    dialog.GetRecipients()->GetCertificates(&certificates);
    ASSERT_EQ(certificates.size(), 1u);
    EXPECT_EQ(dialog.GetRecipients()->GetPermission(certificates[0]), c.stored);
    for (PCCERT_CONTEXT certificate : certificates)
      dialog.GetRecipients()->FreeCertificate(certificate);
  }
}

TEST_F(CertificateDialog, ListKeysMoveTheSelectionAndSpaceAsksForPermissions) {
  Dialog dialog(app(), nullptr);
  struct Step {
    const char* name;
    UINT key;
    std::vector<int> selected;
  };
  // Three rows, none selected at first.
  const Step steps[] = {
      {"Home without a selection does nothing", VK_HOME, {}},
      {"Down without a selection takes the first", VK_DOWN, {0}},
      {"Right goes on", VK_RIGHT, {1}},
      {"Page Down goes on", VK_NEXT, {2}},
      {"Down on the last row stays", VK_DOWN, {2}},
      {"Up goes back", VK_UP, {1}},
      {"Home takes the first", VK_HOME, {0}},
      {"Left on the first row stays", VK_LEFT, {0}},
      {"End takes the last", VK_END, {2}},
      {"Page Up goes back", VK_PRIOR, {1}},
  };
  std::vector<std::vector<int>> seen;
  FakeDialogs::current->answer = 0;
  std::u16string printing_after_space;
  const auto c = certificate_test::MakeRecipient(dir_.string(), "c", "Carol", "");
  ASSERT_TRUE(c.cert.ok);
  cert_test::WriteFile((dir_ / "c.cer").string(), c.cert.der);
  Run(dialog, [&](UiSession& s, HWND d) {
    Browse(d, "a.cer");
    Browse(d, "b.cer");
    Browse(d, "c.cer");
    // Browse focused the list, which selects the first row: start afresh.
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(ListOf(d), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&clear));
    ::SetFocus(ListOf(d));
    for (const Step& step : steps) {
      s.Key(step.key);
      seen.push_back(Selected(d));
    }
    s.Key(VK_SPACE);
    printing_after_space = TextOf(d, Dialog::kPrintingText);
    Press(d, IDCANCEL);
  });
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], steps[i].selected) << steps[i].name;
  EXPECT_EQ(FakeDialogs::current->asked.size(), 1u);
  EXPECT_EQ(printing_after_space, Text(kSecTextNotAllowed));
}

TEST_F(CertificateDialog, AlgorithmChoicesOpenAndCloseAsTheDialogOffersThem) {
  struct Case {
    const char* name;
    int32_t cipher, key_length;
    int click;  // 0: none
    bool ok;
    int checked;
    int32_t cipher_after, key_after, metadata_after;
  };
  const Case cases[] = {
      {"AES-128 stays", 2, 16, 0, true, Dialog::kAES128, 2, 16, 0},
      {"AES-256 shows and is taken as AES-128", 2, 32, 0, true, Dialog::kAES128, 2, 16, 0},
      {"RC4 opens checked", 1, 16, 0, true, Dialog::kRC4, 1, 16, 0},
      {"an unknown pair is AES-128", 7, 5, 0, true, Dialog::kAES128, 2, 16, 0},
      {"RC4 chosen with metadata clear", 2, 16, Dialog::kRC4, true, Dialog::kAES128, 1, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog dialog(app(), nullptr);
    dialog.cipher = c.cipher;
    dialog.key_length = c.key_length;
    int checked = 0;
    Run(dialog, [&](UiSession&, HWND d) {
      for (int id : {Dialog::kAES128, Dialog::kAES256, Dialog::kRC4})
        if (::IsDlgButtonChecked(d, id) == BST_CHECKED) checked = id;
      Browse(d, "a.cer");
      if (c.click) {
        Press(d, c.click);
        if (c.ok) Press(d, Dialog::kDontEncryptMetadata);
      }
      Press(d, c.ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(dialog.cipher, c.cipher_after);
    EXPECT_EQ(dialog.key_length, c.key_after);
    EXPECT_EQ(dialog.dont_encrypt_metadata, c.metadata_after);
  }
}

TEST_F(CertificateDialog, DetailsShowsTheFirstSelectedCertificate) {
  Dialog dialog(app(), nullptr);
  std::u16string shown;
  std::vector<std::u16string> columns;
  app_.ui.OnModal({.caption = u"Certificate"}, [&](UiSession&, HWND view) {
    shown = TextOf(view, 1003);
    ::SendMessageW(view, WM_COMMAND, IDOK, 0);
  });
  Run(dialog, [&](UiSession& s, HWND d) {
    HWND header = reinterpret_cast<HWND>(::SendMessageW(ListOf(d), LVM_GETHEADER, 0, 0));
    for (int column = 0; column < 2; ++column) {
      char16_t title[64] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT;
      item.pszText = title;
      item.cchTextMax = 64;
      ::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
      columns.push_back(title);
    }
    Browse(d, "a.cer");
    Browse(d, "b.cer");
    ClickRow(s, d, 1);
    Press(d, Dialog::kDetails);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(columns, (std::vector<std::u16string>{u"Name", u"Email"}));
  EXPECT_NE(shown.find(u"Bob Reader"), std::u16string::npos)
      << std::string(shown.begin(), shown.end());
  EXPECT_EQ(shown.find(u"Alice Reader"), std::u16string::npos);
}

TEST_F(CertificateDialog, GivenRecipientsFillTheListAndDoubleClickAsksForPermissions) {
  CReader_RecipientSet given(app());
  for (const auto* who : {&a_, &b_}) {
    PCCERT_CONTEXT context = security_test::ContextOf(who->cert);
    PCCERT_CONTEXT copy = given.AddCertificate(context);
    given.SetPermission(copy, who == &b_ ? -8 : -4);
    given.FreeCertificate(copy);
    CertFreeCertificateContext(context);
  }
  Dialog dialog(app(), nullptr);
  dialog.SetRecipients(&given);
  std::vector<std::u16string> names;
  bool ok = false;
  Run(dialog, [&](UiSession& s, HWND d) {
    for (int row = 0; row < Rows(d); ++row) names.push_back(Cell(d, row, 0));
    ok = Enabled(d, IDOK);
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    ::SendMessageW(ListOf(d), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    s.DoubleClick(ListOf(d), {rect.left + 10, (rect.top + rect.bottom) / 2});
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alice Reader", u"Bob Reader"}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(FakeDialogs::current->asked, (std::vector<int32_t>{-8}));
}

}  // namespace
}  // namespace certificate_dialog_test
