#include "media/screen/creader_mediaactionrunner.h"

#include <algorithm>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_uimanager.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_document.h"
#include "media/core/media_strings.h"
#include "media/players/creader_player.h"
#include "media/screen/creader_mediatrustdlg.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenplayertable.h"
#include "media/screen/media_soundplay.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/framework/fw_wnd.h"

namespace media_action {

// Content extraction, either kind.
constexpr uint32_t kPermissionExtractAccessible = 0x200;
constexpr uint32_t kPermissionExtract = 0x10;
enum : int { kOperationStop = 1, kOperationPause = 2, kOperationResume = 3 };

}  // namespace media_action

void CReader_MediaActionRunner::ShowMessage(const CKL_WideString& text) const {
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->MessageBox(text, 0, CKL_WideString(), nullptr, 0, nullptr);
}

int32_t CReader_MediaActionRunner::DoRendition(const CPDF_Action& action,
                                               CReader_Document* document, CReader_DocView* view) {
  using namespace media_action;
  CReader_MediaModule* module = Reader_GetMediaModule(app_, nullptr);
  if (!module || !document || !module->CanPlayMedia(document)) return 0;
  if (!document->CheckPermission(kPermissionExtractAccessible) &&
      !document->CheckPermission(kPermissionExtract))
    return 0;
  CPDF_Dictionary* annot_dict = action.GetAnnot();
  CReader_PageView* page_view = annot_dict && view ? Media_FindPageView(view, annot_dict) : nullptr;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return 0;
  if (!page->IsParsed()) page->ParseContent();
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(page->FindAnnotByDict(annot_dict));
  if (!screen) return 0;

  switch (action.GetOperationType()) {
    case kOperationStop:
      screen->ReleaseAllPlayers();
      return 1;
    case kOperationPause:
      screen->PauseAll();
      return 1;
    case kOperationResume:
      screen->ResumeAll();
      return 1;
    default:
      break;
  }

  int32_t choice = module->GetPlayChoice(document);
  if (choice == 0) {
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    CReader_MediaTrustDlg dialog(app_, frame ? FwWnd::FromHandle(frame) : nullptr);
    choice = dialog.DoModal() == IDOK ? 1 : -1;
    if (dialog.IsRemembered()) module->SetPlayChoice(document, choice);
  }
  if (choice == -1) return 0;

  CPDF_Dictionary* action_dict = action.GetDict();
  CKL_WideString media_path;
  bool temp_file = false;
  CReader_Player* existing =
      screen->GetPlayer(page_view, action_dict, media_path, temp_file, false, 0, nullptr, 0);

  CReader_ScreenPlayerTable table;
  const bool restricted = Media_BuildPlayerTable(action.GetRendition(0), table);
  if (existing) {
    existing->Play(media_path, 0);
    return 1;
  }

  const int32_t count = screen->CountUsablePlayers(action_dict);
  for (int32_t i = 0; i < count; ++i) {
    module->SetLastError(0);
    temp_file = true;
    media_path = CKL_WideString();
    CReader_Player* player =
        screen->GetPlayer(page_view, action_dict, media_path, temp_file, true, i,
                          restricted ? &table : nullptr, restricted ? table.mode : 0);
    if (const int32_t code = module->TakeLastError()) {
      if (code == CReader_MediaModule::kErrorFileNotFound)
        ShowMessage(Media_FormatString(app_, kMediaStringFileNotFound, media_path));
      else if (code == CReader_MediaModule::kErrorNoPlayer)
        ShowMessage(Media_LoadString(app_, kMediaStringNoPlayer));
      else
        ShowMessage(Media_LoadString(app_, kMediaStringUnknownError));
      return 0;
    }
    if (!media_path.IsEmpty() && temp_file) module->AddTempFile(media_path);
    if (player && player->Play(media_path, 0)) {
      std::vector<CReader_Annot*>& playing = module->GetPlayingScreens();
      if (std::find(playing.begin(), playing.end(), screen) == playing.end())
        playing.push_back(screen);
      return 1;
    }
    screen->RemovePlayer(player);
  }
  ShowMessage(Media_LoadString(app_, kMediaStringNoPlayerForView));
  return 0;
}

int32_t CReader_MediaActionRunner::DoSound(const CPDF_Action& action, CReader_Document* document,
                                           CReader_DocView* view) {
  CReader_MediaModule* module = Reader_GetMediaModule(app_, nullptr);
  if (!module || !document || !module->CanPlayMedia(document)) return 0;
  CPDF_Dictionary* dict = action.GetDict();
  const CPDF_Stream* sound = dict ? dict->GetStream("Sound") : nullptr;
  if (!sound) return 0;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  const Media_SoundResult result = Media_PlaySound(
      *module, document, Media_FindSoundMap(module->GetSoundActionPlayers(), document), dict, sound,
      page_view ? page_view->GetWindowHandle() : nullptr);
  return result == Media_SoundResult::kPlaying ? 1 : 0;
}
