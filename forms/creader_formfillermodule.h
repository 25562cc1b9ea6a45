// CReader_FormFillerModule: the "FormFiller" module. It makes the form
// filler and registers it with the forms module's service (which hands it
// to the widget annotation handler), with the application as page-view
// listener, with the undo manager as listener, and with the application as
// the selection handler "FormFiller".
#ifndef FORMS_CREADER_FORMFILLERMODULE_H_
#define FORMS_CREADER_FORMFILLERMODULE_H_

#include <memory>

#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_FormFiller;

class CReader_FormFillerModule final : public CReader_Module {
 public:
  // Registers the form filler where the module's comment says; a missing
  // forms module or undo manager is skipped.
  CReader_FormFillerModule(HINSTANCE instance, CReader_App* app);
  // Unregisters the page-view listener and the selection handler, then
  // deletes the form filler.
  ~CReader_FormFillerModule() override;
  CReader_FormFillerModule(const CReader_FormFillerModule&) = delete;
  CReader_FormFillerModule& operator=(const CReader_FormFillerModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("FormFiller"); }

  // Borrowed: valid while the module lives.
  CReader_FormFiller* GetFormFiller() const { return filler_.get(); }

 private:
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_FormFiller> filler_;
};

// The factory of the module table; null when out of memory.
CReader_Module* Reader_CreateFormFillerModule(HINSTANCE instance, CReader_App* app);

#endif  // FORMS_CREADER_FORMFILLERMODULE_H_
