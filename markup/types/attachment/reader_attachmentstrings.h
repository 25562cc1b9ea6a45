// The file attachment module's texts and messages, read from its own
// resource pack (a language file's translation wins), and the pack itself.
#ifndef MARKUP_TYPES_ATTACHMENT_READER_ATTACHMENTSTRINGS_H_
#define MARKUP_TYPES_ATTACHMENT_READER_ATTACHMENTSTRINGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CReader_App;
class CReader_ResourcePack;
class FwDialog;
class FwWnd;

// The module's message and text ids.
enum : uint32_t {
  kAttachStringFilter = 23525,
  kAttachMessageIllegalName = 23530,
  kAttachMessageOpenDenied = 23531,
  kAttachMessageSaveDenied = 23532,
  kAttachMessageAttachDenied = 23533,
  kAttachMessageAttachFailed = 23534,
  kAttachMessageTooLarge = 23535,
  kAttachMessageBadPath = 23536,
  kAttachMessageEnterExtension = 23539,
  kAttachMessageBadExtension = 23540,
};

// A provider over the module's compiled pack for one task; released with
// the scope. pack is null when it cannot be made.
class CReader_AttachmentPackScope {
 public:
  CReader_AttachmentPackScope();
  ~CReader_AttachmentPackScope();
  CReader_AttachmentPackScope(const CReader_AttachmentPackScope&) = delete;
  CReader_AttachmentPackScope& operator=(const CReader_AttachmentPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }
  // A copy of a dialog template of the pack; empty when there is none.
  std::vector<uint8_t> CopyDialogTemplate(uint32_t id) const;

 private:
  CReader_ResourcePack* pack_ = nullptr;
};

// The text of id, translated when a language file has it; empty when
// neither the language file nor the pack holds it (or without app).
CKL_WideString Reader_LoadAttachmentString(CReader_App* app, uint32_t id);
// Shows the text of id in an information message box (0x40); nothing for
// an empty text.
void Reader_ShowAttachmentMessage(CReader_App* app, uint32_t id);
// Shows text in the same kind of box; nothing for an empty text.
void Reader_ShowAttachmentText(CReader_App* app, const CKL_WideString& text);

// Binds a modal dialog to a copy of template id out of the pack, kept in
// bytes while the dialog lives; false when the pack has no such template.
bool Reader_BindAttachmentDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id,
                                 FwWnd* parent);
// Translates dialog's texts through the pack and applies the UI theme.
void Reader_TranslateAttachmentDialog(CReader_App* app, HWND dialog, uint32_t id);

#endif  // MARKUP_TYPES_ATTACHMENT_READER_ATTACHMENTSTRINGS_H_
