#include "xfa/model/schema/xfa_schema.h"

#include <array>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/model/schema/xfa_schema_tables.h"

namespace {

// Binary search by a key, lo/hi/mid as every table lookup runs it.
template <typename Entry, typename Key, typename KeyOf>
const Entry* SearchTable(const Entry* table, KL_INT32 count, Key key, KeyOf key_of) {
  KL_INT32 lo = 0;
  KL_INT32 hi = count - 1;
  while (lo <= hi) {
    const KL_INT32 mid = (lo + hi) / 2;
    const Key at = key_of(table[mid]);
    if (at == key) return &table[mid];
    if (key < at)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nullptr;
}

template <typename Entry>
const Entry* SearchByName(const Entry* table, KL_INT32 count, CKL_WideStringView name) {
  if (name.GetLength() <= 0) return nullptr;
  const KL_UINT32 hash = KL_WideStringHash(name.GetPtr(), name.GetLength(), false);
  return SearchTable(table, count, hash, [](const Entry& e) { return e.hash; });
}

}  // namespace

// Element and attribute ids are their hash ranks, so the by-id tables are
// also sorted by hash.
const XFA_ElementInfo* XFA_GetElementByName(CKL_WideStringView name) {
  return SearchByName(g_XFAElementData, XFA_ELEMENT_COUNT, name);
}

const XFA_ElementInfo* XFA_GetElementById(KL_UINT32 element) {
  return element < static_cast<KL_UINT32>(XFA_ELEMENT_COUNT) ? &g_XFAElementData[element] : nullptr;
}

KL_INT32 XFA_GetElementCount() { return XFA_ELEMENT_COUNT; }

const XFA_AttributeInfo* XFA_GetAttributeByName(CKL_WideStringView name) {
  return SearchByName(g_XFAAttributeData, XFA_ATTRIBUTE_COUNT, name);
}

const XFA_AttributeInfo* XFA_GetAttributeById(KL_UINT32 attribute) {
  return attribute < static_cast<KL_UINT32>(XFA_ATTRIBUTE_COUNT) ? &g_XFAAttributeData[attribute]
                                                                 : nullptr;
}

KL_INT32 XFA_GetAttributeCount() { return XFA_ATTRIBUTE_COUNT; }

const XFA_EnumInfo* XFA_GetEnumByName(CKL_WideStringView name) {
  return SearchByName(g_XFAEnumData, XFA_ENUM_COUNT, name);
}

const XFA_EnumInfo* XFA_GetEnumByIndex(KL_UINT32 value) {
  // The enum table is sorted by hash; its ids are a separate column.
  static_assert(XFA_ENUM_COUNT > 0);
  if (value >= static_cast<KL_UINT32>(XFA_ENUM_COUNT)) return nullptr;
  for (const XFA_EnumInfo& entry : g_XFAEnumData) {
    if (entry.value == value) return &entry;
  }
  return nullptr;
}

const XFA_PacketInfo* XFA_GetPacketByName(CKL_WideStringView name) {
  return SearchByName(g_XFAPacketData, XFA_PACKET_COUNT, name);
}

const XFA_PacketInfo* XFA_GetPacketByBit(KL_UINT32 bit) {
  KL_INT32 lo = 0;
  KL_INT32 hi = XFA_PACKET_COUNT - 1;
  while (lo <= hi) {
    const KL_INT32 mid = (lo + hi) / 2;
    const KL_UINT32 at = 1u << mid;
    if (at == bit) return &g_XFAPacketData[g_XFAPacketByBit[mid]];
    if (bit < at)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nullptr;
}

const XFA_ElementAttributeType* XFA_GetElementAttributeType(KL_UINT32 element, KL_UINT32 attribute,
                                                            KL_UINT32 type) {
  const XFA_ElementAttributeType* entry =
      SearchTable(g_XFAElementAttributeTypeData, 36, element,
                  [](const XFA_ElementAttributeType& e) { return e.element; });
  if (!entry || entry->attribute != attribute) return nullptr;
  if (type != 0 && entry->type != type) return nullptr;
  return entry;
}

bool XFA_GetAttributeDefaultValue(KL_UINT32& value, KL_UINT32 element, KL_UINT32 attribute,
                                  KL_UINT32 type, KL_UINT32 packet) {
  const XFA_AttributeInfo* info = XFA_GetAttributeById(attribute);
  if (!info) return false;
  if (packet != 0 && (info->packets & packet) == 0) return false;
  if (info->type == type) {
    value = info->default_value;
    return true;
  }
  if (info->type != XFA_ATTRIBUTETYPE_PerElement) return false;
  const XFA_ElementAttributeType* entry = XFA_GetElementAttributeType(element, attribute, type);
  if (!entry) return false;
  value = entry->default_value;
  return true;
}

const KL_UINT8* XFA_GetElementAttributeIds(KL_UINT32 element, KL_INT32& count) {
  count = 0;
  if (element >= static_cast<KL_UINT32>(XFA_ELEMENT_COUNT)) return nullptr;
  const XFA_ListIndex& index = g_XFAAttributeListIndex[element];
  count = index.count;
  return &g_XFAAttributeLists[index.offset];
}

const XFA_PropertyInfo* XFA_GetElementProperties(KL_UINT32 element, KL_INT32& count) {
  count = 0;
  if (element >= static_cast<KL_UINT32>(XFA_ELEMENT_COUNT)) return nullptr;
  const XFA_ListIndex& index = g_XFAPropertyListIndex[element];
  count = index.count;
  return &g_XFAPropertyLists[index.offset];
}

const KL_UINT8* XFA_GetPropertyPositions(KL_UINT32 element) {
  // Every child a DOM walk meets asks whether it is a property of its
  // parent: the answers for every pair of elements are worked out once.
  using Table = std::array<std::array<KL_UINT8, XFA_ELEMENT_COUNT>, XFA_ELEMENT_COUNT>;
  static const Table positions = [] {
    Table table{};
    for (KL_UINT32 parent = 0; parent < static_cast<KL_UINT32>(XFA_ELEMENT_COUNT); ++parent) {
      KL_INT32 count = 0;
      const XFA_PropertyInfo* list = XFA_GetElementProperties(parent, count);
      for (KL_INT32 i = 0; list && i < count && i < 255; ++i) {
        if (list[i].element < XFA_ELEMENT_COUNT)
          table[parent][list[i].element] = static_cast<KL_UINT8>(i + 1);
      }
    }
    return table;
  }();
  return element < static_cast<KL_UINT32>(XFA_ELEMENT_COUNT) ? positions[element].data() : nullptr;
}

const XFA_PropertyInfo* XFA_GetPropertyInfo(KL_UINT32 element, KL_UINT32 property,
                                            KL_UINT32 packet) {
  const KL_UINT8* positions = XFA_GetPropertyPositions(element);
  if (!positions || property >= static_cast<KL_UINT32>(XFA_ELEMENT_COUNT)) return nullptr;
  const KL_UINT8 position = positions[property];
  if (position == 0) return nullptr;
  KL_INT32 count = 0;
  const XFA_PropertyInfo* info = XFA_GetElementProperties(element, count) + (position - 1);
  if (packet == 0) return info;
  const XFA_ElementInfo* child = XFA_GetElementById(info->element);
  return child && (child->packets & packet) ? info : nullptr;
}

namespace {

// Enumerated-value and element ids the predicates test.
constexpr KL_UINT32 kEnumTb = 3;
constexpr KL_UINT32 kEnumInvisible = 18;
constexpr KL_UINT32 kEnumVisible = 32;
constexpr KL_UINT32 kEnumRlTb = 160;
constexpr KL_UINT32 kEnumLrTb = 208;
constexpr KL_UINT32 kElementSubformSet = 3;
constexpr KL_UINT32 kElementArea = 46;
constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementExclGroup = 70;
constexpr KL_UINT32 kElementSubform = 80;
constexpr KL_UINT32 kElementPageArea = 119;
constexpr KL_UINT32 kElementInstanceManager = 133;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementForm = 159;

}  // namespace

bool XFA_PresenceTakesSpace(KL_UINT32 presence) {
  return presence == kEnumVisible || presence == kEnumInvisible;
}

bool XFA_IsFlowedLayout(KL_UINT32 layout) {
  return layout == kEnumTb || layout == kEnumLrTb || layout == kEnumRlTb;
}

bool XFA_IsRowLayout(KL_UINT32 layout) { return layout == kEnumLrTb || layout == kEnumRlTb; }

bool XFA_IsContainerElement(KL_UINT32 element, bool exclude_fields) {
  switch (element) {
    case kElementSubformSet:
    case kElementArea:
    case kElementExclGroup:
    case kElementSubform:
    case kElementPageArea:
    case kElementForm:
      return true;
    case kElementField:
    case kElementInstanceManager:
    case kElementDraw:
      return !exclude_fields;
    default:
      return false;
  }
}
