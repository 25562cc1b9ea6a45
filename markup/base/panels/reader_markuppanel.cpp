#include "markup/base/panels/creader_annotlistpanel.h"

#include "annot/modules/reader_modulelookup.h"

CReader_AnnotListPanel* Reader_GetMarkupPanel(IReader_App* app) {
  auto* module = Reader_FindModuleAs<IReader_MarkupPanelModule>(app, kMarkupPanelModuleName);
  return module ? module->GetAnnotListPanel() : nullptr;
}
