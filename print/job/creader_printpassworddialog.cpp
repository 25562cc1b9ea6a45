#include "print/job/creader_printpassworddialog.h"

#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/system/win_constants.h"
#include "print/job/creader_printdocument.h"
#include "printing_ids.h"

CReader_PrintPasswordDialog::CReader_PrintPasswordDialog(FwWnd* parent) : parent_(parent) {}

CReader_PrintPasswordDialog::~CReader_PrintPasswordDialog() = default;

INT_PTR CReader_PrintPasswordDialog::DoModal() {
  // The template is borrowed from the package, which stays open for the run.
  CReader_CompiledResData data(printing_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return -1;
  INT_PTR result = -1;
  if (const DLGTEMPLATE* bound = pack->InitModalDialog(this, kTemplateId, parent_)) {
    result = FwDialog::DoModal();
    pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  }
  pack->Release();
  return result;
}

void CReader_PrintPasswordDialog::DoDataExchange(FwDataExchange* dx) {
  DDX_Text(dx, kPasswordEdit, password);
}

BOOL CReader_PrintPasswordDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  return TRUE;
}

bool Print_AskPassword(CKL_WideString* password) {
  CReader_PrintPasswordDialog dialog;
  if (dialog.DoModal() != IDOK) return false;
  *password = dialog.password;
  return true;
}
