// The page preview the page window shows at its right edge while the
// vertical scroll thumb is dragged: a child window ("PageViewer") that
// renders the page under the thumb through a layout engine of its own and
// writes the page number or label under it. UI thread only.
#ifndef SHELL_VIEW_CREADER_PAGETIPWND_H_
#define SHELL_VIEW_CREADER_PAGETIPWND_H_

#include <cstdint>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "platform/framework/fw_wnd.h"

class CPDF_PageLabel;
class CReader_CompactDocView;
class CReader_Document;

inline constexpr UINT kReaderPagePreviewId = 13500;
inline constexpr DWORD kReaderPagePreviewStyle = 0x50018000;
// The preview's timers: one rendering step, and the engine's call 500 ms
// after rendering starts.
inline constexpr UINT_PTR kReaderPreviewRenderTimer = 11;
inline constexpr UINT_PTR kReaderPreviewLaterTimer = 12;
// The document work level the preview renders at.
inline constexpr int32_t kReaderPreviewWorkLevel = 3;
// The band colour around the page and the face while the program is busy.
inline constexpr COLORREF kReaderPreviewBand = RGB(45, 45, 45);

// The engine's pages come from the document's own source.
class CReader_PagePreviewDocSource : public CReader_CompactDocSource {
 public:
  // Borrowed: the document outlives the source.
  explicit CReader_PagePreviewDocSource(CReader_Document* document) : document_(document) {}
  CPDF_Document* GetPDFDocument() override;
  CPDF_Page* GetPDFPage(int32_t index) override;
  void PreparePage(int32_t index) override;
  bool KeepsPage(int32_t index) override;
  bool IsDynamicXFA() override { return false; }
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override;
  CReader_CompactPageRenderer* GetPageRenderer() override;

 private:
  CReader_CompactDocSource* Inner() const;
  CReader_Document* document_;
};

class CReader_PagePreviewWnd;

// The engine's events: the background cleared to the preview's colour,
// rendering started and stopped.
class CReader_PagePreviewSink : public CReader_CompactViewListener {
 public:
  explicit CReader_PagePreviewSink(CReader_PagePreviewWnd* window) : window_(window) {}
  void OnFillBackground(CKL_Bitmap* bitmap) override;
  void OnLayoutReady() override;
  void OnRenderComplete() override;

 private:
  CReader_PagePreviewWnd* window_;
};

class CReader_PagePreviewWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Borrowed: document and engine outlive the window.
  CReader_PagePreviewWnd(CReader_Document* document, CReader_CompactDocView* engine);
  ~CReader_PagePreviewWnd() override;

  // The child window of parent; FALSE when it cannot be made.
  BOOL CreatePreview(HWND parent);
  // Shows index; -1 for none. Nothing when unchanged.
  void SetPage(int32_t index);
  int32_t GetPage() const { return page_; }
  bool IsShown() const;
  // The text under the page: "N/M" with plain page numbers, else the
  // page's label.
  CKL_WideString GetPageText() const;
  // The window region, made once (Place).
  void MakeRegion();

  void StartRendering();
  void StopRendering();

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;

 private:
  int32_t page_ = -1;
  CReader_Document* document_;
  CReader_CompactDocView* engine_;
  mutable std::unique_ptr<CPDF_PageLabel> labels_;
  HFONT font_ = nullptr;
  bool region_made_ = false;
};

class CReader_PagePreview {
 public:
  CReader_PagePreview();
  ~CReader_PagePreview();
  CReader_PagePreview(const CReader_PagePreview&) = delete;
  CReader_PagePreview& operator=(const CReader_PagePreview&) = delete;

  // Borrowed: the document outlives the preview. parent: the page window.
  void Init(CReader_Document* document, HWND parent);
  // Makes the engine and the window on first use; gives the engine the
  // screen's resolution and the window's size again. false when either
  // cannot be made.
  bool Prepare();
  // rect in the parent's client coordinates; the window stands 5 pixels
  // higher.
  void Place(const RECT& rect);
  void Show(bool show);
  void SetPage(int32_t index);

  // Borrowed: null before Prepare.
  CReader_PagePreviewWnd* GetWindow() const { return window_.get(); }
  CReader_CompactDocView* GetEngine() const { return engine_; }

 private:
  CReader_CompactDocView* engine_ = nullptr;
  std::unique_ptr<CReader_PagePreviewSink> sink_;
  std::unique_ptr<CReader_PagePreviewDocSource> source_;
  CReader_Document* document_ = nullptr;
  std::unique_ptr<CReader_PagePreviewWnd> window_;
  HWND parent_ = nullptr;
  RECT placed_{0, 0, 0, 0};
};

#endif  // SHELL_VIEW_CREADER_PAGETIPWND_H_
