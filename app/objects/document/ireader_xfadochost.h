// The document host an XFA form is made with, as the document opening
// holds it: the engine's interface plus the handle of the form it serves,
// stored once the engine made the form. The application core makes it
// (IReader_AppHost::CreateXFADocHost).
#ifndef APP_OBJECTS_DOCUMENT_IREADER_XFADOCHOST_H_
#define APP_OBJECTS_DOCUMENT_IREADER_XFADOCHOST_H_

#include "xfa/model/ixfa_formdochost.h"

class IReader_XFADocHost : public IXFA_FormDocHost {
 public:
  virtual void SetXFADoc(CXFA_FormDoc* doc) = 0;
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_XFADOCHOST_H_
