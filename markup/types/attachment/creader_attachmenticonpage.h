// The "Icon Setting" page of the property box for file attachment
// annotations, and the window that hosts its windowless icon list: the
// page shows the icon of the selected attachments (disabled when they
// differ) and sets a picked icon on all of them in one undo step.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTICONPAGE_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTICONPAGE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "markup/types/reader_iconlisthost.h"
#include "platform/framework/fw_dialog.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_iconlist.h"
#include "widgets/cpwl_wnd.h"

class CReader_App;

// The attachment icons' list host: a fixed number of rows, no scroll bar.
class CReader_IconHostWnd : public CReader_IconListHost {
 public:
  static constexpr KL_DWORD kListStyle = 0x2C000000;

  explicit CReader_IconHostWnd(CReader_App* app)
      : CReader_IconListHost(app, /*focus_list_on_press=*/true) {}
  // Before subclassing; the widget is made only for a count above 0.
  void SetRowCount(int32_t count) { rows_ = count; }

  void SetSelection(int32_t row);
  void ScrollToItem(int32_t row);
  void SetItemIcon(int32_t row, int32_t code);
  void SetItemText(int32_t row, const CKL_WideString& text);
  // 0x00BBGGRR.
  void SetIconColor(uint32_t colour);
  void SetNotifyEnabled(bool enabled);

 protected:
  void PreSubclassWindow() override;

 private:
  int32_t rows_ = 0;
};

class CReader_AttachmentIconPage : public FwDialog,
                                   public CReader_PropertyPage,
                                   public IPWL_IconListNotify {
 public:
  enum : uint32_t { kTemplateId = 23626, kHostId = 23628, kTitleId = 23714, kFirstRowText = 23543 };
  static constexpr int32_t kFirstIcon = 15;  // rows 0-3: "Graph", "Paperclip", "PushPin", "Tag"
  static constexpr int32_t kRows = 4;

  // Borrowed: app outlives the page; parent may be null.
  CReader_AttachmentIconPage(CReader_App* app, FwWnd* parent);
  ~CReader_AttachmentIconPage() override;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Icon Setting"; }
  int32_t GetOrder() override { return 19; }
  // Only for annotations whose one kind is "FileAttachment".
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // The icon list's pick.
  void OnSelectChanged(KL_INT32 index) override { ApplyIcon(index); }
  void ApplyIcon(int32_t row);

  CReader_IconHostWnd& Host() { return host_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
  CReader_IconHostWnd host_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTICONPAGE_H_
