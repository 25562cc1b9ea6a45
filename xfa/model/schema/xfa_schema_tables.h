// The generated schema data behind the lookups of xfa_schema.h.
#ifndef XFA_MODEL_SCHEMA_XFA_SCHEMA_TABLES_H_
#define XFA_MODEL_SCHEMA_XFA_SCHEMA_TABLES_H_

#include "xfa/model/schema/xfa_schema.h"

extern const XFA_ElementInfo g_XFAElementData[XFA_ELEMENT_COUNT];        // by id
extern const XFA_AttributeInfo g_XFAAttributeData[XFA_ATTRIBUTE_COUNT];  // by id
extern const XFA_EnumInfo g_XFAEnumData[XFA_ENUM_COUNT];                 // by hash
extern const XFA_PacketInfo g_XFAPacketData[XFA_PACKET_COUNT];           // by hash
extern const KL_UINT8 g_XFAPacketByBit[XFA_PACKET_COUNT];
extern const XFA_ElementAttributeType g_XFAElementAttributeTypeData[36];  // by element

struct XFA_ListIndex {
  KL_UINT16 offset;
  KL_UINT16 count;
};
extern const KL_UINT8 g_XFAAttributeLists[];
extern const XFA_ListIndex g_XFAAttributeListIndex[XFA_ELEMENT_COUNT];
extern const XFA_PropertyInfo g_XFAPropertyLists[];
extern const XFA_ListIndex g_XFAPropertyListIndex[XFA_ELEMENT_COUNT];

#endif  // XFA_MODEL_SCHEMA_XFA_SCHEMA_TABLES_H_
