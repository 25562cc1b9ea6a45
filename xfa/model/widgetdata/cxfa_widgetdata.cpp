#include "xfa/model/cxfa_widgetdata.h"

#include <cmath>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/cxfa_time.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"
#include "xfa/formcalc/picture/xfa_textpicture.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/xfa_fieldvalue.h"
#include "xfa/model/widgetdata/xfa_plaintext.h"

namespace xfa_widgetdata {

enum Element : KL_UINT32 {
  kUi = 1,
  kCheckButton = 7,
  kChoiceList = 23,
  kBarcode = 31,
  kButton = 43,
  kFormat = 44,
  kText = 48,
  kTime = 49,
  kDateTime = 53,
  kComb = 54,
  kField = 58,
  kExclGroup = 70,
  kDateTimeEdit = 74,
  kImage = 76,
  kDecimal = 79,
  kSubform = 80,
  kBoolean = 88,
  kPicture = 92,
  kImageEdit = 100,
  kValidate = 101,
  kInteger = 105,
  kPasswordEdit = 117,
  kNumericEdit = 118,
  kSignature = 121,
  kExData = 124,
  kTextEdit = 135,
  kBind = 140,
  kDate = 146,
  kDraw = 149,
  kFloat = 162,
  kValue = 163,
  kCalculate = 167,
  kExtras = 168,
};

enum Attr : KL_UINT32 {
  kH = 0,
  kW = 1,
  kName = 9,
  kAccess = 41,
  kRotate = 50,
  kFracDigits = 68,
  kPresence = 76,
  kMultiLine = 79,
  kNumberOfCells = 98,
  kPasswordChar = 101,
  kMaxH = 106,
  kMaxW = 107,
  kMinH = 109,
  kMinW = 110,
  kMaxChars = 118,
  kOpen = 119,
  kRelevant = 122,
  kColSpan = 151,
  kLocale = 162,
  kAnchorType = 171,
  kMaxLength = 174,
  kAccessKey = 175,
  kLeadDigits = 199,
  kMatch = 216,
};

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kEnumOpen = 138;
constexpr KL_UINT32 kEnumOnce = 136;
constexpr KL_UINT32 kEnumVisible = 32;
constexpr KL_UINT32 kEnumInvisible = 18;
constexpr KL_UINT32 kEnumUserControl = 175;
constexpr KL_UINT32 kEnumAlways = 147;
constexpr KL_UINT32 kEnumMultiSelect = 107;

bool IsFieldUIElement(KL_UINT32 element) {
  switch (element) {
    case kBarcode:
    case kButton:
    case kCheckButton:
    case kChoiceList:
    case kDateTimeEdit:
    case kImageEdit:
    case kNumericEdit:
    case kPasswordEdit:
    case kSignature:
    case kTextEdit:
      return true;
    default:
      return false;
  }
}

KL_UINT32 KindFromValueContent(KL_UINT32 content) {
  switch (content) {
    case kTime:
    case kDateTime:
    case kDate:
      return kDateTimeEdit;
    case kImage:
      return kImageEdit;
    case kDecimal:
    case kInteger:
    case kFloat:
      return kNumericEdit;
    case kBoolean:
      return kCheckButton;
    default:
      return kTextEdit;
  }
}

// The cache type a template value's content element gives, and whether
// its content text is taken.
int TypeOfContent(KL_UINT32 content, bool& takes_text) {
  takes_text = true;
  switch (content) {
    case kText:
      return XFA_VT_TEXT;
    case kTime:
      return XFA_VT_TIME;
    case kDateTime:
      return XFA_VT_DATETIME;
    case kDecimal:
      return XFA_VT_DECIMAL;
    case kBoolean:
      return XFA_VT_BOOLEAN;
    case kInteger:
      return XFA_VT_INTEGER;
    case kDate:
      return XFA_VT_DATE;
    case kFloat:
      return XFA_VT_FLOAT;
    default:
      break;
  }
  takes_text = false;
  switch (content) {
    case kExData:
      return XFA_VT_EXDATA;
    case kImage:
      return XFA_VT_IMAGE;
    default:
      break;
  }
  // line, arc and rectangle.
  if (content == 186) return XFA_VT_LINE;
  if (content == 10) return XFA_VT_ARC;
  if (content == 142) return XFA_VT_RECTANGLE;
  return XFA_VT_NULL;
}

std::u16string ToU16(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

CKL_WideString FromU16(const std::u16string& text) {
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

// Whether the text is a number in the canonical form ("-12.5", blanks
// around it allowed), which a picture need not match.
bool IsPlainNumber(const std::u16string& text) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == u' ') ++i;
  while (end > i && text[end - 1] == u' ') --end;
  if (i < end && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool digits = false, point = false;
  for (; i < end; ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      digits = true;
    } else if (text[i] == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// The locale the form's configuration names (present, then acrobat:
// common/locale); empty when it names none.
CKL_WideString ConfiguredLocale(CXFA_Document* document) {
  CXFA_Node* config = document ? document->GetPacket(u"config") : nullptr;
  CKL_WideString name;
  for (const char16_t* group : {u"present", u"acrobat"}) {
    CXFA_Node* node = config ? config->GetChildByClassName(0, group, false) : nullptr;
    node = node ? node->GetChildByClassName(0, u"common", false) : nullptr;
    node = node ? node->GetChildByClassName(0, u"locale", false) : nullptr;
    if (node && node->GetContent(name, true, false) && !name.IsEmpty()) return name;
  }
  return CKL_WideString();
}

std::u16string PictureTextOf(CXFA_Node* parent) {
  if (!parent) return std::u16string();
  CXFA_Node* picture = parent->GetChildByElement(0, kPicture, false);
  if (!picture) return std::u16string();
  CKL_WideString text;
  picture->GetContent(text, true, false);
  return ToU16(text);
}

bool ReadMeasure(const CXFA_Node* node, KL_UINT32 attr, float& value) {
  CXFA_Measurement measure;
  if (!node || !node->GetMeasureAttribute(attr, measure, false, true)) return false;
  KL_FLOAT points = 0;
  if (!measure.ToUnit(XFA_UNIT_Pt, points)) points = 0;
  value = points;
  return true;
}

KL_UINT32 ReadEnumOr(const CXFA_Node* node, KL_UINT32 attr, KL_UINT32 none) {
  if (!node) return none;
  KL_UINT32 value = 0;
  return node->GetEnumAttribute(attr, value, true, true) ? value : kEnumUnknown;
}

// Into 0..359: a negative angle a becomes a + 360 * ((359 - a) div 360).
int32_t NormalizeDegrees(int32_t degrees) {
  if (degrees < 0) degrees += 360 * ((359 - degrees) / 360);
  return degrees % 360;
}

}  // namespace xfa_widgetdata

namespace xfa_wd = xfa_widgetdata;

CXFA_WidgetData::CXFA_WidgetData() : value_(std::make_unique<CXFA_LocaleValue>()) {}

CXFA_WidgetData::CXFA_WidgetData(CXFA_DocView* view, CXFA_Node* node)
    : node_(node), view_(view), value_(std::make_unique<CXFA_LocaleValue>()) {}

CXFA_WidgetData::~CXFA_WidgetData() = default;

CXFA_FormDocument* CXFA_WidgetData::GetFormDocument() const {
  return view_ ? view_->GetDocument() : nullptr;
}

uint32_t CXFA_WidgetData::GetUIType() {
  ResolveUIType();
  return ui_kind_;
}

void CXFA_WidgetData::ResolveUIType() {
  if (ui_kind_ != XFA_ELEMENT_Unknown || !node_) return;
  const KL_UINT32 element = node_->GetElement();
  CXFA_Node* ui = nullptr;
  if (element == xfa_wd::kField || element == xfa_wd::kDraw)
    ui = node_->GetChildByElement(0, xfa_wd::kUi, false);
  if (element == xfa_wd::kField) {
    for (CXFA_Node* child = ui ? ui->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling()) {
      if (xfa_wd::IsFieldUIElement(child->GetElement())) {
        ui_node_ = child;
        ui_kind_ = child->GetElement();
        return;
      }
    }
    CXFA_Node* value = node_->GetChildByElement(0, xfa_wd::kValue, false);
    CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
    ui_kind_ = xfa_wd::KindFromValueContent(content ? content->GetElement() : XFA_ELEMENT_Unknown);
    return;
  }
  if (element == xfa_wd::kDraw) {
    for (CXFA_Node* child = ui ? ui->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling()) {
      if (child->GetElement() == xfa_wd::kImageEdit || child->GetElement() == xfa_wd::kTextEdit) {
        ui_node_ = child;
        ui_kind_ = child->GetElement() == xfa_wd::kImageEdit ? xfa_wd::kImage : xfa_wd::kText;
        return;
      }
    }
    CXFA_Node* value = node_->GetChildByElement(0, xfa_wd::kValue, false);
    if (!value) {
      ui_kind_ = xfa_wd::kText;
      return;
    }
    CXFA_Node* content = value->GetFirstChild();
    // An empty value stays unresolved: the next request looks again.
    if (!content) return;
    ui_kind_ = content->GetElement() == xfa_wd::kExData ? xfa_wd::kText : content->GetElement();
    return;
  }
  ui_kind_ = element;
}

bool CXFA_WidgetData::IsInExclGroup() const {
  return node_ && node_->GetParent() && node_->GetParent()->GetElement() == xfa_wd::kExclGroup;
}

uint32_t CXFA_WidgetData::GetEffectiveAccess() const {
  for (CXFA_Node* node = node_; node;) {
    KL_UINT32 access = 0;
    if (!node->GetEnumAttribute(xfa_wd::kAccess, access, true, true)) return xfa_wd::kEnumUnknown;
    if (access != xfa_wd::kEnumOpen) return access;
    do {
      node = node->GetParent();
    } while (node && node->GetKind() != XFA_NODEKIND_Form);
  }
  return xfa_wd::kEnumOpen;
}

void CXFA_WidgetData::GetAccessKey(CKL_WideString& key) const {
  if (node_) node_->GetStringAttribute(xfa_wd::kAccessKey, key, true);
}

uint32_t CXFA_WidgetData::GetAnchorType() const {
  return xfa_wd::ReadEnumOr(node_, xfa_wd::kAnchorType, xfa_wd::kEnumUnknown);
}

int32_t CXFA_WidgetData::GetColSpan() const {
  KL_INT32 span = 0;
  return node_ && node_->GetIntegerAttribute(xfa_wd::kColSpan, span, true, true) ? span : 0;
}

uint32_t CXFA_WidgetData::GetPresence() const {
  return xfa_wd::ReadEnumOr(node_, xfa_wd::kPresence, xfa_wd::kEnumUnknown);
}

bool CXFA_WidgetData::PresenceTakesSpace() const {
  uint32_t presence = GetPresence();
  return presence == xfa_wd::kEnumVisible || presence == xfa_wd::kEnumInvisible;
}

int32_t CXFA_WidgetData::GetRotate() const {
  CXFA_Measurement measure;
  if (!node_ || !node_->GetMeasureAttribute(xfa_wd::kRotate, measure, false, true)) return 0;
  const double angle = static_cast<double>(measure.GetThousandths()) / 1000.0;
  int32_t degrees = xfa_wd::NormalizeDegrees(static_cast<int32_t>(std::lround(angle)));
  return degrees / 90 * 90;
}

void CXFA_WidgetData::GetRelevant(CKL_WideString& relevant) const {
  if (node_) node_->GetStringAttribute(xfa_wd::kRelevant, relevant, true);
}

uint32_t CXFA_WidgetData::GetRelevantFlags() const {
  CKL_WideString relevant;
  GetRelevant(relevant);
  if (relevant == u"print" || relevant == u"+print") return 0x220;
  if (relevant == u"-print") return 0x210;
  return 0x230;
}

bool CXFA_WidgetData::GetWidth(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kW, value);
}
bool CXFA_WidgetData::GetHeight(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kH, value);
}
bool CXFA_WidgetData::GetMinWidth(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kMinW, value);
}
bool CXFA_WidgetData::GetMinHeight(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kMinH, value);
}
bool CXFA_WidgetData::GetMaxWidth(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kMaxW, value);
}
bool CXFA_WidgetData::GetMaxHeight(float& value) const {
  return xfa_wd::ReadMeasure(node_, xfa_wd::kMaxH, value);
}

IXFA_Locale* CXFA_WidgetData::GetLocale() const {
  CXFA_FormDocument* document = GetFormDocument();
  IXFA_LocaleProvider* provider = document ? document->GetLocaleSetProvider() : nullptr;
  if (!provider) return nullptr;
  // A field without a locale of its own writes as its enclosing subforms
  // do, and those as the form's configuration says.
  CKL_WideString name;
  for (CXFA_Node* node = node_; node && name.IsEmpty(); node = node->GetParent()) {
    if (!node->GetStringAttribute(xfa_wd::kLocale, name, true)) name.Empty();
  }
  if (name.IsEmpty() && node_) name = xfa_wd::ConfiguredLocale(node_->GetDocument());
  if (!name.IsEmpty()) {
    if (IXFA_Locale* locale = provider->GetLocaleByName(xfa_wd::ToU16(name))) return locale;
  }
  return provider->GetLocale(0);
}

bool CXFA_WidgetData::SetPresence(uint32_t presence) {
  return node_ &&
         node_->SetEnumAttribute(xfa_wd::kPresence, XFA_ATTRIBUTETYPE_Enum, presence, true);
}

bool CXFA_WidgetData::SetAccess(uint32_t access) {
  return node_ && node_->SetEnumAttribute(xfa_wd::kAccess, XFA_ATTRIBUTETYPE_Enum, access, true);
}

bool CXFA_WidgetData::SetRotate(int32_t degrees) {
  if (!node_) return false;
  return node_->SetMeasureAttribute(
      xfa_wd::kRotate, CXFA_Measurement(xfa_wd::NormalizeDegrees(degrees) * 1000, XFA_UNIT_Angle),
      true);
}

bool CXFA_WidgetData::SetWidth(float points) {
  return node_ &&
         node_->SetMeasureAttribute(
             xfa_wd::kW,
             CXFA_Measurement(static_cast<KL_INT32>(std::lround(points * 1000.0f)), XFA_UNIT_Pt),
             true);
}

bool CXFA_WidgetData::SetHeight(float points) {
  return node_ &&
         node_->SetMeasureAttribute(
             xfa_wd::kH,
             CXFA_Measurement(static_cast<KL_INT32>(std::lround(points * 1000.0f)), XFA_UNIT_Pt),
             true);
}

CXFA_Node* CXFA_WidgetData::GetValue(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wd::kValue, create) : nullptr;
}

CXFA_Node* CXFA_WidgetData::GetBind(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wd::kBind, create) : nullptr;
}

CXFA_Node* CXFA_WidgetData::GetValidate() const {
  return node_ ? node_->GetChildByElement(0, xfa_wd::kValidate, false) : nullptr;
}

CXFA_Node* CXFA_WidgetData::GetCalculate(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wd::kCalculate, create) : nullptr;
}

CXFA_Node* CXFA_WidgetData::AddChildElement(uint32_t element) {
  if (!node_) return nullptr;
  auto* child = new CXFA_Node(node_->GetDocument(), node_->GetPacket(), element);
  node_->InsertChild(-1, child);
  return child;
}

bool CXFA_WidgetData::GetName(CKL_WideString& name, int32_t mode) const {
  if (mode == 0) {
    name = CKL_WideString();
    if (node_) node_->GetStringAttribute(xfa_wd::kName, name, true);
    return !name.IsEmpty();
  }
  CKL_WideString expression;
  if (node_) XFA_GetSOMExpression(node_, 2, expression);
  // A form node's expression starts "xfa[0].form[0]." (15 characters).
  if (mode == 2 && expression.GetLength() > 14) expression = expression.Mid(15);
  name = expression;
  return true;
}

bool CXFA_WidgetData::IsNormallyBound() {
  const uint32_t kind = GetUIType();
  if (kind == xfa_wd::kPasswordEdit || kind == xfa_wd::kButton) return false;
  // A radio button's value is its group's data: a data node of its own
  // would go inside the group's and turn that value into a data group
  // holding the buttons, and the saved form would lose the selection.
  if (kind == xfa_wd::kCheckButton && IsInExclGroup()) return false;
  CKL_WideString name;
  if (!GetName(name, 0)) return false;
  CXFA_Node* bind = GetBind(false);
  if (!bind) return true;
  KL_UINT32 match = 0;
  return bind->GetEnumAttribute(xfa_wd::kMatch, match, true, true) && match == xfa_wd::kEnumOnce;
}

uint32_t CXFA_WidgetData::GetChoiceListOpen() {
  return xfa_wd::ReadEnumOr(GetUINode(), xfa_wd::kOpen, xfa_wd::kEnumUserControl);
}

bool CXFA_WidgetData::IsListBox() {
  uint32_t open = GetChoiceListOpen();
  return open == xfa_wd::kEnumAlways || open == xfa_wd::kEnumMultiSelect;
}

bool CXFA_WidgetData::IsMultiLine() {
  CXFA_Node* ui = GetUINode();
  bool multi_line = false;
  return ui && ui->GetBooleanAttribute(xfa_wd::kMultiLine, multi_line, true, true) && multi_line;
}

void CXFA_WidgetData::GetPasswordChar(CKL_WideString& text) {
  CXFA_Node* ui = GetUINode();
  if (!ui || !ui->GetStringAttribute(xfa_wd::kPasswordChar, text, true) || text.IsEmpty())
    text = u"*";
}

int32_t CXFA_WidgetData::GetNumberOfCells() {
  CXFA_Node* ui = GetUINode();
  CXFA_Node* comb = ui ? ui->GetChildByElement(0, xfa_wd::kComb, false) : nullptr;
  if (!comb) return -1;
  KL_INT32 cells = 0;
  return comb->GetIntegerAttribute(xfa_wd::kNumberOfCells, cells, true, true) ? cells : 0;
}

// Values.

int CXFA_WidgetData::GetValueType() const { return value_->GetType(); }

namespace xfa_widgetdata {

constexpr KL_UINT32 kEnumGlobal = 197;
constexpr KL_UINT32 kEnumDataRef = 215;
constexpr KL_UINT32 kItems = 193;

CKL_WideString ContentText(CXFA_Node* node, bool use_proto) {
  CKL_WideString text;
  if (node) node->GetContent(text, use_proto, false);
  return text;
}

// A new "value" child first in the data node, holding the text.
void InsertFirstValueChild(CXFA_Node* data, const CKL_WideString& text) {
  auto* child = new (std::nothrow) CXFA_XMLNode(data->GetDocument(), XFA_PACKET_Data, u"value");
  if (!child) return;
  data->InsertChild(0, child);
  child->SetContent(text, false);
}

}  // namespace xfa_widgetdata

bool CXFA_WidgetData::IsGloballyBound() const {
  CXFA_Node* bind = GetBind(false);
  KL_UINT32 match = 0;
  return bind && bind->GetEnumAttribute(xfa_wd::kMatch, match, true, true) &&
         match == xfa_wd::kEnumGlobal;
}

bool CXFA_WidgetData::SyncValue(bool create_data) {
  if (!node_) return true;
  if (!value_->IsNull() && !IsGloballyBound()) return true;
  const uint32_t kind = GetUIType();
  CXFA_Node* value = GetValue(false);
  CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
  CKL_WideString template_text = xfa_wd::ContentText(content, true);
  CXFA_Node* data = node_->GetBindingNode();

  if (kind == xfa_wd::kCheckButton && IsInExclGroup()) {
    CXFA_WidgetData* group = GetExclGroup();
    CXFA_Node* group_node = node_->GetParent();
    CXFA_Node* items = node_->GetChildByElement(0, xfa_wd::kItems, false);
    const CKL_WideString on = xfa_wd::ContentText(items ? items->GetFirstChild() : nullptr, true);
    if (CXFA_Node* group_data = group_node->GetBindingNode()) {
      const CKL_WideString group_text = xfa_wd::ContentText(group_data, false);
      if (group_text == on) node_->SetContent(group_text, false);
    } else if (content) {
      if (group) *group->value_ = CXFA_LocaleValue(XFA_VT_TEXT, xfa_wd::ToU16(template_text));
      group_node->SetContent(template_text, false);
      if (create_data) {
        CXFA_Node* made = group ? group->GetBoundDataNode() : nullptr;
        if (made) made->SetContent(template_text, false);
      }
      node_->SetContent(template_text, false);
    }
    *value_ = CXFA_LocaleValue(XFA_VT_TEXT, xfa_wd::ToU16(xfa_wd::ContentText(node_, false)));
    return true;
  }
  if (kind == xfa_wd::kCheckButton || kind == xfa_wd::kChoiceList) {
    CKL_WideString text;
    const bool multi = kind == xfa_wd::kChoiceList && IsMultiSelect();
    if (data) {
      if (multi) {
        for (CXFA_Node* child = data->GetFirstChild(); child; child = child->GetNextSibling()) {
          if (!text.IsEmpty()) text += u"\n";
          text += xfa_wd::ContentText(child, false);
        }
      } else {
        text = xfa_wd::ContentText(data, false);
      }
    } else if (create_data) {
      CXFA_Node* made = GetBoundDataNode();
      if (made && content) {
        text = template_text;
        if (multi)
          xfa_wd::InsertFirstValueChild(made, text);
        else
          made->SetContent(text, false);
      }
    } else {
      text = template_text;
    }
    node_->SetContent(text, false);
    *value_ = CXFA_LocaleValue(XFA_VT_TEXT, xfa_wd::ToU16(text));
    return true;
  }
  if (kind == xfa_wd::kExclGroup) {
    CKL_WideString text;
    if (data) {
      text = xfa_wd::ContentText(data, false);
      node_->SetContent(text, false);
    } else if (create_data) {
      GetBoundDataNode();
    }
    *value_ = CXFA_LocaleValue(XFA_VT_TEXT, xfa_wd::ToU16(text));
    return true;
  }
  if (kind == xfa_wd::kImageEdit) {
    *value_ = CXFA_LocaleValue(XFA_VT_IMAGE);
    if (data)
      node_->SetContent(xfa_wd::ContentText(data, false), false);
    else if (create_data)
      ResetImageValue();  // the template's picture, into the new data node
    return true;
  }
  if (kind == xfa_wd::kTextEdit) {
    *value_ = CXFA_LocaleValue(XFA_VT_TEXT, std::u16string());
    if (data) {
      CKL_WideString text = xfa_wd::ContentText(data, false);
      if (text.IsEmpty() && data->GetFirstChild()) XFA_AppendPlainText(data, text);
      UpdateValueFromText(xfa_wd::ToU16(text), kXFAValueData);
    } else {
      CKL_WideString text = template_text;
      if (content && content->GetElement() == xfa_wd::kExData && content->GetFirstChild()) {
        text = CKL_WideString();
        XFA_AppendPlainText(content, text);
      }
      if (content) *value_ = CXFA_LocaleValue(XFA_VT_TEXT, xfa_wd::ToU16(text));
      if (create_data) {
        if (content)
          WriteValueToData();
        else
          GetBoundDataNode();
      }
    }
    node_->SetContent(xfa_wd::FromU16(value_->GetText()), false);
    return true;
  }

  bool takes_text = false;
  int type = content ? xfa_wd::TypeOfContent(content->GetElement(), takes_text) : XFA_VT_NULL;
  if (type == XFA_VT_NULL) {
    if (kind == xfa_wd::kDateTimeEdit) type = XFA_VT_DATETIME;
    if (kind == xfa_wd::kPasswordEdit) type = XFA_VT_TEXT;
    if (kind == xfa_wd::kNumericEdit) type = XFA_VT_FLOAT;
  }
  std::u16string initial = takes_text ? xfa_wd::ToU16(template_text) : std::u16string();
  *value_ = CXFA_LocaleValue(type, initial);
  value_->SetValid(XFA_IsValidISOValue(initial, type));
  if (data && node_->GetElement() != xfa_wd::kDraw) {
    UpdateValueFromText(xfa_wd::ToU16(xfa_wd::ContentText(data, false)), kXFAValueData);
  } else if (kind == xfa_wd::kNumericEdit) {
    if (!initial.empty()) {
      initial = XFA_LimitNumberDigits(XFA_NormalizeNumberText(initial, GetLocale()),
                                      GetLeadDigits(), GetFracDigits());
      *value_ = CXFA_LocaleValue(type, initial);
      value_->SetValid(XFA_IsValidISOValue(initial, type));
    }
  } else if (create_data && node_->GetElement() != xfa_wd::kDraw) {
    WriteValueToData();
  }
  if (node_->GetElement() != xfa_wd::kDraw)
    node_->SetContent(xfa_wd::FromU16(value_->GetText()), false);
  return true;
}

bool CXFA_WidgetData::WriteValueThroughDataRef() {
  CXFA_Node* bind = GetBind(false);
  KL_UINT32 match = 0;
  if (!bind || !bind->GetEnumAttribute(xfa_wd::kMatch, match, true, true) ||
      match != xfa_wd::kEnumDataRef || GetUIType() == xfa_wd::kPasswordEdit)
    return false;
  CKL_WideString ref;
  bind->GetAttribute(u"ref", ref, false, true);
  std::vector<CXFA_Node*> found;
  if (ref.IsEmpty() || XFA_ResolveSOM(node_, ref, XFA_RESOLVE_DataBinding, found) != 1 ||
      found.size() != 1 || !found.front())
    return false;
  found.front()->SetContent(xfa_wd::FromU16(value_->GetText()), true);
  return true;
}

void CXFA_WidgetData::ResetToDefault() {
  if (!node_) return;
  CXFA_Node* value = GetValue(false);
  CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
  const CKL_WideString text = xfa_wd::ContentText(content, true);
  const uint32_t kind = GetUIType();
  if (kind == xfa_wd::kCheckButton && IsInExclGroup()) {
    if (value) {
      if (CXFA_WidgetData* group = GetExclGroup()) group->SetValueText(text, kXFAValueRaw, -1);
    }
    node_->SetContent(text, true);
    return;
  }
  if (kind == xfa_wd::kChoiceList) {
    ClearAllSelections();
    const bool multi = IsMultiSelect();
    if (value) {
      if (CXFA_Node* data = GetBoundDataNode()) {
        if (multi)
          xfa_wd::InsertFirstValueChild(data, text);
        else
          data->SetContent(text, true);
      }
    }
    if (!multi) node_->SetContent(text, true);
    SetValueText(text, kXFAValueRaw, -1);
    return;
  }
  if (kind == xfa_wd::kImageEdit) {
    ResetImageValue();
    return;
  }
  SetValueText(text, kXFAValueRaw, -1);
}

void CXFA_WidgetData::ResetImageValue() {
  CXFA_Node* value = GetValue(false);
  CXFA_Node* image = value ? value->GetChildByElement(0, xfa_wd::kImage, false) : nullptr;
  CKL_WideString type;
  CKL_WideString href;
  if (image) {
    image->GetAttribute(u"contentType", type, false, true);
    image->GetAttribute(u"href", href, false, true);
  }
  SetImageEditValue(type, href, xfa_wd::ContentText(image, true));
}

void CXFA_WidgetData::SetImageEditValue(const CKL_WideString& content_type,
                                        const CKL_WideString& href, const CKL_WideString& data) {
  if (!node_) return;
  node_->SetContent(data, true);
  CXFA_Node* bound = GetBoundDataNode();
  if (!bound) return;
  bound->SetContent(data, true);
  bound->SetAttribute(u"xfa:contentType", content_type, true);
  bound->SetAttribute(u"href", href, true);
}

void CXFA_WidgetData::NotifyValueChanged() {
  if (!view_) return;
  view_->QueueValidation(this);
  XFA_RunDependentCalculations(this, true);
  if (IsGloballyBound())
    view_->PropagateToGlobalGroup(this);
  else
    view_->PropagateToBoundGroup(this);
  view_->RunQueuedValidations();
}

bool CXFA_WidgetData::GetFormattedValue(CKL_WideString& text, int32_t form) {
  SyncValue(false);
  std::u16string result = value_->GetText();
  if (form != kXFAValueRaw && value_->IsValid()) {
    std::u16string picture;
    GetPictureContent(picture, form);
    IXFA_Locale* locale = GetLocale();
    if (!picture.empty() && locale) {
      std::u16string date;
      std::u16string time;
      const int type = value_->GetType();
      if (type == XFA_VT_DATE && XFA_SplitDateTime(result, date, time)) {
        result = XFA_FormatValueAsDate(date, picture, locale);
      } else if (type == XFA_VT_TIME && XFA_SplitDateTime(result, date, time)) {
        result = XFA_FormatValueAsTime(time, picture, locale);
      } else {
        result = value_->FormatValue(picture, locale, false, form == kXFAValueEdit);
      }
    } else if (picture.empty() && GetUIType() == xfa_wd::kNumericEdit) {
      const std::u16string symbol = XFA_GetNumberSymbol(locale, u"decimal");
      const size_t point = result.find(u'.');
      if (point != std::u16string::npos) result[point] = symbol[0];
    }
  }
  text = xfa_wd::FromU16(result);
  return true;
}

bool CXFA_WidgetData::SetValueText(const CKL_WideString& text, bool notify, int32_t /*index*/) {
  SetValueText(text, kXFAValueEdit, notify ? -1 : 0);
  return true;
}

bool CXFA_WidgetData::SetValueText(const CKL_WideString& text, int32_t picture_type,
                                   int32_t flags) {
  SyncValue(false);
  UpdateValueFromText(xfa_wd::ToU16(text), picture_type);
  if (node_) node_->SetContent(xfa_wd::FromU16(value_->GetText()), true);
  if (flags & 2) WriteValueToData();
  return true;
}

void CXFA_WidgetData::WriteValueToData() {
  if (!node_) return;
  if (GetUIType() == xfa_wd::kPasswordEdit) {
    CXFA_Node* data = node_->GetBindingNode();
    CKL_WideString old;
    if (data && data->GetContent(old, false, true) && !old.IsEmpty())
      data->SetContent(CKL_WideString(), true);
    return;
  }
  CXFA_Node* data = GetBoundDataNode();
  if (!data) return;
  std::u16string text = value_->GetText();
  std::u16string picture;
  IXFA_Locale* locale = GetLocale();
  if (value_->IsValid() && !text.empty() && GetPictureContent(picture, kXFAValueData) &&
      !picture.empty() && locale)
    text = value_->FormatValue(picture, locale, false, false);
  if (GetUIType() == xfa_wd::kTextEdit && data->GetFirstChild()) data->RemoveChildAt(0, true);
  data->SetContent(xfa_wd::FromU16(text), true);
}

bool CXFA_WidgetData::UpdateValueFromText(const std::u16string& text, int32_t picture_type) {
  const int type = value_->GetType();
  const bool numeric = GetUIType() == xfa_wd::kNumericEdit;
  auto with_fraction = [this](const std::u16string& canonical) {
    const int32_t frac = GetFracDigits();
    if (frac < 1) return canonical;
    CXFA_FixedDecimal decimal;
    decimal.FromDecimalText(canonical);
    return decimal.ToString(frac, false);
  };
  if (text.empty()) {
    *value_ = CXFA_LocaleValue(type, std::u16string());
    value_->SetValid(false);
    return true;
  }
  std::u16string picture;
  GetPictureContent(picture, picture_type);
  IXFA_Locale* locale = GetLocale();
  if (!picture.empty() && locale) {
    std::u16string matched;
    if (MatchPicture(text, picture, locale, type, picture_type == kXFAValueEdit, matched)) {
      *value_ = CXFA_LocaleValue(type, text, matched, locale);
      value_->SetValid(true);
      if (numeric) {
        std::u16string digits = with_fraction(value_->GetText());
        *value_ = CXFA_LocaleValue(type, XFA_LimitNumberDigits(digits, GetLeadDigits(), -1));
      }
      return true;
    }
    if (numeric && xfa_wd::IsPlainNumber(text)) {
      std::u16string normal = XFA_NormalizeNumberText(text, nullptr);
      if (GetFracDigits() > 0) normal = with_fraction(normal);
      *value_ = CXFA_LocaleValue(type, XFA_LimitNumberDigits(normal, GetLeadDigits(), -1));
      return true;
    }
    // Text the picture does not take stays as typed (and invalid): a number
    // written the locale's way ("1.234,5" in de_DE) would read as 0.
    *value_ = CXFA_LocaleValue(type, text);
    value_->SetValid(!numeric && type != XFA_VT_DATE && type != XFA_VT_TIME &&
                     type != XFA_VT_DATETIME);
    return true;
  }
  if (!picture.empty()) {
    std::u16string stored = text;
    if (numeric) {
      stored = XFA_LimitNumberDigits(XFA_NormalizeNumberText(text, nullptr), GetLeadDigits(),
                                     GetFracDigits());
    }
    *value_ = CXFA_LocaleValue(type, stored);
    value_->SetValid(false);
    return true;
  }
  if (numeric) {
    *value_ = CXFA_LocaleValue(type, XFA_LimitNumberDigits(XFA_NormalizeNumberText(text, locale),
                                                           GetLeadDigits(), GetFracDigits()));
    return true;
  }
  *value_ = CXFA_LocaleValue(type, text);
  value_->SetValid(XFA_IsValidISOValue(text, type));
  return true;
}

bool CXFA_WidgetData::GetPictureContent(std::u16string& picture, int32_t picture_type) {
  picture.clear();
  const int type = value_->GetType();
  switch (picture_type) {
    case kXFAValueDisplay: {
      picture = xfa_wd::PictureTextOf(node_ ? node_->GetChildByElement(0, xfa_wd::kFormat, false)
                                            : nullptr);
      if (!picture.empty()) return true;
      IXFA_Locale* locale = GetLocale();
      if (!locale) return false;
      if (type == XFA_VT_DECIMAL || type == XFA_VT_FLOAT) {
        picture = locale->GetNumberPattern(u"numeric");
      } else if (type == XFA_VT_DATE) {
        picture = locale->GetDatePattern(u"med", false);
      } else if (type == XFA_VT_TIME) {
        picture = locale->GetTimePattern(u"med", false);
      } else if (type == XFA_VT_DATETIME) {
        picture =
            locale->GetDatePattern(u"med", false) + u"T" + locale->GetTimePattern(u"med", false);
      }
      return true;
    }
    case kXFAValueEdit: {
      if (!GetUINode()) return false;
      picture = xfa_wd::PictureTextOf(node_->GetChildByElement(0, xfa_wd::kUi, false));
      if (!picture.empty()) return true;
      IXFA_Locale* locale = GetLocale();
      if (!locale) return false;
      if (type == XFA_VT_DATE) {
        picture = locale->GetDatePattern(u"short", false);
      } else if (type == XFA_VT_TIME) {
        picture = locale->GetTimePattern(u"short", false);
      } else if (type == XFA_VT_DATETIME) {
        picture = locale->GetDatePattern(u"short", false) + u"T" +
                  locale->GetTimePattern(u"short", false);
      }
      return true;
    }
    case kXFAValueData: {
      CXFA_Node* bind = GetBind(false);
      if (!bind) return false;
      picture = xfa_wd::PictureTextOf(bind);
      return true;
    }
    default:
      return false;
  }
}

bool CXFA_WidgetData::MatchPicture(const std::u16string& text, const std::u16string& pictures,
                                   const IXFA_Locale* locale, int type, bool /*is_edit*/,
                                   std::u16string& matched) {
  if (text.empty()) return true;
  if (type < XFA_VT_INTEGER || type > XFA_VT_DATETIME) return false;
  // A picture may hold thousands of alternatives and the entry thousands of
  // characters. The number and date-time matchers would read the whole
  // entry for each alternative, so the entry is prepared for them once; and
  // an alternative that was refused is refused again without a second try.
  std::optional<CXFA_NumberEntry> number;
  std::optional<CXFA_DateTimeEntry> date_time;
  if (type == XFA_VT_DATETIME)
    date_time.emplace(text, locale, true);
  else if (type != XFA_VT_TEXT && type != XFA_VT_DATE && type != XFA_VT_TIME)
    number.emplace(text, locale);
  std::unordered_set<std::u16string_view> tried;
  const std::u16string_view all(pictures);
  size_t start = 0;
  while (start <= all.size()) {
    size_t bar = all.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = all.size();
    const std::u16string_view view = all.substr(start, bar - start);
    start = bar + 1;
    if (!tried.insert(view).second) continue;
    const std::u16string alternative(view);
    bool fits = false;
    switch (type) {
      case XFA_VT_TEXT:
        fits = XFA_ParseText(text, alternative, locale, true);
        break;
      case XFA_VT_DATE:
        fits = XFA_ParseDate(text, alternative, locale, true);
        break;
      case XFA_VT_TIME:
        fits = XFA_ParseTime(text, alternative, locale, false);
        break;
      case XFA_VT_DATETIME:
        fits = date_time->Matches(alternative);
        break;
      default:
        fits = number->Matches(alternative);
        break;
    }
    if (fits) {
      matched = alternative;
      return true;
    }
  }
  return false;
}

int32_t CXFA_WidgetData::GetFracDigits() const {
  CXFA_Node* value = GetValue(false);
  CXFA_Node* decimal = value ? value->GetChildByElement(0, xfa_wd::kDecimal, false) : nullptr;
  KL_INT32 digits = -1;
  if (!decimal || !decimal->GetIntegerAttribute(xfa_wd::kFracDigits, digits, true, true)) return -1;
  return digits;
}

int32_t CXFA_WidgetData::GetLeadDigits() const {
  CXFA_Node* value = GetValue(false);
  CXFA_Node* decimal = value ? value->GetChildByElement(0, xfa_wd::kDecimal, false) : nullptr;
  KL_INT32 digits = -1;
  if (!decimal || !decimal->GetIntegerAttribute(xfa_wd::kLeadDigits, digits, true, true)) return -1;
  return digits;
}

int32_t CXFA_WidgetData::GetMaxChars() const {
  CXFA_Node* value = GetValue(false);
  if (!value) return 0;
  KL_INT32 chars = 0;
  if (CXFA_Node* text = value->GetChildByElement(0, xfa_wd::kText, false))
    return text->GetIntegerAttribute(xfa_wd::kMaxChars, chars, true, true) ? chars : 0;
  if (CXFA_Node* ex_data = value->GetChildByElement(0, xfa_wd::kExData, false)) {
    if (ex_data->GetIntegerAttribute(xfa_wd::kMaxLength, chars, true, true) && chars >= 0)
      return chars;
  }
  return 0;
}

namespace xfa_widgetdata {

// User-data keys of a container: its widget data and its private data node.
constexpr KL_UINT32 kWidgetDataKey = 0x58464157;   // "XFAW"
constexpr KL_UINT32 kPrivateDataKey = 0x58464155;  // "XFAU"

void DestroyWidgetData(void* data) { delete static_cast<CXFA_WidgetData*>(data); }
void DestroyPrivateDataNode(void* data) { delete static_cast<CXFA_Node*>(data); }

}  // namespace xfa_widgetdata

void CXFA_WidgetData::Attach() {
  if (node_) node_->SetUserData(xfa_wd::kWidgetDataKey, this, xfa_wd::DestroyWidgetData);
}

CXFA_WidgetData* CXFA_WidgetData::FromNode(CXFA_Node* node) {
  void* data = nullptr;
  if (!node || !node->GetUserData(xfa_wd::kWidgetDataKey, data)) return nullptr;
  return static_cast<CXFA_WidgetData*>(data);
}

CXFA_WidgetData* CXFA_WidgetData::GetExclGroup() const {
  return IsInExclGroup() ? FromNode(node_->GetParent()) : nullptr;
}

CXFA_Node* CXFA_WidgetData::GetBoundDataNode() {
  if (!node_) return nullptr;
  if (CXFA_Node* bound = node_->GetBindingNode()) return bound;
  if (IsNormallyBound()) {
    if (CXFA_Node* own = node_->CreateDataNode(false)) return own;
  }
  if (node_->GetElement() == xfa_wd::kSubform) return nullptr;
  auto* data = new (std::nothrow) CXFA_XMLNode(node_->GetDocument(), XFA_PACKET_Data, u"udt");
  if (!data) return nullptr;
  node_->SetUserData(xfa_wd::kPrivateDataKey, data, xfa_wd::DestroyPrivateDataNode);
  node_->SetBindingNode(data, false, false);
  return data;
}
