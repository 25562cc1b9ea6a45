// CPDF_MediaPlayerInfo: a handle over a media player info dictionary (ISO
// 32000-1, 13.2.7.2): its software identifier "PID".
#ifndef PDF_INTERACTIVE_CPDF_MEDIAPLAYERINFO_H_
#define PDF_INTERACTIVE_CPDF_MEDIAPLAYERINFO_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"

class CPDF_MediaPlayerInfo {
 public:
  explicit CPDF_MediaPlayerInfo(CPDF_Dictionary* dict) : dict_(dict) {}

  CPDF_Dictionary* GetDict() const { return dict_; }

  // "PID" "U"; empty without it.
  CKL_ByteString GetSoftwareURI() const;
  void SetSoftwareURI(const CKL_ByteString& uri);
  // Appends the text of every element of "PID" "OS"; returns the array's
  // size (0 without it).
  int GetOSList(std::vector<CKL_ByteString>& systems) const;
  void SetOSList(const std::vector<CKL_ByteString>& systems);

 private:
  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_MEDIAPLAYERINFO_H_
