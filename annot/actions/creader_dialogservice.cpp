#include "annot/actions/creader_dialogservice.h"

#include "annot/modules/reader_modulelookup.h"

CReader_DialogService* CReader_GlobalWnd::FromApp(IReader_App* app) {
  return Reader_FindModuleAs<CReader_DialogService>(app, "GlobalWnd");
}
