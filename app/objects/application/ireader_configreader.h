// IReader_ConfigReader: lookups in the program's built-in configuration
// data. The application hands one out (CreateConfigReader) and takes it back
// (DestroyObject). Each lookup answers 1 with the value, or 0 with an empty
// result for a missing key or an entry of another type.
#ifndef APP_OBJECTS_APPLICATION_IREADER_CONFIGREADER_H_
#define APP_OBJECTS_APPLICATION_IREADER_CONFIGREADER_H_

#include <cstdint>

#include "app/objects/application/creader_object.h"

class CKL_ByteString;
class CKL_WideString;

class IReader_ConfigReader : public CReader_Object {
 public:
  virtual int32_t GetInteger(uint32_t /*key*/, int32_t* /*value*/) { return 0; }
  virtual int32_t GetString(uint32_t /*key*/, CKL_ByteString* /*text*/) { return 0; }
  virtual int32_t GetWideString(uint32_t /*key*/, CKL_WideString* /*text*/) { return 0; }
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_CONFIGREADER_H_
