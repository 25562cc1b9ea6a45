// The optional-content (layer) visibility question the renderer asks for
// every marked object, form and image. The interactive layer implements it
// for a document and a usage; a null context shows everything.
#ifndef PDF_PAGE_IPDF_OCCONTEXT_H_
#define PDF_PAGE_IPDF_OCCONTEXT_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_PageObject;

class IPDF_OCContext {
 public:
  virtual ~IPDF_OCContext() = default;

  // True for a null dictionary; for a dictionary whose Type is "OCG" (the
  // default) the state of that group; for any other dictionary the value of
  // it as a membership dictionary.
  virtual bool CheckOCGVisible(const CPDF_Dictionary* oc) = 0;

  // An object is visible when every marked-content item tagged "OC" whose
  // property is a dictionary is visible.
  bool CheckObjectVisible(const CPDF_PageObject* object);
  // The same for a context that may be null (null shows everything).
  static bool CheckObjectVisible(IPDF_OCContext* context, const CPDF_PageObject* object) {
    return !context || !object || context->CheckObjectVisible(object);
  }
};

#endif  // PDF_PAGE_IPDF_OCCONTEXT_H_
