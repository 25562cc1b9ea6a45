// CReader_TextViewer: the text-mode child of a document view ("Textviewer").
// It shows the text of the current page in a read-only multi-line edit
// (control 1013) so that it can be selected and copied. Zoom, rotation,
// font and colours are kept as set; the presentation does not use them yet.
#ifndef APP_CORE_VIEW_CREADER_TEXTVIEWER_H_
#define APP_CORE_VIEW_CREADER_TEXTVIEWER_H_

#include <cstdint>

#include "app/core/view/creader_wnd.h"
#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CPDFView;
class FwFrameWnd;

class CReader_TextViewer : public CReader_Wnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr UINT kEditId = 1013;
  static constexpr double kMinZoom = 0.0833;
  static constexpr double kMaxZoom = 64.0;

  CReader_TextViewer() = default;
  ~CReader_TextViewer() override = default;

  // The owning view and the document whose text is shown. Borrowed: both
  // outlive the viewer.
  void SetView(CPDFView* view, CPDF_Document* document);
  CPDFView* GetView() const { return view_; }
  void SetFrame(FwFrameWnd* frame) { frame_ = frame; }
  // The child window "Textviewer" of `parent`.
  BOOL CreateViewer(FwWnd* parent, const RECT& rect, UINT id, DWORD style);

  // Shows the text of the page (0-based); a page outside the document shows
  // nothing.
  void GoToPage(int32_t page);
  int32_t GetCurrentPage() const { return current_page_; }
  // Drops the text shown; the next GoToPage extracts again.
  void ClearPages();
  // The lines shown, joined with "\r\n".
  const CKL_WideString& GetText() const { return text_; }
  // Borrowed: the inner edit control, null before creation.
  HWND GetEditCtrl() const { return edit_; }

  // Kept for the presentation: kinds 2, 3 and 4 (actual size and the fit
  // kinds) keep factor 1.0.
  void SetZoom(int32_t kind, double factor, int32_t remeasure);
  double GetZoomFactor() const { return zoom_; }
  int32_t GetZoomKind() const { return zoom_kind_; }
  // 1 clockwise, 2 counter-clockwise; the state runs 0 to 3.
  void Rotate(int32_t direction);
  int32_t GetRotation() const { return rotation_; }
  void SetFont(const LOGFONTW& font) { font_ = font; }
  const LOGFONTW& GetFont() const { return font_; }
  void SetBackgroundColor(COLORREF color) { background_ = color; }
  COLORREF GetBackgroundColor() const { return background_; }
  // 0 until a search has been made.
  int32_t HasSearched() const { return 0; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  void ShowText();

  CPDFView* view_ = nullptr;
  CPDF_Document* document_ = nullptr;
  FwFrameWnd* frame_ = nullptr;
  HWND edit_ = nullptr;
  CKL_WideString text_;
  int32_t current_page_ = -1;
  int32_t extracted_page_ = -1;
  double zoom_ = 1.0;
  int32_t zoom_kind_ = 1;
  int32_t rotation_ = 0;
  LOGFONTW font_ = {};
  COLORREF background_ = RGB(255, 255, 255);
};

#endif  // APP_CORE_VIEW_CREADER_TEXTVIEWER_H_
