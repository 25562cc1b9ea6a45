// The security module as the application and documents meet it: its
// service and methods, the enable rule of the five commands, the summary
// texts of permission values, and the command flows that apply and prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_random.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "security/creader_passwordsecuritydialog.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymethods.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/security_resources.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace securitymodule_test {
namespace {

namespace fs = std::filesystem;
using password_test::SecDocument;
using plat::test::FromTemplate;
using plat::test::UiSession;

// A method of a plug-in, named by a text of its own.
class OtherMethod final : public CReader_SecurityMethod {
 public:
  // Applies to target alone.
  explicit OtherMethod(const char16_t* name, IReader_Document* target = nullptr, int32_t access = 1)
      : target(target), name_(name), access_(access) {}
  const char16_t* GetName() override { return name_; }
  CKL_WideString GetTitle() override { return CKL_WideString(u"Other"); }
  int32_t EnsureOwnerAccess() override { return access_; }
  int32_t AppliesTo(IReader_Document* document) override { return document == target; }
  int32_t IsAvailable() override { return 1; }
  int32_t Apply() override { return 1; }
  int32_t Remove() override { return 1; }
  HWND GetSummaryWindow(CReader_App*, HWND page) override { return page; }
  void ReleaseSummaryWindow(HWND) override {}

  IReader_Document* target;

 private:
  const char16_t* name_;
  int32_t access_;
};

std::u16string TextOf(HWND window, int id) {
  char16_t buffer[512] = {};
  ::GetDlgItemTextW(window, id, buffer, 512);
  return buffer;
}

class SecurityModule : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = CReader_SecurityModule::FromApp(app_.app());
    ASSERT_TRUE(module_);
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("security_module_");
    plain_ = dir_ / "plain.pdf";
    ASSERT_TRUE(password_test::MakePlain(plain_));
  }
  void TearDown() override {
    app_.app()->SetActiveDocument(nullptr);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Activate(IReader_Document* document) {
    app_.app()->AddDocument(document);
    app_.app()->SetActiveDocument(document);
  }
  CReader_SecurityTool* Tool() { return module_->GetTool(); }
  // Records every message box with its text and answers it with OK.
  void AnswerMessages() {
    plat::test::WindowMatch any_box;
    any_box.predicate = [](HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; };
    app_.ui.OnModal(
        any_box,
        [this](UiSession&, HWND box) {
          messages_.push_back(TextOf(box, 0xFFFF));
          ::SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        false);
  }
  std::u16string Text(uint32_t id) {
    return static_cast<const char16_t*>(Security_LoadString(app_.app(), id));
  }

  security_test::SecurityApp app_;
  CReader_SecurityModule* module_ = nullptr;
  fs::path dir_;
  fs::path plain_;
  std::vector<std::u16string> messages_;
};

TEST_F(SecurityModule, TheServiceKnowsTheTwoMethodsAndRefusesASecondName) {
  EXPECT_EQ(app_.app()->GetSecurityService(), module_);
  ASSERT_EQ(module_->GetMethodCount(), 2);
  EXPECT_EQ(module_->GetMethodAt(0), module_->GetPasswordMethod());
  EXPECT_EQ(module_->GetMethodAt(1), module_->GetCertificateMethod());
  EXPECT_EQ(module_->FindMethodByTitle(u"Password Encryption"), module_->GetPasswordMethod());
  EXPECT_EQ(module_->FindMethodByTitle(u"password encryption"), nullptr);
  // Same characters, another name object: a method of its own.
  static const char16_t kSameText[] = u"Password Encryption";
  auto same_text = std::make_unique<OtherMethod>(kSameText);
  EXPECT_EQ(app_.app()->RegisterSecurityMethod(same_text.get()), 1);
  same_text.release();
  OtherMethod same_name(CReader_PasswordMethod::kName);
  EXPECT_EQ(app_.app()->RegisterSecurityMethod(&same_name), 0);
  EXPECT_EQ(module_->GetMethodCount(), 3);
}

TEST_F(SecurityModule, DocumentsForwardTheirQuestionsToTheService) {
  SecDocument document(app_.app(), plain_, "");
  EXPECT_EQ(document.IsSecured(), 0);
  EXPECT_EQ(document.FindSecurityMethod(), nullptr);
  EXPECT_EQ(document.EnsureOwnerAccess(), 0);
  auto* record = new CReader_PasswordSettings(app_.app());
  module_->GetSettingsMap()->SetAt(&document, record);
  EXPECT_EQ(document.IsSecured(), 1);
  EXPECT_EQ(document.FindSecurityMethod(), module_->GetPasswordMethod());
  // No permissions password stands apart from an empty record's.
  EXPECT_EQ(module_->HasPermissionPassword(&document), 0);
  record->SetPermissionsPassword(u"o");
  EXPECT_EQ(module_->HasPermissionPassword(&document), 1);
  module_->GetSettingsMap()->SetAt(&document, new CReader_CertificateSettings(app_.app()));
  EXPECT_EQ(document.FindSecurityMethod(), module_->GetCertificateMethod());
  EXPECT_EQ(module_->HasPermissionPassword(&document), 1);
  module_->GetSettingsMap()->SetAt(&document, nullptr);
  // A document of an application without the service.
  app_test::AppFixture other;
  SecDocument outside(&other.app, plain_, "");
  EXPECT_EQ(outside.IsSecured(), 0);
  EXPECT_EQ(outside.ConfirmSecurityChange(), 0);
}

TEST_F(SecurityModule, PermissionSummaryOfTheBitCombinations) {
  struct Case {
    int32_t p;
    const char16_t* printing;
    const char16_t* copying;
    const char16_t* accessible;
    const char16_t* changes;
  } cases[] = {
      {-4, u"High Resolution", u"Allowed", u"Allowed", u"All Allowed"},
      {0, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"Not Allowed"},
      {0x4, u"Low Resolution", u"Not Allowed", u"Not Allowed", u"Not Allowed"},
      {0x804, u"High Resolution", u"Not Allowed", u"Not Allowed", u"Not Allowed"},
      {0x800, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"Not Allowed"},
      {0x10, u"Not Allowed", u"Allowed", u"Allowed", u"Not Allowed"},
      {0x200, u"Not Allowed", u"Not Allowed", u"Allowed", u"Not Allowed"},
      {0x8, u"Not Allowed", u"Not Allowed", u"Not Allowed",
       u"Modify document; Manage pages and bookmarks; Fill in a form"},
      {0x28, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"All Allowed"},
      {0x20, u"Not Allowed", u"Not Allowed", u"Not Allowed",
       u"Comment in the document; Fill in a form"},
      {0x100, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"Fill in a form"},
      {0x400, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"Manage pages and bookmarks"},
      {0x420, u"Not Allowed", u"Not Allowed", u"Not Allowed",
       u"Manage pages and bookmarks; Comment in the document; Fill in a form"},
      {0x500, u"Not Allowed", u"Not Allowed", u"Not Allowed",
       u"Manage pages and bookmarks; Fill in a form"},
      {-3904, u"Not Allowed", u"Not Allowed", u"Not Allowed", u"Not Allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    const CReader_PermissionTexts texts =
        CReader_SecurityEngine::PermissionSummary(app_.app(), c.p);
    EXPECT_EQ(texts.printing, CKL_WideString(c.printing));
    EXPECT_EQ(texts.copying, CKL_WideString(c.copying));
    EXPECT_EQ(texts.accessible, CKL_WideString(c.accessible));
    EXPECT_EQ(texts.changes, CKL_WideString(c.changes));
  }
}

TEST_F(SecurityModule, WhichCommandsAreEnabled) {
  const fs::path signed_form = dir_ / "signed.pdf";
  ASSERT_TRUE(password_test::MakePlain(signed_form, password_test::kSignedFormSource));
  const fs::path rc4 = dir_ / "rc4.pdf";
  ASSERT_TRUE(password_test::Encrypt(plain_, rc4, "u", "o", "128", "--use-aes=n"));
  enum Kind { kUnsecured, kPassword, kOwnCertificate, kReadCertificate, kOther, kOtherLocked };
  struct Case {
    const char* name;
    Kind kind;
    int xfa;
    bool signed_form;
    uint32_t permissions;
    // Password encrypt, Certificate encrypt, Manage policies, Show
    // properties, Remove security.
    const char* enabled;
  } cases[] = {
      {"unsecured", kUnsecured, 0, false, 0xFFFFFFFC, "11111"},
      {"password record", kPassword, 0, false, 0xFFFFFFFC, "11111"},
      {"certificate made here", kOwnCertificate, 0, false, 0xFFFFFFFC, "11111"},
      {"certificate read without owner access", kReadCertificate, 0, false, 0xFFFFFFFC, "00010"},
      {"another method with access", kOther, 0, false, 0xFFFFFFFC, "11111"},
      {"another method without access", kOtherLocked, 0, false, 0xFFFFFFFC, "00010"},
      {"dynamic XFA", kUnsecured, 1, false, 0xFFFFFFFC, "00000"},
      {"static XFA", kUnsecured, 2, false, 0xFFFFFFFC, "11111"},
      {"SigFlags 3 without modify", kPassword, 0, true, 0xFFFFFFF4, "00010"},
      {"SigFlags 3 with modify", kPassword, 0, true, 0xFFFFFFFC, "11111"},
  };
  const int32_t commands[] = {kSecCommandPasswordEncrypt, kSecCommandCertificateEncrypt,
                              kSecCommandManagePolicies, kSecCommandShowProperties,
                              kSecCommandRemoveSecurity};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A certificate record read from a file has owner access only when the
    // parser grants it, which a file opened with its open password does not.
    const bool encrypted = c.kind == kReadCertificate;
    SecDocument document(app_.app(),
                         c.signed_form ? signed_form
                         : encrypted   ? rc4
                                       : plain_,
                         encrypted ? "u" : "");
    ASSERT_TRUE(document.IsOpen());
    document.xfa_kind = c.xfa;
    document.SetPermissions(c.permissions);
    OtherMethod* other = nullptr;
    switch (c.kind) {
      case kPassword:
        module_->GetSettingsMap()->SetAt(&document, new CReader_PasswordSettings(app_.app()));
        break;
      case kOwnCertificate:
      case kReadCertificate: {
        auto* record = new CReader_CertificateSettings(app_.app());
        record->made_here = c.kind == kOwnCertificate ? 1 : 0;
        module_->GetSettingsMap()->SetAt(&document, record);
        break;
      }
      case kOther:
      case kOtherLocked: {
        static const char16_t kOtherName[] = u"Other";
        static const char16_t kLockedName[] = u"Locked";
        auto* method = new OtherMethod(c.kind == kOther ? kOtherName : kLockedName, &document,
                                       c.kind == kOther);
        if (app_.app()->RegisterSecurityMethod(method))
          other = method;
        else
          delete method;
        break;
      }
      default:
        break;
    }
    Activate(&document);
    std::string enabled;
    for (int32_t id : commands) enabled += Tool()->IsCommandEnabled(id) ? '1' : '0';
    EXPECT_EQ(enabled, c.enabled);
    module_->GetSettingsMap()->SetAt(&document, nullptr);
    if (other) other->target = nullptr;
    app_.app()->RemoveDocument(&document);
  }
  // Without a document only the policies command.
  std::string enabled;
  for (int32_t id : commands) enabled += Tool()->IsCommandEnabled(id) ? '1' : '0';
  EXPECT_EQ(enabled, "00100");
}

TEST_F(SecurityModule, PasswordEncryptStoresTheChoiceAndReminds) {
  SecDocument document(app_.app(), plain_, "");
  Activate(&document);
  int reminders = 0;
  app_.ui.OnModal(FromTemplate(kSecPasswordDialogTemplate), [](UiSession& s, HWND d) {
    ::SendMessageW(::GetDlgItem(d, CReader_PasswordSecurityDialog::kRequireOpen), BM_CLICK, 0, 0);
    for (int id : {CReader_PasswordSecurityDialog::kOpenPassword,
                   CReader_PasswordSecurityDialog::kOpenConfirm}) {
      ::SetFocus(::GetDlgItem(d, id));
      s.Type(u"u");
    }
    ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
  });
  app_.ui.OnModal(FromTemplate(kSecReminderTemplate), [&](UiSession&, HWND d) {
    ++reminders;
    ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
  });
  Tool()->Activate(0);
  auto* record =
      static_cast<CReader_PasswordSettings*>(module_->GetSettingsMap()->Lookup(&document));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->permissions, -4);
  EXPECT_EQ(record->open_password_flag, 1);
  EXPECT_EQ(record->permissions_password_flag, 0);
  EXPECT_EQ(record->GetOpenPassword(), CKL_WideString(u"u"));
  EXPECT_EQ(record->made_here, 1);
  EXPECT_EQ(document.secured, 1);
  EXPECT_EQ(reminders, 1);
  EXPECT_EQ(app_.app()->GetCurrentTool(), nullptr);
  app_.app()->RemoveDocument(&document);
}

TEST_F(SecurityModule, ARefusedEncryptionIsReportedAndNothingChanges) {
  const fs::path file = dir_ / "aes.pdf";
  ASSERT_TRUE(password_test::Encrypt(plain_, file, "u", "o", "128", "--use-aes=y"));
  SecDocument document(app_.app(), file, "o");
  Activate(&document);
  module_->GetSettingsMap()->SetAt(&document,
                                   module_->GetEngine()->ReadSettings(app_.app(), &document));
  CReader_SecuritySettings* before = module_->GetSettingsMap()->Lookup(&document);
  int reminders = 0;
  AnswerMessages();
  app_.ui.OnModal(FromTemplate(kSecPasswordDialogTemplate), [](UiSession&, HWND d) {
    // AES-256 draws a key at random, which fails here.
    ::SendMessageW(::GetDlgItem(d, CReader_PasswordSecurityDialog::kAES256), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
  });
  app_.ui.OnModal(FromTemplate(kSecReminderTemplate), [&](UiSession&, HWND d) {
    ++reminders;
    ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
  });
  KL_Random_SetTestSource([](KL_UINT32*, KL_INT32) { return false; });
  Tool()->PasswordEncrypt(nullptr, &document);
  KL_Random_SetTestSource(nullptr);
  EXPECT_EQ(reminders, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], u"An error occurs when encrypting the document:");
  EXPECT_EQ(module_->GetSettingsMap()->Lookup(&document), before);
  EXPECT_EQ(before->cipher, 2);
  EXPECT_EQ(before->key_length, 16);
  const fs::path out = dir_ / "after.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  EXPECT_NE(password_test::ShowEncryption(out, "u").find("R = 4"), std::string::npos);
  app_.ui.ClearTrace();
  app_.app()->RemoveDocument(&document);
}

TEST_F(SecurityModule, ThePermissionsPasswordPromptAllowsThreeTries) {
  const fs::path file = dir_ / "rc4.pdf";
  ASSERT_TRUE(password_test::Encrypt(plain_, file, "u", "o", "128", "--use-aes=n"));
  struct Case {
    const char* name;
    std::vector<std::u16string> typed;  // empty text: Cancel
    int32_t result;
    size_t messages;
  } cases[] = {
      {"right at once", {u"o"}, 1, 0},
      {"right at the third", {u"a", u"b", u"o"}, 1, 2},
      {"three wrong", {u"a", u"b", u"c"}, 0, 3},
      {"cancelled", {u""}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    SecDocument document(app_.app(), file, "u");
    module_->GetSettingsMap()->SetAt(&document,
                                     module_->GetEngine()->ReadSettings(app_.app(), &document));
    size_t prompts = 0;
    for (const std::u16string& typed : c.typed) {
      app_.ui.OnModal(FromTemplate(kSecPromptTemplate), [&prompts, typed](UiSession& s, HWND d) {
        ++prompts;
        if (typed.empty()) {
          ::SendMessageW(::GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
          return;
        }
        ::SetFocus(::GetDlgItem(d, 27866));
        s.Type(typed);
        ::SendMessageW(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
      });
    }
    plat::test::WindowMatch wrong;
    wrong.text = Text(kSecTextWrongOwnerPassword);
    app_.ui.OnModal(
        wrong,
        [this](UiSession&, HWND box) {
          messages_.push_back(u"wrong");
          ::SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        false);
    EXPECT_EQ(Tool()->EnsureOwnerAccess(&document, nullptr), c.result);
    EXPECT_EQ(prompts, c.typed.size());
    EXPECT_EQ(messages_.size(), c.messages);
    auto* record =
        static_cast<CReader_PasswordSettings*>(module_->GetSettingsMap()->Lookup(&document));
    EXPECT_EQ(record->owner_access, c.result);
    EXPECT_EQ(record->GetPermissionsPassword().IsEmpty(), c.result == 0);
    module_->GetSettingsMap()->SetAt(&document, nullptr);
  }
}

}  // namespace
}  // namespace securitymodule_test
