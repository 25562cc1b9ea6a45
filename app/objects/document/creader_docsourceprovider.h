// A supplier of a document's bytes in place of a file (usually a plug-in's
// record behind an adapter). The opening work completes the interface; the
// application only owns and ends the providers registered with it.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_

class CReader_DocSourceProvider {
 public:
  virtual ~CReader_DocSourceProvider() = default;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCSOURCEPROVIDER_H_
