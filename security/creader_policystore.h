// CReader_PolicyStore: the user's saved security policies in the policy file
// "Orvane_Policies.xml" of the "PolicyFilePath" folder (normally the
// application's data folder): a list of policies written to it whole and
// read back, and the display form of a stored modification date.
//
// Every use builds a store for one Load or Save; it keeps nothing between
// calls. Without the security module nothing is read or written.
//
// The file is written escaped ("&", "<", ">" and quotes as entities), in one
// piece to a temporary file of mode 0600 in the same folder that then
// replaces the old one, so a failed write leaves the old file. Passwords go
// in through the user's protected store and nowhere else; a password that
// does not unprotect (another user's or machine's file, a changed byte)
// reads as no password.
#ifndef SECURITY_CREADER_POLICYSTORE_H_
#define SECURITY_CREADER_POLICYSTORE_H_

#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;
class CReader_App;
class CReader_CertificateSettings;
class CReader_PasswordSettings;
class CReader_PolicyList;

inline constexpr char16_t kPolicyFileName[] = u"Orvane_Policies.xml";

class CReader_PolicyStore {
 public:
  // Borrowed: app outlives the store; owner (may be null) parents the
  // folder chooser.
  CReader_PolicyStore(CReader_App* app, HWND owner) : app_(app), owner_(owner) {}

  // Appends every policy of the policy file to list (which is not emptied
  // first). Nothing without a module, a folder, a file, or for XML that does
  // not parse.
  void Load(CReader_PolicyList* list);
  // Writes the whole file from list; an earlier file stays when the new one
  // cannot be written.
  void Save(const CReader_PolicyList& list);
  // The policies of the file at path (a POSIX path); false, with list
  // unchanged, when the file cannot be read or does not parse.
  bool LoadFile(const std::string& path, CReader_PolicyList* list);
  // The same over the bytes of a policy file.
  bool LoadBytes(const std::string& bytes, CReader_PolicyList* list);
  // The text of the whole file for list; empty without the module.
  std::string BuildFileText(const CReader_PolicyList& list);
  // The display form of a stored date in the interface language: a
  // year-first 24-hour stamp is rearranged, any other text stays as it is.
  CKL_WideString FormatDateForDisplay(const CKL_WideString& date);

  // The POSIX path of the policy file; empty when no folder is known (the
  // folder chooser may be asked, and its answer is kept in the settings).
  std::string LocateFile();

  void ReadPasswordFields(CKL_XMLElement* policy, CReader_PasswordSettings* record);
  void ReadCertificateFields(CKL_XMLElement* policy, CReader_CertificateSettings* record);
  // The elements of the record's kind; empty without the module.
  std::string WritePasswordFields(const CReader_PasswordSettings& record);
  std::string WriteCertificateFields(const CReader_CertificateSettings& record);
  // The whole file into *out; false for a missing, unreadable or short file.
  static bool ReadFile(const std::string& path, std::string* out);
  // Writes bytes to a temporary file (0600) beside path and renames it over
  // path; false, with the old file untouched and no temporary file left,
  // on any failure.
  static bool WriteFile(const std::string& path, const std::string& bytes);

 private:
  CReader_App* app_;
  HWND owner_;
};

#endif  // SECURITY_CREADER_POLICYSTORE_H_
