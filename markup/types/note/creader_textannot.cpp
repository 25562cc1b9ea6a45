#include "markup/types/note/creader_textannot.h"

#include "app/core/config/creader_settingsstore.h"
#include "markup/types/icons/creader_iconappearance.h"
#include "pdf/document/cpdf_dictionary.h"

namespace textannot_detail {

// In icon index order.
constexpr const char* kNoteIconNames[15] = {
    "Check",      "Circle",       "Comment",      "Cross",   "Help",
    "Insert",     "Key",          "NewParagraph", "Note",    "Paragraph",
    "RightArrow", "RightPointer", "Star",         "UpArrow", "UpLeftArrow",
};

constexpr char16_t kTextDefaultsSection[] = u"Annotation\\Text";

}  // namespace textannot_detail

using namespace textannot_detail;

CReader_TextAnnot::CReader_TextAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page) {}

CReader_TextAnnot::~CReader_TextAnnot() = default;

void CReader_TextAnnot::ResetAppearance() {
  Reader_GenerateIconAppearance(this, GetPDFDocument(), true);
}

CKL_ByteString CReader_TextAnnot::GetIconName() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("Name") : CKL_ByteString();
}

void CReader_TextAnnot::SetIconName(const CKL_ByteString& name) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutName("Name", name);
}

int32_t CReader_TextAnnot::GetIconIndex() {
  const CKL_ByteString name = GetIconName();
  // "Check" answers only after the other fourteen fail, so that
  // "Checkmark" and "Check" both give 0.
  for (int32_t i = 1; i < 15; ++i)
    if (name == kNoteIconNames[i]) return i;
  if (name == "Check" || name == "Checkmark") return 0;
  return -1;
}

void CReader_TextAnnot::SetIconIndex(int32_t index) {
  SetIconName(index >= 0 && index < 15 ? kNoteIconNames[index] : "Unknown");
}

int32_t CReader_TextAnnot::SaveDefaults(CReader_SettingsStore* store,
                                        const CKL_WideString& /*section*/) {
  if (!store) return 0;
  const CKL_WideString section(kTextDefaultsSection);
  bool ok =
      store->WriteInt(kTextDefaultsSection, u"TextType", static_cast<uint32_t>(GetIconIndex()));
  ok = SaveColor(store, section) && ok;
  ok = SaveOpacity(store, section) && ok;
  ok = SaveAuthor(store, section) && ok;
  ok = SaveSubject(store, section) && ok;
  return ok ? 1 : 0;
}

int32_t Reader_GetDefaultNoteIconType(CReader_SettingsStore* store, const CKL_WideString& section,
                                      int32_t default_type) {
  if (!store) return default_type;
  return static_cast<int32_t>(store->ReadInt(static_cast<const char16_t*>(section), u"TextType",
                                             static_cast<uint32_t>(default_type)));
}
