// Makes the page widget of a layout item from its widget data's ui kind.
// A kind whose page-widget class is not part of the build makes no widget.
#ifndef XFA_MODEL_DOCUMENT_CXFA_WIDGETFACTORY_H_
#define XFA_MODEL_DOCUMENT_CXFA_WIDGETFACTORY_H_

#include <cstdint>

class CXFA_LayoutItem;
class CXFA_LayoutProcessor;
class CXFA_Widget;
class CXFA_WidgetData;

// The user-data key under which a layout item keeps its page widget.
inline constexpr uint32_t kXFAPageWidgetKey = 0x58464149;  // "XFAI"

class CXFA_WidgetFactory {
 public:
  // Makes the widget of an added layout item and hands it to the item as
  // user data (the item destroys it); borrowed result, null when the
  // item's node has no widget data or its kind has no widget class.
  static CXFA_Widget* CreateWidget(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item);
  // Borrowed: the item's page widget, null without one.
  static CXFA_Widget* GetWidget(CXFA_LayoutItem* item);
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_WIDGETFACTORY_H_
