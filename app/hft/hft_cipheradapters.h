// The adapters that turn a plug-in's security handler record and object
// cipher record into the core's CPDF_SecurityHandler and CPDF_ObjectCipher.
// Each keeps its own copy of the record (at most the record's own size, the
// rest zero), passes the record's client data first to every callback and
// answers a fixed value for a callback the record lacks.
#ifndef APP_HFT_HFT_CIPHERADAPTERS_H_
#define APP_HFT_HFT_CIPHERADAPTERS_H_

#include <memory>

#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_securityhandler.h"

// A plug-in's object cipher. context is the handler context its Setup
// callback receives when the cipher is set up without a plug-in handler.
class CReader_PluginObjectCipher final : public CPDF_ObjectCipher {
 public:
  CReader_PluginObjectCipher(const HFT_ObjectCipherRecord* record, void* handler_context);
  // Calls Close with the cipher context when both are set.
  ~CReader_PluginObjectCipher() override;
  CReader_PluginObjectCipher(const CReader_PluginObjectCipher&) = delete;
  CReader_PluginObjectCipher& operator=(const CReader_PluginObjectCipher&) = delete;

  // The record's Setup with the dictionary and the plug-in handler's
  // context (the context given when made for any other handler).
  [[nodiscard]] bool Setup(CPDF_Dictionary* encrypt_dict, CPDF_SecurityHandler* handler) override;
  KL_UINT32 PlainSizeBound(KL_UINT32 size) const override;
  void* BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) override;
  [[nodiscard]] bool DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                                  CKL_BinaryBuf& out) override;
  [[nodiscard]] bool EndDecrypt(void* context, CKL_BinaryBuf& out) override;
  KL_UINT32 CipherSizeBound(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                            KL_UINT32 size) const override;
  [[nodiscard]] bool Encrypt(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                             KL_UINT32 size, KL_BYTE* out, KL_UINT32& out_size) override;

  const HFT_ObjectCipherRecord& GetRecord() const { return record_; }

 private:
  HFT_ObjectCipherRecord record_;
  void* context_;
  bool set_up_ = false;
};

// A plug-in's security handler, made per document by the factory that
// CReader_PluginSecurityHandler::Register puts in the module registry.
class CReader_PluginSecurityHandler final : public CPDF_SecurityHandler {
 public:
  explicit CReader_PluginSecurityHandler(const HFT_SecurityHandlerRecord* record);
  // Calls Close with the plug-in's context when both are set.
  ~CReader_PluginSecurityHandler() override;
  CReader_PluginSecurityHandler(const CReader_PluginSecurityHandler&) = delete;
  CReader_PluginSecurityHandler& operator=(const CReader_PluginSecurityHandler&) = delete;

  // Open with the parser's password (empty when none), the dictionary and
  // the parser's document; when it answers no context, the GetLastError
  // code is kept for the parser (LastError).
  [[nodiscard]] bool Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) override;
  KL_INT32 PermissionBits() const override;
  bool HasOwnerAccess() const override;
  // Length (40 when absent or 0) must be a multiple of 8; the plug-in gets
  // Length / 8 as the key length.
  bool CipherParams(KL_INT32& cipher, const KL_BYTE*& key, KL_INT32& key_length) const override;
  bool EncryptsMetadata() const override { return true; }
  // A new cipher the caller owns, by the kind GetCipher answers: a null
  // answer gives the core's standard cipher, kind 0 a cipher over the
  // plug-in's record, kind 1 a cipher that forwards to the host cipher the
  // plug-in handed back (which stays the plug-in's). Null for other kinds.
  CPDF_ObjectCipher* NewObjectCipher() override;

  void* GetContext() const { return context_; }

  // Registers the factory under the filter name with the record's address
  // as its parameter (kept only for a non-null record). The record must
  // stay valid while registered: it is copied only when a handler is made.
  static bool Register(const char* filter, const HFT_SecurityHandlerRecord* record);
  // Removes the factory; the parameter stays in the registry.
  static void Unregister(const char* filter);
  // The GetLastError code the last failed Setup left for the parser (0 when
  // none), and forgetting it.
  static KL_INT32 LastError(const CPDF_Parser* parser);
  static void ForgetError(const CPDF_Parser* parser);

 private:
  HFT_SecurityHandlerRecord record_;
  void* context_ = nullptr;
  CPDF_Dictionary* encrypt_dict_ = nullptr;
  CPDF_Parser* parser_ = nullptr;
};

#endif  // APP_HFT_HFT_CIPHERADAPTERS_H_
