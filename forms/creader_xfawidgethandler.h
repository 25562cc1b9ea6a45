// The "XFAWidget" annotation handler and its companions. Pages of an XFA
// form show widgets that the XFA engine lays out and draws itself; they
// enter the annotation framework as CReader_XFAWidget objects, and this
// handler turns every framework event into the matching call of the
// document's XFA widget event handler: device points become page points,
// key flags the engine's flag bits, and drawing runs on a 2-D graphics
// object over the page device. A pointer resting on a widget shows its
// tooltip after 800 ms. On focus the handler makes its select handler
// ("XFASelectHandler") the document's edit-command target, so that Select
// All, Delete, Copy, Cut, Paste, Deselect All and the keys reach the
// focused XFA widget through the engine's edit operations.
//
// The "BaseForm" module makes one handler, registers it with the annotation
// handler manager and deletes it when it goes.
#ifndef FORMS_CREADER_XFAWIDGETHANDLER_H_
#define FORMS_CREADER_XFAWIDGETHANDLER_H_

#include <cstdint>
#include <memory>

#include "annot/annots/creader_annothandler.h"
#include "annot/undo/creader_undoitem.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "widgets/cpwl_timer.h"

class CReader_App;
class CReader_Document;
class CReader_InterForm;
class CReader_XFAWidget;
class CReader_XFAWidgetHandler;
class CXFA_Widget;
class CXFA_WidgetEditHandler;
class CXFA_WidgetHandler;
class IReader_FormsService;

// The name of the select handler, the document's edit-command target while
// an XFA widget has the focus.
inline constexpr char kReaderXFASelectHandlerName[] = "XFASelectHandler";

// Engine mouse flags from the framework's key flags: control 8 -> 1, shift
// 4 -> 4, left button 1 -> 8, right 2 -> 0x10, middle 0x10 -> 0x20.
uint32_t XFA_ConvertMouseFlags(uint32_t flags);
// The engine's key flags of the keyboard now: 1 with Control down, 4 with
// Shift down.
uint32_t XFA_CurrentKeyFlags();
// Borrowed: the engine's edit operations, null without an XFA engine.
CXFA_WidgetEditHandler* Reader_GetXFAEditOperations(CReader_App* app);

class CReader_XFASelectHandler final : public CReader_SelectionHandler {
 public:
  // Both borrowed; the owner outlives this handler.
  CReader_XFASelectHandler(CReader_App* app, CReader_XFAWidgetHandler* owner)
      : app_(app), owner_(owner) {}

  // The edit commands; data is the focused CReader_XFAWidget.
  CKL_ByteString GetName() override { return CKL_ByteString(kReaderXFASelectHandlerName); }
  int32_t CanSelectAll(IReader_Document* doc, void* data) override;
  void SelectAll(IReader_Document* doc, void* data) override;
  int32_t CanDelete(IReader_Document* doc, void* data) override;
  void DeleteSelection(IReader_Document* doc, void* data) override;
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  // The widget's selected text goes to the clipboard as Unicode text (an
  // empty selection gives an empty text).
  void CopySelection(IReader_Document* doc, void* data) override;
  int32_t CanCut(IReader_Document* doc, void* data) override;
  void Cut(IReader_Document* doc, void* data) override;
  // False for an empty clipboard, no focused annotation or a focused one
  // that is not an XFA widget; else the engine's answer.
  int32_t CanPaste(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  // Only this handler decides on pasting while it holds the selection.
  int32_t SharesPaste(IReader_Document* /*doc*/) override { return 0; }
  // The annotation selection ends and the focused annotation loses the
  // focus.
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  int32_t KeyDown(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  int32_t KeyUp(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  int32_t Char(IReader_Document* doc, void* data, uint32_t ch, uint32_t flags) override;
  void DeselectAll(IReader_Document* doc, void* data) override;
  int32_t CanDeselectAll(IReader_Document* doc, void* data) override;

 private:
  CXFA_WidgetEditHandler* Edit() const;
  bool SetClipboard(const CKL_WideString& text) const;

  CReader_App* app_;
  CReader_XFAWidgetHandler* owner_;
};

// Typing in an XFA field as one step of the document's undo history; the
// engine's own undo and redo of the widget carry it out. The item may
// outlive the annotation (its page can be reloaded): it acts only while the
// interactive form still files that annotation under its engine widget.
class CReader_XFAUndoItem final : public CReader_UndoItem {
 public:
  // annot is borrowed: the page owns it.
  CReader_XFAUndoItem(CReader_XFAWidget* annot, const CKL_WideString& caption);

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_XFAUndoItem() override = default;
  // Null when the annotation is gone.
  CReader_XFAWidget* LiveAnnot() const;

  CReader_XFAWidget* annot_;
  CKL_WideString caption_;
  CReader_InterForm* form_;
  CXFA_Widget* widget_;
};

class CReader_XFAWidgetHandler final : public CReader_AnnotHandler, public CPWL_TimerClient {
 public:
  // The delay between the pointer's last move and the tooltip.
  static constexpr int32_t kTooltipDelay = 800;
  // The engine's draw flag of every widget, and the highlight bit added to
  // the widgets without focus while highlighting is on.
  static constexpr uint32_t kDrawNormal = 1;
  static constexpr uint32_t kDrawHighlight = 0x200;

  // Borrowed: both outlive the handler. Registers the select handler with
  // the application.
  CReader_XFAWidgetHandler(CReader_App* app, IReader_FormsService* highlight);
  // Unregisters and deletes the select handler; hides a tooltip shown.
  ~CReader_XFAWidgetHandler() override;

  // CReader_AnnotHandler, in its slot order.
  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& /*kind*/) override { return 0; }
  int32_t CanResize(const CKL_ByteString& /*kind*/) override { return 0; }
  int32_t CanMove(const CKL_ByteString& /*kind*/) override { return 0; }
  CKL_ByteString GetType() override;
  CKL_ByteString GetName() override { return CKL_ByteString("XFAWidgetHandler"); }
  // The page owns the object; it joins the interactive form's XFA maps.
  CReader_Annot* NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) override;
  CReader_Annot* NewAnnot(CPDF_Dictionary* /*annot_dict*/, CReader_Page* /*page*/) override {
    return nullptr;
  }
  void ReleaseAnnot(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* /*annot*/) override {}
  // The engine's box grown by 1 on every side.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  // The engine's hit test finds a part of the widget there (any answer but
  // 0).
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  // As OnDraw without the focus test.
  void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) override;
  void OnCreated(CReader_Annot* /*annot*/) override {}
  void OnLoaded(CReader_Annot* /*annot*/) override {}
  void OnWillDelete(CReader_Annot* /*annot*/) override {}
  void OnRelease(CReader_Annot* /*annot*/) override {}
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  // A handled press gives the widget the document's focus; when the
  // engine's scripts removed the page or the widget meanwhile, the capture
  // ends, the undo edit scope closes and the press counts as not handled.
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  // The same check after a handled release, which then counts as handled.
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  // A real move restarts the tooltip delay.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       int32_t delta, const POINT& point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  void OnSelected(CReader_Annot* /*annot*/) override {}
  void OnDeselected(CReader_Annot* /*annot*/) override {}
  // The select handler becomes the document's edit-command target with the
  // annotation, the widget is repainted and the document's undo edit scope
  // opens. 1.
  int32_t OnSetFocus(CReader_Annot* annot) override;
  // The edit-command target ends and the undo edit scope closes. 1.
  int32_t OnKillFocus(CReader_Annot* annot) override;
  // The engine moves the focus; 0 when the new annotation's page left the
  // document meanwhile (the capture and the undo edit scope then end).
  int32_t CanChangeFocus(CReader_Annot* old_focus, CReader_Annot* new_focus) override;
  void* GetAccessible(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {
    return nullptr;
  }
  void OnPageVisible(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
  void OnPageHidden(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
  int32_t HitTestHandle(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/,
                        const POINT& /*point*/) override {
    return 0;
  }
  int32_t OnMoving(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                   int32_t) override {
    return 0;
  }
  void OnResizing(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&,
                  const POINT&, int32_t) override {}
  void OnMoved(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResized(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&) override {}
  void OnMoveCancel(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  void OnMovedToPage(CReader_PageView*, CReader_PageView*, CReader_Annot*, const KL_RECT&,
                     const KL_RECT&) override {}
  void SetAnnotRect(CReader_PageView*, CReader_Annot*, const CKL_FloatRect&, int32_t) override {}
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 0; }
  HMENU GetContextMenu(const CKL_ByteString&) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString&) override { return 0; }
  int32_t CanCut(const CKL_ByteString&) override { return 0; }
  int32_t CanPaste(const CKL_ByteString&) override { return 0; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot*) override { return nullptr; }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page*, const CKL_FloatRect&) override {
    return nullptr;
  }
  int32_t CanDelete(CReader_Annot* /*annot*/) override { return 0; }
  int32_t CanEdit(IReader_Document*, const CKL_ByteString&) override { return 0; }
  CKL_WideString GetKindTitle(const CKL_ByteString&) override { return CKL_WideString(); }

  // Keys of the focused widget (from the select handler), with the current
  // key flags; the engine's answer.
  int32_t OnXFAKeyDown(CReader_Annot* annot, uint32_t key);
  int32_t OnXFAKeyUp(CReader_Annot* annot, uint32_t key);
  int32_t OnXFAChar(CReader_Annot* annot, uint32_t character);

  // CPWL_TimerClient: the tooltip of the hovered widget at the pointer.
  void OnTimer() override;
  CPWL_SystemHandle* GetSystemHandle() const override;
  // Tests run the timer through their own handle; null returns to the
  // application's.
  void SetSystemHandle(CPWL_SystemHandle* handle) { system_handle_ = handle; }

  CReader_App* GetApp() const { return app_; }
  CReader_XFASelectHandler* GetSelectHandler() const { return select_.get(); }
  // Borrowed: the widget under the pointer, or null.
  CReader_XFAWidget* GetHoveredAnnot() const { return hovered_; }

 private:
  void Draw(CReader_PageView* page_view, CReader_Annot* annot, CKL_RenderDevice* device,
            const CKL_Matrix& matrix, bool focus_test);
  // Steps 1-3 of every mouse event: the page point and the cursor.
  bool PreparePoint(CReader_PageView* page_view, CReader_XFAWidget* widget, const POINT& point,
                    float& x, float& y);
  // A mouse event handed on to the engine's handler of that event at the
  // page point: its answer, or 0 when the point or the widget is missing.
  using EngineMouseEvent = int32_t (CXFA_WidgetHandler::*)(CXFA_Widget*, uint32_t, float, float);
  int32_t SendToEngine(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       const POINT& point, EngineMouseEvent event);
  void StopTooltip();
  // After an engine call that may run scripts: the page view is still
  // the document's and still holds the annotation.
  bool StillValid(CReader_Document* document, CReader_PageView* page_view, CReader_Annot* annot);
  // The capture ends and the undo edit scope closes.
  void AbandonEvent(CReader_Document* document);

  CReader_App* app_;
  std::unique_ptr<CReader_XFASelectHandler> select_;
  IReader_FormsService* highlight_;
  CReader_XFAWidget* hovered_ = nullptr;
  int32_t last_x_ = 0;
  int32_t last_y_ = 0;
  CPWL_SystemHandle* system_handle_ = nullptr;
};

#endif  // FORMS_CREADER_XFAWIDGETHANDLER_H_
