// The "RichMedia" module's texts, cursors, menu and player template, read
// from its own resource pack (a language file's translation wins), and the
// pack itself, opened for each use and released at once.
#ifndef MEDIA_RICHMEDIA_RICHMEDIA_STRINGS_H_
#define MEDIA_RICHMEDIA_RICHMEDIA_STRINGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_ResourcePack;

// Ids of the pack.
enum : uint32_t {
  kRichMediaStringKind = 28751,
  kRichMediaStringToolHint = 28752,
  kRichMediaStringToolTitle = 28753,
  kRichMediaStringToolMenu = 28754,
  kRichMediaStringClickToActivate = 28755,
  kRichMediaStringSiteQuestion = 28756,  // one "%s": the site
  kRichMediaStringSecurityWarning = 28757,
  kRichMediaStringNoPlayer = 28766,
  kRichMediaCursorHand = 28760,
  kRichMediaCursorCross = 28761,
  kRichMediaDialogPlayer = 28762,
  kRichMediaMenuContext = 28763,
  kRichMediaCommandEnable = 28764,
  kRichMediaCommandFullScreen = 28765,
};

// A provider over the module's compiled pack for one task; released with
// the scope. pack is null when it cannot be made.
class CReader_RichMediaPackScope {
 public:
  CReader_RichMediaPackScope();
  ~CReader_RichMediaPackScope();
  CReader_RichMediaPackScope(const CReader_RichMediaPackScope&) = delete;
  CReader_RichMediaPackScope& operator=(const CReader_RichMediaPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

// The text of the id, the active language's first; empty without
// application or pack.
CKL_WideString RichMedia_LoadString(CReader_App* app, uint32_t id);
// The text of format_id with its one "%s" replaced by value, inserted as
// text so that neither a translation nor the document's value reaches a
// printf-style formatter.
CKL_WideString RichMedia_FormatString(CReader_App* app, uint32_t format_id,
                                      const CKL_WideString& value);
// An owned cursor of the pack (DestroyCursor), or null.
HCURSOR RichMedia_LoadCursor(uint32_t id);
// A copy of the dialog template of the id; empty when it is missing.
std::vector<uint8_t> RichMedia_LoadDialogTemplate(uint32_t id);
// The translation of the dialog from the active language, then the
// interface's dialog theme.
void RichMedia_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id);

#endif  // MEDIA_RICHMEDIA_RICHMEDIA_STRINGS_H_
