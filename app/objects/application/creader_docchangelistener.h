// Listener of page operations on documents (insert, delete, replace,
// exchange, rotate, boxes, copy). Sent by the documents' page operations.
#ifndef APP_OBJECTS_APPLICATION_CREADER_DOCCHANGELISTENER_H_
#define APP_OBJECTS_APPLICATION_CREADER_DOCCHANGELISTENER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"

class CReader_DocChangeListener {
 public:
  virtual ~CReader_DocChangeListener() = default;
  virtual void OnPagesWillInsert(IReader_Document* /*doc*/, int32_t /*index*/, int32_t /*count*/) {}
  virtual void OnPagesDidInsert(IReader_Document* /*doc*/, int32_t /*index*/, int32_t /*count*/) {}
  virtual void OnPagesWillDelete(IReader_Document* /*doc*/, int32_t /*index*/, int32_t /*count*/) {}
  virtual void OnPagesDidDelete(IReader_Document* /*doc*/, int32_t /*index*/, int32_t /*count*/) {}
  virtual void OnPagesWillReplace(IReader_Document* /*doc*/, int32_t /*index*/,
                                  IReader_Document* /*source*/, const CKL_DWordArray* /*pages*/) {}
  virtual void OnPagesDidReplace(IReader_Document* /*doc*/, int32_t /*index*/,
                                 IReader_Document* /*source*/, const CKL_DWordArray* /*pages*/) {}
  virtual void OnPagesWillExchange(IReader_Document* /*doc*/, int32_t /*a*/, int32_t /*b*/) {}
  virtual void OnPagesDidExchange(IReader_Document* /*doc*/, int32_t /*a*/, int32_t /*b*/) {}
  virtual void OnPageWillRotate(IReader_Document* /*doc*/, int32_t /*page*/, int32_t /*turns*/) {}
  virtual void OnPageDidRotate(IReader_Document* /*doc*/, int32_t /*page*/, int32_t /*turns*/) {}
  virtual void OnPageBoxesWillChange(IReader_Document* /*doc*/, int32_t /*page*/,
                                     const CKL_FloatRect* /*media*/,
                                     const CKL_FloatRect* /*crop*/) {}
  virtual void OnPageBoxesDidChange(IReader_Document* /*doc*/, int32_t /*page*/,
                                    const CKL_FloatRect* /*media*/, const CKL_FloatRect* /*crop*/) {
  }
  virtual void OnPagesWillCopy(IReader_Document* /*doc*/, const CKL_DWordArray* /*pages*/,
                               IReader_Document* /*target*/) {}
  virtual void OnPagesDidCopy(IReader_Document* /*doc*/, const CKL_DWordArray* /*pages*/,
                              IReader_Document* /*target*/) {}
  virtual void OnPageWillChange(IReader_Document* /*doc*/, int32_t /*page*/, int32_t /*value*/) {}
  // Keeps its place; the program itself never sends it.
  virtual void OnPageDidChange(IReader_Document* /*doc*/, int32_t /*page*/, int32_t /*value*/) {}
  virtual void OnAppShutdown() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_DOCCHANGELISTENER_H_
