// CReader_AnnotGroupProvider: how another module (the comments module's
// grouping) makes several annotations behave as one. The event router asks
// it which annotations belong to a group, which is the group's head and
// who its members are, and whether an annotation is shown now. Without a
// provider every annotation is ungrouped.
//
// The providing module owns the object; it hands it to the handler manager
// (SetAnnotGroupProvider) and must take it back (null) before it goes.
#ifndef ANNOT_ANNOTS_CREADER_ANNOTGROUPPROVIDER_H_
#define ANNOT_ANNOTS_CREADER_ANNOTGROUPPROVIDER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;
class CReader_Annot;
class CReader_PageView;

class CReader_AnnotGroupProvider {
 public:
  virtual ~CReader_AnnotGroupProvider() = default;
  // Whether the provider speaks for the annotation (only such annotations
  // can be grouped).
  virtual int32_t Contains(CReader_Annot* annot) = 0;
  // Borrowed: the head of the annotation's group (the annotation itself
  // when it heads its own), or null when it has none.
  virtual CReader_Annot* GetHead(CReader_Annot* annot) = 0;
  virtual int32_t GetMemberCount(CReader_Annot* head) = 0;
  // Borrowed; null past the end.
  virtual CReader_Annot* GetMember(CReader_Annot* head, int32_t index) = 0;
  // A menu whose items join the annotation context menu, or null.
  virtual HMENU GetGroupMenu() = 0;
  // 1 when the command was one of the group menu's.
  virtual int32_t OnGroupMenuCommand(CReader_PageView* page_view, UINT command,
                                     const POINT& point) = 0;
  virtual void OnLockChanged(CReader_Annot* /*annot*/, int32_t /*locked*/) {}
  // Used by the paste and import paths of the providing module, not by
  // the router.
  virtual void RelinkPastedReplies(const std::vector<CKL_XMLElement*>& /*items*/,
                                   const std::vector<CReader_Annot*>& /*annots*/) {}
  virtual int32_t ImportComments(const CKL_WideString& /*path*/) { return 0; }
  // Whether the annotation is shown now: an inactive one is not drawn in
  // the current view and gets no events.
  virtual int32_t IsActive(CReader_Annot* annot) = 0;
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTGROUPPROVIDER_H_
