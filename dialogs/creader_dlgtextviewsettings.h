// Dialog 672 "Text Viewer Settings": the minimal line width and the auto
// width, auto rotate and keep column switches of the current page, the
// current document and the system default.
#ifndef DIALOGS_CREADER_DLGTEXTVIEWSETTINGS_H_
#define DIALOGS_CREADER_DLGTEXTVIEWSETTINGS_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

// One level's four values, in their record order.
struct CReader_TextViewWidthRecord {
  int32_t min_width = 0;
  int32_t keep_column = 0;
  int32_t auto_rotate = 0;
  int32_t auto_width = 0;
  bool operator==(const CReader_TextViewWidthRecord&) const = default;
};

class CReader_DlgTextViewSettings : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 672;
  static constexpr int32_t kMaxWidth = 1024;
  static constexpr UINT kRangeMessage = 61973;
  // Per row (page, document, default): width edit, auto width, auto
  // rotate, keep column.
  static constexpr int kRowControls[3][4] = {
      {1046, 1043, 1045, 1242}, {1047, 1058, 1061, 1060}, {1049, 1240, 1062, 1056}};

  // Borrowed: `page` and `document` may be null (their row is disabled);
  // `defaults` is the viewer's process-wide record. All outlive the dialog.
  CReader_DlgTextViewSettings(CReader_TextViewWidthRecord* page,
                              CReader_TextViewWidthRecord* document,
                              CReader_TextViewWidthRecord* defaults, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // A width outside 0 ... 1024 shows message 61973 and keeps the dialog.
  void OnOK() override;

  bool IsDocumentChanged() const { return document_changed_; }
  bool IsPageChanged() const { return page_changed_; }

 private:
  void FillRow(int row, const CReader_TextViewWidthRecord& values, bool enabled);
  CReader_TextViewWidthRecord ReadRow(int row) const;

  CReader_TextViewWidthRecord* page_;
  CReader_TextViewWidthRecord* document_;
  CReader_TextViewWidthRecord* defaults_;
  bool document_changed_ = false;
  bool page_changed_ = false;
};

#endif  // DIALOGS_CREADER_DLGTEXTVIEWSETTINGS_H_
