// CReader_PopupWnd: the popup window of one markup annotation in one page
// view. A child window of the page view's window that hosts the windowless
// note (the comment's author, date, subject, contents and replies), turns
// window messages into widget events, drags and resizes itself inside the
// visible page area, dims itself while it has no focus, and keeps the
// connector wedge to the annotation's anchor. While it has the focus it is
// the document's current selection ("PopupSelect") and files its typing on
// the document's secondary undo history.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPWND_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPWND_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_rect.h"
#include "platform/framework/fw_wnd.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_wnd.h"

class CPWL_FontResolver;
class CPWL_Note;
class CPWL_NoteItemAccess;
class CPWL_NoteNotify;
class CReader_PageView;
class CReader_PopupConnectorWnd;
class CReader_PopupWndControllerImp;
class CReader_PWLEditIMEHandler;
class CReader_SpellCheckAdapter;
class IReader_App;
class IReader_Document;
class IReader_InputPanel;

// The name the window is the document's selection under.
inline constexpr char kPopupSelectName[] = "PopupSelect";
// The texts the note shows on its options button and in reply titles.
inline constexpr uint32_t kPopupTextOptions = 21900;
inline constexpr uint32_t kPopupTextReply = 21901;

// Told the colour the connector wedge is drawn in.
class CReader_ConnectorColorSink {
 public:
  // 0x00BBGGRR.
  virtual void SetConnectorColor(COLORREF color) = 0;

 protected:
  ~CReader_ConnectorColorSink() = default;
};

// The opacity of inactive popup windows as a widget transparency:
// "PopupOpacity" of "Annotation" (default 70) in percent, above 100 gives
// 255, below 0 gives 0; 178 without a settings store.
int32_t Reader_GetPopupTransparency(IReader_App* app);

class CReader_PopupWnd : public FwWnd,
                         public CPWL_Provider,
                         public CReader_ConnectorColorSink,
                         public CPWL_FocusHandler,
                         public CReader_SelectionHandler,
                         public CPWL_EditEventSink {
 public:
  // All borrowed: the page view, the font resolver and the notify object
  // (which may be null) outlive the window; the controller owns it.
  CReader_PopupWnd(CReader_PageView* page_view, CPWL_FontResolver* font_resolver,
                   CReader_PopupWndControllerImp* controller, CPWL_NoteNotify* notify);
  ~CReader_PopupWnd() override;

  // Makes the Win32 window and its note when there is no window; false when
  // that fails.
  bool CreatePopup();
  int32_t IsCreated() const { return created_; }

  // The controller's operations.
  void MoveTo(const KL_RECT& rect, bool store_position, bool use_set_window_pos,
              bool repaint_parent, bool only_if_changed, bool notify);
  // Keeps rect inside the page view's visible page area with at least
  // 100 x 100 pixels; with from_screen, rect is in screen coordinates.
  void ConstrainRect(KL_RECT& rect, bool from_screen);
  void Show(int32_t show);
  void ShowConnector(int32_t show);
  void Replace();
  void Activate();
  // release_select: also ends the document's "PopupSelect" selection.
  void Deactivate(int32_t release_select);
  // Applies the opacity setting unless focused or not dimming.
  void RefreshOpacity();
  void SetTransparency(int32_t transparency);
  void SetNotifyEnabled(int32_t enabled);
  void SetDimWhenInactive(int32_t dim) { dim_when_inactive_ = dim; }
  void SetAnchor(const POINT& device_point);
  POINT GetAnchor() const;
  void GetRect(KL_RECT* out) const;
  void RepaintParentArea();
  void RepaintCaptionArea();
  void SetStyleBits(KL_DWORD bits, bool set);
  void RetranslateTexts();
  void FocusItem(CPWL_NoteItemAccess* item);

  // Borrowed, valid while the window object lives.
  CPWL_Note* GetNote() const { return note_.get(); }
  CReader_PopupConnectorWnd* GetConnector() const { return connector_.get(); }
  CReader_PageView* GetPageView() const { return page_view_; }
  int32_t IsFocused() const { return focused_; }
  int32_t IsActive() const { return active_; }
  int32_t IsDragging() const { return dragging_; }
  int32_t GetHitCode() const { return hit_code_; }
  // The page-space point of the window's top-left corner.
  CKL_PointF GetPagePosition() const { return position_; }
  // The note's transparency, 255 without a note.
  int32_t GetTransparency() const;
  // Ends a drag at the cursor as if the button had been released there
  // (the application lost the activation).
  void FinishDrag();

  // CPWL_Provider.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd* widget, KL_INT32 item_index) override;
  bool CanUndo(CPWL_EditEngine* edit) override;
  bool CanRedo(CPWL_EditEngine* edit) override;
  bool Undo(CPWL_EditEngine* edit) override;
  bool Redo(CPWL_EditEngine* edit) override;

  // CReader_ConnectorColorSink.
  void SetConnectorColor(COLORREF color) override;

  // CPWL_FocusHandler.
  void OnSetFocus(CPWL_Wnd* widget) override;
  void OnKillFocus(CPWL_Wnd* widget) override;

  // CReader_SelectionHandler ("PopupSelect").
  CKL_ByteString GetName() override { return kPopupSelectName; }
  int32_t CanSelectAll(IReader_Document* doc, void* data) override;
  void SelectAll(IReader_Document* doc, void* data) override;
  int32_t CanDelete(IReader_Document* doc, void* data) override;
  void DeleteSelection(IReader_Document* doc, void* data) override;
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  void CopySelection(IReader_Document* doc, void* data) override;
  int32_t CanCut(IReader_Document* doc, void* data) override;
  void Cut(IReader_Document* doc, void* data) override;
  int32_t CanPaste(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  int32_t SharesPaste(IReader_Document*) override { return 0; }
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  void DeselectAll(IReader_Document* doc, void* data) override;

  // CPWL_EditEventSink.
  void ContentRectChanged(const CKL_FloatRect&) override {}
  void OnInsertChar(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_Edit* edit) override;

 protected:
  // FwWnd.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;
  void OnDestroy() override;

 private:
  IReader_Document* GetDocument() const;
  // The window pixel as a point of the note's space.
  CKL_PointF ToWidget(POINT point) const;
  // The focused child of the note when it is an edit, else null.
  CPWL_Edit* FocusedEdit() const;
  // The rectangle a drag gives, from the rectangle at the press moved by
  // the mouse (screen coordinates).
  RECT DragRect(POINT screen) const;
  void EndDrag(POINT screen);
  // Borrowed: the connector, made on first use; null when it cannot be.
  CReader_PopupConnectorWnd* EnsureConnector();
  // The note's connector rectangle in the parent's client pixels.
  RECT ConnectorReference() const;
  void Paint(HDC dc, int32_t width, int32_t height);
  static void OnMainUndo(uint32_t token);

  CReader_PopupWndControllerImp* controller_;
  std::unique_ptr<CPWL_Note> note_;
  CPWL_FontResolver* font_resolver_;
  IReader_InputPanel* input_panel_ = nullptr;
  std::unique_ptr<CReader_SpellCheckAdapter> spell_check_;
  CKL_PointF anchor_;
  CPWL_NoteNotify* notify_;
  IReader_App* app_;
  CReader_PageView* page_view_;
  CKL_PointF position_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t created_ = 0;
  int32_t hit_code_ = 0;
  POINT press_point_{};
  RECT press_rect_{};
  int32_t first_move_ = 0;
  std::unique_ptr<CReader_PopupConnectorWnd> connector_;
  int32_t active_ = 0;
  int32_t notify_enabled_ = 1;
  int32_t dim_when_inactive_ = 1;
  int32_t tracking_ = 0;
  int32_t dragging_ = 0;
  std::vector<std::unique_ptr<CReader_PWLEditIMEHandler>> ime_handlers_;
  int32_t focused_ = 0;
  CPWL_Wnd* saved_focus_ = nullptr;
  int32_t saved_start_ = -1;
  int32_t saved_end_ = -1;
  uint32_t undo_token_ = 0;
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPWND_H_
