// Categories 19, 21, 22, 25 and 30: a plug-in's own tools, its texts
// translated from language files beside its module, progress windows,
// message bars at the top of a frame, system cursors, the program's message
// box and the dialog theme. Entries that need the application answer 0,
// null or nothing while there is none.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/chrome/creader_progresswnd.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_modulelanguage.h"
#include "app/core/config/reader_language.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/win/win.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app_ui {

using namespace hft_app_support;

using hft_objects::Host;
using hft_objects::ToHandle;

CReader_ModuleLanguage* Language(HFT_Localization handle) {
  return Host<CReader_ModuleLanguage>(handle);
}

CReader_WindowProgress* Progress(HFT_Progress handle) {
  return Host<CReader_WindowProgress>(handle);
}

// The progress window while it still exists; the system may have closed
// it under the plug-in.
CReader_ProgressWnd* LiveWindow(HFT_Progress handle) {
  CReader_WindowProgress* progress = Progress(handle);
  CReader_ProgressWnd* window = progress ? progress->GetWindow() : nullptr;
  return window && IsWindow(window->GetSafeHwnd()) ? window : nullptr;
}

// The bars the plug-ins made, so 25/1 frees only a bar of this list.
std::vector<CReader_KitMessageBar*>& Bars() {
  static std::vector<CReader_KitMessageBar*> bars;
  return bars;
}

CReader_KitMessageBar* Bar(HFT_MessageBar handle) {
  auto* bar = Host<CReader_KitMessageBar>(handle);
  const auto& bars = Bars();
  return std::find(bars.begin(), bars.end(), bar) != bars.end() ? bar : nullptr;
}

CKL_WideString TextOf(HFT_WideString* text) {
  return text && *text ? hft_objects::Wide(*text) : CKL_WideString();
}

}  // namespace hft_app_ui

using namespace hft_app_ui;

// Category 19.

HFT_Tool HFT_Tool_New(const char* name, const Reader_PluginToolRecord* record) {
  CReader_App* app = App();
  if (!app || !name) return nullptr;
  return ToHandle<HFT_Tool>(Reader_CreatePluginTool(app, name, record));
}

void HFT_Tool_Destroy(HFT_Tool tool) { delete Host<CReader_Tool>(tool); }

void HFT_Tool_GetName(HFT_Tool tool, HFT_ByteString* out) {
  if (!tool || !out || !*out) return;
  hft_objects::BytesOut(out) = Host<CReader_Tool>(tool)->GetName();
}

// Category 21.

HFT_Localization HFT_Localization_New(void* module) {
  return ToHandle<HFT_Localization>(
      hft_objects::New<CReader_ModuleLanguage>(static_cast<HMODULE>(module)));
}

void HFT_Localization_Destroy(HFT_Localization localization) {
  hft_objects::Delete(Language(localization));
}

void HFT_Localization_SetLanguage(HFT_Localization localization, int32_t languageId) {
  if (!localization) return;
  Language(localization)->SelectLanguage(static_cast<KL_UINT16>(languageId & 0xFFFF));
}

int32_t HFT_Localization_GetLanguage(void) {
  // The built-in English answers as the table's English, so a plug-in
  // that passes it to 21/2 keeps its own texts.
  const KL_UINT16 id = Reader_UILanguageId();
  return id < 49002 ? kReaderEnglishFileLanguage : id;
}

void HFT_Localization_TranslateMenu(HFT_Localization localization, void* menu,
                                    const char16_t* idOrName) {
  if (!localization || !menu) return;
  Language(localization)->TranslateMenu(static_cast<HMENU>(menu), idOrName);
}

void HFT_Localization_TranslateDialog(HFT_Localization localization, void* window,
                                      const char16_t* idOrName) {
  if (!localization || !window) return;
  Language(localization)->TranslateDialog(static_cast<HWND>(window), idOrName);
}

uint32_t HFT_Localization_LoadString(HFT_Localization localization, int32_t id, char16_t* buffer,
                                     uint32_t bufferBytes) {
  if (!localization) return 0;
  CKL_WideString text;
  Language(localization)->LoadString(text, static_cast<UINT>(id));
  const uint32_t bytes = static_cast<uint32_t>(text.GetLength()) * sizeof(char16_t);
  // No terminating zero: the caller sized the buffer from the first call.
  if (buffer && bufferBytes >= bytes && bytes)
    std::memcpy(buffer, static_cast<const char16_t*>(text), bytes);
  return bytes;
}

// Category 22.

HFT_Progress HFT_Progress_New(void* owner) {
  CReader_UIManager* ui = UI();
  if (!ui) return nullptr;
  CReader_Progress* progress = ui->CreateProgress(static_cast<HWND>(owner), 0);
  return ToHandle<HFT_Progress>(static_cast<CReader_WindowProgress*>(progress));
}

void HFT_Progress_SetText(HFT_Progress progress, const char16_t* text) {
  if (LiveWindow(progress)) Progress(progress)->SetText(CKL_WideString(text ? text : u""));
}

int32_t HFT_Progress_SetRange(HFT_Progress progress, int32_t low, int32_t high) {
  if (!LiveWindow(progress)) return 0;
  Progress(progress)->SetRange(low, high);
  return 1;
}

int32_t HFT_Progress_SetPos(HFT_Progress progress, int32_t position) {
  if (!LiveWindow(progress)) return 0;
  Progress(progress)->SetPos(position);
  return position;
}

void HFT_Progress_PumpMessages(HFT_Progress progress) {
  if (LiveWindow(progress)) Progress(progress)->PumpMessages();
}

KL_BOOL HFT_Progress_IsCancelled(HFT_Progress progress) {
  return progress ? Progress(progress)->IsCancelled() : 0;
}

int32_t HFT_Progress_GetPos(HFT_Progress progress) {
  CReader_ProgressWnd* window = LiveWindow(progress);
  return window ? window->GetPos() : 0;
}

void HFT_Progress_Destroy(HFT_Progress progress) {
  if (!progress) return;
  // The window's end enables its owner again.
  if (CReader_UIManager* ui = UI())
    ui->DeleteProgress(Progress(progress));
  else
    delete Progress(progress);
}

// Category 25. The kit's style, alignment and button state values go to
// the caption bar as they are; values it does not know it ignores.

HFT_MessageBar HFT_MessageBar_New(int32_t style, void* frame, int32_t iconKind) {
  CReader_UIManager* ui = UI();
  if (!ui || !frame) return nullptr;
  // The kit's bar style has no counterpart on the caption bar, which
  // always docks at the top of its frame.
  (void)style;
  // Value 1: the bar has the close button (with its tooltip).
  CReader_MessageBar* bar = ui->CreateMessageBar(static_cast<HWND>(frame), iconKind, 1);
  if (!bar) return nullptr;
  auto* kit_bar = static_cast<CReader_KitMessageBar*>(bar);
  Bars().push_back(kit_bar);
  return ToHandle<HFT_MessageBar>(kit_bar);
}

void HFT_MessageBar_Destroy(HFT_MessageBar handle) {
  CReader_KitMessageBar* bar = Bar(handle);
  if (!bar) return;
  auto& bars = Bars();
  bars.erase(std::find(bars.begin(), bars.end(), bar));
  bar->Close();
  if (CReader_UIManager* ui = UI())
    ui->DestroyMessageBar(bar);
  else
    delete bar;
}

KL_BOOL HFT_MessageBar_Show(HFT_MessageBar handle, KL_BOOL show) {
  CReader_KitMessageBar* bar = Bar(handle);
  if (!bar) return 0;
  bar->Show(show ? 1 : 0, 0, 0);
  return 1;
}

KL_BOOL HFT_MessageBar_IsVisible(HFT_MessageBar handle) {
  CReader_KitMessageBar* bar = Bar(handle);
  return bar ? bar->IsVisible() : 0;
}

void HFT_MessageBar_SetText(HFT_MessageBar handle, HFT_WideString* text, int32_t alignment) {
  if (CReader_KitMessageBar* bar = Bar(handle)) bar->SetText(TextOf(text), alignment, 0);
}

void HFT_MessageBar_SetImage(HFT_MessageBar handle, HFT_Bitmap bitmap, int32_t alignment,
                             KL_BOOL value3) {
  CReader_KitMessageBar* bar = Bar(handle);
  if (!bar || !bitmap) return;
  bar->SetBitmap(Host<CKL_DIBSource>(bitmap), 0, 0, alignment, value3);
}

void HFT_MessageBar_SetButton(HFT_MessageBar handle, HFT_WideString* label, int32_t alignment) {
  if (CReader_KitMessageBar* bar = Bar(handle)) bar->AddButton(TextOf(label), 0, alignment, 0);
}

void HFT_MessageBar_SetValue(HFT_MessageBar handle, int32_t value) {
  if (CReader_KitMessageBar* bar = Bar(handle)) bar->SetValue(value);
}

void HFT_MessageBar_SetButtonToolTip(HFT_MessageBar handle, HFT_WideString* text) {
  if (CReader_KitMessageBar* bar = Bar(handle)) bar->SetButtonTooltip(TextOf(text));
}

void HFT_MessageBar_EnableButton(HFT_MessageBar handle, KL_BOOL enable) {
  CReader_KitMessageBar* bar = Bar(handle);
  if (KitCaptionBar* kit = bar ? bar->GetKitBar() : nullptr)
    kit->EnableButton(enable ? TRUE : FALSE);
}

void HFT_MessageBar_SetButtonPressed(HFT_MessageBar handle, KL_BOOL pressed) {
  CReader_KitMessageBar* bar = Bar(handle);
  if (KitCaptionBar* kit = bar ? bar->GetKitBar() : nullptr)
    kit->SetButtonPressed(pressed ? TRUE : FALSE);
}

void HFT_MessageBar_SetValue2(HFT_MessageBar handle, int32_t value) {
  if (CReader_KitMessageBar* bar = Bar(handle)) bar->SetValueB(value);
}

// Category 30.

void* HFT_WindowUtility_LoadCursor(int32_t kind) {
  static const LPCWSTR kCursors[] = {IDC_ARROW,    IDC_CROSS,  IDC_HELP,     IDC_SIZEALL,
                                     IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE,
                                     IDC_UPARROW,  IDC_WAIT};
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kCursors))) return nullptr;
  return LoadCursorW(nullptr, kCursors[kind]);
}

void* HFT_WindowUtility_GetCursor(void) { return GetCursor(); }

void* HFT_WindowUtility_SetCursor(void* cursor) { return SetCursor(static_cast<HCURSOR>(cursor)); }

int32_t HFT_WindowUtility_MessageBox(const char16_t* text, int32_t flags, const char16_t* caption,
                                     HFT_MessageBoxCheck* check, void* owner) {
  CReader_UIManager* ui = UI();
  if (!ui) return 0;
  Reader_MessageBoxCheck copy;
  if (check) {
    copy.text = CKL_WideString(check->text ? check->text : u"");
    copy.flags = check->flags;
    copy.state = check->state;
  }
  const int32_t answer =
      ui->MessageBox(CKL_WideString(text ? text : u""), static_cast<uint32_t>(flags),
                     CKL_WideString(caption ? caption : u""), check ? &copy : nullptr, 0,
                     static_cast<HWND>(owner));
  if (check) check->state = copy.state;
  return answer;
}

int32_t HFT_WindowUtility_ThemeDialog(void* dialog) {
  CReader_UIManager* ui = UI();
  return ui ? ui->GetThemeHook()->ApplyTheme(static_cast<HWND>(dialog)) : 0;
}
