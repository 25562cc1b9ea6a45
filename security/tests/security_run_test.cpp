// The security commands through the whole program: uiprobe opens files,
// runs the Secure menu's commands and answers their dialogs, saves, and the
// saved files are read back by qpdf, pikepdf and Poppler's tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/uiprobe_run.h"
#include "security/tests/password_test_support.h"

namespace security_run_test {
namespace {

namespace fs = std::filesystem;
using password_test::Quote;

// The command ids uiprobe menus prints for the Secure items.
struct SecureIds {
  std::string password_encrypt, manage_policies, show_properties, remove_security;
};

class SecurityRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("security_run_");
    // A short name: the harness's Save As answer keeps the tail of a
    // longer default name.
    ASSERT_TRUE(password_test::MakePlain(dir_ / "p.pdf"));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  uiprobe_run::Result Probe(const std::string& args) {
    return uiprobe_run::Run(dir_, "--save-settings settings.reg " + args);
  }
  // The ids from uiprobe menus, by item name.
  const SecureIds& Ids() {
    if (ids_.password_encrypt.empty()) {
      const uiprobe_run::Result r = Probe("menus quit");
      auto id_of = [&](const std::string& name) {
        const size_t at = r.out.find("  " + name + " [");
        if (at == std::string::npos) return std::string("0");
        const size_t open = r.out.find('[', at) + 1;
        return r.out.substr(open, r.out.find(']', open) - open);
      };
      ids_.password_encrypt = id_of("Password encrypt");
      ids_.manage_policies = id_of("Manage security policies");
      ids_.show_properties = id_of("Show Security Properties");
      ids_.remove_security = id_of("Remove Security");
    }
    return ids_;
  }
  std::string Shell(const std::string& command, int* status = nullptr) {
    return uiprobe_run::Shell("cd " + Quote(dir_.string()) + " && " + command, status);
  }
  // pikepdf opens the file with the password: "ok", "fail" or "skip".
  std::string PikeOpens(const std::string& file, const std::string& password) {
    std::ofstream(dir_ / "open.py")
        << "import sys\n"
           "try:\n import pikepdf\nexcept ImportError:\n print('skip'); sys.exit(0)\n"
           "try:\n pikepdf.open(sys.argv[1], password=sys.argv[2]); print('ok')\n"
           "except pikepdf.PasswordError:\n print('fail')\n";
    std::string out = Shell(PAGORY_PYTHON " open.py " + Quote(file) + " " + Quote(password));
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The Password Encrypt dialog's script: both sections, the algorithm
  // radio (0 for the default), the metadata box when asked, then extra
  // steps.
  static std::string Dialog(const std::string& open, const std::string& restriction, int radio,
                            bool clear_metadata, const std::string& extra = "") {
    std::string script = "dialog 27767";
    if (!open.empty())
      script += " check 27831 text 27832 " + Quote(open) + " text 27833 " + Quote(open);
    if (!restriction.empty())
      script +=
          " check 27834 text 27835 " + Quote(restriction) + " text 27836 " + Quote(restriction);
    if (radio) script += " check " + std::to_string(radio);
    if (clear_metadata) script += " check 27827";
    return script + extra + " close 1";
  }

  fs::path dir_;
  SecureIds ids_;
};

struct ChoiceCase {
  const char* name;
  int radio;  // 0: the default, 128-bit AES
  bool clear_metadata;
  const char* dictionary;
};

const ChoiceCase kChoices[] = {
    {"rc4", 27829, false, "V 2\nR 3\nLength 128\nCFM -\nEncryptMetadata True\n"},
    {"rc4-clear", 27829, true, "V 4\nR 4\nLength 128\nCFM /V2\nEncryptMetadata False\n"},
    {"aes128", 0, false, "V 4\nR 4\nLength 128\nCFM /AESV2\nEncryptMetadata True\n"},
    {"aes256", 27838, false, "V 5\nR 5\nLength 256\nCFM /AESV3\nEncryptMetadata True\n"},
};

TEST_F(SecurityRun, EachDialogChoiceIsSavedAndReadBackByOtherReaders) {
  const std::string original = Shell("pdftotext p.pdf -");
  ASSERT_NE(original.find("Secret words here"), std::string::npos);
  for (const ChoiceCase& c : kChoices) {
    SCOPED_TRACE(c.name);
    const std::string out = std::string(c.name) + ".pdf";
    // The permission dialog takes high-resolution printing and modifying
    // away.
    const uiprobe_run::Result r = Probe(
        "open p.pdf answer 27771 1 dialog 30059 check 27000 "
        "'Print Permission/Print with high resolution' check 27000 "
        "'Change Permission/Modify document' close 1 command " +
        Ids().password_encrypt + " " +
        Dialog("Open4Sesame", "Perm9Words", c.radio, c.clear_metadata, " click 27837") + " file " +
        out + " command 57604 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    int status = -1;
    Shell("qpdf --check --password=Open4Sesame " + out + " >/dev/null", &status);
    EXPECT_EQ(status, 0);
    const std::string dictionary = password_test::DictionarySummary(dir_ / out, "Open4Sesame");
    if (dictionary != "skip") {
      EXPECT_EQ(dictionary, c.dictionary);
    }
    const std::string shown = password_test::ShowEncryption(dir_ / out, "Perm9Words");
    EXPECT_NE(shown.find("P = -2060"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Supplied password is owner password"), std::string::npos) << shown;
    const std::string info = Shell("pdfinfo -upw Open4Sesame " + out);
    EXPECT_NE(info.find("Encrypted:       yes (print:yes copy:yes change:no addNotes:yes"),
              std::string::npos)
        << info;
    const std::string opened = PikeOpens(out, "Open4Sesame");
    if (opened != "skip") {
      EXPECT_EQ(opened, "ok");
      EXPECT_EQ(PikeOpens(out, "Perm9Words"), "ok");
      EXPECT_EQ(PikeOpens(out, "wrong"), "fail");
    }
    EXPECT_EQ(Shell("pdftotext -upw Open4Sesame " + out + " -"), original);
    // The passwords reach no file of the run in the clear.
    int found = 0;
    Shell("grep -r -a -l -e Open4Sesame -e Perm9Words . > found.txt", &found);
    EXPECT_NE(found, 0) << uiprobe_run::Slurp(dir_ / "found.txt");
    Shell("grep -r -a -l -P 'O\\x00p\\x00e\\x00n\\x004' . > found.txt", &found);
    EXPECT_NE(found, 0) << uiprobe_run::Slurp(dir_ / "found.txt");
  }
}

// Typed passwords are the passwords, whatever their characters: six U+00FF
// (the boxes' placeholder) and non-ASCII text, as UTF-8 bytes.
TEST_F(SecurityRun, TypedPasswordsOfAnyCharactersOpenTheSavedFile) {
  const struct {
    const char* name;
    const char* password;
  } cases[] = {{"placeholder", "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF"},
               {"non-ascii",
                "gr\xC3\xBC\xC3\x9F"
                "e\xE2\x82\xAC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = std::string(c.name) + ".pdf";
    const uiprobe_run::Result r =
        Probe("open p.pdf answer 27771 1 command " + Ids().password_encrypt + " " +
              Dialog(c.password, "", 27838, false) + " file " + out + " command 57604 quit");
    ASSERT_EQ(r.code, 0) << r.err;
    int status = -1;
    Shell("qpdf --check --password=" + Quote(c.password) + " " + out + " >/dev/null", &status);
    EXPECT_EQ(status, 0);
    const std::string opened = PikeOpens(out, c.password);
    if (opened != "skip") {
      EXPECT_EQ(opened, "ok");
    }
  }
}

TEST_F(SecurityRun, TheSecureMenuAndTheProtectToolbar) {
  const uiprobe_run::Result r = Probe("menus bars quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t at = r.out.find("Secure [");
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream lines(r.out.substr(at));
  std::string line, items;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    const std::string item = line.substr(2);
    items += item == "-" ? "-" : item.substr(0, item.find(" ["));
    items += "|";
  }
  EXPECT_EQ(items,
            "Password encrypt|Certificate encrypt|-|Manage security policies|"
            "Show Security Properties|Remove Security|");
  const size_t bar = r.out.find("toolbar Protect ");
  ASSERT_NE(bar, std::string::npos) << r.out;
  const std::string buttons = r.out.substr(bar, r.out.find("statusbar", bar) - bar);
  size_t previous = 0;
  for (const char* name :
       {"Password encrypt", "Certificate encrypt", "Manage security policies", "Remove Security"}) {
    const size_t found = buttons.find(std::string("button ") + name);
    EXPECT_NE(found, std::string::npos) << name;
    EXPECT_GT(found, previous) << name;
    previous = found;
  }
  // Buttons of 24-pixel pictures make a bar 31 pixels high.
  int left = 0, top = 0, right = 0, bottom = 0;
  std::istringstream(buttons.substr(buttons.find("rect=") + 5)) >> left >> top >> right >> bottom;
  EXPECT_EQ(bottom - top, 31) << buttons;
}

TEST_F(SecurityRun, ShowSecurityPropertiesOpensTheSecurityTab) {
  const uiprobe_run::Result r = Probe("open p.pdf command " + Ids().show_properties +
                                      " dialog 875 dump 1369 dump 27728 dump 27729 close 1 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"Security\" selected=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("item 0 \"No Encryption\" selected=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ctrl 27729 Button \"&Change Settings...\" visible=1 enabled=0"),
            std::string::npos)
      << r.out;
}

TEST_F(SecurityRun, TheReminderStopsOnceItsBoxIsTicked) {
  const std::string encrypt =
      " command " + Ids().password_encrypt + " " + Dialog("u", "", 0, false);
  // The second run of the command (its dialog filled with the password of
  // the first) meets no reminder: an unanswered one would end the run with
  // an error.
  const uiprobe_run::Result r =
      Probe("open p.pdf dialog 27771 check 27850 close 1" + encrypt + " command " +
            Ids().password_encrypt + " dialog 27767 close 1 file saved.pdf command 57604 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("unanswered"), std::string::npos) << r.err;
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  EXPECT_NE(settings.find("NoSaveWarning"), std::string::npos) << settings;
}

// Files of every revision made by qpdf, opened with the open password, the
// permissions password and none, as uiprobe security shows them.
TEST_F(SecurityRun, OpenedFilesShowTheirRecord) {
  struct Case {
    const char* name;
    const char* user;
    const char* bits;
    const char* opened_with;
    const char* expected;
  } cases[] = {
      {"r2", "u", "40", "u", "cipher: 1\nkey: 5\n"},
      {"r3-owner", "u", "128 --use-aes=n", "o",
       "owner-access: 1\nmade-here: 0\nopen-password: set\npermissions-password: set\n"},
      {"r4", "u", "128 --use-aes=y", "u", "cipher: 2\nkey: 16\n"},
      {"r5", "u", "256 --force-R5", "u", "open-flag: 1\npermissions-flag: 1\n"},
      {"r6-none", "", "256", "", "open-flag: 0\npermissions-flag: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".pdf";
    ASSERT_TRUE(password_test::Encrypt(dir_ / "p.pdf", dir_ / file, c.user, "o", c.bits));
    const std::string answer =
        *c.opened_with ? std::string("answer Password 1 ") + c.opened_with + " " : "";
    const uiprobe_run::Result r = Probe(answer + "open " + file + " security quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("record: password\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("secured: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("enabled Remove Security: 1\n"), std::string::npos) << r.out;
  }
}

TEST_F(SecurityRun, ThePermissionsPasswordIsAskedOnlyWhenItIsNotProved) {
  const std::string kWrong = Quote("Incorrect password, please input the owner password.");
  ASSERT_TRUE(password_test::Encrypt(dir_ / "p.pdf", dir_ / "r3.pdf", "u", "o", "128 --use-aes=n"));
  const std::string& encrypt = Ids().password_encrypt;
  // Opened with the permissions password: straight to the dialog.
  uiprobe_run::Result r =
      Probe("answer Password 1 o open r3.pdf command " + encrypt + " dialog 27767 close 2 quit");
  EXPECT_EQ(r.code, 0) << r.err;
  // Opened with the open password: the prompt comes first; its right answer
  // leads to the dialog.
  r = Probe("answer Password 1 u open r3.pdf answer 27764 1 o command " + encrypt +
            " dialog 27767 close 2 security quit");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("owner-access: 1\n"), std::string::npos) << r.out;
  // Three wrong answers: three messages, and the command ends without the
  // dialog (an unanswered window would end the run with an error).
  std::string wrong;
  for (const char* typed : {"x", "y", "z"})
    wrong +=
        std::string("dialog 27764 text 27866 ") + typed + " close 1 dialog " + kWrong + " close 1 ";
  r = Probe("answer Password 1 u open r3.pdf " + wrong + "command " + encrypt + " security quit");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("unanswered"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("owner-access: 0\n"), std::string::npos) << r.out;
  // Cancel ends the command at once.
  r = Probe("answer Password 1 u open r3.pdf answer 27764 2 command " + encrypt + " security quit");
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(SecurityRun, RemoveSecurityThenSaveGivesAnUnencryptedFile) {
  ASSERT_TRUE(password_test::Encrypt(dir_ / "p.pdf", dir_ / "aes.pdf", "u", "o", "256"));
  const uiprobe_run::Result r =
      Probe("answer Password 1 o open aes.pdf answer " +
            Quote("Are you sure you want to remove security from this document?") + " 1 command " +
            Ids().remove_security + " security file clear.pdf command 57604 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("record: none\nsecured: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(Shell("qpdf --show-encryption clear.pdf").find("File is not encrypted"),
            std::string::npos);
  // On an unsecured document the command is enabled and does nothing.
  const uiprobe_run::Result plain =
      Probe("open p.pdf command " + Ids().remove_security + " security quit");
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_NE(plain.out.find("enabled Remove Security: 1\n"), std::string::npos) << plain.out;
}

// A file whose attachment is left in the clear (EFF Identity) while its
// other strings and streams are encrypted (StmF and StrF StdCF), with the
// dictionary and ID of a qpdf-made RC4 file (passwords "user" and
// "owner"); its offsets are counted here. (With the roles swapped, EFF
// StdCF and StmF Identity, the owner password cannot be checked, so the
// commands stop at the owner prompt before they reach the attachments.)
std::string AttachmentsApartFile(const std::string& stored) {
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(note.txt) 4 0 R] >> "
      ">> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      "<< /Type /Filespec /F (note.txt) /EF << /F 5 0 R >> >>",
      "<< /Type /EmbeddedFile /Length " + std::to_string(stored.size()) + " >>\nstream\n" + stored +
          "\nendstream",
      "<< /CF << /StdCF << /AuthEvent /EFOpen /CFM /V2 /Length 16 >> >> /Filter /Standard "
      "/Length 128 /O <0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671> /P -4 "
      "/R 4 /StmF /StdCF /StrF /StdCF /EFF /Identity "
      "/U <afe39c7dd803642c157f08f0f0e066530122456a91bae5134273a6db134c87c4> /V 4 >>",
  };
  std::string file = "%PDF-1.6\n";
  std::string xref = "xref\n0 7\n0000000000 65535 f \n";
  for (size_t n = 0; n < std::size(objects); ++n) {
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", file.size());
    xref += entry;
    file += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
  }
  const size_t start = file.size();
  return file + xref +
         "trailer\n<< /Size 7 /Root 1 0 R /Encrypt 6 0 R /ID [<c89ea6e4e4e57758b8b9d4ba329c9723> "
         "<c18902f200401aae10486a42a8602694>] >>\nstartxref\n" +
         std::to_string(start) + "\n%%EOF\n";
}

// The reader leaves such attachments as stored, so any other security (or
// none) would write them unreadable: removing or changing it is refused
// with a message, and the file saves with its own encryption.
TEST_F(SecurityRun, SecurityOfAFileWithAttachmentsEncryptedApartStaysAsItIs) {
  const std::string stored = "stored attachment bytes";
  std::ofstream(dir_ / "eff.pdf", std::ios::binary) << AttachmentsApartFile(stored);
  const std::string refused = Quote(
      "The attachments of this document are protected apart from the rest of it, in a way this "
      "program cannot handle. Changing or removing the security of the document would make them "
      "unreadable, so its security stays as it is.");
  const uiprobe_run::Result r =
      Probe("answer Password 1 owner open eff.pdf answer " +
            Quote("Are you sure you want to remove security from this document?") + " 1 answer " +
            refused + " 1 command " + Ids().remove_security + " answer " + refused + " 1 command " +
            Ids().password_encrypt + " security file kept.pdf command 57604 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("unanswered"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("secured: 1\n"), std::string::npos) << r.out;
  const std::string kept = uiprobe_run::Slurp(dir_ / "kept.pdf");
  EXPECT_NE(kept.find(stored), std::string::npos);
  EXPECT_NE(kept.find("/EFF"), std::string::npos);
}

// The question is an ownerless box: once it is answered the keyboard is the
// frame's again, so Ctrl+S saves the file over itself without security
// (after the box it once went nowhere and nothing was saved).
TEST_F(SecurityRun, CtrlSRightAfterRemoveSecuritySavesTheFileUnencrypted) {
  ASSERT_TRUE(password_test::Encrypt(dir_ / "p.pdf", dir_ / "aes.pdf", "u", "o", "256"));
  const uiprobe_run::Result r =
      Probe("answer Password 1 o open aes.pdf answer " +
            Quote("Are you sure you want to remove security from this document?") + " 1 command " +
            Ids().remove_security + " key ctrl+s quit");
  // An unsaved document would ask before closing and end the run with 6.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Shell("qpdf --show-encryption aes.pdf").find("File is not encrypted"),
            std::string::npos);
  EXPECT_NE(Shell("pdftotext aes.pdf -").find("Secret words here"), std::string::npos);
}

// The first "Manage security policies" keeps the data folder as the policy
// folder without asking; no document is needed.
TEST_F(SecurityRun, TheFirstManagePoliciesStoresTheDataFolder) {
  const uiprobe_run::Result r =
      Probe("dialog 27769 close 1 command " + Ids().manage_policies + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("unanswered"), std::string::npos) << r.err;
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  const size_t at = settings.find("PolicyFilePath");
  ASSERT_NE(at, std::string::npos) << settings;
  EXPECT_NE(settings.find("TVreader", at), std::string::npos) << settings.substr(at, 200);
}

TEST_F(SecurityRun, SecurityNeedsADocument) { EXPECT_EQ(Probe("security quit").code, 4); }

// Security policies through the program, with the data folder and the
// protected store's key in the run's own folders: a setting saved as a new
// policy, the policy file read by uiprobe, the policy applied to another
// document by a new run through "Apply to this document" and saved, and
// the file read under another user's key.
class PolicyRun : public SecurityRun {
 protected:
  // uiprobe with HOME, the data and the settings folder below the run's
  // folder; config names the settings folder (and so the key).
  uiprobe_run::Result PolicyProbe(const std::string& args, const std::string& config = "cfg1") {
    const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    const std::string env = "HOME=" + Quote((dir_ / "home").string()) +
                            " XDG_DATA_HOME=" + Quote((dir_ / "data").string()) +
                            " XDG_CONFIG_HOME=" + Quote((dir_ / config).string());
    const std::string cmd = "cd " + Quote(dir_.string()) + " && " + env + " " +
                            Quote(probe.string()) + " --save-settings settings.reg " + args +
                            " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, uiprobe_run::Slurp(dir_ / "out.txt"),
            uiprobe_run::Slurp(dir_ / "err.txt")};
  }
  // The policy file the runs wrote below the data folder; empty for none.
  std::string PolicyFile() {
    std::string found = Shell("find data -name Orvane_Policies.xml");
    while (!found.empty() && found.back() == '\n') found.pop_back();
    return found;
  }
};

TEST_F(PolicyRun, APolicySavedWithASettingIsAppliedToAnotherDocument) {
  for (const char* folder : {"home", "data"}) fs::create_directories(dir_ / folder);
  uiprobe_run::Result r =
      PolicyProbe("open p.pdf answer 27771 1 command " + Ids().password_encrypt + " " +
                  Dialog("Open4Policy", "Perm4Policy", 27829, false, " check 27830") +
                  " file a.pdf command 57604 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string file = PolicyFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(Shell("stat -c %a " + Quote(file)), "600\n");
  int status = -1;
  if (Shell("command -v xmllint") != "") {
    Shell("xmllint --noout " + Quote(file), &status);
    EXPECT_EQ(status, 0);
  }
  r = PolicyProbe("security-policies " + Quote(file) + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* line :
       {"policies: 1\n", "policy: Untitled Policy1\nkind: password\n", "cipher: 1\nkey: 16\n",
        "metadata: encrypted\nP: -4\nopen-password: set\npermissions-password: set\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;

  // A new run loads the file again and applies the policy.
  r = PolicyProbe("open p.pdf answer 27771 1 dialog 27769 click 27857 close 1 command " +
                  Ids().manage_policies + " security file b.pdf command 57604 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("record: password\ncipher: 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("made-here: 1"), std::string::npos) << r.out;
  const std::string shown = password_test::ShowEncryption(dir_ / "b.pdf", "Open4Policy");
  EXPECT_NE(shown.find("User password = Open4Policy"), std::string::npos) << shown;
  EXPECT_NE(password_test::ShowEncryption(dir_ / "b.pdf", "Perm4Policy")
                .find("Supplied password is owner password"),
            std::string::npos);
  const std::string opened = PikeOpens("b.pdf", "Open4Policy");
  if (opened != "skip") {
    EXPECT_EQ(opened, "ok");
    EXPECT_EQ(PikeOpens("b.pdf", "Perm4Policy"), "ok");
    EXPECT_EQ(PikeOpens("b.pdf", "wrong"), "fail");
  }

  // Under another user's key the policy loads without its passwords.
  r = PolicyProbe("security-policies " + Quote(file) + " quit", "cfg2");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open-password: empty\npermissions-password: empty\n"), std::string::npos)
      << r.out;
  // Neither password reached any file of the runs, nor uiprobe's output.
  int found = 0;
  Shell("grep -r -a -l -e Open4Policy -e Perm4Policy . > found.txt", &found);
  EXPECT_NE(found, 0) << uiprobe_run::Slurp(dir_ / "found.txt");
  Shell("grep -r -a -l -P 'O\\x00p\\x00e\\x00n\\x004' . > found.txt", &found);
  EXPECT_NE(found, 0) << uiprobe_run::Slurp(dir_ / "found.txt");
}

TEST_F(PolicyRun, SecurityPoliciesPrintsEscapedTextsAndRefusesOtherFiles) {
  std::ofstream(dir_ / "escaped.xml")
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<PolicyLib>\n\n<Policy>\n"
         "\n<PolicyName>&lt;B\xc3\xbcro&amp;Co&gt; &quot;q&quot; &apos;s&apos;</PolicyName>"
         "\n<Type>1</Type>\n<Metadata>0</Metadata>\n<ModifyDate>2011-03-04 15:07:09</ModifyDate>"
         "\n<MultPermission>\n\n</MultPermission>\n\n</Policy>\n\n</PolicyLib>\n";
  std::ofstream(dir_ / "text.xml") << "no policies here";
  uiprobe_run::Result r = PolicyProbe("security-policies escaped.xml quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("policy: <B\xc3\xbcro&Co> \"q\" 's'\nkind: certificate\n"
                       "date: 2011-03-04 15:07:09\ncipher: 2\nkey: 16\nmetadata: clear\n"
                       "recipients: 0\n"),
            std::string::npos)
      << r.out;
  for (const char* other : {"text.xml", "missing.xml", "p.pdf"}) {
    EXPECT_EQ(PolicyProbe(std::string("security-policies ") + other + " quit").code, 4) << other;
  }
}

}  // namespace
}  // namespace security_run_test
