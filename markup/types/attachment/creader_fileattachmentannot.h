// CReader_FileAttachmentAnnot: the file attachment annotation object, a
// markup object shown as an icon named by "Name", with its generated
// appearances and its per-tool defaults.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTANNOT_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTANNOT_H_

#include <cstdint>

#include "markup/base/creader_markupannot.h"

class CReader_FileAttachmentAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_FileAttachmentAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_FileAttachmentAnnot() override;

  CKL_ByteString GetSubtype() override { return "FileAttachment"; }
  // New "N" and "D" streams drawing the icon.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 2176; }
  int32_t GetPropertyMask2() override { return 99; }
  int32_t IsCommentType() override { return 1; }
  // "Graph" 15, "Paperclip" 16, "Tag" 18 (compared exactly), anything else
  // (no name too) 17.
  int32_t GetIconIndex() override;
  // "Color", "Opacity", "Author", "Subject", "Name" into
  // "Annotation\FileAttachment", whatever section is given; 1 when all
  // were written.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;

  // The "Name" entry (empty when absent); not the base's "NM".
  CKL_ByteString GetIconName();
  void SetIconName(const CKL_ByteString& name);
  // 15 "Graph", 16 "Paperclip", 18 "Tag", anything else "PushPin".
  void SetIconIndex(int32_t index);
};

// "Name" of "Annotation\FileAttachment", default_name when absent or no
// store.
CKL_WideString Reader_GetDefaultAttachmentIconName(CReader_SettingsStore* store,
                                                   const CKL_WideString& default_name);

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTANNOT_H_
