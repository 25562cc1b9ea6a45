// Per-document services that later modules supply: the text-selection
// model, the text searcher, the bookmark panel's state and print jobs. Each
// module installs its factory at start-up; until then the factory answers
// null and the document skips every use of the service.
#ifndef APP_OBJECTS_DOCUMENT_READER_DOCSERVICES_H_
#define APP_OBJECTS_DOCUMENT_READER_DOCSERVICES_H_

#include "app/objects/application/fwd.h"

// What the document asks of such a service: to reset (before pages
// change), to hear that pages changed, and to end.
class CReader_DocService {
 public:
  virtual ~CReader_DocService() = default;
  virtual void Release() { delete this; }
  virtual void Reset() {}
  virtual void OnPagesChanged() {}
};

using Reader_DocServiceFactory = CReader_DocService* (*)(IReader_Document* document);

// Null uninstalls. The factories are process-wide, as the modules are.
void Reader_SetTextSelectionFactory(Reader_DocServiceFactory factory);
void Reader_SetTextSearcherFactory(Reader_DocServiceFactory factory);
void Reader_SetBookmarkStateFactory(Reader_DocServiceFactory factory);
void Reader_SetPrintJobFactory(Reader_DocServiceFactory factory);

// Owned by the caller (end with Release); null without a factory.
CReader_DocService* Reader_CreateTextSelection(IReader_Document* document);
CReader_DocService* Reader_CreateTextSearcher(IReader_Document* document);
CReader_DocService* Reader_CreateBookmarkState(IReader_Document* document);
CReader_DocService* Reader_CreatePrintJob(IReader_Document* document);

#endif  // APP_OBJECTS_DOCUMENT_READER_DOCSERVICES_H_
