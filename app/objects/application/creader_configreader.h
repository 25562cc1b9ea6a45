// CReader_ConfigReader: the configuration reader over the data block the
// program carries as resource 954 of type "CONFIGRES" (empty without one).
#ifndef APP_OBJECTS_APPLICATION_CREADER_CONFIGREADER_H_
#define APP_OBJECTS_APPLICATION_CREADER_CONFIGREADER_H_

#include "app/chrome/controls/creader_configresource.h"
#include "app/objects/application/ireader_configreader.h"

class CReader_ConfigReader : public IReader_ConfigReader {
 public:
  CReader_ConfigReader();

  int32_t GetInteger(uint32_t key, int32_t* value) override;
  int32_t GetString(uint32_t key, CKL_ByteString* text) override;
  int32_t GetWideString(uint32_t key, CKL_WideString* text) override;

 private:
  CReader_ConfigResource resource_;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_CONFIGREADER_H_
