// The dialog service's own resource pack (compiled into the program) and
// what every dialog of the service does with it: its template bound in
// memory, its texts translated by the active language, the theme applied.
#ifndef DIALOGS_READER_GLOBALWNDPACK_H_
#define DIALOGS_READER_GLOBALWNDPACK_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class IReader_ResourceData;

// Borrowed: the pack's data, which lives as long as the program.
IReader_ResourceData* Reader_GlobalWndResData();

// A string of the pack, the active language file's text first; empty when
// the pack cannot be opened or lacks it. app may be null (the pack's own
// text then).
CKL_WideString GlobalWnd_LoadString(CReader_App* app, uint32_t id);

// A copy of a dialog template of the pack; empty when it lacks it.
std::vector<uint8_t> GlobalWnd_CopyDialogTemplate(uint32_t id);

// A modal or modeless dialog over a template of the pack.
class CReader_GlobalWndDialog : public FwDialog {
 public:
  // app is borrowed and may be null (no translation, no theme).
  CReader_GlobalWndDialog(CReader_App* app, uint32_t template_id, FwWnd* parent);

  // -1 when the pack lacks the template.
  INT_PTR DoModal() override;
  // Modeless, owned by owner; FALSE when the template is missing.
  BOOL CreateModeless(FwWnd* owner);
  uint32_t GetTemplateId() const { return template_id_; }

 protected:
  // The base initialisation, the translation and the theme.
  BOOL OnInitDialog() override;
  CKL_WideString LoadText(uint32_t id) const { return GlobalWnd_LoadString(app_, id); }

  CReader_App* app_;

 private:
  uint32_t template_id_;
  std::vector<uint8_t> template_;
};

#endif  // DIALOGS_READER_GLOBALWNDPACK_H_
