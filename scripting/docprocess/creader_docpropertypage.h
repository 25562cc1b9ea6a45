// A page of the document properties dialog this module adds: a modeless
// dialog made from a template of the module's pack inside the dialog's tab
// control. OK and Cancel belong to the properties dialog, so a page's own
// do nothing; the dialog calls Apply on each page.
#ifndef SCRIPTING_DOCPROCESS_CREADER_DOCPROPERTYPAGE_H_
#define SCRIPTING_DOCPROCESS_CREADER_DOCPROPERTYPAGE_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

class CReader_App;

class CReader_DocPropertyPage : public FwDialog {
 public:
  CReader_DocPropertyPage(const CReader_DocPropertyPage&) = delete;
  CReader_DocPropertyPage& operator=(const CReader_DocPropertyPage&) = delete;

  // The page's window under the parent, made from the page's template when
  // it has none; null when it could not be made.
  HWND Create(HWND parent);

 protected:
  // Borrowed: the application outlives the page.
  CReader_DocPropertyPage(CReader_App* app, uint32_t template_id)
      : app_(app), template_id_(template_id) {}

  void OnOK() override {}
  void OnCancel() override {}

  CReader_App* app_;

 private:
  uint32_t template_id_;
};

#endif  // SCRIPTING_DOCPROCESS_CREADER_DOCPROPERTYPAGE_H_
