#include "app/hft/hft_cipheradapters.h"

#include <map>
#include <mutex>

#include "app/hft/internal/hft_objects.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_records.h"
#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"

namespace hft_cipheradapters {

HFT_BinaryBuf BufOut(CKL_BinaryBuf& buffer) {
  return hft_objects::ToHandle<HFT_BinaryBuf>(&buffer);
}

// A host cipher the plug-in handed back from GetCipher (kind 1): the
// parser owns what NewObjectCipher answers, so it gets this forwarder and
// the plug-in keeps its cipher.
class ForwardingCipher final : public CPDF_ObjectCipher {
 public:
  explicit ForwardingCipher(CPDF_ObjectCipher* target) : target_(target) {}
  bool Setup(CPDF_Dictionary* encrypt_dict, CPDF_SecurityHandler* handler) override {
    return target_->Setup(encrypt_dict, handler);
  }
  KL_UINT32 PlainSizeBound(KL_UINT32 size) const override { return target_->PlainSizeBound(size); }
  void* BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) override {
    return target_->BeginDecrypt(objnum, generation);
  }
  bool DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                    CKL_BinaryBuf& out) override {
    return target_->DecryptChunk(context, data, size, out);
  }
  bool EndDecrypt(void* context, CKL_BinaryBuf& out) override {
    return target_->EndDecrypt(context, out);
  }
  KL_UINT32 CipherSizeBound(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                            KL_UINT32 size) const override {
    return target_->CipherSizeBound(objnum, generation, data, size);
  }
  bool Encrypt(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data, KL_UINT32 size,
               KL_BYTE* out, KL_UINT32& out_size) override {
    return target_->Encrypt(objnum, generation, data, size, out, out_size);
  }

 private:
  CPDF_ObjectCipher* target_;
};

// The GetLastError codes of failed set-ups, by parser, for the code that
// reports why a document did not open.
struct ErrorMap {
  std::mutex lock;
  std::map<const CPDF_Parser*, KL_INT32> codes;
};
ErrorMap& Errors() {
  static ErrorMap errors;
  return errors;
}

CPDF_SecurityHandler* MakeHandler(void* param) {
  if (!param) return nullptr;
  return new CReader_PluginSecurityHandler(static_cast<const HFT_SecurityHandlerRecord*>(param));
}

}  // namespace hft_cipheradapters

namespace hca = hft_cipheradapters;

// The object cipher.

CReader_PluginObjectCipher::CReader_PluginObjectCipher(const HFT_ObjectCipherRecord* record,
                                                       void* handler_context)
    : record_(hft_records::CopyRecord(record)), context_(handler_context) {
  hft_records::KeepWhole(record_, &HFT_ObjectCipherRecord::clientData,
                         &HFT_ObjectCipherRecord::Setup, &HFT_ObjectCipherRecord::PlainSizeBound,
                         &HFT_ObjectCipherRecord::BeginDecrypt,
                         &HFT_ObjectCipherRecord::DecryptChunk, &HFT_ObjectCipherRecord::EndDecrypt,
                         &HFT_ObjectCipherRecord::CipherSizeBound, &HFT_ObjectCipherRecord::Encrypt,
                         &HFT_ObjectCipherRecord::Close);
}

CReader_PluginObjectCipher::~CReader_PluginObjectCipher() {
  if (set_up_ && context_ && record_.Close) record_.Close(record_.clientData, context_);
}

bool CReader_PluginObjectCipher::Setup(CPDF_Dictionary* encrypt_dict,
                                       CPDF_SecurityHandler* handler) {
  void* handler_context = context_;
  if (auto* plugin = dynamic_cast<CReader_PluginSecurityHandler*>(handler))
    handler_context = plugin->GetContext();
  context_ = record_.Setup ? record_.Setup(record_.clientData, hft_pdf::DictOut(encrypt_dict),
                                           handler_context)
                           : nullptr;
  set_up_ = true;
  return context_ != nullptr;
}

KL_UINT32 CReader_PluginObjectCipher::PlainSizeBound(KL_UINT32 size) const {
  return record_.PlainSizeBound ? record_.PlainSizeBound(record_.clientData, context_, size) : 0;
}

void* CReader_PluginObjectCipher::BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) {
  return record_.BeginDecrypt
             ? record_.BeginDecrypt(record_.clientData, context_, objnum, generation)
             : nullptr;
}

bool CReader_PluginObjectCipher::DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                                              CKL_BinaryBuf& out) {
  return record_.DecryptChunk &&
         record_.DecryptChunk(record_.clientData, context, data, size, hca::BufOut(out)) != 0;
}

bool CReader_PluginObjectCipher::EndDecrypt(void* context, CKL_BinaryBuf& out) {
  return record_.EndDecrypt &&
         record_.EndDecrypt(record_.clientData, context, hca::BufOut(out)) != 0;
}

KL_UINT32 CReader_PluginObjectCipher::CipherSizeBound(KL_UINT32 objnum, KL_UINT32 generation,
                                                      const KL_BYTE* data, KL_UINT32 size) const {
  return record_.CipherSizeBound
             ? record_.CipherSizeBound(record_.clientData, context_, objnum, generation, data, size)
             : 0;
}

bool CReader_PluginObjectCipher::Encrypt(KL_UINT32 objnum, KL_UINT32 generation,
                                         const KL_BYTE* data, KL_UINT32 size, KL_BYTE* out,
                                         KL_UINT32& out_size) {
  const KL_UINT32 capacity = out_size;
  if (!record_.Encrypt || !record_.Encrypt(record_.clientData, context_, objnum, generation, data,
                                           size, out, &out_size))
    return false;
  // The caller reads out_size bytes of out: never more than out holds.
  return out_size <= capacity;
}

// The security handler.

CReader_PluginSecurityHandler::CReader_PluginSecurityHandler(
    const HFT_SecurityHandlerRecord* record)
    : record_(hft_records::CopyRecord(record)) {
  hft_records::KeepWhole(
      record_, &HFT_SecurityHandlerRecord::clientData, &HFT_SecurityHandlerRecord::Open,
      &HFT_SecurityHandlerRecord::GetLastError, &HFT_SecurityHandlerRecord::GetPermissions,
      &HFT_SecurityHandlerRecord::IsOwner, &HFT_SecurityHandlerRecord::GetCipherParams,
      &HFT_SecurityHandlerRecord::reserved, &HFT_SecurityHandlerRecord::Close,
      &HFT_SecurityHandlerRecord::GetCipher);
}

CReader_PluginSecurityHandler::~CReader_PluginSecurityHandler() {
  if (context_ && record_.Close) record_.Close(record_.clientData, context_);
}

bool CReader_PluginSecurityHandler::Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) {
  parser_ = parser;
  encrypt_dict_ = encrypt_dict;
  const CKL_ByteString password = parser ? parser->Password() : CKL_ByteString();
  if (record_.Open) {
    CPDF_Document* document = parser ? parser->GetDocument() : nullptr;
    context_ =
        record_.Open(record_.clientData, static_cast<const char*>(password),
                     hft_pdf::DictOut(encrypt_dict), reinterpret_cast<HFT_PDFDocument>(document));
  }
  if (context_) {
    // A parser made at the address of an earlier one reports no old code.
    if (parser) ForgetError(parser);
    return true;
  }
  const KL_INT32 code = record_.GetLastError ? record_.GetLastError(record_.clientData) : 0;
  if (parser) {
    std::lock_guard<std::mutex> hold(hca::Errors().lock);
    hca::Errors().codes[parser] = code;
  }
  return false;
}

KL_INT32 CReader_PluginSecurityHandler::PermissionBits() const {
  return record_.GetPermissions
             ? static_cast<KL_INT32>(record_.GetPermissions(record_.clientData, context_))
             : 0;
}

bool CReader_PluginSecurityHandler::HasOwnerAccess() const {
  return record_.IsOwner && record_.IsOwner(record_.clientData, context_) != 0;
}

bool CReader_PluginSecurityHandler::CipherParams(KL_INT32& cipher, const KL_BYTE*& key,
                                                 KL_INT32& key_length) const {
  if (!record_.GetCipherParams) return false;
  KL_INT32 bits = encrypt_dict_ ? encrypt_dict_->GetInteger("Length") : 0;
  if (bits == 0) bits = 40;
  if (bits < 0 || bits % 8 != 0) return false;
  key_length = bits / 8;
  const uint8_t* plugin_key = nullptr;
  int32_t plugin_cipher = cipher;
  int32_t plugin_length = key_length;
  if (!record_.GetCipherParams(record_.clientData, context_, &plugin_cipher, &plugin_key,
                               &plugin_length))
    return false;
  // The core reads at most PDF_MAX_FILE_KEY bytes of a key it is given.
  if (plugin_length < 0 || plugin_length > PDF_MAX_FILE_KEY) return false;
  if (plugin_length > 0 && !plugin_key) return false;
  cipher = plugin_cipher;
  key = plugin_key;
  key_length = plugin_length;
  return true;
}

CPDF_ObjectCipher* CReader_PluginSecurityHandler::NewObjectCipher() {
  int32_t kind = 0;
  void* answer = record_.GetCipher(record_.clientData, context_, &kind);
  if (!answer) return new CPDF_StandardObjectCipher;
  if (kind == 1) return new hca::ForwardingCipher(static_cast<CPDF_ObjectCipher*>(answer));
  if (kind == 0)
    return new CReader_PluginObjectCipher(static_cast<const HFT_ObjectCipherRecord*>(answer),
                                          context_);
  return nullptr;
}

bool CReader_PluginSecurityHandler::Register(const char* filter,
                                             const HFT_SecurityHandlerRecord* record) {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (!registry || !filter) return false;
  return registry->RegisterSecurityHandler(hft_pdf::Key(filter), hca::MakeHandler,
                                           const_cast<HFT_SecurityHandlerRecord*>(record));
}

void CReader_PluginSecurityHandler::Unregister(const char* filter) {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (!registry || !filter) return;
  registry->RegisterSecurityHandler(hft_pdf::Key(filter), nullptr, nullptr);
}

KL_INT32 CReader_PluginSecurityHandler::LastError(const CPDF_Parser* parser) {
  std::lock_guard<std::mutex> hold(hca::Errors().lock);
  auto found = hca::Errors().codes.find(parser);
  return found == hca::Errors().codes.end() ? 0 : found->second;
}

void CReader_PluginSecurityHandler::ForgetError(const CPDF_Parser* parser) {
  std::lock_guard<std::mutex> hold(hca::Errors().lock);
  hca::Errors().codes.erase(parser);
}
