// The XFA grammar as constant tables: elements, attributes with their types
// and defaults, enumerated values and packets. The rest of the model speaks
// in the ids defined here. Names are found by hash (hashes only are
// compared), ids index directly.
#ifndef XFA_MODEL_SCHEMA_XFA_SCHEMA_H_
#define XFA_MODEL_SCHEMA_XFA_SCHEMA_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

constexpr KL_INT32 XFA_ELEMENT_COUNT = 194;
constexpr KL_INT32 XFA_ATTRIBUTE_COUNT = 225;
constexpr KL_INT32 XFA_ENUM_COUNT = 235;
constexpr KL_INT32 XFA_PACKET_COUNT = 16;
// No element: a free-XML node, or a name the schema does not know.
constexpr KL_UINT32 XFA_ELEMENT_Unknown = 194;

// Attribute value types.
enum XFA_AttributeType : KL_UINT32 {
  XFA_ATTRIBUTETYPE_PerElement = 0,
  XFA_ATTRIBUTETYPE_Enum = 1,
  XFA_ATTRIBUTETYPE_Text = 2,
  XFA_ATTRIBUTETYPE_Boolean = 3,
  XFA_ATTRIBUTETYPE_Integer = 4,
  XFA_ATTRIBUTETYPE_Measure = 5,
};

// Packet flags: 1 elements named in the schema become schema nodes, 2 every
// element becomes a free-XML node.
constexpr KL_UINT32 XFA_PACKETFLAG_Schema = 1;
constexpr KL_UINT32 XFA_PACKETFLAG_FreeXML = 2;

// The names are held in the rows rather than pointed to, so that the tables
// hold no addresses: the loader need not write them at start, and they stay
// shared between processes.
inline constexpr int kXFA_SchemaNameCapacity = 24;  // the longest name and its terminator fit

struct XFA_ElementInfo {
  KL_UINT32 hash;
  char16_t name[kXFA_SchemaNameCapacity];
  KL_UINT32 element;
  KL_UINT32 packets;  // bit mask of the packets that define the element
  KL_UINT32 content;  // 1: may carry a text content string
};

struct XFA_AttributeInfo {
  KL_UINT32 hash;
  char16_t name[kXFA_SchemaNameCapacity];
  KL_UINT32 attribute;
  KL_UINT32 type;
  KL_UINT32 packets;        // where the table default applies
  KL_UINT32 default_value;  // enum id, 0/1, integer or packed measurement
};

struct XFA_EnumInfo {
  KL_UINT32 hash;
  char16_t name[kXFA_SchemaNameCapacity];
  KL_UINT32 value;
};

struct XFA_PacketInfo {
  KL_UINT32 hash;
  char16_t name[kXFA_SchemaNameCapacity];
  KL_UINT32 bit;
  KL_UINT32 flags;
};

// Type and default of an attribute whose type depends on the element.
struct XFA_ElementAttributeType {
  KL_UINT32 element;
  KL_UINT32 attribute;
  KL_UINT32 type;
  KL_UINT32 default_value;
};

// A property: a child element the parent holds a limited number of times.
struct XFA_PropertyInfo {
  KL_UINT16 element;
  KL_UINT8 max_occurs;
  KL_UINT8 flags;  // XFA_PROPERTYFLAG_OneOf
};
constexpr KL_UINT8 XFA_PROPERTYFLAG_OneOf = 1;

const XFA_ElementInfo* XFA_GetElementByName(CKL_WideStringView name);
const XFA_ElementInfo* XFA_GetElementById(KL_UINT32 element);
KL_INT32 XFA_GetElementCount();

const XFA_AttributeInfo* XFA_GetAttributeByName(CKL_WideStringView name);
const XFA_AttributeInfo* XFA_GetAttributeById(KL_UINT32 attribute);
KL_INT32 XFA_GetAttributeCount();

const XFA_EnumInfo* XFA_GetEnumByName(CKL_WideStringView name);
// Null above the last id (callers pass valid ids; a bad one must not read
// past the table).
const XFA_EnumInfo* XFA_GetEnumByIndex(KL_UINT32 value);

const XFA_PacketInfo* XFA_GetPacketByName(CKL_WideStringView name);
// Null for anything but one of the 16 packet bits.
const XFA_PacketInfo* XFA_GetPacketByBit(KL_UINT32 bit);

// Null when the element has no entry, its attribute differs, or a non-zero
// type is asked and differs.
const XFA_ElementAttributeType* XFA_GetElementAttributeType(KL_UINT32 element, KL_UINT32 attribute,
                                                            KL_UINT32 type);

// The table default of attribute in the asked type, false when there is none
// (also when a non-zero packet is outside the attribute's packets).
bool XFA_GetAttributeDefaultValue(KL_UINT32& value, KL_UINT32 element, KL_UINT32 attribute,
                                  KL_UINT32 type, KL_UINT32 packet);

// The attributes an element may carry, ascending by id; null above the last
// element (and for elements without attributes, with count 0).
const KL_UINT8* XFA_GetElementAttributeIds(KL_UINT32 element, KL_INT32& count);
// The element's properties, ascending by element id.
const XFA_PropertyInfo* XFA_GetElementProperties(KL_UINT32 element, KL_INT32& count);
// The record of property under element; with a non-zero packet the
// property element must be defined in that packet.
// The positions of every element in element's property list, plus one (0
// where it is not a property), indexed by element id below
// XFA_ELEMENT_COUNT; null for an element outside the table.
const KL_UINT8* XFA_GetPropertyPositions(KL_UINT32 element);
const XFA_PropertyInfo* XFA_GetPropertyInfo(KL_UINT32 element, KL_UINT32 property,
                                            KL_UINT32 packet);

// Predicates over enumerated values and elements used by layout and merge.
bool XFA_PresenceTakesSpace(KL_UINT32 presence);  // visible, invisible
bool XFA_IsFlowedLayout(KL_UINT32 layout);        // tb, lr-tb, rl-tb
bool XFA_IsRowLayout(KL_UINT32 layout);           // lr-tb, rl-tb
bool XFA_IsContainerElement(KL_UINT32 element, bool exclude_fields);

#endif  // XFA_MODEL_SCHEMA_XFA_SCHEMA_H_
