#include "media/pages/media_pagedialogs.h"

#include "app/objects/application/creader_app.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_addrenditionfiledlg.h"
#include "media/screen/cma_addrenditionurldlg.h"
#include "media/screen/cma_changeposterdlg.h"
#include "media/screen/cma_copyrenditiondlg.h"
#include "media/screen/cma_imageplacementdlg.h"
#include "media/screen/cma_messagedlg.h"
#include "platform/win/win.h"

bool Media_ChoosePoster(CReader_App* app, CKL_WideString* file) {
  HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
  CMA_ChangePosterDlg dialog(app, frame ? FwWnd::FromHandle(frame) : nullptr);
  if (dialog.DoModal() != IDOK) return false;
  if (file)
    *file = dialog.GetChoice() == CMA_ChangePosterDlg::kPosterFromFile ? dialog.GetPath()
                                                                       : CKL_WideString();
  return true;
}

bool Media_ChooseImagePlacement(CReader_App* app, FwWnd* parent, Media_ImagePlacement* placement) {
  if (!placement) return false;
  CMA_ImagePlacementDlg dialog(app, parent);
  dialog.proportional = placement->proportional ? 1 : 0;
  dialog.fit_bounds = placement->fit_bounds ? 1 : 0;
  dialog.scale_method = placement->scale_method;
  dialog.horizontal = placement->x;
  dialog.vertical = placement->y;
  if (dialog.DoModal() != IDOK) return false;
  placement->proportional = dialog.proportional != 0;
  placement->fit_bounds = dialog.fit_bounds != 0;
  placement->scale_method = dialog.scale_method;
  placement->x = dialog.horizontal;
  placement->y = dialog.vertical;
  return true;
}

bool Media_ChooseRenditionFile(CReader_App* app, FwWnd* parent, Media_RenditionSource* source) {
  if (!source) return false;
  CMA_AddRenditionFileDlg dialog(app, parent);
  dialog.SetLocation(source->location);
  if (dialog.DoModal() != IDOK) return false;
  source->location = dialog.GetLocation();
  source->content_type = dialog.GetContentType().UTF8Encode();
  source->embed = dialog.GetEmbed();
  return true;
}

bool Media_ChooseRenditionURL(CReader_App* app, FwWnd* parent, Media_RenditionSource* source) {
  if (!source) return false;
  CMA_AddRenditionURLDlg dialog(app, parent);
  if (dialog.DoModal() != IDOK) return false;
  source->location = dialog.GetURL();
  source->content_type = dialog.GetContentType().UTF8Encode();
  source->embed = false;
  return true;
}

bool Media_ChooseRenditionToCopy(CReader_App* app, FwWnd* parent, CPDF_Dictionary** rendition) {
  CMA_CopyRenditionDlg dialog(app, parent);
  if (dialog.DoModal() != IDOK) return false;
  if (rendition) *rendition = dialog.GetRendition();
  return true;
}

void Media_ShowMessage(CReader_App* app, FwWnd* parent, uint32_t text_id) {
  CMA_MessageDlg dialog(Media_LoadString(app, text_id), app, parent);
  dialog.DoModal();
}
