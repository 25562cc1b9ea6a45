#include "annot/modules/reader_modulelookup.h"

CReader_Module* Reader_FindModule(IReader_App* app, const char* name) {
  if (!app || !name) return nullptr;
  return app->GetModuleByName(name);
}
