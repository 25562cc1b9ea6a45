// CReader_ProviderFileRead: the parser's reader over a document source
// provider. The document operations object owns it; Release does nothing.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PROVIDERFILEREAD_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PROVIDERFILEREAD_H_

#include "app/objects/document/creader_docsourceprovider.h"
#include "base/kl_stream.h"

class CReader_Document;

class CReader_ProviderFileRead final : public IKL_FileRead {
 public:
  // Borrowed: the provider and the document object outlive the reader.
  CReader_ProviderFileRead(CReader_DocSourceProvider* provider, CReader_Document* document)
      : provider_(provider), document_(document) {}
  virtual ~CReader_ProviderFileRead() = default;
  CReader_ProviderFileRead(const CReader_ProviderFileRead&) = delete;
  CReader_ProviderFileRead& operator=(const CReader_ProviderFileRead&) = delete;

  void Release() override {}
  // 0 when the provider does not answer.
  KL_FILESIZE GetSize() override {
    KL_FILESIZE size = 0;
    return provider_->GetSize(document_, &size) ? size : 0;
  }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    return provider_->ReadBlock(document_, offset, buffer, size) ? 1 : 0;
  }
  using IKL_FileRead::ReadBlock;

 private:
  CReader_DocSourceProvider* provider_;
  CReader_Document* document_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PROVIDERFILEREAD_H_
