// Script objects bound to an application document register here, so that a
// document about to close can be forgotten by every object still bound to
// it; after that their members refuse.
#ifndef JS_API_CJS_DOCUMENTBINDING_H_
#define JS_API_CJS_DOCUMENTBINDING_H_

class CReader_Document;

class CJS_DocumentBinding {
 public:
  // Registers; unregisters when destroyed.
  CJS_DocumentBinding();
  virtual ~CJS_DocumentBinding();
  CJS_DocumentBinding(const CJS_DocumentBinding&) = delete;
  CJS_DocumentBinding& operator=(const CJS_DocumentBinding&) = delete;

  // The document the object works on; null for none.
  virtual CReader_Document* GetBoundDocument() const = 0;
  // Forgets the document (and whatever the object keeps of it).
  virtual void DropDocumentBinding() = 0;
};

// The document will close: every registered object bound to it drops its
// binding. Null does nothing.
void JSApi_DropDocumentBindings(CReader_Document* document);

#endif  // JS_API_CJS_DOCUMENTBINDING_H_
