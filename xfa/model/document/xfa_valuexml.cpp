#include "xfa/model/document/xfa_valuexml.h"

#include <initializer_list>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"

namespace xfa_valuexml {

constexpr KL_UINT32 kElementCheckButton = 7;
constexpr KL_UINT32 kElementArc = 10;
constexpr KL_UINT32 kElementImage = 76;
constexpr KL_UINT32 kElementRectangle = 142;
constexpr KL_UINT32 kElementLine = 186;
constexpr KL_UINT32 kElementChoiceList = 23;
constexpr KL_UINT32 kElementText = 48;
constexpr KL_UINT32 kElementTime = 49;
constexpr KL_UINT32 kElementDateTimeEdit = 74;
constexpr KL_UINT32 kElementDecimal = 79;
constexpr KL_UINT32 kElementImageEdit = 100;
constexpr KL_UINT32 kElementNumericEdit = 118;
constexpr KL_UINT32 kElementTextEdit = 135;
constexpr KL_UINT32 kElementBind = 140;
constexpr KL_UINT32 kElementDate = 146;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementValue = 163;
constexpr KL_UINT32 kAttrMatch = 216;
constexpr KL_UINT32 kEnumNone = 10;
constexpr KL_UINT32 kEnumMultiSelect = 107;

CKL_WideString Escaped(const CKL_WideString& text) {
  CKL_WideString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    if (ch == u'&')
      out += u"&amp;";
    else if (ch == u'<')
      out += u"&lt;";
    else if (ch == u'>')
      out += u"&gt;";
    else
      out += CKL_WideString(&ch, 1);
  }
  return out;
}

CKL_WideString AttributeEscaped(const CKL_WideString& text) {
  CKL_WideString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    if (ch == u'"')
      out += u"&quot;";
    else if (ch == u'&')
      out += u"&amp;";
    else if (ch == u'<')
      out += u"&lt;";
    else if (ch == u'>')
      out += u"&gt;";
    else
      out += CKL_WideString(&ch, 1);
  }
  return out;
}

CKL_WideString ContentOf(CXFA_Node* node, bool use_proto) {
  CKL_WideString text;
  if (node) node->GetContent(text, use_proto, false);
  return text;
}

CKL_WideString RawValue(CXFA_WidgetData* data) {
  CKL_WideString text;
  data->GetFormattedValue(text, kXFAValueRaw);
  return text;
}

void Element(CKL_WideTextBuf& out, const char16_t* tag, const CKL_WideString& text) {
  out << u"<" << tag << u">" << Escaped(text) << u"</" << tag << u">";
}

// The element of the template value's content ("date", "decimal" ...).
KL_UINT32 ValueElement(CXFA_WidgetData* data) {
  CXFA_Node* value = data->GetValue(false);
  CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
  return content ? content->GetElement() : 0;
}

// The text a script wrote into a draw's value element (its "text" child
// holding content of its own, not only its template's). The draw shows it
// while the draw's own content is empty, so it is what the draw's value is
// saved as; reading the form back gives it to the draw's content.
CKL_WideString WrittenValueText(CXFA_Node* draw) {
  CXFA_Node* value = draw->GetChildByElement(0, kElementValue, false);
  CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
  if (!content || content->GetElement() != kElementText) return CKL_WideString();
  return ContentOf(content, false);
}

// The draw kinds whose value is the content element itself: its
// attributes (hand, slope, angles, aspect, href ...) are what a script may
// have changed.
bool IsGraphicValue(KL_UINT32 kind) {
  return kind == kElementLine || kind == kElementArc || kind == kElementRectangle ||
         kind == kElementImage;
}

// The content element of the container's own value, of that element.
CXFA_Node* ValueContent(CXFA_Node* container, KL_UINT32 element, bool create) {
  CXFA_Node* value = container->GetChildByElement(0, kElementValue, create);
  return value ? value->GetChildByElement(0, element, create) : nullptr;
}

// The node's own attributes, from the highest id down (as the form packet
// writes them), skipping those named in skip.
CKL_WideString OwnAttributes(CXFA_Node* node, std::initializer_list<const char16_t*> skip = {}) {
  CKL_WideString out;
  if (!node) return out;
  KL_INT32 count = 0;
  const KL_UINT8* ids = XFA_GetElementAttributeIds(node->GetElement(), count);
  for (KL_INT32 i = count - 1; ids && i >= 0; --i) {
    const XFA_AttributeInfo* info = XFA_GetAttributeById(ids[i]);
    if (!info) continue;
    bool skipped = false;
    for (const char16_t* name : skip) skipped = skipped || CKL_WideStringView(name) == info->name;
    CKL_WideString value;
    if (skipped || !node->GetAttribute(info->name, value, false, false)) continue;
    out += u" ";
    out += info->name;
    out += u"=\"";
    out += AttributeEscaped(value);
    out += u"\"";
  }
  return out;
}

// The XML element's attributes that the node's element may carry become
// the node's own.
void TakeAttributes(CKL_XMLElementNode* element, CXFA_Node* node) {
  KL_INT32 count = 0;
  const KL_UINT8* ids = XFA_GetElementAttributeIds(node->GetElement(), count);
  for (KL_INT32 i = 0; ids && i < count; ++i) {
    const XFA_AttributeInfo* info = XFA_GetAttributeById(ids[i]);
    if (!info || !element->HasAttribute(info->name)) continue;
    CKL_WideString value;
    element->GetString(info->name, value, nullptr);
    node->SetAttribute(info->name, value, false);
  }
}

bool SavedWithoutData(CXFA_Node* container) {
  CKL_WideString name;
  if (!container->GetAttribute(u"name", name, false, true) || name.IsEmpty()) return true;
  CXFA_Node* bind = container->GetChildByElement(0, kElementBind, false);
  KL_UINT32 match = 0;
  return bind && bind->GetEnumAttribute(kAttrMatch, match, true, true) && match == kEnumNone;
}

// The text of an XML node and its descendants' texts.
CKL_WideString XMLText(CKL_XMLNode* node) {
  if (!node) return CKL_WideString();
  if (node->GetType() == KL_XMLNODE_TEXT || node->GetType() == KL_XMLNODE_CHARDATA) {
    CKL_WideString text;
    static_cast<CKL_XMLTextNode*>(node)->GetText(text);
    return text;
  }
  CKL_WideString text;
  for (KL_INT32 i = 0; i < node->CountChildren(); ++i) text += XMLText(node->GetChild(i));
  return text;
}

CKL_XMLElementNode* FirstElement(CKL_XMLNode* node) {
  for (KL_INT32 i = 0; node && i < node->CountChildren(); ++i) {
    CKL_XMLNode* child = node->GetChild(i);
    if (child && child->GetType() == KL_XMLNODE_ELEMENT)
      return static_cast<CKL_XMLElementNode*>(child);
  }
  return nullptr;
}

CKL_WideString TagOf(CKL_XMLElementNode* element) {
  CKL_WideString name;
  if (element) element->GetLocalName(name);
  return name;
}

}  // namespace xfa_valuexml

namespace xvx = xfa_valuexml;

void XFA_ExportValueXML(CXFA_Node* container, CKL_WideTextBuf& out) {
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(container);
  if (!data) return;
  const KL_UINT32 kind = data->GetUIType();
  if (container->GetElement() == xvx::kElementDraw) {
    CKL_WideString content = xvx::ContentOf(container, false);
    if (content.IsEmpty()) content = xvx::WrittenValueText(container);
    if (kind == xvx::kElementText && !content.IsEmpty()) {
      out << u"<value>";
      xvx::Element(out, u"text", content);
      out << u"</value>";
      return;
    }
    if (!xvx::IsGraphicValue(kind)) return;
    // A line, arc, rectangle or image: what the form's own value element
    // says beyond its template (an image's own picture data included).
    CXFA_Node* graphic = xvx::ValueContent(container, kind, false);
    if (!graphic) return;
    const CKL_WideString attributes = xvx::OwnAttributes(graphic);
    const CKL_WideString data =
        kind == xvx::kElementImage ? xvx::ContentOf(graphic, false) : CKL_WideString();
    if (attributes.IsEmpty() && data.IsEmpty()) return;
    const CKL_WideString tag = graphic->GetClassNameString();
    out << u"<value><" << tag << attributes;
    if (data.IsEmpty())
      out << u"/>";
    else
      out << u">" << xvx::Escaped(data) << u"</" << tag << u">";
    out << u"</value>";
    return;
  }
  if (!xvx::SavedWithoutData(container) || !container->GetBindingNode()) return;
  if (kind == xvx::kElementCheckButton) {
    CXFA_WidgetData* group = data->GetExclGroup();
    const CKL_WideString value = xvx::RawValue(group ? group : data);
    if (value.IsEmpty()) return;
    if (group && !(value == xvx::ContentOf(container, true))) return;
    out << u"<value>";
    xvx::Element(out, u"text", value);
    out << u"</value>";
    return;
  }
  out << u"<value>";
  const CKL_WideString value = xvx::RawValue(data);
  switch (kind) {
    case xvx::kElementChoiceList:
      if (data->GetChoiceListOpen() == xvx::kEnumMultiSelect) {
        // The nodes below the data node, each a selected value.
        CXFA_NodeTreeWalker walker(container->GetBindingNode());
        walker.MoveToNext();
        for (CXFA_Node* node = walker.MoveToNext(); node; node = walker.MoveToNext()) {
          xvx::Element(out, u"text", xvx::ContentOf(node, false));
          out << u"\n";
        }
      } else {
        xvx::Element(out, u"text", value);
      }
      break;
    case xvx::kElementDateTimeEdit: {
      const KL_UINT32 element = xvx::ValueElement(data);
      xvx::Element(out,
                   element == xvx::kElementDate   ? u"date"
                   : element == xvx::kElementTime ? u"time"
                                                  : u"dateTime",
                   value);
      break;
    }
    case xvx::kElementImageEdit: {
      const CKL_WideString content = xvx::ContentOf(container, false);
      // The widget's image: its data node's attributes, else the template's.
      const CXFA_ImageData image = data->GetImageData();
      CKL_WideString href;
      CKL_WideString type;
      image.GetHref(href);
      image.GetContentType(type);
      // A linked image without picture data of its own keeps its link.
      if (content.IsEmpty() && href.IsEmpty()) break;
      // How a script had the picture fitted (an own aspect of the form's
      // image) goes with it.
      const CKL_WideString aspect =
          xvx::OwnAttributes(xvx::ValueContent(container, xvx::kElementImage, false),
                             {u"href", u"contentType", u"transferEncoding"});
      out << u"<image href=\"" << href << u"\" contentType=\"" << type
          << u"\" transferEncoding=\"base64\"" << aspect << u">" << content << u"</image>";
      break;
    }
    case xvx::kElementNumericEdit:
      xvx::Element(out, xvx::ValueElement(data) == xvx::kElementDecimal ? u"decimal" : u"float",
                   value);
      break;
    case xvx::kElementTextEdit:
      xvx::Element(out, u"text", value);
      break;
    default:
      // Other kinds, a password among them, keep nothing here.
      break;
  }
  out << u"</value>";
}

void XFA_ImportValueXML(CXFA_Node* container, CKL_XMLNode* value) {
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(container);
  CKL_XMLElementNode* element = xvx::FirstElement(value);
  if (!data || !element) return;
  const KL_UINT32 kind = data->GetUIType();
  const CKL_WideString text = xvx::XMLText(element);
  if (container->GetElement() == xvx::kElementDraw) {
    if (kind == xvx::kElementText) {
      container->SetContent(text, false);
      return;
    }
    if (!xvx::IsGraphicValue(kind)) return;
    CXFA_Node* graphic = xvx::ValueContent(container, kind, true);
    if (!graphic || !(xvx::TagOf(element) == graphic->GetClassNameString())) return;
    xvx::TakeAttributes(element, graphic);
    if (kind == xvx::kElementImage && !text.IsEmpty()) graphic->SetContent(text, false);
    return;
  }
  switch (kind) {
    case xvx::kElementImageEdit: {
      if (!(xvx::TagOf(element) == u"image")) return;
      CKL_WideString type;
      CKL_WideString href;
      element->GetString(u"contentType", type, nullptr);
      element->GetString(u"href", href, nullptr);
      data->SetImageEditValue(type, href, text);
      if (element->HasAttribute(u"aspect")) {
        CKL_WideString aspect;
        element->GetString(u"aspect", aspect, nullptr);
        if (CXFA_Node* image = xvx::ValueContent(container, xvx::kElementImage, true))
          image->SetAttribute(u"aspect", aspect, false);
      }
      return;
    }
    case xvx::kElementChoiceList: {
      data->ClearAllSelections();
      if (data->GetChoiceListOpen() != xvx::kEnumMultiSelect) {
        data->SetValueText(text, kXFAValueRaw, 0);
        return;
      }
      CXFA_Node* bound = data->GetBoundDataNode();
      // Joined by line feeds, as the value of a multiple selection is kept
      // everywhere else.
      CKL_WideString joined;
      for (KL_INT32 i = 0; i < value->CountChildren(); ++i) {
        CKL_XMLNode* child = value->GetChild(i);
        if (!child || child->GetType() != KL_XMLNODE_ELEMENT) continue;
        const CKL_WideString item = xvx::XMLText(child);
        if (!joined.IsEmpty()) joined += u"\n";
        joined += item;
        auto* node =
            bound ? new CXFA_XMLNode(bound->GetDocument(), XFA_PACKET_Data, u"value") : nullptr;
        if (!node) continue;
        bound->InsertChild(-1, node);
        node->SetContent(item, false);
      }
      data->SetValueText(joined, kXFAValueRaw, 0);
      return;
    }
    case xvx::kElementCheckButton:
      if (CXFA_WidgetData* group = data->GetExclGroup()) {
        container->SetContent(text, false);
        if (!text.IsEmpty()) group->SetValueText(text, kXFAValueRaw, 0);
        return;
      }
      data->SetValueText(text, kXFAValueRaw, 0);
      return;
    default:
      data->SetValueText(text, kXFAValueRaw, 0);
      return;
  }
}
