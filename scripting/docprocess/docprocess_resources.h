// The document-processing module's resource pack and the texts, templates
// and pictures its dialogs and pages take from it. Texts and dialog texts go
// through the application, so an active language file replaces them.
#ifndef SCRIPTING_DOCPROCESS_DOCPROCESS_RESOURCES_H_
#define SCRIPTING_DOCPROCESS_DOCPROCESS_RESOURCES_H_

#include <cstdint>
#include <span>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

namespace plat {
class ResourcePack;
}
class CReader_App;

enum DocProcess_TextId : uint32_t {
  kDocTextJavaScriptName = 20507,
  kDocTextCreateCaption = 20508,
  kDocTextEditCaption = 20509,
  kDocTextDeleteCaption = 20510,
  kDocTextJavaScriptTip = 20511,
  kDocTextJavaScriptTitle = 20512,
  kDocTextCompareTip = 20623,
  kDocTextForms = 20642,
  kDocTextCompareTitle = 20669,
  kDocTextPageModes = 20677,
  kDocTextPageLayouts = 20678,
  kDocTextZooms = 20679,
  kDocTextInitialViewUndo = 20680,
  kDocTextInitialViewTitle = 20681,
  kDocTextDescriptionUndo = 20729,
  kDocTextDescriptionTitle = 20732,
  kDocTextTransitionTitle = 20733,
  kDocTextTransitionTip = 20737,
  kDocTextActionsTip = 20745,
  kDocTextActionsTitle = 20746,
  kDocTextWillSave = 20747,
  kDocTextWillClose = 20748,
  kDocTextDidSave = 20749,
  kDocTextWillPrint = 20750,
  kDocTextDidPrint = 20751,
  kDocTextTransitionButton = 20759,
  kDocTextAddAction = 20762,
  kDocTextEditAction = 20763,
};

enum DocProcess_ImageId : uint32_t {
  kDocImageLarge = 20755,
  kDocImageMedium = 20554,
  kDocImageSmall = 20553,
};

// Borrowed: lives for the process.
const plat::ResourcePack& DocProcessResources();

// The text of the id: the active language file's, else the pack's.
CKL_WideString Reader_LoadDocProcessString(CReader_App* app, uint32_t id);
// The caption and control texts of a dialog or page made from the
// template; nothing without an application.
void Reader_ApplyDocProcessDialogTexts(CReader_App* app, HWND window, uint32_t template_id);
// The program's theme on a dialog or page, when the UI manager has one.
void Reader_ApplyDocProcessTheme(CReader_App* app, HWND window);
// The template's bytes in the pack; empty when it is missing. Borrowed:
// valid for the process.
std::span<const uint8_t> Reader_DocProcessTemplate(uint32_t template_id);
// The picture of the id as the application loads pack images; owned by the
// caller (null when missing).
class CKL_Bitmap;
CKL_Bitmap* Reader_LoadDocProcessImage(CReader_App* app, uint32_t id);

#endif  // SCRIPTING_DOCPROCESS_DOCPROCESS_RESOURCES_H_
