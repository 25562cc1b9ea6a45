#include "app/objects/document/reader_docservices.h"

namespace docservices_detail {

Reader_DocServiceFactory g_text_selection = nullptr;
Reader_DocServiceFactory g_text_searcher = nullptr;
Reader_DocServiceFactory g_bookmark_state = nullptr;
Reader_DocServiceFactory g_print_job = nullptr;

CReader_DocService* Make(Reader_DocServiceFactory factory, IReader_Document* document) {
  return factory ? factory(document) : nullptr;
}

}  // namespace docservices_detail

using namespace docservices_detail;

void Reader_SetTextSelectionFactory(Reader_DocServiceFactory factory) {
  g_text_selection = factory;
}
void Reader_SetTextSearcherFactory(Reader_DocServiceFactory factory) { g_text_searcher = factory; }
void Reader_SetBookmarkStateFactory(Reader_DocServiceFactory factory) {
  g_bookmark_state = factory;
}
void Reader_SetPrintJobFactory(Reader_DocServiceFactory factory) { g_print_job = factory; }

CReader_DocService* Reader_CreateTextSelection(IReader_Document* document) {
  return Make(g_text_selection, document);
}
CReader_DocService* Reader_CreateTextSearcher(IReader_Document* document) {
  return Make(g_text_searcher, document);
}
CReader_DocService* Reader_CreateBookmarkState(IReader_Document* document) {
  return Make(g_bookmark_state, document);
}
CReader_DocService* Reader_CreatePrintJob(IReader_Document* document) {
  return Make(g_print_job, document);
}
