// The link family's texts, read from the "LinkAnnot" module's own resource
// pack (a language file's translation wins), and the pack itself.
#ifndef MEDIA_LINKS_LINK_STRINGS_H_
#define MEDIA_LINKS_LINK_STRINGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_ResourcePack;
class FwDialog;
class FwWnd;

// Text ids of the pack.
enum : uint32_t {
  kLinkStringRectTitle = 22004,
  kLinkStringHighlightNone = 22005,  // 22005-22008: None, Invert, Outline, Inset
  kLinkStringStyleSolid = 22009,     // 22009-22011: Solid, Dashed, Underline
  kLinkStringEnumerating = 22012,
  kLinkStringError = 22013,
  kLinkStringNoNamedPositions = 22014,
  kLinkStringFileFilter = 22015,
  kLinkStringName = 22016,
  kLinkStringCreate = 22017,
  kLinkStringChange = 22018,
  kLinkStringMove = 22019,
  kLinkStringChangeProperty = 22020,
  kLinkStringDelete = 22021,
  kLinkStringRectTip = 22022,
  kLinkStringQuadTip = 22023,
  kLinkStringQuadTitle = 22024,
  kLinkStringProperties = 22025,
  kLinkStringTabTitle = 22026,
  kLinkStringTabRectTitle = 22027,
  kLinkStringTabQuadTitle = 22028,
  kLinkStringAppearance = 22029,
};

// Image ids of the pack.
enum : uint32_t {
  kLinkImageQuad16 = 22000,
  kLinkImageQuad24 = 22001,
  kLinkImageRect16 = 22002,
  kLinkImageRect24 = 22003,
  kLinkImageRect32 = 22008,
  kLinkImageQuad32 = 22009,
};

// A provider over the module's compiled pack for one task; released with
// the scope. pack is null when it cannot be made.
class CReader_LinkPackScope {
 public:
  CReader_LinkPackScope();
  ~CReader_LinkPackScope();
  CReader_LinkPackScope(const CReader_LinkPackScope&) = delete;
  CReader_LinkPackScope& operator=(const CReader_LinkPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }
  // A copy of the dialog template of the id; empty when it is missing.
  std::vector<uint8_t> CopyDialogTemplate(uint32_t id) const;

 private:
  CReader_ResourcePack* pack_;
};

// The text of the id; empty without application or pack.
CKL_WideString Link_LoadString(CReader_App* app, uint32_t id);
// The format text of format_id with the text of name_id as its one "%s".
CKL_WideString Link_FormatUndoCaption(CReader_App* app, uint32_t format_id, uint32_t name_id);

// Copies template id into bytes and binds it to the dialog for a modal run
// over parent, named as the program's own template id (so harnesses and
// translations find it); false when the template is missing.
bool Link_BindDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id, FwWnd* parent);
// The dialog's texts from the active language, then the interface's
// dialog theme.
void Link_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id);

#endif  // MEDIA_LINKS_LINK_STRINGS_H_
