// Certificate encryption through the whole program: uiprobe opens a file,
// runs Certificate Encrypt with two browsed certificates (the second
// without printing) and saves; our reader, uiprobe's security report and
// openssl then read the file with each recipient's key and with a stranger's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/uiprobe_run.h"
#include "security/tests/certificate_test_support.h"
#include "security/tests/password_test_support.h"

namespace certificate_run_test {
namespace {

namespace fs = std::filesystem;
using certificate_test::Recipient;
using password_test::Quote;

struct Result {
  int code;
  std::string out;
};

class CertificateRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    dir_ = uiprobe_run::MakeTempDir("certificate_run_");
    ASSERT_TRUE(password_test::MakePlain(dir_ / "p.pdf"));
    a_ = certificate_test::MakeLongRecipient(dir_.string(), "a", "Alice Reader");
    b_ = certificate_test::MakeLongRecipient(dir_.string(), "b", "Bob Reader");
    c_ = certificate_test::MakeLongRecipient(dir_.string(), "c", "Carol Other");
    ASSERT_TRUE(a_.cert.ok && b_.cert.ok && c_.cert.ok);
    fs::create_directories(dir_ / "nobody-config");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // A program under bin/ run in the test's folder with the settings folder
  // of who (nobody's: an empty one).
  Result Run(const std::string& program, const Recipient* who, const std::string& args) {
    const std::string config = who ? who->config : (dir_ / "nobody-config").string();
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    int status = -1;
    std::string out =
        uiprobe_run::Shell("cd " + Quote(dir_.string()) + " && XDG_CONFIG_HOME=" + Quote(config) +
                               " " + Quote((bin / program).string()) + " " + args,
                           &status);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
  std::string CertificateEncryptId() {
    const Result r = Run("uiprobe", nullptr, "menus quit");
    const size_t at = r.out.find("  Certificate encrypt [");
    if (at == std::string::npos) return "0";
    const size_t open = r.out.find('[', at) + 1;
    return r.out.substr(open, r.out.find(']', open) - open);
  }

  fs::path dir_;
  Recipient a_, b_, c_;
};

struct RunCase {
  const char* name;
  bool rc4;
  bool clear_metadata;
  const char* method;
};

TEST_F(CertificateRun, TwoRecipientsEachOpenTheSavedFileWithTheirOwnPermissions) {
  const RunCase cases[] = {
      {"aes128", false, false, "AESV2"},
      {"aes128-clear", false, true, "AESV2"},
      {"rc4", true, false, "V2"},
      {"rc4-clear", true, true, "V2"},
  };
  const std::string command = CertificateEncryptId();
  ASSERT_NE(command, "0");
  const std::string original = Run("pdfprobe", nullptr, "text p.pdf 1").out;
  ASSERT_NE(original.find("Secret words here"), std::string::npos);
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = std::string(c.name) + ".pdf";
    std::string choices;
    if (c.rc4) choices += " click 27829";
    if (c.clear_metadata) choices += " click 27827";
    // b is the last row after the second Browse; its permission dialog
    // takes printing away.
    const Result made =
        Run("uiprobe", nullptr,
            "open p.pdf answer 27771 1 file a.cer file b.cer dialog 30059 check 27000 "
            "'Print Permission/Print with low resolution' close 1 command " +
                command + " dialog 27766 click 27840 click 27840 key end click 27837" + choices +
                " close 1 file " + out + " command 57604 quit");
    ASSERT_EQ(made.code, 0) << made.out;
    ASSERT_TRUE(fs::exists(dir_ / out));

    const std::string file = uiprobe_run::Slurp(dir_ / out);
    const size_t at = file.find("/Encrypt ");
    ASSERT_NE(at, std::string::npos);
    const std::string number = std::to_string(std::atoi(file.c_str() + at + 9));
    const Result object = Run("pdfprobe", &a_, "object " + out + " " + number);
    ASSERT_EQ(object.code, 0);
    for (const std::string& entry :
         {std::string("/Filter/Adobe.PubSec"), std::string("/SubFilter/adbe.pkcs7.s5"),
          std::string("/V 4"), std::string("/R 131102"), std::string("/CFM/") + c.method,
          std::string("/EncryptMetadata ") + (c.clear_metadata ? "false" : "true"),
          std::string("/StmF/DefaultCryptFilter"), std::string("/StrF/DefaultCryptFilter")})
      EXPECT_NE(object.out.find(entry), std::string::npos) << entry;
    EXPECT_EQ(object.out.find("/Length"), std::string::npos);
    // EncryptMetadata only in the crypt filter, before its end.
    EXPECT_LT(object.out.find("/EncryptMetadata"), object.out.find(">>>>"));

    const Result info = Run("pdfprobe", &a_, "info " + out);
    EXPECT_EQ(info.code, 0);
    EXPECT_NE(info.out.find("encrypted: yes"), std::string::npos) << info.out;
    EXPECT_EQ(Run("pdfprobe", &a_, "text " + out + " 1").out, original);
    EXPECT_EQ(Run("pdfprobe", &b_, "text " + out + " 1").out, original);
    EXPECT_NE(Run("pdfprobe", &c_, "text " + out + " 1").code, 0);

    const Result by_a = Run("uiprobe", &a_, "open " + out + " security quit");
    EXPECT_NE(by_a.out.find("record: certificate"), std::string::npos) << by_a.out;
    EXPECT_NE(by_a.out.find(std::string("cipher: ") + (c.rc4 ? "1" : "2")), std::string::npos);
    EXPECT_NE(by_a.out.find(std::string("metadata: ") + (c.clear_metadata ? "clear" : "encrypted")),
              std::string::npos);
    EXPECT_NE(by_a.out.find("recipients: 1\nrecipient: Alice Reader -1 printing:yes"),
              std::string::npos)
        << by_a.out;
    const Result by_b = Run("uiprobe", &b_, "open " + out + " security quit");
    EXPECT_NE(by_b.out.find("recipients: 1\nrecipient: Bob Reader "), std::string::npos)
        << by_b.out;
    EXPECT_NE(by_b.out.find("printing:no"), std::string::npos) << by_b.out;
    const Result by_c = Run("uiprobe", &c_, "open " + out + " answer 'access rights' 1 quit");
    EXPECT_EQ(by_c.out.find("tab: " + out), std::string::npos) << by_c.out;

    certificate_test::ExpectFileKey(dir_, dir_ / out, {&a_, &b_}, 16, c.clear_metadata, c.method);
  }
}

}  // namespace
}  // namespace certificate_run_test
