// CMA_CopyRenditionDlg, "Copy Rendition": every rendition of the active
// document's Screen annotations, page by page, each screen's play
// renditions before those of its other events; entries of the same name
// stay apart, each with its own rendition.
#ifndef MEDIA_SCREEN_CMA_COPYRENDITIONDLG_H_
#define MEDIA_SCREEN_CMA_COPYRENDITIONDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_Document;

class CMA_CopyRenditionDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24713, kListId = 24729 };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_CopyRenditionDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // After IDOK: the rendition dictionary behind the chosen entry (owned by
  // the document), null when the list was empty.
  CPDF_Dictionary* GetRendition() const { return rendition_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Remember();

  CReader_App* app_;
  CPDF_Dictionary* rendition_ = nullptr;
  std::vector<uint8_t> template_;
};

// The renditions the dialog lists for the document, in its order, with
// their names.
struct CReader_ListedRendition {
  CKL_WideString name;
  CPDF_Dictionary* rendition;
};
std::vector<CReader_ListedRendition> Media_ListDocumentRenditions(CReader_Document* document);

#endif  // MEDIA_SCREEN_CMA_COPYRENDITIONDLG_H_
