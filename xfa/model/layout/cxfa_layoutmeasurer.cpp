#include "xfa/model/layout/cxfa_layoutmeasurer.h"

#include <cmath>
#include <string_view>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/xfa_layout_names.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

KL_UINT32 Attr(const char16_t* name) { return XFA_GetAttributeByName(name)->attribute; }
KL_UINT32 Elem(const char16_t* name) { return XFA_GetElementByName(name)->element; }

// A measurement read without the schema default: absent stays absent.
bool Given(CXFA_Node* node, const char16_t* attribute, KL_FLOAT& points) {
  CXFA_Measurement measure;
  points = 0;
  return node && node->GetMeasureAttribute(Attr(attribute), measure, false, true) &&
         measure.ToUnit(XFA_UNIT_Pt, points);
}

CXFA_Node* Child(CXFA_Node* node, const char16_t* element) {
  return node ? node->GetChildByElement(0, Elem(element), false) : nullptr;
}

std::string Name(CXFA_Node* node) {
  CKL_WideString name;
  if (!node || !node->GetAttribute(u"name", name, false, true)) return "-";
  std::string out;
  for (char16_t c : std::u16string_view(CKL_WideStringView(name).AsStdView()))
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

bool NameIs(CXFA_Node* node, std::u16string_view name) {
  CKL_WideString value;
  return node->GetAttribute(u"name", value, false, true) &&
         CKL_WideStringView(value).AsStdView() == name;
}

// The first node below root (pre-order, root excluded) accepted by match.
template <typename Match>
CXFA_Node* FindBelow(CXFA_Node* root, Match match) {
  for (CXFA_Node* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (match(child)) return child;
    if (CXFA_Node* found = FindBelow(child, match)) return found;
  }
  return nullptr;
}

}  // namespace

void CXFA_LayoutMeasurer::OnLayoutPageEvent(CXFA_LayoutPage*, KL_INT32 kind) {
  if (record_events) events.push_back(kind ? "page removed" : "page added");
}

void CXFA_LayoutMeasurer::OnLayoutItemEvent(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item,
                                            KL_INT32 kind, KL_DWORD status) {
  // State 0 is the state of the piece before (a piece moved on).
  if (kind == 3) states_[item] = ItemState{layout, status ? status : StateOf(item)};
  if (kind == 1) states_.erase(item);
  if (record_events)
    events.push_back("item " + Name(item ? item->node : nullptr) + " " + std::to_string(kind));
}

KL_DWORD CXFA_LayoutMeasurer::StateOf(const CXFA_LayoutItem* item) const {
  for (; item; item = item->previous) {
    auto it = states_.find(item);
    if (it != states_.end() && it->second.state != 0) return it->second.state;
  }
  return 0;
}

void CXFA_LayoutMeasurer::ForgetLayout(const CXFA_LayoutProcessor* layout) {
  std::erase_if(states_, [layout](const auto& entry) { return entry.second.layout == layout; });
  // Split heights belong to the run that asked for them; the next layout
  // measures anew (and its nodes may sit at the old ones' addresses).
  heights_.clear();
}

CXFA_Node* CXFA_LayoutMeasurer::ResolveNode(CXFA_Node* start, const char16_t* expression) {
  if (!start || !expression || !*expression) return nullptr;
  std::u16string_view rest(expression);
  if (rest[0] == u'#') {
    CXFA_Node* top = start;
    while (top->GetParent()) top = top->GetParent();
    const CKL_WideStringView id(rest.substr(1));
    return FindBelow(top, [&](CXFA_Node* node) {
      return node->GetKind() != XFA_NODEKIND_Instruction && XFA_LayoutHasId(node, id);
    });
  }
  CXFA_Node* node = start;
  while (node && !rest.empty()) {
    const size_t dot = rest.find(u'.');
    const std::u16string_view name = rest.substr(0, dot);
    rest = dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot + 1);
    node = FindBelow(node, [&](CXFA_Node* candidate) {
      return candidate->GetKind() != XFA_NODEKIND_Instruction && NameIs(candidate, name);
    });
  }
  return node;
}

KL_FLOAT CXFA_LayoutMeasurer::Width(CXFA_Node* node) {
  KL_FLOAT width = 0, max = 0;
  if (!Given(node, u"w", width)) Given(node, u"minW", width);
  if (Given(node, u"maxW", max) && max > 0 && width > max) width = max;
  return width;
}

KL_FLOAT CXFA_LayoutMeasurer::Height(CXFA_Node* node) {
  auto it = heights_.find(node);
  if (it != heights_.end()) return it->second;
  KL_FLOAT height = 0;
  if (!Given(node, u"h", height)) Given(node, u"minH", height);
  return height;
}

KL_FLOAT CXFA_LayoutMeasurer::LineHeight(CXFA_Node* node) {
  KL_FLOAT line = 0;
  if (Given(Child(node, u"para"), u"lineHeight", line) && line > 0) return line;
  CXFA_Node* font = Child(node, u"font");
  if (!font) return 10;
  CXFA_Measurement size;
  KL_FLOAT points = 0;
  if (font->GetMeasureAttribute(Attr(u"size"), size, true, true)) size.ToUnit(XFA_UNIT_Pt, points);
  return 1.2f * points;
}

KL_FLOAT CXFA_LayoutMeasurer::MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node* node, KL_FLOAT) {
  return Width(node);
}

KL_INT32 CXFA_LayoutMeasurer::FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node* node, KL_FLOAT& height,
                                           KL_FLOAT available, KL_DWORD flags) {
  const KL_FLOAT whole = Height(node);
  if (flags & 1) {
    height = available;
    return 1;
  }
  if (available < 0) {
    height = whole;
    return 1;
  }
  const KL_FLOAT remaining = whole - height;
  if (remaining <= available) {
    height = remaining;
    return 1;
  }
  CXFA_Node* ui = Child(node, u"ui");
  const bool text_edit = Child(ui, u"textEdit") != nullptr;
  KL_UINT32 intact = 0;
  CXFA_Node* keep = Child(node, u"keep");
  const bool keep_none = !keep || !keep->GetEnumAttribute(Attr(u"intact"), intact, true, true) ||
                         intact == XFA_GetEnumByName(u"none")->value;
  if (!text_edit || (flags & 2) || !keep_none) {
    height = remaining;
    return 2;
  }
  CXFA_Node* margin = Child(node, u"margin");
  KL_FLOAT top = 0, bottom = 0;
  Given(margin, u"topInset", top);
  Given(margin, u"bottomInset", bottom);
  const KL_FLOAT m = top + bottom;
  const KL_FLOAT line = LineHeight(node);
  // A zero line height (a font of size 0) fits no whole line: the piece is
  // the margins alone rather than a division by zero.
  const KL_FLOAT lines = line > 0 ? std::trunc((available - m) / line) : 0;
  height = (lines > 0 ? lines : 0) * line + m;
  heights_[node] = whole + m;
  return 0;
}
