// The Certificate Encrypt command: the dialog filled from the document's
// record, the new record applied and the reminder shown, the question
// before password security is replaced, and a failed envelope that leaves
// the document's security, and its next save, as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/fw_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"
#include "security/creader_certificatedialog.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymethods.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/security_resources.h"
#include "security/tests/certificate_test_support.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace certificate_encrypt_test {
namespace {

namespace fs = std::filesystem;
using password_test::SecDocument;
using plat::test::FromTemplate;
using plat::test::UiSession;

constexpr DWORD kRefusalCode = 87;
int encode_calls = 0;

// The second envelope of a set cannot be made.
HCRYPTMSG FailSecondEncode(DWORD encoding, DWORD flags, DWORD type, const void* info, LPSTR oid,
                           void* stream) {
  if (++encode_calls == 2) {
    ::SetLastError(kRefusalCode);
    return nullptr;
  }
  return ::CryptMsgOpenToEncode(encoding, flags, type, info, oid, stream);
}

class CertificateEncrypt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { security_test::MakeSystemImageLists(); }
  void SetUp() override {
    module_ = CReader_SecurityModule::FromApp(app_.app());
    ASSERT_TRUE(module_);
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("certificate_encrypt_");
    plain_ = dir_ / "plain.pdf";
    ASSERT_TRUE(password_test::MakePlain(plain_));
    a_ = certificate_test::MakeRecipient(dir_.string(), "a", "Alice Reader", "keyEncipherment");
    b_ = certificate_test::MakeRecipient(dir_.string(), "b", "Bob Reader", "keyEncipherment");
    ASSERT_TRUE(a_.cert.ok && b_.cert.ok);
    cert_test::WriteFile((dir_ / "a.cer").string(), a_.cert.der);
    cert_test::WriteFile((dir_ / "b.cer").string(), b_.cert.der);
    PCCERT_CONTEXT context = security_test::ContextOf(a_.cert);
    app_.ui.SetUtcNow(security_test::FileTimeMs(context->pCertInfo->NotBefore) + 60000);
    CertFreeCertificateContext(context);
    security_test::RecordMessageBoxes(app_.ui, &messages_, &answer_);
    app_.ui.OnModal(
        FromTemplate(kSecReminderTemplate),
        [this](UiSession&, HWND d) {
          ++reminders_;
          ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        },
        false);
  }
  void TearDown() override {
    app_.app()->SetActiveDocument(nullptr);
    if (app_.crypto()) app_.crypto()->SetEntryForTesting("CryptMsgOpenToEncode", nullptr);
    certificate_test::UseStore("");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Activate(IReader_Document* document) {
    app_.app()->AddDocument(document);
    app_.app()->SetActiveDocument(document);
  }
  std::u16string Text(uint32_t id) {
    return static_cast<const char16_t*>(Security_LoadString(app_.app(), id));
  }
  // Answers the dialog: the files browsed, b without printing, then OK.
  void AnswerDialog(std::vector<const char*> files, bool second_without_printing = true) {
    app_.ui.OnModal(FromTemplate(kSecCertificateDialogTemplate), [=, this](UiSession&, HWND d) {
      for (const char* file : files) {
        plat::test::AnswerFileDialog(app_.ui, {(dir_ / file).u16string()});
        ::SendMessageW(::GetDlgItem(d, CReader_CertificateDialog::kBrowse), BM_CLICK, 0, 0);
      }
      rows_seen_ = static_cast<int>(::SendMessageW(
          ::GetDlgItem(d, CReader_CertificateDialog::kList), LVM_GETITEMCOUNT, 0, 0));
      auto* dialog = dynamic_cast<CReader_CertificateDialog*>(FwWnd::FromHandle(d));
      if (dialog && second_without_printing) {
        std::vector<PCCERT_CONTEXT> certificates;
        dialog->GetRecipients()->GetCertificates(&certificates);
        if (certificates.size() == 2) dialog->GetRecipients()->SetPermission(certificates[1], -8);
        for (PCCERT_CONTEXT c : certificates) dialog->GetRecipients()->FreeCertificate(c);
      }
      ::SendMessageW(d, WM_COMMAND, IDOK, 0);
    });
  }
  CReader_SecurityTool* Tool() { return module_->GetTool(); }
  // The page under qpdf's AES-128 with "u" and "o", opened with "o" and
  // active, with its record read.
  std::unique_ptr<SecDocument> OpenPasswordProtected() {
    const fs::path file = dir_ / "aes.pdf";
    if (!password_test::Encrypt(plain_, file, "u", "o", "128", "--use-aes=y")) return nullptr;
    auto document = std::make_unique<SecDocument>(app_.app(), file, "o");
    Activate(document.get());
    module_->GetSettingsMap()->SetAt(
        document.get(), module_->GetEngine()->ReadSettings(app_.app(), document.get()));
    return document;
  }

  security_test::SecurityApp app_;
  CReader_SecurityModule* module_ = nullptr;
  fs::path dir_;
  fs::path plain_;
  certificate_test::Recipient a_, b_;
  std::vector<std::u16string> messages_;
  WPARAM answer_ = IDOK;
  int reminders_ = 0;
  int rows_seen_ = -1;
};

TEST_F(CertificateEncrypt, TheChoiceIsAppliedRemindedAndFillsTheDialogNextTime) {
  SecDocument document(app_.app(), plain_, "");
  Activate(&document);
  AnswerDialog({"a.cer"});
  // Through the certificate method, as the Secure menu runs it.
  EXPECT_EQ(module_->GetCertificateMethod()->Apply(), 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(reminders_, 1);
  EXPECT_EQ(document.secured, 1);
  CReader_SecuritySettings* record = module_->GetSettingsMap()->Lookup(&document);
  ASSERT_TRUE(record && record->IsCertificate());
  EXPECT_EQ(record->made_here, 1);
  EXPECT_EQ(static_cast<CReader_CertificateSettings*>(record)->GetRecipients()->Count(), 1);
  const fs::path out = dir_ / "out.pdf";
  ASSERT_TRUE(document.SaveTo(out));

  // Again: the dialog shows the record's recipient; Cancel keeps it all.
  app_.ui.OnModal(FromTemplate(kSecCertificateDialogTemplate), [this](UiSession&, HWND d) {
    rows_seen_ = static_cast<int>(
        ::SendMessageW(::GetDlgItem(d, CReader_CertificateDialog::kList), LVM_GETITEMCOUNT, 0, 0));
    ::SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(Tool()->CertificateEncrypt(nullptr, &document), 0);
  EXPECT_EQ(rows_seen_, 1);
  EXPECT_EQ(module_->GetSettingsMap()->Lookup(&document), record);
  EXPECT_EQ(reminders_, 1);

  // The saved file opens with a's key.
  certificate_test::UseStore(a_.store);
  SecDocument reopened(app_.app(), out, "");
  EXPECT_TRUE(reopened.IsOpen());
  app_.app()->RemoveDocument(&document);
}

TEST_F(CertificateEncrypt, ReplacingPasswordSecurityAsksFirst) {
  std::unique_ptr<SecDocument> opened = OpenPasswordProtected();
  ASSERT_TRUE(opened);
  SecDocument& document = *opened;
  CReader_SecuritySettings* before = module_->GetSettingsMap()->Lookup(&document);
  answer_ = IDCANCEL;
  EXPECT_EQ(Tool()->CertificateEncrypt(nullptr, &document), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], Text(kSecTextAlreadySecured));
  EXPECT_EQ(rows_seen_, -1);  // no dialog
  EXPECT_EQ(module_->GetSettingsMap()->Lookup(&document), before);

  answer_ = IDOK;
  AnswerDialog({"a.cer"});
  EXPECT_EQ(Tool()->CertificateEncrypt(nullptr, &document), 1);
  EXPECT_EQ(rows_seen_, 1);
  CReader_SecuritySettings* after = module_->GetSettingsMap()->Lookup(&document);
  ASSERT_TRUE(after && after->IsCertificate());
  const fs::path out = dir_ / "out.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  // No password opens it now; a's key does.
  EXPECT_EQ(password_test::ShowEncryption(out, "u").find("R = 4"), std::string::npos);
  certificate_test::UseStore(a_.store);
  SecDocument reopened(app_.app(), out, "");
  EXPECT_TRUE(reopened.IsOpen());
  app_.app()->RemoveDocument(&document);
}

// An envelope that cannot be made fails the whole apply: the message with
// the error code, no reminder, and the password security stays what the
// next save writes.
TEST_F(CertificateEncrypt, AFailedEnvelopeIsReportedAndThePasswordSecurityStays) {
  std::unique_ptr<SecDocument> opened = OpenPasswordProtected();
  ASSERT_TRUE(opened);
  SecDocument& document = *opened;
  document.secured = 1;
  const uint32_t permissions = document.GetPermissions();
  CReader_SecuritySettings* before = module_->GetSettingsMap()->Lookup(&document);
  ASSERT_TRUE(app_.crypto());
  encode_calls = 0;
  app_.crypto()->SetEntryForTesting("CryptMsgOpenToEncode",
                                    reinterpret_cast<void*>(&FailSecondEncode));
  AnswerDialog({"a.cer", "b.cer"});
  EXPECT_EQ(Tool()->CertificateEncrypt(nullptr, &document), 0);
  EXPECT_EQ(encode_calls, 2);
  EXPECT_EQ(rows_seen_, 2);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], Text(kSecTextAlreadySecured));
  EXPECT_EQ(messages_[1], u"An error occurs when encrypting the document:87");
  EXPECT_EQ(reminders_, 0);
  EXPECT_EQ(module_->GetSettingsMap()->Lookup(&document), before);
  EXPECT_EQ(before->IsCertificate(), 0);
  EXPECT_EQ(document.secured, 1);
  EXPECT_EQ(document.GetPermissions(), permissions);
  EXPECT_EQ(document.changes, 0);
  const fs::path out = dir_ / "after.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  const std::string shown = password_test::ShowEncryption(out, "u");
  EXPECT_NE(shown.find("R = 4"), std::string::npos) << shown;
  app_.app()->RemoveDocument(&document);
}

// The engine's own failures: no seed, or a set whose only envelope fails.
TEST_F(CertificateEncrypt, TheEngineRefusesWithoutEveryEnvelope) {
  CReader_SecurityEngine* engine = module_->GetEngine();
  struct Case {
    const char* name;
    bool recipients;
    int fail_call;  // 0: none
    bool applied;
  };
  const Case cases[] = {
      {"no recipient", false, 0, false},
      {"the only envelope fails", true, 1, false},
      {"the envelope made", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecDocument document(app_.app(), plain_, "");
    CReader_CertificateSettings record(app_.app());
    if (c.recipients) {
      PCCERT_CONTEXT context = security_test::ContextOf(a_.cert);
      record.GetRecipients()->FreeCertificate(record.GetRecipients()->AddCertificate(context));
      CertFreeCertificateContext(context);
    }
    encode_calls = c.fail_call ? 2 - c.fail_call : -1000;
    app_.crypto()->SetEntryForTesting("CryptMsgOpenToEncode",
                                      reinterpret_cast<void*>(&FailSecondEncode));
    EXPECT_EQ(engine->ApplySettings(app_.app(), &document, &record), c.applied);
    EXPECT_EQ(document.secured, c.applied ? 1 : 0);
    EXPECT_EQ(document.changes, c.applied ? 1 : 0);
    app_.crypto()->SetEntryForTesting("CryptMsgOpenToEncode", nullptr);
  }
}

}  // namespace
}  // namespace certificate_encrypt_test
