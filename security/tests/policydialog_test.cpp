// The Manage Security Policies dialog driven as a user drives it: buttons
// pressed, names and descriptions typed and left, the method switched, keys
// on the list, details edited in the Password Encrypt dialog, a policy
// applied to a document and saved, and the list saved however the dialog
// closes.
#include "security/creader_policydialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "base/kl_random.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/framework/fw_app.h"
#include "platform/system/win_constants.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "security/creader_certificatedialog.h"
#include "security/creader_passwordsecuritydialog.h"
#include "security/creader_policystore.h"
#include "security/creader_securitymodule.h"
#include "security/security_resources.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace policydialog_test {
namespace {

namespace fs = std::filesystem;
using Dialog = CReader_PolicyDialog;
using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string TextOf(HWND window, int id) {
  char16_t buffer[1200] = {};
  ::GetDlgItemTextW(window, id, buffer, 1200);
  return buffer;
}

bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }
bool IsShown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != 0; }

void Press(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

int SelectedRow(HWND dialog) {
  return static_cast<int>(::SendMessageW(::GetDlgItem(dialog, Dialog::kPolicyList), LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<std::u16string> Rows(HWND dialog) {
  HWND list = ::GetDlgItem(dialog, Dialog::kPolicyList);
  std::vector<std::u16string> rows;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t buffer[256] = {};
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    rows.push_back(buffer);
  }
  return rows;
}

// Picks the method list's item (0 password, 1 certificate) as a user does.
void ChooseMethod(HWND dialog, int item) {
  HWND method = ::GetDlgItem(dialog, Dialog::kMethod);
  ::SendMessageW(method, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(Dialog::kMethod, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(method));
}

// Replaces the edit's text by typing, then leaves it for the list.
void TypeAndLeave(UiSession& s, HWND dialog, int id, const std::u16string& text) {
  HWND edit = ::GetDlgItem(dialog, id);
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  if (text.empty())
    s.Key(VK_DELETE);
  else
    s.Type(text);
  ::SetFocus(::GetDlgItem(dialog, Dialog::kNew));
}

class PolicyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetRegistryKey(u"Tanvik");
    home_ = std::make_unique<plat::test::PrivateHome>();
    folder_ = home_->Path("policies");
    fs::create_directories(folder_);
    Settings()->WriteString(u"Security", u"PolicyFilePath",
                            CKL_WideString::FromUTF8(folder_.c_str()));
    Settings()->WriteInt(u"Security", u"NoSaveWarning", 1);
    plat::test::WindowMatch any_box;
    any_box.predicate = [](HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; };
    app_.ui.OnModal(
        any_box,
        [this](UiSession&, HWND box) {
          messages_.push_back(TextOf(box, 0xFFFF));
          ::SendMessageW(box, WM_COMMAND, answer_, 0);
        },
        false);
  }
  void TearDown() override {
    app_.app()->SetActiveDocument(nullptr);
    Settings()->WriteString(u"Security", u"PolicyFilePath", u"");
    Settings()->WriteInt(u"Security", u"NoSaveWarning", 0);
    home_.reset();
  }
  CReader_SettingsStore* Settings() { return app_.app()->GetSettingsStore(); }
  std::u16string Text(uint32_t id) {
    return static_cast<const char16_t*>(Security_LoadString(app_.app(), id));
  }
  // Runs the dialog with the action inside it, then closes it with Close
  // unless the action ended it.
  INT_PTR Run(const std::function<void(UiSession&, HWND)>& action) {
    Dialog dialog(app_.app(), nullptr);
    app_.ui.OnModal(FromTemplate(Dialog::kTemplateId), [&](UiSession& s, HWND d) {
      action(s, d);
      if (::IsWindow(d) && ::IsWindowVisible(d)) Press(d, IDOK);
    });
    return dialog.DoModal();
  }
  // The policies of the policy file.
  std::unique_ptr<CReader_PolicyList> Saved() {
    auto list = std::make_unique<CReader_PolicyList>();
    CReader_PolicyStore(app_.app(), nullptr).Load(list.get());
    return list;
  }
  void SavePolicies(const std::vector<CReader_SecuritySettings*>& records) {
    CReader_PolicyList list;
    for (CReader_SecuritySettings* record : records) list.Append(record);
    CReader_PolicyStore(app_.app(), nullptr).Save(list);
  }
  CReader_PasswordSettings* PasswordPolicy(const char16_t* name, const char16_t* open) {
    auto* record = new CReader_PasswordSettings(app_.app());
    record->name = name;
    if (open) record->SetOpenPassword(open);
    return record;
  }

  security_test::SecurityApp app_;
  FwApp program_{u"Pagory"};
  std::unique_ptr<plat::test::PrivateHome> home_;
  std::string folder_;
  std::vector<std::u16string> messages_;
  WPARAM answer_ = IDOK;
};

TEST_F(PolicyDialog, NewCopyAndDeleteKeepNamesRowsAndSelection) {
  std::vector<std::vector<std::u16string>> rows;
  std::vector<int> selected;
  std::vector<bool> row_buttons;
  Run([&](UiSession&, HWND d) {
    row_buttons.push_back(IsEnabled(d, Dialog::kDelete));
    Press(d, Dialog::kNew);
    Press(d, Dialog::kNew);
    rows.push_back(Rows(d));
    selected.push_back(SelectedRow(d));
    // The second New keeps the focus in its name with the text selected.
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), Dialog::kName);
    EXPECT_EQ(TextOf(d, Dialog::kName), u"Untitled Policy2");
    ::SendMessageW(::GetDlgItem(d, Dialog::kPolicyList), WM_KEYDOWN, VK_HOME, 0);
    Press(d, Dialog::kCopy);
    rows.push_back(Rows(d));
    selected.push_back(SelectedRow(d));
    // Deleting the last row selects the new last row.
    Press(d, Dialog::kDelete);
    rows.push_back(Rows(d));
    selected.push_back(SelectedRow(d));
    Press(d, Dialog::kDelete);
    Press(d, Dialog::kDelete);
    rows.push_back(Rows(d));
    selected.push_back(SelectedRow(d));
    for (int id : {Dialog::kDelete, Dialog::kCopy, Dialog::kEditDetails, Dialog::kName,
                   Dialog::kDescription})
      row_buttons.push_back(IsEnabled(d, id));
    row_buttons.push_back(IsEnabled(d, Dialog::kNew));
  });
  using Names = std::vector<std::u16string>;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Names{u"Untitled Policy1", u"Untitled Policy2"}));
  EXPECT_EQ(rows[1],
            (Names{u"Untitled Policy1", u"Untitled Policy2", u"Untitled Policy1 - copy1"}));
  EXPECT_EQ(rows[2], (Names{u"Untitled Policy1", u"Untitled Policy2"}));
  EXPECT_EQ(rows[3], Names{});
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 1, -1}));
  EXPECT_EQ(row_buttons, (std::vector<bool>{false, false, false, false, false, false, true}));
  const std::u16string question = Text(Dialog::kTextConfirmDelete);
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[0], question.substr(0, question.find(u"%s")) + u"Untitled Policy1 - copy1" +
                              question.substr(question.find(u"%s") + 2));
  // The emptied list was saved.
  EXPECT_EQ(Saved()->Count(), 0);
  EXPECT_TRUE(fs::exists(folder_ + "/Orvane_Policies.xml"));
}

TEST_F(PolicyDialog, NamesAndDescriptionsAreCheckedWhenTheEditsAreLeft) {
  SavePolicies({PasswordPolicy(u"Office", u"a"), PasswordPolicy(u"Home", u"b")});
  std::u16string long_text;
  for (int i = 0; i < 1200; ++i) long_text += static_cast<char16_t>(u'a' + i % 26);
  struct Seen {
    std::vector<std::u16string> names;
    std::u16string focused_after_refusal;
    size_t description_length = 0;
  } seen;
  Run([&](UiSession& s, HWND d) {
    ::SetFocus(::GetDlgItem(d, Dialog::kPolicyList));  // selects the first row
    EXPECT_EQ(SelectedRow(d), 0);
    // Another policy's name: refused once, the old name back, focus kept.
    TypeAndLeave(s, d, Dialog::kName, u"Home");
    seen.names.push_back(TextOf(d, Dialog::kName));
    seen.focused_after_refusal = ::GetDlgCtrlID(::GetFocus()) == Dialog::kName ? u"name" : u"other";
    // Empty: the old name back without a message.
    TypeAndLeave(s, d, Dialog::kName, u"");
    seen.names.push_back(TextOf(d, Dialog::kName));
    // The refused characters never reach the edit.
    TypeAndLeave(s, d, Dialog::kName, u"Work <&> plan");
    seen.names.push_back(TextOf(d, Dialog::kName));
    seen.names.push_back(Rows(d)[0]);
    // New through its mnemonic leaves the focus where it was: the name
    // typed for the second row is still the second row's.
    ::SendMessageW(::GetDlgItem(d, Dialog::kPolicyList), WM_KEYDOWN, VK_DOWN, 0);
    ::SetFocus(::GetDlgItem(d, Dialog::kName));
    ::SendMessageW(::GetDlgItem(d, Dialog::kName), EM_SETSEL, 0, -1);
    s.Type(u"Cottage");
    Press(d, Dialog::kNew);
    seen.names.push_back(Rows(d)[1]);
    seen.names.push_back(Rows(d)[2]);
    ::SendMessageW(::GetDlgItem(d, Dialog::kPolicyList), WM_KEYDOWN, VK_HOME, 0);
    ::SetFocus(::GetDlgItem(d, Dialog::kDescription));
    s.Type(long_text);
    seen.description_length = TextOf(d, Dialog::kDescription).size();
    ::SetFocus(::GetDlgItem(d, Dialog::kNew));
  });
  EXPECT_EQ(seen.names,
            (std::vector<std::u16string>{u"Office", u"Office", u"Work  plan", u"Work  plan",
                                         u"Cottage", u"Untitled Policy1"}));
  EXPECT_EQ(seen.focused_after_refusal, u"name");
  EXPECT_EQ(messages_, std::vector<std::u16string>{Text(Dialog::kTextDuplicateName)});
  EXPECT_EQ(seen.description_length, 1000u);
  auto saved = Saved();
  ASSERT_EQ(saved->Count(), 3);
  EXPECT_EQ(saved->At(0)->name, u"Work  plan");
  EXPECT_EQ(saved->At(0)->description, CKL_WideString(long_text.substr(0, 1000).c_str()));
  EXPECT_EQ(saved->At(1)->name, u"Cottage");
}

TEST_F(PolicyDialog, MethodSwitchStartsThePolicyAnew) {
  CReader_PasswordSettings* aes256 = PasswordPolicy(u"Strong", u"open");
  aes256->key_length = 32;
  aes256->SetPermissionsPassword(u"owner");
  aes256->permissions = -3904;
  aes256->description = u"kept";
  aes256->dont_encrypt_metadata = 1;
  SavePolicies({aes256});
  std::vector<std::u16string> user_password;
  std::vector<bool> labels;
  Run([&](UiSession&, HWND d) {
    ::SetFocus(::GetDlgItem(d, Dialog::kPolicyList));
    user_password.push_back(TextOf(d, Dialog::kUserPassword));
    labels.push_back(IsShown(d, Dialog::kUserPasswordLabel));
    // Cancel keeps the kind and shows it again.
    answer_ = IDCANCEL;
    ChooseMethod(d, 1);
    EXPECT_EQ(::SendMessageW(::GetDlgItem(d, Dialog::kMethod), CB_GETCURSEL, 0, 0), 0);
    answer_ = IDOK;
    ChooseMethod(d, 1);
    labels.push_back(IsShown(d, Dialog::kUserPasswordLabel));
    EXPECT_FALSE(IsEnabled(d, Dialog::kApply));
    ChooseMethod(d, 0);
    user_password.push_back(TextOf(d, Dialog::kUserPassword));
    labels.push_back(IsShown(d, Dialog::kUserPasswordLabel));
  });
  EXPECT_EQ(messages_.size(), 3u);
  EXPECT_EQ(user_password, (std::vector<std::u16string>{Text(Dialog::kTextRequired),
                                                        Text(Dialog::kTextNotRequired)}));
  EXPECT_EQ(labels, (std::vector<bool>{true, false, true}));
  auto saved = Saved();
  ASSERT_EQ(saved->Count(), 1);
  auto* policy = dynamic_cast<CReader_PasswordSettings*>(saved->At(0));
  ASSERT_TRUE(policy);
  EXPECT_EQ(policy->name, u"Strong");
  EXPECT_EQ(policy->description, u"kept");
  EXPECT_EQ(policy->dont_encrypt_metadata, 1);
  EXPECT_EQ(policy->cipher, 2);
  EXPECT_EQ(policy->key_length, 16);
  EXPECT_EQ(policy->permissions, -4);
  EXPECT_FALSE(policy->HasContent());
}

TEST_F(PolicyDialog, ListKeysMoveTheSelectionOnce) {
  SavePolicies(
      {PasswordPolicy(u"A", u"1"), PasswordPolicy(u"B", u"2"), PasswordPolicy(u"C", u"3")});
  const struct {
    UINT key;
    int expected;
  } kKeys[] = {
      {0, 0},       {VK_DOWN, 1}, {VK_NEXT, 2}, {VK_RIGHT, 2}, {VK_UP, 1},   {VK_PRIOR, 0},
      {VK_LEFT, 0}, {VK_END, 2},  {VK_HOME, 0}, {VK_END, 2},   {VK_HOME, 0}, {VK_SPACE, 0},
  };
  std::vector<int> rows;
  std::vector<std::u16string> names;
  bool edited = false;
  app_.ui.OnModal(FromTemplate(kSecPasswordDialogTemplate), [&](UiSession&, HWND d) {
    edited = true;
    Press(d, IDCANCEL);
  });
  Run([&](UiSession& s, HWND d) {
    // The list has the focus when the dialog opens, which selects its first
    // row; each key then moves the selection once.
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), Dialog::kPolicyList);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      if (kKeys[i].key) s.Key(kKeys[i].key);
      rows.push_back(SelectedRow(d));
    }
    names.push_back(TextOf(d, Dialog::kName));
  });
  std::vector<int> expected;
  for (const auto& k : kKeys) expected.push_back(k.expected);
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(names, std::vector<std::u16string>{u"A"});
  // Space opens the details.
  EXPECT_TRUE(edited);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PolicyDialog, EscapeAndTheCloseBoxSaveAChangedList) {
  const struct {
    const char* name;
    std::function<void(HWND)> close;
    bool rename_duplicate;
    int expected_count;
  } kCases[] = {
      {"escape", [](HWND d) { ::SendMessageW(d, WM_COMMAND, IDCANCEL, 0); }, false, 1},
      {"close box", [](HWND d) { ::SendMessageW(d, WM_CLOSE, 0, 0); }, false, 2},
      // The close box with a duplicate name in the edit keeps the dialog
      // open once; Close then ends it.
      {"close box refused", [](HWND d) { ::SendMessageW(d, WM_CLOSE, 0, 0); }, true, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    bool still_open = false;
    Run([&](UiSession& s, HWND d) {
      Press(d, Dialog::kNew);
      if (c.rename_duplicate) {
        HWND name = ::GetDlgItem(d, Dialog::kName);
        ::SendMessageW(name, EM_SETSEL, 0, -1);
        s.Type(u"Untitled Policy1");
        c.close(d);
        still_open = ::IsWindowVisible(d) != 0;
        return;
      }
      c.close(d);
    });
    EXPECT_EQ(still_open, c.rename_duplicate);
    EXPECT_EQ(Saved()->Count(), c.expected_count);
    EXPECT_EQ(messages_.size(), c.rename_duplicate ? 1u : 0u);
  }
}

TEST_F(PolicyDialog, EditDetailsFillsThePasswordDialogAndTakesItsAnswer) {
  SavePolicies({PasswordPolicy(u"Office", nullptr)});
  bool save_box_shown = true;
  std::u16string open_field;
  app_.ui.OnModal(FromTemplate(kSecPasswordDialogTemplate), [&](UiSession& s, HWND d) {
    save_box_shown = IsShown(d, CReader_PasswordSecurityDialog::kSaveAsPolicy);
    Press(d, CReader_PasswordSecurityDialog::kRequireOpen);
    for (int id : {CReader_PasswordSecurityDialog::kOpenPassword,
                   CReader_PasswordSecurityDialog::kOpenConfirm}) {
      ::SetFocus(::GetDlgItem(d, id));
      s.Type(u"se<c>ret");
    }
    Press(d, CReader_PasswordSecurityDialog::kRC4);
    Press(d, IDOK);
  });
  std::u16string user_password;
  bool can_apply_before = true;
  Run([&](UiSession& s, HWND d) {
    ::SetFocus(::GetDlgItem(d, Dialog::kPolicyList));
    can_apply_before = IsEnabled(d, Dialog::kApply);
    s.Key(VK_SPACE);  // Edit details
    user_password = TextOf(d, Dialog::kUserPassword);
  });
  EXPECT_FALSE(save_box_shown);
  // Without an active document the Apply button is hidden.
  EXPECT_FALSE(can_apply_before);
  EXPECT_EQ(user_password, Text(Dialog::kTextRequired));
  auto saved = Saved();
  ASSERT_EQ(saved->Count(), 1);
  auto* policy = static_cast<CReader_PasswordSettings*>(saved->At(0));
  EXPECT_EQ(policy->GetOpenPassword(), u"se<c>ret");
  EXPECT_EQ(policy->open_password_flag, 1);
  EXPECT_EQ(policy->cipher, 1);
  EXPECT_FALSE(policy->modification_date.IsEmpty());
}

// A saved password policy applied to a document through the dialog, the
// document saved: qpdf and pikepdf open the file with the policy's
// passwords. A certificate record on the document asks first.
TEST_F(PolicyDialog, ApplyToThisDocumentSecuresTheSavedFile) {
  if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  const fs::path plain = fs::path(folder_) / "plain.pdf";
  ASSERT_TRUE(password_test::MakePlain(plain));
  CReader_PasswordSettings* policy = PasswordPolicy(u"Office", u"OPEN-pw");
  policy->SetPermissionsPassword(u"OWNER-pw");
  policy->permissions = -3904;
  policy->cipher = 2;
  SavePolicies({policy, new CReader_PasswordSettings(app_.app())});
  const std::string written = cert_test::ReadFile(folder_ + "/Orvane_Policies.xml");
  EXPECT_EQ(written.find("OPEN-pw"), std::string::npos);
  EXPECT_EQ(written.find("OWNER-pw"), std::string::npos);

  password_test::SecDocument document(app_.app(), plain, "");
  ASSERT_TRUE(document.IsOpen());
  app_.app()->AddDocument(&document);
  app_.app()->SetActiveDocument(&document);
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_.app());
  // A certificate record stands for security of the other kind.
  module->GetSettingsMap()->SetAt(&document, new CReader_CertificateSettings(app_.app()));

  std::vector<bool> apply_states;
  Run([&](UiSession&, HWND d) {
    apply_states.push_back(IsShown(d, Dialog::kApply));
    ::SendMessageW(::GetDlgItem(d, Dialog::kPolicyList), WM_KEYDOWN, VK_END, 0);
    apply_states.push_back(IsEnabled(d, Dialog::kApply));  // no passwords
    ::SendMessageW(::GetDlgItem(d, Dialog::kPolicyList), WM_KEYDOWN, VK_HOME, 0);
    apply_states.push_back(IsEnabled(d, Dialog::kApply));
    answer_ = IDCANCEL;
    Press(d, Dialog::kApply);
    answer_ = IDOK;
    Press(d, Dialog::kApply);
  });
  EXPECT_EQ(apply_states, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], Text(kSecTextAlreadySecured));
  CReader_SecuritySettings* record = module->GetSettingsMap()->Lookup(&document);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->IsCertificate(), 0);
  EXPECT_EQ(record->made_here, 1);
  EXPECT_EQ(document.secured, 1);

  const fs::path out = fs::path(folder_) / "out.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  app_.app()->SetActiveDocument(nullptr);
  module->GetSettingsMap()->SetAt(&document, nullptr);
  const std::string shown = password_test::ShowEncryption(out, "OPEN-pw");
  for (const char* line : {"R = 4", "P = -3904", "User password = OPEN-pw",
                           "print low resolution: not allowed", "file encryption method: AESv2"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  const std::string owner = password_test::ShowEncryption(out, "OWNER-pw");
  EXPECT_NE(owner.find("Supplied password is owner password"), std::string::npos) << owner;
  EXPECT_NE(password_test::ShowEncryption(out, "wrong").find("Incorrect password supplied"),
            std::string::npos);
  const std::string summary = password_test::DictionarySummary(out, "OPEN-pw");
  if (summary != "skip") {
    EXPECT_NE(summary.find("CFM /AESV2"), std::string::npos) << summary;
  }
  for (const char* password : {"OPEN-pw", "OWNER-pw"}) {
    EXPECT_EQ(cert_test::ReadFile(out.string()).find(password), std::string::npos);
  }
}

// A refused encryption says so and changes nothing: no reminder (none is
// answered here, so one would fail the run), the document's record and
// secured flag as they were.
TEST_F(PolicyDialog, ARefusedApplyShowsTheErrorAndKeepsTheDocument) {
  if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  Settings()->WriteInt(u"Security", u"NoSaveWarning", 0);
  const fs::path plain = fs::path(folder_) / "plain.pdf";
  ASSERT_TRUE(password_test::MakePlain(plain));
  CReader_PasswordSettings* policy = PasswordPolicy(u"Strong", u"open");
  policy->key_length = 32;  // AES-256 draws its file key at random
  SavePolicies({policy});
  password_test::SecDocument document(app_.app(), plain, "");
  ASSERT_TRUE(document.IsOpen());
  app_.app()->AddDocument(&document);
  app_.app()->SetActiveDocument(&document);
  CReader_SecuritySettingsMap* map = CReader_SecurityModule::FromApp(app_.app())->GetSettingsMap();
  auto* present = new CReader_PasswordSettings(app_.app());
  map->SetAt(&document, present);
  KL_Random_SetTestSource([](KL_UINT32*, KL_INT32) { return false; });
  Run([&](UiSession&, HWND d) { Press(d, Dialog::kApply); });
  KL_Random_SetTestSource(nullptr);
  const std::u16string error = Text(kSecTextEncryptError);
  EXPECT_EQ(messages_, std::vector<std::u16string>{error.substr(0, error.find(u"%d"))});
  EXPECT_EQ(map->Lookup(&document), present);
  EXPECT_EQ(document.secured, 0);
  EXPECT_EQ(document.changes, 0);
  map->SetAt(&document, nullptr);
}

// A certificate policy's details go through the Certificate Encrypt dialog
// with the policy's recipients; applied, it secures the saved file with
// certificate security.
TEST_F(PolicyDialog, CertificatePoliciesEditAndApplyThroughTheirOwnDialog) {
  if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
  cert_test::Options options;
  options.cn = "Policy Recipient";
  const cert_test::Cert cert = cert_test::MakeCert(home_->Path(""), "recipient", options);
  ASSERT_TRUE(cert.ok);
  auto* policy = new CReader_CertificateSettings(app_.app());
  policy->name = u"Team";
  PCCERT_CONTEXT context = security_test::ContextOf(cert);
  PCCERT_CONTEXT added = policy->GetRecipients()->AddCertificate(context);
  CertFreeCertificateContext(context);
  policy->GetRecipients()->SetPermission(added, -3904);
  policy->GetRecipients()->FreeCertificate(added);
  SavePolicies({policy});

  const fs::path plain = fs::path(folder_) / "plain.pdf";
  ASSERT_TRUE(password_test::MakePlain(plain));
  password_test::SecDocument document(app_.app(), plain, "");
  ASSERT_TRUE(document.IsOpen());
  app_.app()->AddDocument(&document);
  app_.app()->SetActiveDocument(&document);

  int rows = -1;
  bool save_box_shown = true;
  app_.ui.OnModal(FromTemplate(kSecCertificateDialogTemplate), [&](UiSession&, HWND d) {
    rows = static_cast<int>(
        ::SendMessageW(::GetDlgItem(d, CReader_CertificateDialog::kList), LVM_GETITEMCOUNT, 0, 0));
    save_box_shown = IsShown(d, CReader_CertificateDialog::kSaveAsPolicy);
    Press(d, CReader_CertificateDialog::kRC4);
    Press(d, IDOK);
  });
  std::vector<bool> labels;
  Run([&](UiSession& s, HWND d) {
    labels.push_back(IsShown(d, Dialog::kUserPasswordLabel));
    EXPECT_TRUE(IsEnabled(d, Dialog::kApply));
    s.Key(VK_SPACE);
    Press(d, Dialog::kApply);
  });
  EXPECT_EQ(rows, 1);
  EXPECT_FALSE(save_box_shown);
  EXPECT_EQ(labels, std::vector<bool>{false});
  CReader_SecuritySettingsMap* map = CReader_SecurityModule::FromApp(app_.app())->GetSettingsMap();
  CReader_SecuritySettings* record = map->Lookup(&document);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->IsCertificate(), 1);
  EXPECT_EQ(record->cipher, 1);
  EXPECT_EQ(document.secured, 1);
  const fs::path out = fs::path(folder_) / "team.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  app_.app()->SetActiveDocument(nullptr);
  const std::string bytes = cert_test::ReadFile(out.string());
  EXPECT_NE(bytes.find("/Adobe.PubSec"), std::string::npos);
  EXPECT_EQ(bytes.find("Secret words here"), std::string::npos);
  map->SetAt(&document, nullptr);
  auto saved = Saved();
  ASSERT_EQ(saved->Count(), 1);
  EXPECT_EQ(saved->At(0)->cipher, 1);
  EXPECT_EQ(saved->At(0)->HasContent(), 1);
}

}  // namespace
}  // namespace policydialog_test
