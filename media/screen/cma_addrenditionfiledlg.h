// CMA_AddRenditionFileDlg, "Add New Rendition Using a File": the file of a
// new rendition, its content type and whether its bytes are embedded. OK
// stays disabled while the location names no existing file; a browsed
// file whose type the list lacks is refused and the file dialog opens
// again.
#ifndef MEDIA_SCREEN_CMA_ADDRENDITIONFILEDLG_H_
#define MEDIA_SCREEN_CMA_ADDRENDITIONFILEDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_AddRenditionFileDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24715,
    kLocationId = 24732,
    kBrowseId = 24733,
    kTypeListId = 24734,
    kEmbedId = 24735,
  };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_AddRenditionFileDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // Before DoModal: the location shown first.
  void SetLocation(const CKL_WideString& location) { location_ = location; }
  // After IDOK.
  const CKL_WideString& GetLocation() const { return location_; }
  const CKL_WideString& GetContentType() const { return content_type_; }
  bool GetEmbed() const { return embed_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void ReadValues();
  void ShowValues();
  void EnableOK();
  void OnBrowse();

  CReader_App* app_;
  CKL_WideString location_;
  CKL_WideString content_type_;
  bool embed_ = true;
  bool initialised_ = false;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_ADDRENDITIONFILEDLG_H_
