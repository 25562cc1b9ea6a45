#include "xfa/model/io/cxfa_packetimporter.h"

#include <new>
#include <tuple>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_packetimporter {

constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementValue = 163;
constexpr KL_UINT32 kElementItems = 193;
constexpr KL_UINT32 kElementBindItems = 150;
constexpr KL_UINT32 kElementPageSet = 104;
constexpr KL_UINT32 kElementInstanceManager = 133;
constexpr KL_UINT32 kElementSubform = 80;

constexpr const char16_t* kDataDescriptionAttributes[] = {
    u"href", u"xfa:dataNode", u"xfa:contentType", u"dd:minOccur", u"dd:maxOccur"};

CKL_WideString NameOf(CXFA_Node* node) {
  CKL_WideString name;
  if (node->GetKind() != XFA_NODEKIND_Instruction) node->GetAttribute(u"name", name, false, true);
  return name;
}

bool Save(CXFA_Node* items) {
  CKL_WideString save;
  return items->GetAttribute(u"save", save, true, true) && save == CKL_WideString(u"1");
}

// Own attribute values of source, by id, onto target (same element). Only
// values and texts are copied: entries holding pointers belong to the
// source document.
void CopyAttributes(CXFA_Node* source, CXFA_Node* target) {
  const KL_UINT32 element = source->GetElement();
  KL_INT32 count = 0;
  const KL_UINT8* ids = XFA_GetElementAttributeIds(element, count);
  for (KL_INT32 i = 0; ids && i < count; ++i) {
    const KL_UINT32 key = XFA_AttributeKey(element, ids[i]);
    KL_UINT32 value = 0;
    CKL_WideStringView text;
    if (source->GetRawValue(key, value))
      target->SetEnumAttribute(ids[i], XFA_ATTRIBUTETYPE_Enum, value, false);
    else if (source->GetRawString(key, text))
      target->SetStringAttribute(ids[i], text, false);
  }
  if (source->GetKind() == XFA_NODEKIND_Instruction &&
      target->GetKind() == XFA_NODEKIND_Instruction)
    static_cast<CXFA_InstructionNode*>(target)->DataItems() =
        static_cast<CXFA_InstructionNode*>(source)->DataItems();
}

}  // namespace xfa_packetimporter

namespace pi = xfa_packetimporter;

CXFA_PacketImporter* XFA_CreatePacketImporter(CXFA_Document* document) {
  return new (std::nothrow) CXFA_PacketImporter(document);
}

bool CXFA_PacketImporter::ImportAll(CXFA_Document* source) {
  if (!document_ || !source) return false;
  const KL_INT32 count = source->CountPackets();
  for (KL_INT32 i = 0; i < count; ++i) {
    CXFA_Node* packet = source->GetPacketAt(i);
    if (packet) ImportPacket(CKL_WideStringView(packet->GetClassNameString()), packet);
  }
  return true;
}

bool CXFA_PacketImporter::ImportPacket(CKL_WideStringView name, CXFA_Node* node) {
  if (!document_ || !node) return false;
  if (name == CKL_WideStringView(u"form")) {
    CXFA_Node* form = document_->GetPacket(u"form");
    if (!form) return false;
    Visited visited;
    visited.reserve(256);
    MergeForm(node, form, visited);
    return true;
  }
  if (name == CKL_WideStringView(u"data") || name == CKL_WideStringView(u"dataDescription")) {
    CXFA_Node* data = document_->GetOrCreatePacket(u"data");
    if (!data) return false;
    MergeData(node, data);
    return true;
  }
  if (name == CKL_WideStringView(u"datasets")) {
    CXFA_Node* data = node->GetChildByClassName(0, u"data", false);
    return data && ImportPacket(u"data", data);
  }
  return false;
}

bool CXFA_PacketImporter::ImportForm(CXFA_Node* node, bool page_sets_only) {
  if (!node || !document_) return false;
  if (!page_sets_only) return ImportPacket(u"form", node);
  CXFA_Node* form = document_->GetPacket(u"form");
  if (!form) return false;
  CXFA_Node* source = node->GetChildByElement(0, pi::kElementSubform, false);
  CXFA_Node* target = form->GetChildByElement(0, pi::kElementSubform, false);
  if (!source || !target) return true;
  for (KL_INT32 i = 0;; ++i) {
    CXFA_Node* from = source->GetChildByElement(i, pi::kElementPageSet, false);
    CXFA_Node* to = target->GetChildByElement(i, pi::kElementPageSet, false);
    if (!from || !to) break;
    Visited visited;
    MergeForm(from, to, visited);
  }
  return true;
}

// The recursion follows the source tree, which the loader keeps within its
// nesting limit.
void CXFA_PacketImporter::MergeForm(CXFA_Node* source, CXFA_Node* target, Visited& visited) {
  CXFA_NodeFactory* factory = document_->GetFactory();
  const KL_UINT32 target_element = target->GetElement();
  const bool value_by_host =
      target->GetKind() == XFA_NODEKIND_Form &&
      (target_element == pi::kElementField || target_element == pi::kElementDraw);
  CXFA_Node* first = source->GetFirstChild();
  for (CXFA_Node* child = first; child; child = child->GetNextSibling()) {
    const KL_UINT32 element = child->GetElement();
    if (child->GetKind() == XFA_NODEKIND_Instruction || element == pi::kElementPageSet ||
        element == pi::kElementInstanceManager)
      continue;
    if (element == pi::kElementValue && value_by_host) {
      IXFA_FormDocNotify* notify = document_->GetNotify();
      IXFA_DocumentParser* parser =
          child->GetDocument() ? child->GetDocument()->GetParser() : nullptr;
      auto* loader = dynamic_cast<CXFA_DocumentParser*>(parser);
      // The value XML is the source node's markup.
      if (notify && loader) {
        if (CKL_XMLNode* xml = loader->GetSourceNode(child)) notify->ImportValueXML(target, xml);
      }
      continue;
    }
    if (element == pi::kElementItems &&
        !target->GetChildByElement(0, pi::kElementBindItems, false)) {
      MergeItemsInto(child, target, visited);
      continue;
    }
    const CKL_WideString name = pi::NameOf(child);
    CXFA_Node* match = nullptr;
    for (CXFA_Node* candidate = target->GetFirstChild(); candidate;
         candidate = candidate->GetNextSibling()) {
      if (visited.count(candidate) || candidate->GetElement() != element) continue;
      if (pi::NameOf(candidate) == name) {
        match = candidate;
        break;
      }
    }
    if (match) {
      CKL_WideString presence;
      if (child->GetAttribute(u"presence", presence, false, true))
        match->SetAttribute(u"presence", presence, false);
    } else {
      // The merge never creates containers.
      if (XFA_IsContainerElement(element, false) || !factory) continue;
      match = factory->CreateNodeInPacket(document_, XFA_PACKET_Form,
                                          CKL_WideStringView(child->GetClassNameString()));
      if (!match) continue;
      target->InsertChild(-1, match);
    }
    MergeForm(child, match, visited);
    visited[match] = child;
  }
  CKL_WideString content;
  if (!first && source->GetContent(content, true, false)) target->SetContent(content, true);
  pi::CopyAttributes(source, target);
}

void CXFA_PacketImporter::MergeItemsInto(CXFA_Node* source, CXFA_Node* target, Visited& visited) {
  const bool save = pi::Save(source);
  // A field's only list, saved with another save flag than the template's
  // only list (a script set it), is still that list: a new list beside it
  // would reopen the field with two.
  CXFA_Node* parent = source->GetParent();
  CXFA_Node* only = parent && parent->CountChildrenByElement(pi::kElementItems) == 1 &&
                            target->CountChildrenByElement(pi::kElementItems) == 1
                        ? target->GetChildByElement(0, pi::kElementItems, false)
                        : nullptr;
  if (only && visited.count(only)) only = nullptr;
  for (KL_INT32 i = 0; i < 2; ++i) {
    CXFA_Node* items = target->GetChildByElement(i, pi::kElementItems, false);
    if (!items) {
      if (only) break;
      items = target->GetChildByElement(i, pi::kElementItems, true);
      if (items) items->SetAttribute(u"save", save ? u"1" : u"0", true);
    }
    if (items && !visited.count(items) && pi::Save(items) == save) {
      MergeItems(source, items);
      visited[items] = source;
      return;
    }
  }
  if (only) {
    MergeItems(source, only);
    visited[only] = source;
  }
}

void CXFA_PacketImporter::MergeItems(CXFA_Node* source, CXFA_Node* target) {
  CKL_WideString value;
  if (source->GetAttribute(u"save", value, true, true)) target->SetAttribute(u"save", value, false);
  for (const char16_t* attr : {u"presence", u"ref", u"use", u"usehref"}) {
    if (source->GetAttribute(attr, value, false, true)) target->SetAttribute(attr, value, false);
  }
  CXFA_NodeFactory* factory = document_->GetFactory();
  CXFA_Node* to = target->GetFirstChild();
  CXFA_Node* last = nullptr;
  for (CXFA_Node* from = source->GetFirstChild(); from; from = from->GetNextSibling()) {
    if (!to && factory) {
      to = factory->CreateNodeInPacket(document_, target->GetPacket(),
                                       CKL_WideStringView(from->GetClassNameString()));
      if (to) target->InsertChild(-1, to);
    }
    if (!to) break;
    CKL_WideString content;
    from->GetContent(content, true, false);
    to->SetContent(content, false);
    last = to;
    to = to->GetNextSibling();
  }
  // Surplus target items go.
  while (CXFA_Node* surplus = last ? last->GetNextSibling() : target->GetFirstChild()) {
    if (last)
      last->RemoveNextSibling(XFA_RELATION_NextSibling, true);
    else
      target->RemoveChild(surplus, true);
  }
}

void CXFA_PacketImporter::MergeData(CXFA_Node* source, CXFA_Node* target) {
  CXFA_NodeFactory* factory = document_->GetFactory();
  if (!factory) return;
  // Data groups nest as deep as the data; walk them with a stack.
  // The third member: the pair lies inside the markup of a rich value.
  std::vector<std::tuple<CXFA_Node*, CXFA_Node*, bool>> pending{{source, target, false}};
  while (!pending.empty()) {
    auto [from_group, to_group, rich] = pending.back();
    pending.pop_back();
    CXFA_Node* cursor = to_group->GetFirstChild();
    CXFA_Node* placed = nullptr;
    for (CXFA_Node* from = from_group->GetFirstChild(); from; from = from->GetNextSibling()) {
      if (from->GetKind() == XFA_NODEKIND_Instruction) continue;
      const CKL_WideString name = from->GetClassNameString();
      CXFA_Node* match = nullptr;
      if (cursor && cursor->GetClassNameString() == name) {
        match = cursor;
        cursor = cursor->GetNextSibling();
      } else {
        match = factory->CreateNodeInPacket(document_, XFA_PACKET_Data, CKL_WideStringView(name));
        if (!match) continue;
        if (placed)
          placed->InsertAfter(XFA_RELATION_NextSibling, match);
        else
          to_group->InsertChild(0, match);
      }
      for (const char16_t* attribute : pi::kDataDescriptionAttributes) {
        CKL_WideString value;
        if (from->GetAttribute(attribute, value, false, true))
          match->SetAttribute(attribute, value, false);
      }
      if (rich && from->GetKind() == XFA_NODEKIND_FreeXML) {
        // Namespaces and styles of the markup are part of the value.
        for (const CKL_WideString& attribute :
             static_cast<CXFA_XMLNode*>(from)->GetAttributeNames()) {
          CKL_WideString value;
          if (from->GetAttribute(attribute, value, false, false))
            match->SetAttribute(attribute, value, false);
        }
      }
      if (from->GetFirstChild()) {
        pending.push_back({from, match, rich || XFA_HasRichDataChildren(from)});
      } else {
        CKL_WideString content;
        if (from->GetContent(content, true, false)) {
          match->SetContent(content, false);
        } else if (match->GetContent(content, false, false)) {
          match->SetContent(u"", false);
        }
      }
      placed = match;
    }
  }
}
