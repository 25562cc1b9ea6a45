// The security module's resource pack: its texts (an active language file's
// translation first), dialog templates, the Secure menu template and the
// Protect pictures.
#ifndef SECURITY_SECURITY_RESOURCES_H_
#define SECURITY_SECURITY_RESOURCES_H_

#include <cstdint>
#include <span>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_ResourcePack;

// Text ids of the pack.
enum Security_TextId : uint32_t {
  kSecTextNoEncryption = 27713,
  kSecTextPasswordMethod = 27714,
  kSecTextCertificateMethod = 27715,
  kSecTextPageTitle = 27721,
  kSecTextCertificateEncrypt = 27723,
  kSecTextPasswordEncrypt = 27726,
  kSecTextManagePolicies = 27735,
  kSecTextShowProperties = 27739,
  kSecTextRemoveHelp = 27743,
  kSecTextSecureMenu = 27749,
  kSecTextReminder = 27770,
  kSecTextDontShowAgain = 27772,
  kSecTextConfirmRemove = 27776,
  kSecTextNotAllowed = 27777,
  kSecTextAllAllowed = 27778,
  kSecTextLowResolution = 27779,
  kSecTextHighResolution = 27780,
  kSecTextCommentFill = 27781,
  kSecTextFillForm = 27782,
  kSecTextModifyManage = 27783,
  kSecTextManagePages = 27784,
  kSecTextAllowed = 27785,
  kSecTextSeparator = 27786,
  kSecTextEncryptError = 27787,
  kSecTextChoosePolicyFolder = 27789,
  kSecTextConfirmAgain = 27790,
  kSecTextOpenMismatch = 27791,
  kSecTextPermissionsMismatch = 27792,
  kSecTextSamePasswords = 27793,
  kSecTextAlreadySecured = 27796,
  kSecTextTitle = 27797,
  kSecTextUntitledPolicy = 27798,
  kSecTextWrongOwnerPassword = 27804,
  kSecTextRemoveButton = 27810,
  kSecTextAttachmentsApart = 27811,
  kSecTextPoliciesButton = 27821,
};

// Picture ids of the pack.
enum Security_ImageId : uint32_t {
  kSecImagePassword16 = 27733,
  kSecImagePassword24 = 27737,
  kSecImagePassword32 = 27754,
  kSecImageCertificate16 = 27718,
  kSecImageCertificate24 = 27724,
  kSecImageCertificate32 = 27762,
  kSecImagePolicies16 = 27750,
  kSecImagePolicies24 = 27752,
  kSecImagePolicies32 = 27765,
  kSecImageRemove16 = 27740,
  kSecImageRemove24 = 27744,
  kSecImageRemove32 = 27756,
};

// Template ids of the pack.
enum Security_TemplateId : uint32_t {
  kSecMenuTemplate = 27899,
  kSecPageTemplate = 27719,
  kSecPromptTemplate = 27764,
  kSecPasswordDialogTemplate = 27767,
  kSecReminderTemplate = 27771,
  kSecCertificateDialogTemplate = 27766,
};

// A provider over the compiled pack for one task; released with the scope.
// pack() is null when it cannot be made.
class CReader_SecurityPackScope {
 public:
  CReader_SecurityPackScope();
  ~CReader_SecurityPackScope();
  CReader_SecurityPackScope(const CReader_SecurityPackScope&) = delete;
  CReader_SecurityPackScope& operator=(const CReader_SecurityPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

// The text of the id: the active language file's, else the pack's (the
// pack's alone without an application).
CKL_WideString Security_LoadString(CReader_App* app, uint32_t id);
// Translates a dialog or page made from the template and applies the
// program's theme; nothing without an application.
void Security_PrepareDialog(CReader_App* app, HWND window, uint32_t template_id);
// The template's bytes (dialog or menu); empty when missing. Borrowed:
// valid for the process.
std::span<const uint8_t> Security_DialogTemplate(uint32_t template_id);
std::span<const uint8_t> Security_MenuTemplate(uint32_t template_id);
// Returns an owned picture for a menu or bar, decoded when first drawn
// (delete it), or null when missing.
CKL_DIBSource* Security_LoadImage(CReader_App* app, uint32_t id);

#endif  // SECURITY_SECURITY_RESOURCES_H_
