// The test plug-in's application checks inside uiprobe, loaded by the
// real plug-in host: what the host answers at once, an older plug-in's
// application listener through a language switch, full screen and quit,
// the plug-in's settings section, a security handler for Filter /X, an
// undo step in the Edit menu, and the bookstore plug-in's start sequence
// with its shelf tab, tab titles and message filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_rc4_fixture.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_appplugin_test {

namespace fs = std::filesystem;

class HFTAppPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    ASSERT_TRUE(MakeFolder("hft_appplugin_", true));
  }

  // uiprobe with the test plug-in, its user folders inside the test's.
  hft_test::Run Probe(const std::string& args) { return ProbePluginAtHome(args); }
  // A one-page document qpdf or Python wrote.
  void WriteDocument(const std::string& name) {
    hft_test::WriteFile(dir_ / name,
                        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>\n"
                        "endobj\ntrailer\n<< /Root 1 0 R /Size 4 >>\n%%EOF\n");
    if (std::system("qpdf --version >/dev/null 2>&1") == 0)
      hft_test::RunIn(dir_, "qpdf " + name + " fixed.pdf && mv fixed.pdf " + name);
  }
};

TEST_F(HFTAppPlugin, TheHostsDirectAnswers) {
  const hft_test::Run run = Probe("hft appentries quit");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("appentries: "), std::string::npos) << run.out;
  // The user data folder is made under the program's folder name.
  EXPECT_TRUE(fs::is_directory(dir_ / "data" / "TVreader")) << run.out;
}

TEST_F(HFTAppPlugin, AnOlderListenerHearsItsFourCallbacksAndNothingAfterShutdown) {
  WriteDocument("a.pdf");
  fs::create_directories(dir_ / "program" / "lang");
  hft_test::WriteFile(dir_ / "program" / "lang" / "lang_de_de.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
                      "    <Item id=\"63509\" text=\"Seitenanzeige\"/>\n  </Strings>\n"
                      "</Language>\n");
  // Language German, full screen on and off, then quit.
  const hft_test::Run run = Probe("--program-folder '" + (dir_ / "program").string() +
                                  "' hft appevents '" + (dir_ / "trace.txt").string() +
                                  "' open a.pdf command 49016 command 2219 command 2219 quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(hft_test::ReadFile(dir_ / "trace.txt"), "language user\nshutdown user\n");
}

TEST_F(HFTAppPlugin, SettingsLiveInThePluginsOwnSection) {
  const hft_test::Run run = Probe("--save-settings out.reg hft settings quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("setting Count\nsetting Blob\nsetting Name\n"), std::string::npos)
      << run.out;
  const std::string reg = hft_test::ReadFile(dir_ / "out.reg");
  const std::string header = "[Software\\Tanvik\\Pagory\\plugins\\HFTTest]\n";
  const size_t at = reg.find(header);
  ASSERT_NE(at, std::string::npos) << reg;
  const size_t begin = at + header.size();
  const std::string section = reg.substr(begin, reg.find('[', begin) - begin);
  EXPECT_EQ(
      section,
      "\"Count\"=dword:00000007\n\"Blob\"=hex:01,02,00,fe,ff\n\"Name\"=sz:\"Pag\xc3\xb6ry\"\n");
  // Nowhere else.
  EXPECT_EQ(reg.find("\"Count\"", begin + section.size()), std::string::npos);
  EXPECT_EQ(reg.rfind("\"Count\"", at), std::string::npos);
  EXPECT_EQ(reg.find("Temp"), std::string::npos);
}

TEST_F(HFTAppPlugin, ARegisteredSecurityHandlerOpensFilterXAndUnregisteringRefusesIt) {
  if (!hft_test::HavePython("hashlib")) GTEST_SKIP() << "python3 is not installed";
  const hft_test::Run made = hft_test::RunPython(dir_, hft_test::kRC4FilterXScript);
  ASSERT_EQ(made.code, 0) << made.err;
  const hft_test::Run run = Probe("hft security '" + (dir_ / "x.pdf").string() + "' quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is missing";
  hft_test::Run plain = hft_test::RunIn(dir_, "pdftotext plain.pdf -");
  ASSERT_EQ(plain.code, 0) << plain.err;
  while (!plain.out.empty() && (plain.out.back() == '\n' || plain.out.back() == '\f'))
    plain.out.pop_back();
  EXPECT_NE(run.out.find("text " + plain.out + "\n"), std::string::npos) << run.out;
}

TEST_F(HFTAppPlugin, AnUndoStepIsUndoneAndRedoneFromTheEditMenusKeys) {
  WriteDocument("a.pdf");
  const hft_test::Run run =
      Probe("open a.pdf hft undo menus key ctrl+z key ctrl+shift+z key ctrl+z quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("&Undo HFT step"), std::string::npos) << run.out;
  const size_t undo = run.out.find("undo step user\n");
  const size_t redo = run.out.find("redo step user\n");
  ASSERT_NE(undo, std::string::npos) << run.out;
  ASSERT_NE(redo, std::string::npos) << run.out;
  EXPECT_LT(undo, redo);
  EXPECT_NE(run.out.find("undo step user\n", redo), std::string::npos) << run.out;
}

TEST_F(HFTAppPlugin, TheBookstoreStartOpensItsShelfFirstAndTitlesBooks) {
  WriteDocument("a.pdf");
  const std::string trace = (dir_ / "trace.txt").string();
  // The shelf's close question of the main window is answered with its
  // first button (close the tabs).
  const hft_test::Run run =
      Probe("--plugin-tab-module hft bookstore '" + (dir_ / "a.pdf").string() + "' '" + trace +
            "' open a.pdf plugtab tabs type ok answer '' 1 quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("tab 0: Bookshelf plugin\ntab 1: Book: a.pdf pdf active\n"),
            std::string::npos)
      << run.out;
  // The filter saw the typed keys; the shelf was asked before it closed.
  EXPECT_EQ(hft_test::ReadFile(trace), "key o\nkey k\nview close user\n");
}

// 20/34 signs with the key blob the installation names, and only with one
// no one else may read; the answer is the raw private-key operation,
// right-aligned in 128 bytes.
const char kKeyScript[] = R"PY(
import os, re, subprocess
pem = subprocess.run(["openssl", "genrsa", "1024"], capture_output=True, check=True).stdout
text = subprocess.run(["openssl", "rsa", "-noout", "-text"], input=pem, capture_output=True,
                      check=True).stdout.decode()
def field(name):
    m = re.search(name + r":\s*\n((?:\s+[0-9a-f:]+\n)+)", text)
    return int(re.sub(r"[\s:]", "", m.group(1)), 16)
n, d = field("modulus"), field("privateExponent")
parts = [field(k) for k in ("prime1", "prime2", "exponent1", "exponent2", "coefficient")]
blob = b"".join(len(b).to_bytes(4, "big") + b for b in
                (v.to_bytes((v.bit_length() + 7) // 8, "big") for v in parts))
for name, mode in (("key.blob", 0o600), ("open.blob", 0o644)):
    open(name, "wb").write(blob)
    os.chmod(name, mode)
block = bytes([0] + [(i * 7 + 1) % 256 for i in range(1, 128)])
open("expected.txt", "w").write(pow(int.from_bytes(block, "big"), d, n).to_bytes(128, "big").hex())
)PY";

TEST_F(HFTAppPlugin, SigningUsesTheInstallationsPrivateKeyFile) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is missing";
  const hft_test::Run made = hft_test::RunPython(dir_, kKeyScript);
  ASSERT_EQ(made.code, 0) << made.err;
  const std::string expected = hft_test::ReadFile(dir_ / "expected.txt");
  const struct {
    const char* key;  // null: no setting
    std::string signature;
  } cases[] = {
      {nullptr, "none"},
      {"key.blob", expected},
      {"open.blob", "none"},  // readable by others
      {"missing.blob", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "(none)");
    std::string args = "hft sign quit";
    if (c.key) {
      hft_test::WriteFile(dir_ / "machine.reg",
                          "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                          "\"PluginSigningKeyFile\"=sz:\"" +
                              (dir_ / c.key).string() + "\"\n");
      args = "--machine-settings machine.reg " + args;
    }
    const hft_test::Run run = Probe(args);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("signature " + c.signature + "\n"), std::string::npos) << run.out;
  }
}

}  // namespace hft_appplugin_test
