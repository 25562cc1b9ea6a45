// CReader_XFAWidget: the annotation object that stands for one widget of an
// XFA form on one page, so that the annotation framework can hand it to the
// "XFAWidget" handler like any other annotation. It has no PDF annotation
// dictionary; the XFA engine answers everything about the widget. It owns
// the tooltip window of the widget while one is shown.
//
// Also here: how the forms reach the engine side of an XFA page, which the
// widget and its handler share.
#ifndef FORMS_CREADER_XFAWIDGET_H_
#define FORMS_CREADER_XFAWIDGET_H_

#include <cstdint>

#include "app/objects/document/creader_annot.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CReader_AnnotTooltip;
class CReader_InterForm;
class CReader_Page;
class CReader_PageView;
class CXFA_Node;
class CXFA_Widget;
class CXFA_WidgetHandler;

// The type the object and its handler answer.
inline constexpr char kReaderXFAWidgetType[] = "XFAWidget";

// Borrowed: the widget event handler of the page's document (the handler of
// its XFA form document), or null when the document has no XFA form open.
CXFA_WidgetHandler* Reader_GetXFAEventHandler(CReader_Page* page);
// The matrix from the page's space to the client pixels of the page view's
// window (for a page of a dynamic form the XFA page's own, whose space runs
// downwards from the top). False when the page is not laid out in the
// window.
bool Reader_GetXFAPageMatrix(CReader_PageView* page_view, CKL_Matrix& matrix);
// Client pixels to page space and back through that matrix; false (outputs
// untouched) when there is none.
bool Reader_XFADeviceToPage(CReader_PageView* page_view, const POINT& point, float& x, float& y);
// The page rectangle's normalised device rectangle (each value the integer
// part of value + 0.5); empty without a matrix.
KL_RECT Reader_XFAPageRectToDevice(CReader_PageView* page_view, const CKL_FloatRect& rect);

class CReader_XFAWidget final : public CReader_Annot {
 public:
  // All borrowed: the engine's widget, the page that shows it and the
  // document's interactive form (which maps XFA widgets to these objects).
  // node is the key the form files the widget under.
  CReader_XFAWidget(CXFA_Widget* widget, CReader_Page* page, CReader_InterForm* form,
                    CXFA_Node* node);
  // Destroys the tooltip window when one is shown.
  ~CReader_XFAWidget() override;
  CReader_XFAWidget(const CReader_XFAWidget&) = delete;
  CReader_XFAWidget& operator=(const CReader_XFAWidget&) = delete;

  // CReader_Annot, in its order.
  CPDF_Annotation* GetCoreAnnot() override { return nullptr; }
  void* GetFormObject() override { return widget_; }
  CReader_Page* GetOwnerPage() override { return page_; }
  void SetOwnerPage(CReader_Page* page) override { page_ = page; }
  int32_t GetFlags() override { return 0; }
  int32_t IsSelected() override { return first_word_; }
  void SetSelected(int32_t selected) override { first_word_ = selected; }
  int32_t GetOrderIndex() override { return second_word_; }
  void SetOrderIndex(int32_t index) override { second_word_ = index; }
  CKL_ByteString GetSubtype() override { return CKL_ByteString(kReaderXFAWidgetType); }
  CKL_ByteString GetToolName() override { return CKL_ByteString(); }
  int32_t Query(int32_t /*arg*/) override { return 0; }
  int32_t GetKind() override { return kReaderAnnotKindWidget; }
  void Notify(int32_t /*arg*/) override {}
  void ScrollIntoView(CReader_PageView* page_view) override { BringIntoView(page_view); }

  CXFA_Widget* GetXFAWidget() const { return widget_; }
  CReader_InterForm* GetInterForm() const { return form_; }
  CXFA_Node* GetNode() const { return node_; }

  // The widget's tooltip text from the engine shown in a tooltip window,
  // a child of window, with its top-left corner 20 pixels below the client
  // point. Nothing for an empty text; a tooltip already shown stays as it
  // is.
  void ShowTooltip(HWND window, const POINT& point);
  void HideTooltip();
  // Borrowed: the tooltip shown, or null.
  CReader_AnnotTooltip* GetTooltip() const { return tooltip_; }
  // The engine's box of the widget (x, y, width, height) as left = x,
  // right = x + width, bottom = y, top = y + height; empty without engine.
  CKL_FloatRect GetWidgetRect();
  // 0 when any part of the widget is in the window's client area (a widget
  // with an empty device rectangle counts as visible); else the answer of
  // the view asked to show the widget's centre.
  int32_t BringIntoView(CReader_PageView* page_view);

 private:
  CReader_Page* page_;
  CXFA_Widget* widget_;
  CReader_InterForm* form_;
  CXFA_Node* node_;
  int32_t first_word_ = 0;
  int32_t second_word_ = 0;
  CReader_AnnotTooltip* tooltip_ = nullptr;  // owned (Reader_DestroyAnnotTooltip)
};

#endif  // FORMS_CREADER_XFAWIDGET_H_
