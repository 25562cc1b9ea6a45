// What the XFA document host asks of the document for a form's submission
// and for the images a form names: the submit element carried out (data
// export, then mail or a web address), and the "XFAImages" name tree
// lookup. Neither is carried out yet: Submit answers 0 and GetImage null.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_
#define APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"

class CKL_Bitmap;
class CReader_Document;
class CXFA_SubmitData;

class CReader_XFAHostExport {
 public:
  // 1 when the form's data was handed to the mail or web service, else 0.
  static int32_t Submit(CReader_Document* document, CXFA_SubmitData* submit);
  // The decoded image of that name; null when the document has none.
  static std::unique_ptr<CKL_Bitmap> GetImage(CReader_Document* document,
                                              const CKL_WideString& name);
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_
