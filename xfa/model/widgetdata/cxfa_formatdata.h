// Wrappers over the formatting and behaviour properties of containers:
// font, para, caption, keep, submit and validate.
#ifndef XFA_MODEL_WIDGETDATA_CXFA_FORMATDATA_H_
#define XFA_MODEL_WIDGETDATA_CXFA_FORMATDATA_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

class CXFA_FontData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_FLOAT GetBaselineShift() const;
  // The leading integer of the text; 100 when it is 0 or negative.
  KL_INT32 GetHorizontalScale() const;
  KL_INT32 GetVerticalScale() const;
  // em values scale with the font size; 0 when absent.
  KL_FLOAT GetLetterSpacing() const;
  KL_INT32 GetLineThrough() const;
  KL_INT32 GetOverline() const;
  KL_INT32 GetUnderline() const;
  KL_UINT32 GetLineThroughPeriod() const;
  KL_UINT32 GetOverlinePeriod() const;
  KL_UINT32 GetUnderlinePeriod() const;
  KL_FLOAT GetFontSize() const;
  bool GetTypeface(CKL_WideString& typeface) const;
  bool IsBold() const;
  bool IsItalic() const;
  bool IsUseKerning() const;
  KL_DWORD GetColor() const;
  bool SetColor(KL_DWORD argb);
  bool SetBaselineShift(KL_FLOAT points);
  bool SetHorizontalScale(KL_FLOAT scale);
  bool SetVerticalScale(KL_FLOAT scale);
  bool SetLineThrough(KL_INT32 value);
  bool SetLineThroughPeriod(KL_UINT32 value);
  bool SetOverline(KL_INT32 value);
  bool SetOverlinePeriod(KL_UINT32 value);
  bool SetUnderline(KL_INT32 value);
  bool SetUnderlinePeriod(KL_UINT32 value);
};

class CXFA_ParaData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetHAlign() const;
  KL_UINT32 GetVAlign() const;
  KL_FLOAT GetLineHeight() const;
  KL_FLOAT GetMarginLeft() const;
  KL_FLOAT GetMarginRight() const;
  KL_FLOAT GetRadixOffset() const;
  KL_FLOAT GetSpaceAbove() const;
  KL_FLOAT GetSpaceBelow() const;
  KL_FLOAT GetTextIndent() const;
  KL_INT32 GetOrphans() const;
  KL_INT32 GetWidows() const;
  bool SetHAlign(KL_UINT32 value);
  bool SetVAlign(KL_UINT32 value);
  bool SetLineHeight(KL_FLOAT points);
  bool SetMarginLeft(KL_FLOAT points);
  bool SetMarginRight(KL_FLOAT points);
  bool SetRadixOffset(KL_FLOAT points);
  bool SetSpaceAbove(KL_FLOAT points);
  bool SetSpaceBelow(KL_FLOAT points);
  bool SetTextIndent(KL_FLOAT points);
  bool SetOrphans(KL_INT32 value);
  bool SetWidows(KL_INT32 value);
};

class CXFA_CaptionData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetPresence() const;
  KL_UINT32 GetPlacement() const;
  KL_FLOAT GetReserve() const;
  CXFA_Node* GetMargin() const;
  CXFA_Node* GetFont() const;  // created when missing
  CXFA_Node* GetValue() const;
  CXFA_Node* GetPara() const;
  bool SetPresence(KL_UINT32 value);
  bool SetPlacement(KL_UINT32 value);
  bool SetReserve(KL_FLOAT points);
};

// The keep node (may be null) and the container it belongs to.
class CXFA_KeepData : public CXFA_NodeData {
 public:
  CXFA_KeepData(CXFA_Node* keep, CXFA_Node* container)
      : CXFA_NodeData(keep), container_(container) {}
  KL_UINT32 GetIntact() const;
  KL_UINT32 GetNext() const;
  KL_UINT32 GetPrevious() const;
  bool SetIntact(KL_UINT32 value);
  bool SetNext(KL_UINT32 value);
  bool SetPrevious(KL_UINT32 value);

 private:
  CXFA_Node* container_;
};

class CXFA_ValidateData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetFormatTest() const;
  KL_UINT32 GetNullTest() const;
  KL_UINT32 GetScriptTest() const;
  // By XFA value name, without change notification; false for unknown names.
  bool SetFormatTest(CKL_WideStringView name);
  bool SetNullTest(CKL_WideStringView name);
  // The message text for a test; out is left alone when there is none.
  void GetFormatTestMessage(CKL_WideString& message) const;
  void GetNullTestMessage(CKL_WideString& message) const;
  void GetScriptTestMessage(CKL_WideString& message) const;
  void SetFormatTestMessage(CKL_WideStringView message);
  void SetNullTestMessage(CKL_WideStringView message);
  void SetScriptTestMessage(CKL_WideStringView message);
  bool GetPicture(CKL_WideString& picture) const;
  CXFA_Node* GetScript() const;

 private:
  CXFA_Node* FindMessage(CKL_WideStringView test) const;
};

#endif  // XFA_MODEL_WIDGETDATA_CXFA_FORMATDATA_H_
