// A named service registered with the application: found by its byte-string
// name (ASCII case ignored) or its wide name, released at shutdown.
#ifndef APP_OBJECTS_APPLICATION_CREADER_SERVICE_H_
#define APP_OBJECTS_APPLICATION_CREADER_SERVICE_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_Service {
 public:
  // Ends the service; the application calls it once, at shutdown.
  virtual void Release() = 0;
  virtual CKL_ByteString GetName() = 0;
  virtual CKL_WideString GetWideName() = 0;

 protected:
  ~CReader_Service() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_SERVICE_H_
