// The file writer's encryption settings: files saved with new passwords,
// without encryption, and AES-256 files re-saved with new passwords, all
// checked by qpdf.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kl_random.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace cpdf_writeencryption_test {

namespace {

namespace fs = std::filesystem;

bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

using pdf_test::HaveQpdf;
using pdf_test::RunTool;

// Generated files live here, removed at the end.
class TempDir : public pdf_test::TempDir {
 public:
  TempDir() : pdf_test::TempDir("writeencryption") {}
};

// The writer's settings: the dictionary it builds for each cipher choice.
struct SettingCase {
  const char* name;
  KL_INT32 cipher_kind, key_length;
  bool encrypt_metadata;
  KL_INT32 v, r;
  const char* method;  // null: no crypt filters
};

const SettingCase kSettingCases[] = {
    {"rc4-40", 1, 5, true, 2, 3, nullptr},
    {"rc4-128", 1, 16, true, 2, 3, nullptr},
    {"rc4-128 clear metadata", 1, 16, false, 4, 4, "V2"},
    {"aes-128", 2, 16, true, 4, 4, "AESV2"},
    {"aes-256", 2, 32, true, 5, 5, "AESV3"},
    {"aes-256 clear metadata", 2, 32, false, 5, 5, "AESV3"},
};

class WriterEncryptionTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
    ASSERT_FALSE(dir_.path().empty());
    parser_test::PdfFile file;
    file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>")
        .Stream(4, "", kContent)
        .Obj(5, "<< /Title (" + std::string(kTitle) + ") >>");
    file.XrefTable(
        "/Root 1 0 R /Info 5 0 R /ID [<00112233445566778899aabbccddeeff> "
        "<00112233445566778899aabbccddeeff>]");
    std::ofstream(Path("plain.pdf"), std::ios::binary) << file.str();
  }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  // Opens the file with the password and returns qpdf's decrypted QDF text.
  std::string QpdfDecrypted(const std::string& pdf, const std::string& password) {
    int status = -1;
    std::string log =
        RunTool("qpdf --decrypt --qdf --object-streams=disable --password=" + password + " " + pdf +
                    " " + Path("qdf.pdf"),
                &status);
    EXPECT_EQ(status, 0) << log;
    std::ifstream file(Path("qdf.pdf"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  static constexpr const char* kContent = "BT /F1 12 Tf 72 720 Td (Saved page) Tj ET";
  static constexpr const char* kTitle = "Saved title";
  TempDir dir_;
};

TEST_F(WriterEncryptionTest, SavedFilesOpenWithBothPasswords) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.name);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("plain.pdf").c_str()), false),
              CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    ASSERT_TRUE(writer.SetPasswordEncryption(-3904, "user", "owner", c.cipher_kind, c.key_length,
                                             c.encrypt_metadata));
    std::string out = Path("saved-" + std::to_string(&c - kSettingCases) + ".pdf");
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), PDF_WRITE_INCREMENTAL));

    for (const std::string password : {"user", "owner"}) {
      int status = -1;
      std::string shown = RunTool(
          "qpdf --show-encryption --password=" + std::string(password) + " " + out, &status);
      EXPECT_NE(shown.find("R = " + std::to_string(c.r)), std::string::npos) << shown;
      EXPECT_NE(shown.find("P = -3904"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Supplied password is " + std::string(password)), std::string::npos)
          << shown;
      std::string decrypted = QpdfDecrypted(out, password);
      EXPECT_NE(decrypted.find(kContent), std::string::npos);
      EXPECT_NE(decrypted.find(kTitle), std::string::npos);
    }
    // The dictionary as the settings give it, as qpdf shows it.
    int status = -1;
    std::string trailer = RunTool("qpdf --password=user --show-object=trailer " + out, &status);
    size_t at = trailer.find("/Encrypt ");
    ASSERT_NE(at, std::string::npos) << trailer;
    std::string objnum = trailer.substr(at + 9, trailer.find(' ', at + 9) - at - 9);
    std::string dict = RunTool("qpdf --password=user --show-object=" + objnum + " " + out, &status);
    EXPECT_NE(dict.find("/V " + std::to_string(c.v)), std::string::npos) << dict;
    EXPECT_NE(dict.find("/Length " + std::to_string(c.key_length * 8)), std::string::npos) << dict;
    if (c.method) {
      EXPECT_NE(dict.find(std::string("/CFM /") + c.method), std::string::npos) << dict;
      EXPECT_NE(dict.find("/Length " + std::to_string(c.key_length) + " "), std::string::npos)
          << dict;
    } else {
      EXPECT_EQ(dict.find("/CF"), std::string::npos) << dict;
    }
    EXPECT_EQ(dict.find("/EncryptMetadata false") != std::string::npos, !c.encrypt_metadata);
    std::string raw;
    {
      std::ifstream file(out, std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      raw = text.str();
    }
    EXPECT_EQ(raw.find(kContent), std::string::npos) << "content in the clear";
  }
}

TEST_F(WriterEncryptionTest, DroppedEncryptionWritesPlainFile) {
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("plain.pdf").c_str()), false),
            CPDF_Parser::kSuccess);
  CPDF_FileWriter writer(parser.GetDocument());
  ASSERT_TRUE(writer.SetPasswordEncryption(-4, "user", "", 2, 16, true));
  writer.DropEncryption();
  std::string out = Path("dropped.pdf");
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
  int status = -1;
  std::string shown = RunTool("qpdf --show-encryption " + out, &status);
  EXPECT_NE(shown.find("File is not encrypted"), std::string::npos) << shown;
  std::ifstream file(out, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find(kContent), std::string::npos);
  EXPECT_EQ(text.str().find("/Encrypt"), std::string::npos);
}

// An encrypted file saved without its encryption: each stream's /Length
// counts the bytes written, not the encrypted ones read (AES adds an IV and
// padding). qpdf --check exits 3 on a length it has to recover.
TEST_F(WriterEncryptionTest, DecryptedSaveWritesEachStreamsOwnLength) {
  struct Case {
    const char* name;
    const char* qpdf_encrypt;
  } cases[] = {
      {"aes-256", "256"},
      {"aes-128", "128 --use-aes=y"},
      {"rc4-128", "128 --use-aes=n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = -1;
    std::string in = Path("encrypted.pdf");
    std::string log = RunTool("qpdf --allow-weak-crypto " + Path("plain.pdf") +
                                  " --encrypt user owner " + c.qpdf_encrypt + " -- " + in,
                              &status);
    ASSERT_EQ(status, 0) << log;
    CPDF_Parser parser;
    parser.SetPassword("owner");
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(in.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    writer.DropEncryption();
    std::string out = Path("decrypted.pdf");
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
    std::string check = RunTool("qpdf --check " + out, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("File is not encrypted"), std::string::npos) << check;
    EXPECT_NE(QpdfDecrypted(out, "").find(kContent), std::string::npos);
  }
}

// An encrypted file whose catalog names no page tree opens through a repair
// after its security handler is set up; the repair reads the trailer, or the
// cross-reference stream's dictionary standing in for it, again and must
// keep its file ID as written (not decrypted): the key depends on it, and a
// save with the old security must open with the old password. The codecs
// are set up as the reader runs: a file with cross-reference streams keeps
// its objects in compressed object streams.
class RepairEncryptionTest
    : public pdf_test::CodecRegistrySuite<RepairEncryptionTest, WriterEncryptionTest> {};

TEST_F(RepairEncryptionTest, RepairedEncryptedFileKeepsItsFileID) {
  parser_test::PdfFile broken_tree;
  // "Keep" holds the page tree, which qpdf would otherwise leave out of the
  // object streams it makes.
  broken_tree.Obj(1, "<< /Type /Catalog /Pages 9 0 R /Keep 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>")
      .Stream(4, "", kContent);
  broken_tree.XrefTable(
      "/Root 1 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]");
  std::ofstream(Path("broken_tree.pdf"), std::ios::binary) << broken_tree.str();
  const struct {
    const char* name;
    bool xref_stream;
    const char* qpdf_options;
  } cases[] = {
      {"aes-256", false, "--encrypt user owner 256"},
      {"aes-128", false, "--encrypt user owner 128 --use-aes=y"},
      {"xref stream aes-128", true,
       "--object-streams=generate --encrypt user owner 128 --use-aes=y"},
      {"xref stream rc4-128", true,
       "--object-streams=generate --encrypt user owner 128 --use-aes=n"},
      {"xref stream rc4-40", true, "--object-streams=generate --encrypt user owner 40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int status = -1;
    std::string in = Path("broken_tree_encrypted.pdf");
    std::string log = RunTool("qpdf --allow-weak-crypto --preserve-unreferenced " +
                                  Path("broken_tree.pdf") + " " + c.qpdf_options + " -- " + in,
                              &status);
    ASSERT_TRUE(status == 0 || WEXITSTATUS(status) == 3) << log;  // 3: warnings
    std::stringstream written;
    written << std::ifstream(in, std::ios::binary).rdbuf();
    ASSERT_EQ(written.str().find("/Type /XRef") != std::string::npos, c.xref_stream);
    std::string out = Path("broken_tree_saved.pdf");
    {
      CPDF_Parser parser;
      parser.SetPassword("user");
      ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(in.c_str()), false), CPDF_Parser::kSuccess);
      ASSERT_EQ(parser.GetDocument()->PageCount(), 1);
      CPDF_FileWriter writer(parser.GetDocument());
      ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
    }
    CPDF_Parser reopened;
    reopened.SetPassword("user");
    EXPECT_EQ(reopened.OpenFile(CKL_ByteStringView(out.c_str()), false), CPDF_Parser::kSuccess);
    std::string shown = RunTool("qpdf --show-encryption --password=user " + out, &status);
    EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
  }
}

// Ghostscript writes /P as an unsigned mask (4294967256 for -40), which
// saturates when read. A copy saved with the file's own security must keep
// the P the file key was made from, or no password opens it.
TEST_F(WriterEncryptionTest, UnsignedPermissionMaskKeepsTheCopyOpen) {
  int status = -1;
  RunTool("gs --version", &status);
  if (status != 0) GTEST_SKIP() << "Ghostscript not installed";
  const struct {
    const char* name;
    const char* gs_options;
    KL_DWORD flags;
  } cases[] = {
      {"rc4-40 full", "-dEncryptionR=2 -dKeyLength=40", 0},
      {"rc4-128 full", "-dEncryptionR=3 -dKeyLength=128", 0},
      {"rc4-128 incremental", "-dEncryptionR=3 -dKeyLength=128", PDF_WRITE_INCREMENTAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = Path("gs_encrypted.pdf"), out = Path("gs_saved.pdf");
    std::string log = RunTool(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOwnerPassword=owner "
        "-sUserPassword=user -dPermissions=-40 " +
            std::string(c.gs_options) + " -sOutputFile=" + in + " " + Path("plain.pdf"),
        &status);
    ASSERT_EQ(status, 0) << log;
    std::ifstream source(in, std::ios::binary);
    std::stringstream bytes;
    bytes << source.rdbuf();
    ASSERT_NE(bytes.str().find("/P 4294967256"), std::string::npos) << "the mask is written signed";
    {
      CPDF_Parser parser;
      parser.SetPassword("user");
      ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(in.c_str()), false), CPDF_Parser::kSuccess);
      // An incremental save writes what changed; the dictionary stands for
      // any change to it (a security module refreshing its entries).
      if (c.flags & PDF_WRITE_INCREMENTAL) parser.GetEncryptDict()->MarkModified();
      CPDF_FileWriter writer(parser.GetDocument());
      ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), c.flags));
    }
    log = RunTool("qpdf --check --password=user " + out, &status);
    EXPECT_EQ(status, 0) << log;
    const std::string shown = RunTool("qpdf --show-encryption --password=user " + out, &status);
    EXPECT_NE(shown.find("P = -40"), std::string::npos) << shown;
    CPDF_Parser reopened;
    reopened.SetPassword("user");
    EXPECT_EQ(reopened.OpenFile(CKL_ByteStringView(out.c_str()), false), CPDF_Parser::kSuccess);
  }
}

// Security applied again, in the same session or to a file saved with
// security, leaves only the dictionary the trailer names: the replaced one
// was written as an object nothing refers to.
TEST_F(WriterEncryptionTest, SecurityAppliedAgainLeavesOneEncryptionDictionary) {
  auto standard_dicts = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string raw = text.str();
    int count = 0;
    for (size_t at = raw.find("/Standard"); at != std::string::npos;
         at = raw.find("/Standard", at + 1))
      ++count;
    return count;
  };
  int status = -1;
  const std::string twice = Path("twice.pdf");
  {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("plain.pdf").c_str()), false),
              CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    ASSERT_TRUE(writer.SetPasswordEncryption(-4, "first", "", 2, 16, true));
    ASSERT_TRUE(writer.SetPasswordEncryption(-4, "second", "", 1, 16, true));
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(twice.c_str()), 0));
  }
  EXPECT_EQ(standard_dicts(twice), 1);
  std::string shown = RunTool("qpdf --show-encryption --password=second " + twice, &status);
  EXPECT_NE(shown.find("R = 3"), std::string::npos) << shown;

  // The saved file secured again, and then with security removed.
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "replaced");
    CPDF_Parser parser;
    parser.SetPassword("second");
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(twice.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    if (removed)
      writer.DropEncryption();
    else
      ASSERT_TRUE(writer.SetPasswordEncryption(-4, "third", "", 2, 16, true));
    const std::string out = Path(removed ? "removed.pdf" : "again.pdf");
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
    EXPECT_EQ(standard_dicts(out), removed ? 0 : 1);
    std::string check =
        RunTool("qpdf --check " + std::string(removed ? "" : "--password=third ") + out, &status);
    EXPECT_EQ(status, 0) << check;
  }
}

TEST_F(WriterEncryptionTest, RefusedSettingsLeaveTheOutputAsItWas) {
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("plain.pdf").c_str()), false),
            CPDF_Parser::kSuccess);
  CPDF_FileWriter writer(parser.GetDocument());
  EXPECT_FALSE(writer.SetPasswordEncryption(-4, "user", "owner", 2, 24, true)) << "AES-192";
  EXPECT_FALSE(writer.SetPasswordEncryption(-4, "user", "owner", 1, 4, true)) << "32-bit RC4";
  EXPECT_FALSE(writer.SetPasswordEncryption(-4, "user", "owner", 7, 16, true)) << "no cipher";
  KL_Random_SetTestSource(FailingSource);
  bool set = writer.SetPasswordEncryption(-4, "user", "owner", 2, 32, true);
  KL_Random_SetTestSource(nullptr);
  EXPECT_FALSE(set) << "no random key";
  std::string out = Path("unchanged.pdf");
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
  int status = -1;
  std::string shown = RunTool("qpdf --show-encryption " + out, &status);
  EXPECT_NE(shown.find("File is not encrypted"), std::string::npos) << shown;
}

// Re-saving a qpdf-encrypted AES-256 file with new passwords keeps its key:
// every object stays readable.
TEST_F(WriterEncryptionTest, NewPasswordsForAnAES256FileKeepEveryObjectReadable) {
  int status = -1;
  std::string log = RunTool(
      "qpdf " + Path("plain.pdf") + " --encrypt old-user old-owner 256 -- " + Path("aes256.pdf"),
      &status);
  ASSERT_EQ(status, 0) << log;
  {
    const KL_DWORD flags = 0;
    CPDF_Parser parser;
    parser.SetPassword("old-owner");
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("aes256.pdf").c_str()), false),
              CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    writer.RecomputeAES256Entries(true, -3904, true, true, "new-user", true, "new-owner");
    std::string out = Path("resaved-" + std::to_string(flags) + ".pdf");
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), flags));
    for (const char* password : {"new-user", "new-owner"}) {
      std::string shown = RunTool(
          "qpdf --show-encryption --password=" + std::string(password) + " " + out, &status);
      EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;
      EXPECT_NE(shown.find("P = -3904"), std::string::npos) << shown;
      std::string decrypted = QpdfDecrypted(out, password);
      EXPECT_NE(decrypted.find(kContent), std::string::npos);
      EXPECT_NE(decrypted.find(kTitle), std::string::npos);
    }
    std::string refused = RunTool("qpdf --show-encryption --password=old-user " + out, &status);
    EXPECT_NE(refused.find("Incorrect password"), std::string::npos) << refused;
    std::string check = RunTool("qpdf --check --password=new-user " + out, &status);
    EXPECT_EQ(status, 0) << check;
  }
}

TEST_F(WriterEncryptionTest, RecomputingLeavesOtherRevisionsAlone) {
  int status = -1;
  std::string log = RunTool("qpdf " + Path("plain.pdf") +
                                " --encrypt user owner 128 --use-aes=y -- " + Path("aes128.pdf"),
                            &status);
  ASSERT_EQ(status, 0) << log;
  CPDF_Parser parser;
  parser.SetPassword("owner");
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(Path("aes128.pdf").c_str()), false),
            CPDF_Parser::kSuccess);
  CPDF_FileWriter writer(parser.GetDocument());
  writer.RecomputeAES256Entries(true, -4, true, true, "other", true, "other");
  std::string out = Path("resaved.pdf");
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0));
  std::string shown = RunTool("qpdf --show-encryption --password=user " + out, &status);
  EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
  EXPECT_NE(QpdfDecrypted(out, "user").find(kContent), std::string::npos);
}

// Files whose attachments have a crypt filter of their own: encrypted
// alone (EFF StdCF, StmF and StrF Identity), or left in the clear (EFF
// Identity) in an encrypted file, with the dictionary and ID of
// data/security/r4_rc4_128.txt, whose key does not depend on the filter
// names. The reader reads the attachment's stored bytes with the stream
// filter, so only the file's own encryption writes them back readable: a
// save under any other refuses to write.
void CheckAttachmentFilterSaves(const std::string& filters) {
  pdf_test::TempDir dir("attachmentfilter");
  ASSERT_FALSE(dir.path().empty());
  const std::string stored = "\x8f\x13stored attachment bytes\xc4";
  parser_test::PdfFile file;
  file.Obj(1,
           "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(note.txt) 5 0 R] "
           ">> >> >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
      .Obj(5, "<< /Type /Filespec /F (note.txt) /EF << /F 6 0 R >> >>")
      .Stream(6, "/Type /EmbeddedFile", stored)
      .Obj(7,
           "<< /CF << /StdCF << /AuthEvent /EFOpen /CFM /V2 /Length 16 >> >> /Filter /Standard "
           "/Length 128 /O <0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671> "
           "/P -4 /R 4 " +
               filters +
               " /U <afe39c7dd803642c157f08f0f0e066530122456a91bae5134273a6db134c87c4> /V 4 >>");
  file.XrefTable(
      "/Root 1 0 R /Encrypt 7 0 R /ID [<c89ea6e4e4e57758b8b9d4ba329c9723> "
      "<c18902f200401aae10486a42a8602694>]");
  const std::string in = (dir.path() / "eff.pdf").string();
  std::ofstream(in, std::ios::binary) << file.str();
  auto read = [](const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
  };

  struct Case {
    const char* name;
    void (*change)(CPDF_FileWriter&);
    KL_DWORD flags;
    bool written;
  } cases[] = {
      {"kept, full", nullptr, 0, true},
      {"kept, incremental", nullptr, PDF_WRITE_INCREMENTAL, true},
      {"dropped", [](CPDF_FileWriter& w) { w.DropEncryption(); }, 0, false},
      {"dropped, incremental", [](CPDF_FileWriter& w) { w.DropEncryption(); },
       PDF_WRITE_INCREMENTAL, false},
      {"new passwords",
       [](CPDF_FileWriter& w) { ASSERT_TRUE(w.SetPasswordEncryption(-4, "u", "o", 2, 16, true)); },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_Parser parser;
    parser.SetPassword("user");
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(in.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_FileWriter writer(parser.GetDocument());
    if (c.change) c.change(writer);
    const std::string out = (dir.path() / "out.pdf").string();
    fs::remove(out);
    EXPECT_EQ(writer.BeginFileA(CKL_ByteStringView(out.c_str()), c.flags), c.written);
    if (!c.written) {
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    EXPECT_NE(read(out).find(stored), std::string::npos);
    CPDF_Parser reread;
    reread.SetPassword("user");
    ASSERT_EQ(reread.OpenFile(CKL_ByteStringView(out.c_str()), false), CPDF_Parser::kSuccess);
    EXPECT_TRUE(PDF_HasOwnAttachmentFilter(reread.GetEncryptDict()));
  }
}

TEST(AttachmentFilterTest, OnlyTheFilesOwnEncryptionWritesItsAttachments) {
  for (const char* filters : {"/StmF /Identity /StrF /Identity /EFF /StdCF",
                              "/StmF /StdCF /StrF /StdCF /EFF /Identity"}) {
    SCOPED_TRACE(filters);
    CheckAttachmentFilterSaves(filters);
  }
}

}  // namespace

}  // namespace cpdf_writeencryption_test
