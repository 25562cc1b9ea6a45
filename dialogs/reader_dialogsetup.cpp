#include "dialogs/reader_dialogsetup.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"

void Reader_SetUpDialog(HWND dialog, UINT template_id) {
  Reader_TranslateDialog(dialog, MAKEINTRESOURCEW(template_id));
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui) ui->GetThemeHook()->ApplyTheme(dialog);
}

int32_t Reader_DialogMessage(HWND owner, const CKL_WideString& text, UINT style) {
  CReader_App* app = Reader_GetApp();
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr) {
    return ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, owner);
  }
  return MessageBoxW(owner, text, u"", style);
}
