// libFuzzer target over encryption dictionaries: the input's first byte
// picks the password the file is opened with (none, "u", "o", or the next
// byte's count of following bytes), the rest is the text of the file's
// Encrypt dictionary. The file built around it (a one-page document with an
// ID) goes through the parser, then through ReadSettings, the
// permissions-password test and the owner check of the security engine.
// The seed corpus is security/tests/data/settings_seeds (made by
// tests/data/make_settings_seeds.sh); the test suite replays it through
// Security_SettingsFuzzOne, which answers whether a record was read.
// Public-key dictionaries open with the throwaway certificate of
// security/tests/data/envelope_my, the certificate store of every run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/crypt/crypt_api.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"

namespace settings_fuzzer_detail {

CReader_App* App() {
  static CReader_App* app = [] {
    auto* made = new CReader_App;
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[27] = CReader_SecurityModule::Create;
    made->SetModuleFactoryTable(table);
    made->InitModules();
    return made;
  }();
  return app;
}

class ParsedDocument final : public IReader_Document {
 public:
  explicit ParsedDocument(CPDF_Parser* parser) : parser_(parser) {}
  IReader_App* GetApp() override { return App(); }
  CPDF_Document* GetPDFDocument() override { return parser_->GetDocument(); }
  CPDF_Parser* GetParser() override { return parser_; }
  void SetPermissions(uint32_t bits) override { permissions_ = bits; }
  uint32_t GetPermissions() override { return permissions_; }

 private:
  CPDF_Parser* parser_;
  uint32_t permissions_ = 0;
};

// The file: four objects, the Encrypt dictionary fourth, with a correct
// cross-reference table.
std::string BuildFile(const std::string& encrypt) {
  std::string file = "%PDF-1.7\n";
  const std::string objects[] = {
      "<</Type/Catalog/Pages 2 0 R>>",
      "<</Type/Pages/Kids[3 0 R]/Count 1>>",
      "<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>",
      encrypt,
  };
  size_t offsets[4];
  for (int i = 0; i < 4; ++i) {
    offsets[i] = file.size();
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[21];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    file += line;
  }
  file +=
      "trailer\n<</Size 5/Root 1 0 R/Encrypt 4 0 R"
      "/ID[<31415926535897932384626433832795><31415926535897932384626433832795>]>>\n"
      "startxref\n" +
      std::to_string(xref) + "\n%%EOF\n";
  return file;
}

}  // namespace settings_fuzzer_detail

int Security_SettingsFuzzOne(const uint8_t* data, size_t size) {
  using namespace settings_fuzzer_detail;
  // The parser takes a 32-bit length; the file adds its few hundred bytes.
  if (size < 1 || size > UINT32_MAX - 4096) return 0;
  std::string password;
  size_t at = 1;
  switch (data[0] % 4) {
    case 1:
      password = "u";
      break;
    case 2:
      password = "o";
      break;
    case 3: {
      if (size < 2) return 0;
      const size_t length = data[1] % 64;
      at = 2 + length;
      if (at > size) return 0;
      password.assign(reinterpret_cast<const char*>(data + 2), length);
      break;
    }
    default:
      break;
  }
#ifdef PAGORY_ENVELOPE_MY
  // Set on every run: the test suite's other tests choose stores of their own.
  PDF_SetCertificateStorePath(CKL_ByteString(PAGORY_ENVELOPE_MY));
  plat::SetCertificateStoreFolder(PAGORY_ENVELOPE_MY);
#endif
  const std::string file =
      BuildFile(std::string(reinterpret_cast<const char*>(data + at), size - at));
  CPDF_Parser parser;
  parser.SetPassword(CKL_ByteString(password.data(), static_cast<int>(password.size())));
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != 0)
    return 0;
  ParsedDocument document(&parser);
  CReader_SecurityEngine* engine = Security_GetEngine(App());
  std::unique_ptr<CReader_SecuritySettings> record(engine->ReadSettings(App(), &document));
  CReader_SecurityEngine::HasPermissionPassword(&document, record.get());
  CReader_SecurityEngine::HasPermissionPassword(&document, nullptr);
  CReader_SecurityEngine::CheckPermissionsPassword(&document, CKL_ByteString("o"));
  if (!record) return 0;
  if (!record->IsCertificate()) {
    auto* password_record = static_cast<CReader_PasswordSettings*>(record.get());
    if (password_record->cipher != 1 && password_record->cipher != 2) __builtin_trap();
    password_record->GetOpenPassword();
    password_record->GetPermissionsPassword();
  } else {
    // At most the one certificate of the store can open an envelope.
    auto* certificate_record = static_cast<CReader_CertificateSettings*>(record.get());
    if (certificate_record->GetRecipients()->Count() > 1) __builtin_trap();
  }
  return 1;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Security_SettingsFuzzOne(data, size);
  return 0;
}
#endif
