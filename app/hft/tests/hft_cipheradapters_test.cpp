// The adapters over a plug-in's security handler and object cipher records:
// records cut at each field, a record at the very end of readable memory,
// the key length rules, the cipher kinds, and a file encrypted by Python
// with RC4 under Filter /X opened through a registered plug-in handler.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/hft/hft_cipheradapters.h"
#include "app/hft/tests/hft_guardpage.h"
#include "app/hft/tests/hft_rc4_fixture.h"
#include "app/hft/tests/hft_test_support.h"
#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace hft_cipheradapters_test {

// Counts calls; every callback answers something that is not a default.
struct Plugin {
  std::vector<std::string> log;
  int32_t key_length_seen = -1;
  uint8_t key[5] = {1, 2, 3, 4, 5};
  void* cipher_answer = nullptr;
  int32_t kind_answer = 0;
  bool open_fails = false;

  static Plugin& Of(void* self) { return *static_cast<Plugin*>(self); }
  static void* CipherSetup(void* self, HFT_PDFDictionary, void* handler_context) {
    Of(self).log.push_back(handler_context ? "setup with context" : "setup");
    return self;
  }
  static uint32_t PlainBound(void* self, void*, uint32_t size) {
    Of(self).log.push_back("plain");
    return size + 1;
  }
  static void* Begin(void* self, void*, uint32_t objnum, uint32_t) {
    Of(self).log.push_back("begin " + std::to_string(objnum));
    return self;
  }
  static KL_BOOL Chunk(void* self, void* context, const uint8_t*, uint32_t, HFT_BinaryBuf) {
    Of(self).log.push_back(context == self ? "chunk" : "chunk?");
    return 1;
  }
  static KL_BOOL End(void* self, void*, HFT_BinaryBuf) {
    Of(self).log.push_back("end");
    return 1;
  }
  static uint32_t CipherBound(void* self, void*, uint32_t, uint32_t, const uint8_t*,
                              uint32_t size) {
    Of(self).log.push_back("bound");
    return size + 2;
  }
  static KL_BOOL Encrypt(void* self, void*, uint32_t, uint32_t, const uint8_t*, uint32_t size,
                         uint8_t*, uint32_t* out_size) {
    Of(self).log.push_back("encrypt");
    *out_size = size;
    return 1;
  }
  static void CipherClose(void* self, void*) { Of(self).log.push_back("cipher close"); }

  static void* Open(void* self, const char* password, HFT_PDFDictionary, HFT_PDFDocument) {
    Of(self).log.push_back(std::string("open '") + password + "'");
    return Of(self).open_fails ? nullptr : self;
  }
  static int32_t LastError(void* self) {
    Of(self).log.push_back("error");
    return 77;
  }
  static uint32_t Permissions(void*, void*) { return 0xFFFFF0C4u; }
  static KL_BOOL IsOwner(void*, void*) { return 1; }
  static KL_BOOL Params(void* self, void*, int32_t* cipher, const uint8_t** key,
                        int32_t* key_length) {
    Of(self).key_length_seen = *key_length;
    *cipher = 1;
    *key = Of(self).key;
    *key_length = 5;
    return 1;
  }
  static void HandlerClose(void* self, void*) { Of(self).log.push_back("handler close"); }
  static void* GetCipher(void* self, void*, int32_t* kind) {
    *kind = Of(self).kind_answer;
    return Of(self).cipher_answer;
  }

  HFT_ObjectCipherRecord CipherRecord() {
    return {sizeof(HFT_ObjectCipherRecord),
            this,
            CipherSetup,
            PlainBound,
            Begin,
            Chunk,
            End,
            CipherBound,
            Encrypt,
            CipherClose};
  }
  HFT_SecurityHandlerRecord HandlerRecord() {
    return {sizeof(HFT_SecurityHandlerRecord),
            this,
            Open,
            LastError,
            Permissions,
            IsOwner,
            Params,
            nullptr,
            HandlerClose,
            GetCipher};
  }
};

// For each size cut, which of the cipher's operations still reach the
// plug-in: a field counts only when it lies wholly inside the size.
TEST(HFTPluginObjectCipher, RecordsCutAtEachFieldLeaveTheLaterCallbacksNull) {
  struct Cut {
    size_t size;
    int reached;  // callbacks from Setup on that are present
  };
  const Cut cuts[] = {
      {offsetof(HFT_ObjectCipherRecord, clientData), 0},
      {offsetof(HFT_ObjectCipherRecord, Setup) + 1, 0},
      {offsetof(HFT_ObjectCipherRecord, PlainSizeBound), 1},
      {offsetof(HFT_ObjectCipherRecord, BeginDecrypt), 2},
      {offsetof(HFT_ObjectCipherRecord, DecryptChunk), 3},
      {offsetof(HFT_ObjectCipherRecord, EndDecrypt), 4},
      {offsetof(HFT_ObjectCipherRecord, CipherSizeBound), 5},
      {offsetof(HFT_ObjectCipherRecord, Encrypt), 6},
      {offsetof(HFT_ObjectCipherRecord, Close), 7},
      {sizeof(HFT_ObjectCipherRecord), 8},
      {sizeof(HFT_ObjectCipherRecord) + 64, 8},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.size);
    Plugin plugin;
    HFT_ObjectCipherRecord record = plugin.CipherRecord();
    record.size = static_cast<int32_t>(cut.size);
    {
      CReader_PluginObjectCipher cipher(&record, &plugin);
      record.Setup = nullptr;  // the adapter keeps its own copy
      const bool set_up = cipher.Setup(nullptr, nullptr);
      EXPECT_EQ(set_up, cut.reached >= 1);
      EXPECT_EQ(cipher.PlainSizeBound(10), cut.reached >= 2 ? 11u : 0u);
      void* context = cipher.BeginDecrypt(7, 0);
      EXPECT_EQ(context != nullptr, cut.reached >= 3);
      CKL_BinaryBuf out;
      EXPECT_EQ(cipher.DecryptChunk(&plugin, nullptr, 0, out), cut.reached >= 4);
      EXPECT_EQ(cipher.EndDecrypt(&plugin, out), cut.reached >= 5);
      EXPECT_EQ(cipher.CipherSizeBound(7, 0, nullptr, 10), cut.reached >= 6 ? 12u : 0u);
      uint8_t buffer[4] = {};
      KL_UINT32 out_size = 4;
      EXPECT_EQ(cipher.Encrypt(7, 0, buffer, 4, buffer, out_size), cut.reached >= 7);
    }
    const bool closed = !plugin.log.empty() && plugin.log.back() == "cipher close";
    EXPECT_EQ(closed, cut.reached >= 8);
  }
}

// A record whose size field is 8 at the very end of readable memory: the
// copy reads those 8 bytes and no more.
TEST(HFTPluginObjectCipher, ShortRecordAtTheEndOfAPageIsCopiedWithoutAFault) {
  const hft_test::GuardedRecord guarded;
  ASSERT_NE(guarded.As<char>(), nullptr);
  {
    CReader_PluginObjectCipher cipher(guarded.As<HFT_ObjectCipherRecord>(), nullptr);
    EXPECT_EQ(cipher.GetRecord().clientData, nullptr);
    EXPECT_FALSE(cipher.Setup(nullptr, nullptr));
    CReader_PluginSecurityHandler handler(guarded.As<HFT_SecurityHandlerRecord>());
    EXPECT_FALSE(handler.Setup(nullptr, nullptr));
  }
}

TEST(HFTPluginSecurityHandler, KeyLengthRulesAndTheCipherKinds) {
  Plugin plugin;
  const HFT_SecurityHandlerRecord record = plugin.HandlerRecord();
  CPDF_Dictionary& dict = *CPDF_Dictionary::Create();
  CReader_PluginSecurityHandler handler(&record);
  ASSERT_TRUE(handler.Setup(nullptr, &dict));
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"open ''"}));
  EXPECT_EQ(handler.PermissionBits(), static_cast<KL_INT32>(0xFFFFF0C4u));
  EXPECT_TRUE(handler.HasOwnerAccess());

  struct LengthCase {
    int length;  // 0: absent
    bool answered;
    int32_t passed;
  };
  const LengthCase lengths[] = {{0, true, 5}, {40, true, 5}, {128, true, 16}, {44, false, -1}};
  for (const LengthCase& c : lengths) {
    SCOPED_TRACE(c.length);
    if (c.length) dict.PutInteger("Length", c.length);
    plugin.key_length_seen = -1;
    KL_INT32 cipher = 0, key_length = 0;
    const KL_BYTE* key = nullptr;
    EXPECT_EQ(handler.CipherParams(cipher, key, key_length), c.answered);
    EXPECT_EQ(plugin.key_length_seen, c.passed);
    if (c.answered) {
      EXPECT_EQ(cipher, 1);
      EXPECT_EQ(key, plugin.key);
      EXPECT_EQ(key_length, 5);
    }
  }

  // Null: the core's standard cipher over CipherParams.
  std::unique_ptr<CPDF_ObjectCipher> standard(handler.NewObjectCipher());
  ASSERT_NE(dynamic_cast<CPDF_StandardObjectCipher*>(standard.get()), nullptr);
  // Kind 0: the plug-in's cipher record, set up with the handler's context.
  HFT_ObjectCipherRecord cipher_record = plugin.CipherRecord();
  plugin.cipher_answer = &cipher_record;
  plugin.log.clear();
  {
    std::unique_ptr<CPDF_ObjectCipher> own(handler.NewObjectCipher());
    ASSERT_NE(dynamic_cast<CReader_PluginObjectCipher*>(own.get()), nullptr);
    EXPECT_TRUE(own->Setup(&dict, &handler));
  }
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"setup with context", "cipher close"}));
  // Kind 1: a host cipher, which stays the plug-in's.
  CPDF_StandardObjectCipher host;
  ASSERT_TRUE(host.SetupWithKey(PDF_CIPHER_RC4, plugin.key, 5));
  plugin.cipher_answer = &host;
  plugin.kind_answer = 1;
  {
    std::unique_ptr<CPDF_ObjectCipher> forwarded(handler.NewObjectCipher());
    ASSERT_NE(forwarded, nullptr);
    EXPECT_EQ(forwarded->CipherSizeBound(1, 0, nullptr, 9), host.CipherSizeBound(1, 0, nullptr, 9));
  }
  plugin.kind_answer = 5;
  EXPECT_EQ(handler.NewObjectCipher(), nullptr);
  dict.Release();
}

TEST(HFTPluginSecurityHandler, FailedOpenLeavesTheErrorForTheParser) {
  Plugin plugin;
  plugin.open_fails = true;
  HFT_SecurityHandlerRecord record = plugin.HandlerRecord();
  {
    CReader_PluginSecurityHandler handler(&record);
    EXPECT_FALSE(handler.Setup(nullptr, nullptr));
  }
  // Without a context nothing is closed.
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"open ''", "error"}));
}

struct KeyPlugin {
  static void* Open(void* self, const char*, HFT_PDFDictionary, HFT_PDFDocument) { return self; }
  static KL_BOOL Params(void*, void*, int32_t* cipher, const uint8_t** key, int32_t* length) {
    static const uint8_t kKey[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    *cipher = 1;
    *key = kKey;
    *length = 5;
    return 1;
  }
  static void* NoCipher(void*, void*, int32_t*) { return nullptr; }
};

TEST(HFTPluginSecurityHandler, RegisteredHandlerOpensAnRC4FileAndUnregisteringRefusesIt) {
  if (!hft_test::HavePython("hashlib")) GTEST_SKIP() << "python3 is not installed";
  const std::filesystem::path dir = hft_test::MakeTempDir("hft_cipher_");
  const hft_test::Run made = hft_test::RunPython(dir, hft_test::kRC4FilterXScript);
  ASSERT_EQ(made.code, 0) << made.err;
  const std::string file = hft_test::ReadFile(dir / "x.pdf");
  const std::string plain = hft_test::ReadFile(dir / "plain.txt");
  hft_test::Server();
  const bool made_registry = !CPDF_ModuleRegistry::Instance();
  ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());

  int plugin = 0;
  const HFT_SecurityHandlerRecord record = {sizeof(HFT_SecurityHandlerRecord),
                                            &plugin,
                                            KeyPlugin::Open,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            KeyPlugin::Params,
                                            nullptr,
                                            nullptr,
                                            KeyPlugin::NoCipher};
  const auto content_of = [&]() -> std::string {
    HFT_PDFDocument doc =
        HFT_T(PDFDocument, OpenMemory)(file.data(), static_cast<uint32_t>(file.size()), nullptr);
    if (!doc) return "(refused)";
    HFT_PDFStream stream =
        reinterpret_cast<HFT_PDFStream>(HFT_T(PDFDocument, GetIndirectObject)(doc, 4));
    HFT_PDFStreamAccessor accessor = HFT_T(PDFStreamAccessor, New)();
    HFT_T(PDFStreamAccessor, LoadAllData)(accessor, stream, 0, 0, 0);
    std::string text(reinterpret_cast<const char*>(HFT_T(PDFStreamAccessor, GetData)(accessor)),
                     HFT_T(PDFStreamAccessor, GetSize)(accessor));
    HFT_T(PDFStreamAccessor, Destroy)(accessor);
    HFT_T(PDFDocument, Close)(doc);
    return text;
  };
  EXPECT_EQ(content_of(), "(refused)");
  ASSERT_TRUE(CReader_PluginSecurityHandler::Register("X", &record));
  EXPECT_EQ(content_of(), plain);
  CReader_PluginSecurityHandler::Unregister("X");
  EXPECT_EQ(content_of(), "(refused)");

  if (made_registry) CPDF_ModuleRegistry::DestroyInstance();
  std::filesystem::remove_all(dir);
}

}  // namespace hft_cipheradapters_test
