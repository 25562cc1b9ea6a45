// CReader_TextAnnot: the note ("Text") annotation object, a markup object
// shown as an icon named by "Name", with its generated appearances and its
// per-tool defaults.
#ifndef MARKUP_TYPES_NOTE_CREADER_TEXTANNOT_H_
#define MARKUP_TYPES_NOTE_CREADER_TEXTANNOT_H_

#include <cstdint>

#include "markup/base/creader_markupannot.h"

class CReader_TextAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_TextAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_TextAnnot() override;

  CKL_ByteString GetSubtype() override { return "Text"; }
  // New "N" and "D" streams drawing the icon.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 2176; }
  int32_t GetPropertyMask2() override { return 67; }
  int32_t IsCommentType() override { return 1; }
  // 0-14 for the note names ("Checkmark" is 0, like "Check"), compared
  // exactly; -1 for any other name.
  int32_t GetIconIndex() override;
  // "TextType", "Color", "Opacity", "Author", "Subject" into
  // "Annotation\Text", whatever section is given; 1 when all were written.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;

  // The "Name" entry (empty when absent); not the base's "NM".
  CKL_ByteString GetIconName();
  void SetIconName(const CKL_ByteString& name);
  // The name of index 0-14 ("Check" for 0), "Unknown" for any other.
  void SetIconIndex(int32_t index);
};

// "TextType" of section as an integer, default when absent or no store.
int32_t Reader_GetDefaultNoteIconType(CReader_SettingsStore* store, const CKL_WideString& section,
                                      int32_t default_type);

#endif  // MARKUP_TYPES_NOTE_CREADER_TEXTANNOT_H_
