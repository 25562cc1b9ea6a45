// CReader_DocSourceProvider: a supplier of a document's bytes and policies
// in place of a file, usually a plug-in's callback record behind an
// adapter. The first provider whose Claim answers non-zero for a file
// becomes that document's source: the opening reads its bytes through
// GetSize and ReadBlock, the permission tests ask GetPermissions, the page
// layout asks GetPageSize first.
//
// The base bodies are the answers of a missing callback. The operations
// named Slot<N> are not used by the program itself; their meaning is the
// plug-in adapter's. The declaration order is the interface's slot order.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_

#include <cstddef>
#include <cstdint>

#include "base/kl_types.h"

class CKL_WideString;
class CReader_Document;

class CReader_DocSourceProvider {
 public:
  virtual ~CReader_DocSourceProvider() = default;
  // Non-zero takes the document at path (flags as the open was asked).
  virtual int32_t Claim(CReader_Document* /*document*/, const CKL_WideString& /*path*/,
                        int32_t /*flags*/) {
    return 0;
  }
  // The permission bits the document grants, given the bits of the open.
  virtual uint32_t GetPermissions(CReader_Document* /*document*/, uint32_t /*current*/) {
    return 0;
  }
  // Non-zero with *size the document's length in bytes.
  virtual int32_t GetSize(CReader_Document* /*document*/, KL_FILESIZE* /*size*/) { return 0; }
  // Non-zero when all size bytes at offset were read into buffer.
  virtual int32_t ReadBlock(CReader_Document* /*document*/, KL_FILESIZE /*offset*/,
                            void* /*buffer*/, size_t /*size*/) {
    return 0;
  }
  virtual intptr_t Slot5(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  // The document closes (or its open failed).
  virtual void OnDocumentClose(CReader_Document* /*document*/) {}
  virtual intptr_t Slot7(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  virtual intptr_t Slot8(intptr_t, intptr_t, intptr_t) { return 0; }
  virtual intptr_t Slot9(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  // Whether the page object may load its core page.
  virtual int32_t CanLoadPage(CReader_Document* /*document*/, int32_t /*index*/) { return 0; }
  // Non-zero with the page's width and height in points, used unchanged.
  virtual int32_t GetPageSize(CReader_Document* /*document*/, int32_t /*index*/, float* /*width*/,
                              float* /*height*/) {
    return 0;
  }
  virtual intptr_t Slot12(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) {
    return 0;
  }
  virtual intptr_t Slot13(intptr_t) { return 0; }
  virtual intptr_t Slot14(intptr_t) { return 1; }
  // Non-zero ends the open at a password failure instead of asking again.
  virtual int32_t StopPasswordRetries() { return 0; }
  virtual intptr_t Slot16(intptr_t) { return 1; }
  virtual intptr_t Slot17(intptr_t) { return 1; }
  virtual intptr_t Slot18(intptr_t) { return 1; }
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_
