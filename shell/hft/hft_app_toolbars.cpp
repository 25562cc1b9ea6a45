// Categories 23 and 24: tool buttons and toolbars a plug-in adds to the
// main window, over the object model's buttons and toolbars. Buttons with
// a control window (edit and combo boxes the host made) refuse the
// changing entries with 0.
#include <algorithm>
#include <map>

#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app_toolbars {

using namespace hft_app_support;

using hft_objects::Host;
using hft_objects::ToHandle;

CReader_ToolButton* Button(HFT_ToolButton handle) { return Host<CReader_ToolButton>(handle); }
CReader_Toolbar* Toolbar(HFT_Toolbar handle) { return Host<CReader_Toolbar>(handle); }

// What a plug-in gave a button beyond the object model's fields.
struct ButtonExtras {
  HFT_Bitmap image = nullptr;
  HFT_Menu menu = nullptr;
  int32_t state = 0;
};

std::map<const CReader_ToolButton*, ButtonExtras>& Extras() {
  static std::map<const CReader_ToolButton*, ButtonExtras> extras;
  return extras;
}

// Buttons of the host's edit and combo boxes.
bool HasControl(CReader_ToolButton* button) { return button->IsEditBox() || button->IsComboBox(); }

bool Guarded(HFT_ToolButton handle) { return !handle || HasControl(Button(handle)); }

bool Holds(CReader_Toolbar* toolbar, CReader_ToolButton* button) {
  for (int32_t i = 0; i < toolbar->GetButtonCount(); ++i)
    if (toolbar->GetButton(i) == button) return true;
  return false;
}

CKL_WideString BarText(const char16_t* text) { return CKL_WideString(text ? text : u""); }

// A button off every toolbar keeps its face in the shared image list, which
// a toolbar with a list of its own never draws from: a copy of the face
// waits with the button for the toolbar that takes it.
void KeepFaceForToolbar(CReader_ToolButton* button, const CKL_DIBSource* face) {
  if (!button->GetToolbar() && face) button->KeepPendingImage(face->CloneConvert(KL_DIB_Argb));
}

// 24/0 and 24/1: a toolbar of a name no toolbar has (ASCII case ignored),
// with its bar window in the main frame, or nothing at all.
CReader_Toolbar* MakeToolbar(const char* name, const char16_t* title, bool tabbed) {
  CReader_UIManager* ui = UI();
  IReader_FrameHost* host = Frame();
  HWND main = host ? host->GetMainFrameWindow() : nullptr;
  if (!ui || !name || !main) return nullptr;
  const CKL_ByteString wanted(name);
  if (ui->FindToolbar(wanted, nullptr)) return nullptr;
  CReader_Toolbar* toolbar = ui->CreateToolbar(wanted, BarText(title), nullptr, 1);
  if (!toolbar) return nullptr;
  // The kit's style 8192 is the style of the program's found toolbars.
  if (!tabbed) toolbar->SetKitStyle(kReaderFoundToolbarKitStyle);
  if (tabbed) toolbar->SetFrameManaged();
  if (!toolbar->Create(FwWnd::FromHandlePermanent(main), 1)) {
    ui->DestroyToolbar(toolbar);
    return nullptr;
  }
  if (!tabbed) ui->DockToolbar(toolbar);
  return toolbar;
}

// The toolbar's first button with the command id of button.
CReader_ToolButton* SameCommand(CReader_Toolbar* toolbar, CReader_ToolButton* button,
                                bool without_control) {
  for (int32_t i = 0; i < toolbar->GetButtonCount(); ++i) {
    CReader_ToolButton* candidate = toolbar->GetButton(i);
    if (without_control && HasControl(candidate)) continue;
    if (candidate->GetCommandId() == button->GetCommandId()) return candidate;
  }
  return nullptr;
}

KL_BOOL ShowKitButton(HFT_Toolbar handle, HFT_ToolButton button, bool show) {
  if (!handle || !button) return 0;
  CReader_Toolbar* toolbar = Toolbar(handle);
  CReader_ToolButton* found = SameCommand(toolbar, Button(button), false);
  if (!found) return 0;
  found->SetButtonVisible(show ? 1 : 0);
  toolbar->UpdateSeparators();
  return 1;
}

}  // namespace hft_app_toolbars

using namespace hft_app_toolbars;

// Category 23.

HFT_ToolButton HFT_ToolButton_New(const char* name, HFT_Bitmap image) {
  CReader_UIManager* ui = UI();
  if (!ui) return nullptr;
  auto* button = new CReader_ToolButton;
  button->SetName(CKL_ByteString(name ? name : ""));
  // The UI manager's allocator: the next free id from 46000, so a button
  // never shares its command with a menu item or an earlier button.
  const int32_t id = Reader_AllocCommandId();
  button->SetCommandId(id);
  button->SetButtonId(id);
  button->SetOwnCommandId(id);
  button->SetBuiltIn(0);
  if (image) {
    Extras()[button].image = image;
    if (button->SetIcons(Host<CKL_DIBSource>(image), nullptr))
      KeepFaceForToolbar(button, Host<CKL_DIBSource>(image));
  }
  ui->AddToolButton(button, 1);
  return ToHandle<HFT_ToolButton>(button);
}

KL_BOOL HFT_ToolButton_Destroy(HFT_ToolButton handle) {
  CReader_ToolButton* button = Button(handle);
  if (!button) return 0;
  Extras().erase(button);
  if (CReader_UIManager* ui = UI()) ui->RemoveToolButtonFromList(button);
  CReader_Toolbar* toolbar = button->GetToolbar();
  if (toolbar && Holds(toolbar, button)) {
    toolbar->RemoveButton(button);
    return 1;
  }
  delete button;
  return 1;
}

KL_BOOL HFT_ToolButton_GetName(HFT_ToolButton button, HFT_ByteString* out) {
  if (!button || !out || !*out) return 0;
  hft_objects::BytesOut(out) = Button(button)->GetName();
  return !hft_objects::BytesOut(out).IsEmpty();
}

KL_BOOL HFT_ToolButton_GetLabel(HFT_ToolButton button, HFT_WideString* out) {
  if (!button || !out || !*out) return 0;
  hft_objects::WideOut(out) = Button(button)->GetLabel();
  return !hft_objects::WideOut(out).IsEmpty();
}

KL_BOOL HFT_ToolButton_SetLabel(HFT_ToolButton button, const char16_t* label) {
  if (Guarded(button)) return 0;
  Button(button)->SetLabel(BarText(label));
  return 1;
}

KL_BOOL HFT_ToolButton_SetTooltip(HFT_ToolButton button, const char16_t* tooltip) {
  if (Guarded(button)) return 0;
  Button(button)->SetTooltip(BarText(tooltip));
  return 1;
}

KL_BOOL HFT_ToolButton_SetImage(HFT_ToolButton handle, HFT_Bitmap bitmap, HFT_Bitmap smallBitmap) {
  if (Guarded(handle) || !bitmap) return 0;
  CReader_ToolButton* button = Button(handle);
  const auto* normal = Host<CKL_DIBSource>(bitmap);
  const auto* small = Host<CKL_DIBSource>(smallBitmap);
  const bool done = button->GetImageIndex() >= 0 ? button->ReplaceIcons(normal, small)
                                                 : button->SetIcons(normal, small);
  if (done) KeepFaceForToolbar(button, normal);
  return done ? 1 : 0;
}

HFT_Bitmap HFT_ToolButton_GetImage(HFT_ToolButton button) {
  auto found = Extras().find(Button(button));
  return found == Extras().end() ? nullptr : found->second.image;
}

KL_BOOL HFT_ToolButton_IsVisible(HFT_ToolButton handle) {
  CReader_ToolButton* button = Button(handle);
  if (!button || !button->GetToolbar() || !button->GetKitButton()) return 0;
  return button->IsButtonVisible();
}

KL_BOOL HFT_ToolButton_SetState(HFT_ToolButton button, int32_t value) {
  if (Guarded(button)) return 0;
  Extras()[Button(button)].state = value;
  return 1;
}

KL_BOOL HFT_ToolButton_SetEnableProc(HFT_ToolButton button, HFT_ToolButtonEnableProc proc) {
  if (!button) return 0;
  Button(button)->SetComputeEnabledProc(reinterpret_cast<Reader_ToolButtonProc>(proc));
  return 1;
}

KL_BOOL HFT_ToolButton_SetExecuteProc(HFT_ToolButton button, HFT_ToolButtonExecuteProc proc) {
  if (!button) return 0;
  // The button's command ignores the procedure's answer, so a procedure
  // without one is called through the same type (the plug-in interface's
  // calling convention returns in a register the caller then ignores).
  Button(button)->SetExecuteProc(
      reinterpret_cast<Reader_ToolButtonProc>(reinterpret_cast<void (*)()>(proc)));
  return 1;
}

KL_BOOL HFT_ToolButton_SetMenu(HFT_ToolButton handle, HFT_Menu menu) {
  if (Guarded(handle)) return 0;
  CReader_ToolButton* button = Button(handle);
  Extras()[button].menu = menu;
  button->MakeMenuButton(0);
  button->SetLabel(button->GetLabel());
  return 1;
}

KL_BOOL HFT_ToolButton_SetClientData(HFT_ToolButton button, void* data) {
  if (Guarded(button)) return 0;
  Button(button)->SetClientData(data, nullptr);
  return 1;
}

void* HFT_ToolButton_GetClientData(HFT_ToolButton button) {
  return button ? Button(button)->GetClientData() : nullptr;
}

intptr_t HFT_ToolButton_Execute(HFT_ToolButton handle) {
  CReader_ToolButton* button = Button(handle);
  if (!button || !button->HasComputeEnabledProc() || !button->ComputeEnabled()) return 0;
  return button->Execute();
}

KL_BOOL HFT_ToolButton_SetHandler(HFT_ToolButton handle, HFT_Toolbar toolbar) {
  if (Guarded(handle)) return 0;
  CReader_ToolButton* button = Button(handle);
  // A button on a toolbar keeps that toolbar, which holds it.
  if (!button->GetToolbar() || !Holds(button->GetToolbar(), button))
    button->SetToolbar(Toolbar(toolbar));
  return 1;
}

// Category 24.

HFT_Toolbar HFT_Toolbar_New(const char* name, const char16_t* title) {
  return ToHandle<HFT_Toolbar>(MakeToolbar(name, title, false));
}

HFT_Toolbar HFT_Toolbar_NewTabbed(const char* name, const char16_t* title) {
  return ToHandle<HFT_Toolbar>(MakeToolbar(name, title, true));
}

void HFT_Toolbar_Destroy(HFT_Toolbar toolbar) {
  CReader_UIManager* ui = UI();
  if (!ui || !toolbar) return;
  for (int32_t i = 0; i < Toolbar(toolbar)->GetButtonCount(); ++i)
    Extras().erase(Toolbar(toolbar)->GetButton(i));
  ui->DestroyToolbar(Toolbar(toolbar));
}

KL_BOOL HFT_Toolbar_GetName(HFT_Toolbar toolbar, HFT_ByteString* out) {
  if (!toolbar || !out || !*out) return 0;
  hft_objects::BytesOut(out) = Toolbar(toolbar)->GetName();
  return !hft_objects::BytesOut(out).IsEmpty();
}

int32_t HFT_Toolbar_GetButtonCount(HFT_Toolbar toolbar) {
  return toolbar ? Toolbar(toolbar)->GetButtonCount() : 0;
}

HFT_ToolButton HFT_Toolbar_GetButton(HFT_Toolbar toolbar, int32_t index) {
  return toolbar ? ToHandle<HFT_ToolButton>(Toolbar(toolbar)->GetButton(index)) : nullptr;
}

KL_BOOL HFT_Toolbar_GetTitle(HFT_Toolbar toolbar, HFT_WideString* out) {
  if (!toolbar || !out || !*out) return 0;
  hft_objects::WideOut(out) = Toolbar(toolbar)->GetTitle();
  return !hft_objects::WideOut(out).IsEmpty();
}

void HFT_Toolbar_SetTitle(HFT_Toolbar toolbar, const char16_t* title) {
  if (toolbar) Toolbar(toolbar)->SetTitle(BarText(title));
}

HFT_ToolButton HFT_Toolbar_FindButton(HFT_Toolbar toolbar, const char* name) {
  if (!toolbar || !name) return nullptr;
  CReader_Toolbar* bar = Toolbar(toolbar);
  for (int32_t i = 0; i < bar->GetButtonCount(); ++i)
    if (bar->GetButton(i)->GetName() == CKL_ByteString(name))
      return ToHandle<HFT_ToolButton>(bar->GetButton(i));
  return nullptr;
}

KL_BOOL HFT_Toolbar_InsertButton(HFT_Toolbar toolbar, HFT_ToolButton handle, int32_t index) {
  if (!toolbar || !handle) return 0;
  CReader_ToolButton* button = Button(handle);
  if (button->GetToolbar() && Holds(button->GetToolbar(), button)) return 0;
  // The toolbar enters the button in the UI manager's list again.
  CReader_UIManager* ui = UI();
  if (ui) ui->RemoveToolButtonFromList(button);
  if (!Toolbar(toolbar)->AddButtonInstance(button, index)) {
    if (ui) ui->AddToolButton(button, 1);
    return 0;
  }
  return 1;
}

KL_BOOL HFT_Toolbar_AddButton(HFT_Toolbar toolbar, HFT_ToolButton button) {
  return HFT_Toolbar_InsertButton(toolbar, button, -1);
}

KL_BOOL HFT_Toolbar_Show(HFT_Toolbar toolbar) {
  if (!toolbar) return 0;
  Toolbar(toolbar)->Show(1, 0);
  return 1;
}

KL_BOOL HFT_Toolbar_Hide(HFT_Toolbar toolbar) {
  if (!toolbar) return 0;
  Toolbar(toolbar)->Show(0, 0);
  return 1;
}

KL_BOOL HFT_Toolbar_HideButton(HFT_Toolbar toolbar, HFT_ToolButton button) {
  return ShowKitButton(toolbar, button, false);
}

KL_BOOL HFT_Toolbar_ShowButton(HFT_Toolbar toolbar, HFT_ToolButton button) {
  return ShowKitButton(toolbar, button, true);
}

int32_t HFT_Toolbar_RemoveButton(HFT_Toolbar toolbar, HFT_ToolButton button) {
  if (!toolbar || !button) return 0;
  CReader_ToolButton* found = SameCommand(Toolbar(toolbar), Button(button), true);
  if (!found) return 0;
  Extras().erase(found);
  Toolbar(toolbar)->RemoveButton(found);
  return 1;
}

void HFT_Toolbar_Redraw(HFT_Toolbar toolbar) {
  if (!toolbar) return;
  for (int32_t i = 0; i < Toolbar(toolbar)->GetButtonCount(); ++i)
    Toolbar(toolbar)->GetButton(i)->Invalidate();
}

void* HFT_Toolbar_GetBarWnd(HFT_Toolbar toolbar) {
  return toolbar ? Toolbar(toolbar)->GetBarHandle() : nullptr;
}

void HFT_Toolbar_SetText2(HFT_Toolbar toolbar, const char16_t* text) {
  if (toolbar) Toolbar(toolbar)->SetDisplayTitle(BarText(text));
}
