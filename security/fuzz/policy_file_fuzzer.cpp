// libFuzzer target over policy files. The input's first byte picks what the
// rest is:
//   0  the whole file, as XML;
//   1  a password policy whose "UserPwd" is the rest as Base64 text and
//      whose "OwnerPwd" is a protected blob of the rest with one byte
//      flipped (by the rest's first byte);
//   2  a certificate policy whose "CertStore" is the rest, scrambled and in
//      Base64 (so the store reader sees the rest itself), with permission
//      elements of random issuer keys;
//   3  the rest as the text of every element of a policy.
// Each file goes through the store's Load; what loads is written again and
// must read back to as many policies. The seed corpus is
// security/tests/data/policy_seeds; the test suite replays it through
// Security_PolicyFuzzOne, which answers the number of policies loaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/objects/application/creader_app.h"
#include "platform/crypt/crypt_api.h"
#include "security/creader_policystore.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"

namespace policy_fuzzer_detail {

CReader_App* App() {
  static CReader_App* app = [] {
#ifndef PAGORY_FUZZ_REPLAY
    // The protected store's key goes to a folder of the run, not the user's.
    static char folder[] = "/tmp/policy_fuzzer_XXXXXX";
    if (mkdtemp(folder)) {
      setenv("XDG_CONFIG_HOME", folder, 1);
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      });
    }
#endif
    auto* made = new CReader_App;
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[27] = CReader_SecurityModule::Create;
    made->SetModuleFactoryTable(table);
    made->InitModules();
    return made;
  }();
  return app;
}

std::string Base64(const std::string& bytes) {
  CReader_SecurityEngine* engine = Security_GetEngine(App());
  const CKL_ByteString text =
      engine->Base64Encode(CKL_ByteString(bytes.data(), static_cast<int>(bytes.size())));
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

std::string Policy(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PolicyLib>\n<Policy>\n" + inner +
         "\n</Policy>\n</PolicyLib>\n";
}

std::string PasswordFile(const std::string& rest) {
  std::string blob;
  if (!plat::UnprotectFromBase64(rest, &blob) && plat::ProtectToBase64(rest, &blob) &&
      !blob.empty() && !rest.empty()) {
    const size_t at = static_cast<uint8_t>(rest[0]) % blob.size();
    blob[at] = blob[at] == 'A' ? 'B' : 'A';
  }
  return Policy("<PolicyName>p</PolicyName><Type>0</Type><UserPwd>" + Base64(rest) +
                "</UserPwd><OwnerPwd>" + blob + "</OwnerPwd><Permission>-4</Permission>");
}

std::string CertificateFile(const std::string& rest) {
  std::string scrambled = rest;
  Security_GetEngine(App())->ScrambleBlock(reinterpret_cast<KL_BYTE*>(scrambled.data()),
                                           static_cast<KL_INT32>(scrambled.size()));
  std::string permissions;
  for (size_t i = 0; i < rest.size() && i < 8; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "%x", static_cast<uint8_t>(rest[i]));
    permissions += std::string("<Permission issuer=\"") + key + "\">" +
                   std::to_string(static_cast<int8_t>(rest[i]) * 977) + "</Permission>";
  }
  return Policy("<PolicyName>c</PolicyName><Type>1</Type><CertStore>" + Base64(scrambled) +
                "</CertStore><MultPermission>" + permissions + "</MultPermission>");
}

std::string EveryElement(const std::string& rest) {
  std::string inner;
  for (const char* tag : {"PolicyName", "PolicyDesc", "Type", "Metadata", "Cipher", "KeyBytes",
                          "ModifyDate", "UserPwd", "OwnerPwd", "Permission", "CertStore"})
    inner += std::string("<") + tag + ">" + rest + "</" + tag + ">";
  return Policy(inner + "<MultPermission>" + rest + "</MultPermission>");
}

}  // namespace policy_fuzzer_detail

int Security_PolicyFuzzOne(const uint8_t* data, size_t size) {
  using namespace policy_fuzzer_detail;
  // The first byte picks the file's shape; an empty input is an empty file.
  const std::string rest =
      size ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : std::string();
  std::string file;
  switch (size ? data[0] % 4 : 0) {
    case 1:
      file = PasswordFile(rest);
      break;
    case 2:
      file = CertificateFile(rest);
      break;
    case 3:
      file = EveryElement(rest);
      break;
    default:
      file = rest;
      break;
  }
  CReader_PolicyStore store(App(), nullptr);
  CReader_PolicyList list;
  if (!store.LoadBytes(file, &list)) return 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    CReader_SecuritySettings* record = list.At(i);
    record->HasContent();
    if (!record->IsCertificate()) {
      auto* password = static_cast<CReader_PasswordSettings*>(record);
      password->GetOpenPassword();
      password->GetPermissionsPassword();
    }
  }
  // What the store writes it reads back whole.
  CReader_PolicyList again;
  if (!store.LoadBytes(store.BuildFileText(list), &again) || again.Count() != list.Count())
    __builtin_trap();
  return list.Count();
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Security_PolicyFuzzOne(data, size);
  return 0;
}
#endif
