// The main frame's named commands while a book is current: their states
// (enabled, marked, text) and their execution on the current book. Without
// a current book every command goes on to the main frame.
#ifndef EPUB_MODULE_CEPUB_COMMANDFILTER_H_
#define EPUB_MODULE_CEPUB_COMMANDFILTER_H_

#include "app/objects/ui/ireader_uimanager.h"

class CReader_App;
class CEPUB_ModuleService;
class FwCmdUI;

class CEPUB_CommandFilter : public CReader_CommandFilter {
 public:
  // app is borrowed and may be null.
  explicit CEPUB_CommandFilter(CReader_App* app) : app_(app) {}

  // code -1 asks for the state (extra: the FwCmdUI*), 0 to carry the
  // command out; 1 when the filter took it.
  int32_t Filter(CKL_ByteString name, int32_t id, int32_t code, void* extra) override;

 private:
  int32_t State(CEPUB_ModuleService* service, const CKL_ByteString& name, FwCmdUI* state);
  int32_t Run(CEPUB_ModuleService* service, const CKL_ByteString& name);

  CReader_App* app_;
};

#endif  // EPUB_MODULE_CEPUB_COMMANDFILTER_H_
