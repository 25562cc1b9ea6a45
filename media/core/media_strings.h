// The media family's texts, pictures and dialog templates, read from the
// "MediaAnnot" module's own resource pack (a language file's translation
// wins), and the pack itself.
#ifndef MEDIA_CORE_MEDIA_STRINGS_H_
#define MEDIA_CORE_MEDIA_STRINGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_ResourcePack;
class FwDialog;
class FwWnd;

// Text ids of the pack (the texts the media family shows or composes).
enum : uint32_t {
  kMediaStringImageFilter = 24500,  // "All Image Files|...||"
  kMediaStringImageTip = 24501,
  kMediaStringImage = 24503,
  kMediaStringRotations = 24504,     // "0\n90\n180\n270"
  kMediaStringScaleWhen = 24505,     // "Always\nNever\n..."
  kMediaStringScaleHow = 24506,      // "Proportionally\nNon-Proportionally"
  kMediaStringBorderWidths = 24508,  // "Thin\nMedium\nThick\nNo border"
  kMediaStringBorderStyles = 24509,  // "Solid\nDashed"
  kMediaStringAppearance = 24510,
  kMediaStringSettings = 24511,
  kMediaStringMovieTip = 24514,
  kMediaStringMultimedia = 24516,
  // Open-file filters of the Add Multimedia dialog; each ends in "|", the
  // "All Files" one in "||".
  kMediaFilterBuiltIn = 24520,
  kMediaFilterReal = 24521,
  kMediaFilterWindowsMedia = 24522,
  kMediaFilterQuickTime = 24523,
  kMediaFilterFlash = 24524,
  kMediaFilterCommonBoth = 24525,
  kMediaFilterAllFiles = 24526,
  kMediaFilterCommon = 24532,
  kMediaFilterCommonQuickTime = 24533,
  // Content type lists, one type per line.
  kMediaStringTypesCommon = 24538,  // Flash, video and common audio
  kMediaStringTypesQuickTime = 24539,
  kMediaStringTypesAudio = 24540,
  kMediaStringTypesQuickTimeAudio = 24541,
  kMediaStringTypesRealAudio = 24542,
  kMediaStringTypesReal = 24543,
  kMediaStringUseFile = 24544,
  kMediaStringUseUrl = 24545,
  kMediaStringCopyRendition = 24546,
  kMediaStringRenditionSettings = 24547,
  kMediaStringTriggerEvents = 24548,  // ten lines
  kMediaStringTempAccess = 24549,
  kMediaStringKeepOpen = 24550,
  kMediaStringPlaybackLocations = 24551,
  kMediaStringResizeKinds = 24552,
  kMediaStringWindowPositions = 24553,
  kMediaStringRelativeTo = 24554,
  kMediaStringOffscreen = 24555,
  // Open-file filters of the rendition dialogs and pages.
  kMediaFilterRenditionCommon = 24556,
  kMediaFilterRenditionCommonBoth = 24557,
  kMediaFilterRenditionCommonQuickTime = 24558,
  kMediaFilterCommonReal = 24559,
  kMediaFilterRenditionCommonReal = 24560,
  kMediaFilterRenditionBuiltIn = 24561,
  kMediaFilterRenditionReal = 24562,
  kMediaFilterRenditionWindowsMedia = 24563,
  kMediaFilterRenditionQuickTime = 24564,
  kMediaStringName = 24595,
  kMediaStringStatus = 24596,
  kMediaStringWindowsMediaPlayer = 24657,
  kMediaStringBuiltInPlayer = 24658,
  kMediaStringFlashPlayer = 24659,
  kMediaStringRealPlayer = 24660,
  kMediaStringQuickTimePlayer = 24661,
  kMediaStringPlayerStatuses = 24662,  // "Required\nPreferred\nDisallowed"
  kMediaStringChooseType = 24671,
  kMediaStringFileNotSupported = 24677,
  kMediaStringCannotFindFile = 24679,  // "Can't Find the file " + path
  kMediaStringTypeNotSupported = 24680,
  kMediaStringEnterUrl = 24682,
  kMediaStringTypeRequired = 24683,
  kMediaStringSecurityRefused = 24684,
  kMediaStringKindNotSupported = 24688,
  kMediaStringUseAsUrl = 24689,
  kMediaStringMediaSettings = 24690,
  kMediaStringPlaybackSettings = 24691,
  kMediaStringPlaybackLocation = 24692,
  kMediaStringAddImage = 24696,
  kMediaStringAddMultimedia = 24697,
  // Undo captions 24698-24727.
  kMediaStringAddRendition = 24698,
  kMediaStringEditRendition = 24699,
  kMediaStringMoveRendition = 24700,
  kMediaStringRemoveRendition = 24701,
  kMediaStringChangeBorderWidth = 24702,
  kMediaStringChangeBorderStyle = 24703,
  kMediaStringChangeBorderColor = 24704,
  kMediaStringChangeVisible = 24705,
  kMediaStringChangeAltText = 24706,
  kMediaStringChangeTitle = 24707,
  kMediaStringCreateImage = 24708,
  kMediaStringCreateMultimedia = 24709,
  kMediaStringChangeSoundIcon = 24710,
  kMediaStringChangeSoundColor = 24711,
  kMediaStringChangeSoundOpacity = 24712,
  kMediaStringMoveImage = 24713,
  kMediaStringMoveMultimedia = 24714,
  kMediaStringResizeImage = 24715,
  kMediaStringResizeMultimedia = 24716,
  kMediaStringChangePoster = 24717,
  kMediaStringChangeImage = 24718,
  kMediaStringChangeImageOpacity = 24719,
  kMediaStringRotateImage = 24720,
  kMediaStringChangeImagePlacement = 24721,
  kMediaStringDeleteImage = 24722,
  kMediaStringDeleteMultimedia = 24723,
  kMediaStringDeleteSound = 24724,
  kMediaStringMultimediaProperties = 24725,
  kMediaStringSoundProperties = 24726,
  kMediaStringMoveSound = 24727,
  kMediaStringSafeReading = 24728,
  kMediaStringSafeReadingCheck = 24729,
  kMediaStringFileNotFound = 24730,  // one "%s": the media path
  kMediaStringNoPlayer = 24731,
  kMediaStringUnknownError = 24732,
  kMediaStringRenditionFrom = 24733,  // one "%s": the file name
  kMediaStringClipFrom = 24734,       // one "%s": the file name
  kMediaStringEmbeddedContent = 24735,
  kMediaStringAnnotationFrom = 24736,  // one "%s": the file name
  kMediaStringImageProperties = 24738,
  kMediaStringNoPlayerForView = 24807,
};

// Image ids of the pack (PNG).
enum : uint32_t {
  kMediaImageImage24 = 24750,
  kMediaImageImage16 = 24751,
  kMediaImageMovie24 = 24752,
  kMediaImageMovie16 = 24753,
  kMediaImageImage32 = 24755,
  kMediaImageMovie32 = 24756,
};

// The context menu of media annotations and its command ids.
enum : uint32_t {
  kMediaMenuContext = 24514,
  kMediaCommandCut = 24580,
  kMediaCommandCopy = 24581,
  kMediaCommandPaste = 24582,
  kMediaCommandDelete = 24583,
  kMediaCommandAlignLeft = 24584,             // 24584-24589: left, right, top, bottom,
                                              // vertically, horizontally
  kMediaCommandCenterVertically = 24590,      // 24590-24592: vertically,
                                              // horizontally, both
  kMediaCommandDistributeVertically = 24593,  // 24593-24594
  kMediaCommandSizeHeight = 24595,            // 24595-24597: height, width, both
  kMediaCommandDuplicate = 24598,
  kMediaCommandOpenProperties = 24599,
  kMediaCommandCloseProperties = 24600,
};

// A provider over the module's compiled pack for one task; released with
// the scope. pack is null when it cannot be made.
class CReader_MediaPackScope {
 public:
  CReader_MediaPackScope();
  ~CReader_MediaPackScope();
  CReader_MediaPackScope(const CReader_MediaPackScope&) = delete;
  CReader_MediaPackScope& operator=(const CReader_MediaPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

// The text of the id, the active language's translation first; empty
// without application or pack.
CKL_WideString Media_LoadString(CReader_App* app, uint32_t id);
// The text of format_id with its one "%s" replaced by value (inserted as
// text, so neither a translated format nor the value reaches a
// printf-style formatter); the format itself when it has no "%s".
CKL_WideString Media_FormatString(CReader_App* app, uint32_t format_id,
                                  const CKL_WideString& value);
// A copy of the dialog template of the id, which the dialog keeps as its
// in-memory template for its whole life; empty when the pack cannot be
// opened or has no such template.
std::vector<uint8_t> Media_LoadDialogTemplate(uint32_t id);

// The binding and translating of a dialog over any module's pack (the
// link family's pack binds its dialogs the same way).
// Copies template id of the pack into bytes and binds it to the dialog for
// a modal run over parent, named as the program's own template id (so
// harnesses and translations find it); false when the template is missing.
bool Media_BindPackDialog(CReader_ResourcePack* pack, FwDialog& dialog, std::vector<uint8_t>& bytes,
                          uint32_t id, FwWnd* parent);
// The dialog's texts from the active language (the pack's as fallback),
// then the interface's dialog theme.
void Media_TranslatePackDialog(CReader_App* app, CReader_ResourcePack* pack, HWND dialog,
                               uint32_t id);

// Copies template id into bytes and binds it to the dialog for a modal run
// over parent, named as the program's own template id (so harnesses and
// translations find it); false when the template is missing.
bool Media_BindDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id, FwWnd* parent);
// The dialog's texts from the active language, then the interface's
// dialog theme.
void Media_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id);

#endif  // MEDIA_CORE_MEDIA_STRINGS_H_
