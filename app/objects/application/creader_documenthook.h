// The document hook a module installs in the application: the application
// calls its first operation, documents the four after it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_DOCUMENTHOOK_H_
#define APP_OBJECTS_APPLICATION_CREADER_DOCUMENTHOOK_H_

#include <cstdint>

#include "app/objects/application/fwd.h"

class CReader_DocumentHook {
 public:
  virtual intptr_t Call(intptr_t value) = 0;
  virtual int32_t Hook1(IReader_Document* document) = 0;
  virtual int32_t Hook2(IReader_Document* document) = 0;
  virtual int32_t Hook3(IReader_Document* document) = 0;
  virtual int32_t Hook4(IReader_Document* document) = 0;

 protected:
  ~CReader_DocumentHook() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_DOCUMENTHOOK_H_
