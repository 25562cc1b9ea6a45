// The Zoom To dialog of a book: a fit mode or a magnification, chosen from
// the list or typed. After OK the caller reads the zoom kind (1 custom, 2
// actual size, 3 fit page, 4 fit width, 7 fit visible) and, for kind 1, the
// zoom factor.
#ifndef EPUB_VIEW_CEPUB_ZOOMTODIALOG_H_
#define EPUB_VIEW_CEPUB_ZOOMTODIALOG_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

class CReader_App;

class CEPUB_ZoomToDialog : public FwDialog {
 public:
  // app is borrowed and may be null; zoom is the current factor.
  CEPUB_ZoomToDialog(CReader_App* app, double zoom, FwWnd* parent);

  // IDOK or IDCANCEL; -1 when the template is missing.
  INT_PTR DoModal() override;

  int32_t GetZoomKind() const { return zoomKind_; }
  double GetZoom() const { return zoom_; }

  // The kind and factor of a typed text, or false when it names neither;
  // the parser's range message shows for numbers out of range.
  static bool ReadTypedZoom(const CKL_WideString& text, int32_t* kind, double* zoom);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CReader_App* app_;
  FwWnd* parent_;
  int32_t zoomKind_ = 1;
  double zoom_;
};

#endif  // EPUB_VIEW_CEPUB_ZOOMTODIALOG_H_
