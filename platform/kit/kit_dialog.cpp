#include "platform/kit/kit_dialog.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/resources/resource_api.h"

const FwRuntimeClass KitDialog::kClass = FwRuntimeClassOf<KitDialog, FwDialog>("KitDialog");

KitDialog::KitDialog(UINT template_id, HMODULE module, FwWnd* parent)
    : module_(module), module_template_(template_id), module_parent_(parent) {}

INT_PTR KitDialog::DoModal() {
  if (module_template_) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(module_template_), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module_, found) : nullptr;
    const auto* bound = loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
    if (!bound || !InitModalIndirect(bound, module_parent_)) return -1;
    SetTemplateSource(module_, module_template_);
  }
  return FwDialog::DoModal();
}

void KitDialog::EnableVisualManagerStyle(BOOL look, BOOL frame) {
  Look().EnableVisualManagerStyle(look, frame);
}

void KitDialog::UpdateCaptionButtons() { Look().UpdateCaptionButtons(); }

HBRUSH KitDialog::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (!look_.IsVisualManagerStyle() ||
      (ctl_type != CTLCOLOR_DLG && ctl_type != CTLCOLOR_STATIC && ctl_type != CTLCOLOR_BTN))
    return FwDialog::OnCtlColor(dc, control, ctl_type);
  // Labels and buttons sit on the look's background.
  KitVisualManager* manager = KitVisualManager::GetInstance();
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, manager->GetDialogBackColor());
  return manager->GetDialogBackgroundBrush();
}

BOOL KitDialog::OnEraseBkgnd(HDC dc) {
  if (Look().OnEraseBackground(dc)) return TRUE;
  return FwDialog::OnEraseBkgnd(dc);
}

void KitDialog::OnNcPaint() {
  if (!Look().OnNcPaint()) FwDialog::OnNcPaint();
}
