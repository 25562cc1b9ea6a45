// Documents for the password security tests: a document over a real parser
// and file writer (the file made by qpdf from a small page), and the qpdf
// calls that make and read encrypted files.
#ifndef SECURITY_TESTS_PASSWORD_TEST_SUPPORT_H_
#define SECURITY_TESTS_PASSWORD_TEST_SUPPORT_H_

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/testing/uiprobe_run.h"

namespace password_test {

// A page with a line of text; qpdf writes the cross-reference table.
inline constexpr char kPageSource[] =
    "%PDF-1.7\n"
    "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
    "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
    "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R"
    "/Resources<</Font<</F1 5 0 R>>>>>> endobj\n"
    "4 0 obj <</Length 52>> stream\n"
    "BT /F1 18 Tf 30 100 Td (Secret words here) Tj ET\n"
    "endstream endobj\n"
    "5 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n"
    "trailer <</Root 1 0 R/Size 6>>\n"
    "%%EOF\n";

// The same page in a form whose signatures forbid changes.
inline constexpr char kSignedFormSource[] =
    "%PDF-1.7\n"
    "1 0 obj <</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[]/SigFlags 3>>>> endobj\n"
    "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
    "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]>> endobj\n"
    "trailer <</Root 1 0 R/Size 4>>\n"
    "%%EOF\n";

inline bool HaveQpdf() { return std::system("qpdf --version >/dev/null 2>&1") == 0; }

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The plain page file at path (or another source); false when qpdf is
// missing.
inline bool MakePlain(const std::filesystem::path& path, const char* source = kPageSource) {
  const std::filesystem::path raw = path.string() + ".raw";
  std::ofstream(raw, std::ios::binary) << source;
  int status = 0;
  uiprobe_run::Shell("qpdf " + Quote(raw.string()) + " " + Quote(path.string()), &status);
  return std::filesystem::exists(path);
}

// qpdf --encrypt USER OWNER BITS EXTRA -- in out; false on failure.
inline bool Encrypt(const std::filesystem::path& in, const std::filesystem::path& out,
                    const std::string& user, const std::string& owner, const std::string& bits,
                    const std::string& extra = "") {
  int status = 0;
  uiprobe_run::Shell("qpdf --allow-weak-crypto --encrypt " + Quote(user) + " " + Quote(owner) +
                         " " + bits + " " + extra + " -- " + Quote(in.string()) + " " +
                         Quote(out.string()),
                     &status);
  return std::filesystem::exists(out);
}

// qpdf --show-encryption with the password (its output).
inline std::string ShowEncryption(const std::filesystem::path& file, const std::string& password) {
  return uiprobe_run::Shell("qpdf --show-encryption --password=" + Quote(password) + " " +
                            Quote(file.string()));
}

// The encryption dictionary's entries as qpdf's JSON shows them, one
// "KEY VALUE" a line (V, R, Length, P, the crypt filter method).
inline std::string DictionarySummary(const std::filesystem::path& file,
                                     const std::string& password) {
  const std::string script =
      "import sys,pikepdf\n"
      "p=pikepdf.open(sys.argv[1],password=sys.argv[2])\n"
      "e=p.trailer.get('/Encrypt')\n"
      "if e is None:\n print('none'); sys.exit(0)\n"
      "e=p.encryption if False else e\n"
      "print('V',int(e.V)); print('R',int(e.R)); print('Length',int(e.get('/Length',40)))\n"
      "cf=e.get('/CF')\n"
      "print('CFM',str(cf.StdCF.CFM) if cf is not None else '-')\n"
      "print('EncryptMetadata',bool(e.get('/EncryptMetadata',True)))\n";
  const std::filesystem::path py = file.string() + ".py";
  std::ofstream(py) << script;
  int status = 0;
  const std::string out = uiprobe_run::Shell(
      PAGORY_PYTHON " " + Quote(py.string()) + " " + Quote(file.string()) + " " + Quote(password),
      &status);
  return status == 0 ? out : "skip";
}

// A document over a parser and a writer of a file, as the security module
// sees an opened document.
class SecDocument final : public IReader_Document {
 public:
  SecDocument(CReader_App* app, const std::filesystem::path& path, const std::string& password)
      : app_(app) {
    parser_.SetPassword(CKL_ByteString(password.c_str()));
    open_result_ = parser_.OpenFile(CKL_ByteString(path.string().c_str()), false);
    if (open_result_ == 0) {
      writer_ = std::make_unique<CPDF_FileWriter>(parser_.GetDocument());
      permissions_ = parser_.PermissionBits();
    }
  }
  bool IsOpen() const { return open_result_ == 0; }
  // Saves a full copy through the writer.
  bool SaveTo(const std::filesystem::path& path, KL_DWORD flags = 0) {
    return writer_ && writer_->BeginFile(CKL_WideString::FromUTF8(path.string().c_str()), flags);
  }

  IReader_App* GetApp() override { return app_; }
  CPDF_Document* GetPDFDocument() override { return parser_.GetDocument(); }
  CPDF_Parser* GetParser() override { return IsOpen() ? &parser_ : nullptr; }
  CPDF_FileWriter* GetFileWriter() override { return writer_.get(); }
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetChangeMark() override { ++changes; }
  void SetPermissions(uint32_t bits) override { permissions_ = bits; }
  uint32_t GetPermissions() override { return permissions_; }
  uint32_t CheckPermission(uint32_t mask) override { return mask & permissions_; }
  void SetSecured(int32_t flag) override { secured = flag; }
  int32_t GetSecuredFlag() override { return secured; }

  int32_t xfa_kind = 0;
  int32_t changes = 0;
  int32_t secured = 0;
  // Drops the writer (a document that cannot be saved).
  void DropWriter() { writer_.reset(); }

 private:
  CReader_App* app_;
  CPDF_Parser parser_;
  std::unique_ptr<CPDF_FileWriter> writer_;
  KL_INT32 open_result_ = -1;
  uint32_t permissions_ = 0xFFFFFFFC;
};

}  // namespace password_test

#endif  // SECURITY_TESTS_PASSWORD_TEST_SUPPORT_H_
