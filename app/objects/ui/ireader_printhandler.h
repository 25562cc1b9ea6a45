// A print handler that a plug-in registers with the application: it may
// refuse a job before it starts and may stamp text and images on every
// printed page. "identity" is the object-model document of the job.
#ifndef APP_OBJECTS_UI_IREADER_PRINTHANDLER_H_
#define APP_OBJECTS_UI_IREADER_PRINTHANDLER_H_

#include <cstdint>

#include "app/objects/application/creader_object.h"
#include "base/ckl_bytestring.h"

class CKL_Bitmap;
class IReader_Document;
struct LOGFONTW;

// A 2 x 2 matrix (a, b, c, d) and a point in device pixels.
struct CReader_StampPlacement {
  float x = 0, y = 0;
  float opacity = 1.0f;
  float a = 1, b = 0, c = 0, d = 1;
};

class IReader_PrintHandler : public CReader_Object {
 public:
  virtual void Unused() {}
  virtual int32_t Accepts(IReader_Document* /*identity*/) { return 0; }
  virtual int32_t MayStart(IReader_Document* /*identity*/) { return 1; }
  virtual int32_t CountTextStamps(IReader_Document* /*identity*/, int32_t /*page*/) { return 0; }
  virtual int32_t CountImageStamps(IReader_Document* /*identity*/, int32_t /*page*/) { return 0; }
  // (left, right, width, height) describe the page's placement rectangle.
  // The text's bytes are character codes of the font; colour is 0x00BBGGRR.
  virtual bool GetTextStamp(IReader_Document* /*identity*/, int32_t /*page*/, int32_t /*left*/,
                            int32_t /*right*/, int32_t /*width*/, int32_t /*height*/,
                            int32_t /*index*/, CKL_ByteString* /*text*/,
                            CReader_StampPlacement* /*placement*/, uint32_t* /*colour*/,
                            LOGFONTW* /*font*/) {
    return false;
  }
  // Borrowed: the bitmap stays the handler's.
  virtual bool GetImageStamp(IReader_Document* /*identity*/, int32_t /*page*/, int32_t /*left*/,
                             int32_t /*right*/, int32_t /*width*/, int32_t /*height*/,
                             int32_t /*index*/, CKL_Bitmap** /*bitmap*/,
                             CReader_StampPlacement* /*placement*/) {
    return false;
  }
};

#endif  // APP_OBJECTS_UI_IREADER_PRINTHANDLER_H_
