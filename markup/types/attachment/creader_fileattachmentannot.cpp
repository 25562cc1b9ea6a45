#include "markup/types/attachment/creader_fileattachmentannot.h"

#include "app/core/config/creader_settingsstore.h"
#include "markup/types/icons/creader_iconappearance.h"
#include "pdf/document/cpdf_dictionary.h"

namespace fileattachmentannot_detail {

constexpr char16_t kAttachmentDefaultsSection[] = u"Annotation\\FileAttachment";

}  // namespace fileattachmentannot_detail

using namespace fileattachmentannot_detail;

CReader_FileAttachmentAnnot::CReader_FileAttachmentAnnot(CPDF_Annotation* core_annot,
                                                         CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page) {}

CReader_FileAttachmentAnnot::~CReader_FileAttachmentAnnot() = default;

void CReader_FileAttachmentAnnot::ResetAppearance() {
  Reader_GenerateIconAppearance(this, GetPDFDocument(), false);
}

CKL_ByteString CReader_FileAttachmentAnnot::GetIconName() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("Name") : CKL_ByteString();
}

void CReader_FileAttachmentAnnot::SetIconName(const CKL_ByteString& name) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutName("Name", name);
}

int32_t CReader_FileAttachmentAnnot::GetIconIndex() {
  const CKL_ByteString name = GetIconName();
  if (name == "Graph") return 15;
  if (name == "Paperclip") return 16;
  if (name == "Tag") return 18;
  return 17;
}

void CReader_FileAttachmentAnnot::SetIconIndex(int32_t index) {
  switch (index) {
    case 15:
      SetIconName("Graph");
      break;
    case 16:
      SetIconName("Paperclip");
      break;
    case 18:
      SetIconName("Tag");
      break;
    default:
      SetIconName("PushPin");
      break;
  }
}

int32_t CReader_FileAttachmentAnnot::SaveDefaults(CReader_SettingsStore* store,
                                                  const CKL_WideString& /*section*/) {
  if (!store) return 0;
  const CKL_WideString section(kAttachmentDefaultsSection);
  bool ok = SaveColor(store, section);
  ok = SaveOpacity(store, section) && ok;
  ok = SaveAuthor(store, section) && ok;
  ok = SaveSubject(store, section) && ok;
  const CKL_WideString name = GetIconName().UTF8Decode();
  ok =
      store->WriteString(kAttachmentDefaultsSection, u"Name", static_cast<const char16_t*>(name)) &&
      ok;
  return ok ? 1 : 0;
}

CKL_WideString Reader_GetDefaultAttachmentIconName(CReader_SettingsStore* store,
                                                   const CKL_WideString& default_name) {
  if (!store) return default_name;
  return store->ReadString(kAttachmentDefaultsSection, u"Name",
                           static_cast<const char16_t*>(default_name));
}
