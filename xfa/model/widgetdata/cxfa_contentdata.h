// Wrappers over value, text, calculate, bind, assist, variables, border
// and line properties.
#ifndef XFA_MODEL_WIDGETDATA_CXFA_CONTENTDATA_H_
#define XFA_MODEL_WIDGETDATA_CXFA_CONTENTDATA_H_

#include <vector>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

class CKL_Graphics;
class CKL_Matrix;
struct CKL_RectF;

class CXFA_TextData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  bool GetName(CKL_WideString& name) const;
  KL_INT32 GetMaxChars() const;  // 0 when unreadable
  bool GetRid(CKL_WideString& rid) const;
  bool GetContent(CKL_WideString& content) const;
  bool SetContent(CKL_WideStringView content, bool notify);
  bool SetName(CKL_WideStringView name);
  bool SetMaxChars(KL_INT32 max_chars);
  bool SetRid(CKL_WideStringView rid);
};

class CXFA_ExDataData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  bool GetContentType(CKL_WideString& content_type) const;
  bool GetHref(CKL_WideString& href) const;
  KL_INT32 GetMaxLength() const;  // table default -1; 0 when unreadable
  bool GetRid(CKL_WideString& rid) const;
  KL_UINT32 GetTransferEncoding() const;
  bool GetContent(CKL_WideString& content) const;
  bool SetContentType(CKL_WideStringView content_type);
  bool SetHref(CKL_WideStringView href);
  bool SetMaxLength(KL_INT32 max_length);
  bool SetRid(CKL_WideStringView rid);
  bool SetTransferEncoding(KL_UINT32 value);
  bool SetContent(CKL_WideStringView content);
};

// Over an image element of the template or form, or (data form) over the
// data node that holds an image value: there content type and href are the
// data node's XML attributes and the encoding is always base64.
class CXFA_ImageData : public CXFA_NodeData {
 public:
  explicit CXFA_ImageData(CXFA_Node* node = nullptr, bool data_form = false)
      : CXFA_NodeData(node), data_form_(data_form) {}
  bool IsDataForm() const { return data_form_; }
  KL_UINT32 GetAspect() const;
  bool SetAspect(KL_UINT32 value);
  bool GetContentType(CKL_WideString& content_type) const;
  bool GetHref(CKL_WideString& href) const;
  KL_UINT32 GetTransferEncoding() const;
  bool SetContentType(CKL_WideStringView content_type);
  bool SetHref(CKL_WideStringView href);
  bool SetTransferEncoding(KL_UINT32 value);
  bool GetContent(CKL_WideString& content) const;
  bool SetContent(CKL_WideStringView content);

 private:
  bool data_form_;
};

class CXFA_ValueData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  // Element of the first child; 194 without one.
  KL_UINT32 GetChildValueClassID() const;
  bool GetChildValueContent(CKL_WideString& content) const;
  bool SetChildValueContent(CKL_WideStringView content);
  CXFA_NodeData GetArc() const { return CXFA_NodeData(FirstChild()); }
  CXFA_NodeData GetLine() const { return CXFA_NodeData(FirstChild()); }
  CXFA_NodeData GetRectangle() const { return CXFA_NodeData(FirstChild()); }
  CXFA_TextData GetText() const { return CXFA_TextData(FirstChild()); }
  CXFA_ExDataData GetExData() const { return CXFA_ExDataData(FirstChild()); }
  CXFA_ImageData GetImage() const { return CXFA_ImageData(FirstChild(), false); }

 private:
  CXFA_Node* FirstChild() const;
};

class CXFA_CalculateData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  // Without table default: disabled when absent.
  KL_UINT32 GetOverride() const;
  CXFA_Node* GetScript() const;
  bool GetMessageText(CKL_WideString& text) const;
  bool SetOverride(KL_UINT32 value);
  // Only when a message child exists; its text child is created.
  bool SetMessageText(CKL_WideStringView text);
};

class CXFA_BindData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetMatch() const;
  bool GetRef(CKL_WideString& ref) const;
  bool GetPicture(CKL_WideString& picture) const;
  bool SetMatch(KL_UINT32 value);
  bool SetRef(CKL_WideStringView ref);
  // Only when a picture child exists.
  bool SetPicture(CKL_WideStringView picture);
};

class CXFA_BindItemsData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  bool GetConnection(CKL_WideString& connection) const;
  bool GetLabelRef(CKL_WideString& label_ref) const;
  bool GetValueRef(CKL_WideString& value_ref) const;
};

class CXFA_ToolTipData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  bool GetTip(CKL_WideString& tip) const;
  bool SetTip(CKL_WideStringView tip);
};

class CXFA_AssistData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  CXFA_ToolTipData GetToolTip() const;
};

class CXFA_VariablesData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_INT32 CountScripts() const;
  CXFA_Node* GetScript(KL_INT32 index) const;
};

class CXFA_BorderData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetBreak() const;
  KL_UINT32 GetHand() const;
  KL_UINT32 GetPresence() const;
  KL_INT32 CountEdges() const;
  // The first edge (index 0 only) is created when missing.
  CXFA_StrokeData GetEdge(KL_INT32 index) const;
  KL_INT32 CountCorners() const;
  CXFA_StrokeData GetCorner(KL_INT32 index) const;
  CXFA_FillData GetFill() const;

  // Draws the box into rect (user space of graphics, under matrix): its
  // fill, then its edges and corners. Draws nothing without a node, for a
  // rectangle of no width or height, a box that is not visible, or an
  // element other than arc, border and rectangle. round draws a border or
  // rectangle as the ellipse of an arc. Creates the first edge and corner
  // when missing; changes nothing else.
  void Draw(CKL_Graphics* graphics, const CKL_RectF& rect, const CKL_Matrix* matrix, bool round);
  // The eight strokes in drawing order: corner 0, edge 0, corner 1, edge 1,
  // corner 2, edge 2, corner 3, edge 3. A missing later entry borrows an
  // earlier one unless keep_missing, when it stays an empty wrapper.
  void GetStrokes(std::vector<CXFA_StrokeData>& strokes, bool keep_missing) const;
  // The stroke kind shared by every present stroke when it is embossed,
  // raised, etched or lowered, else 0 (always 0 for an arc); visible and
  // thickness are corner 0's.
  KL_UINT32 Get3DStyle(bool& visible, KL_FLOAT& thickness) const;
  // 1 when every present stroke looks like the first (always for an arc).
  KL_INT32 HasUniformStrokes() const;
};

class CXFA_LineData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetHand() const;
  bool GetSlope() const;  // true for "/"
  CXFA_StrokeData GetEdge() const;
  bool SetHand(KL_UINT32 value);
  bool SetSlope(bool rising);
};

#endif  // XFA_MODEL_WIDGETDATA_CXFA_CONTENTDATA_H_
