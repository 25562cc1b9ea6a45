// The native methods of the "layout" pseudo model (class "XFA_SOMLayout"):
// where form nodes lie and how many pages there are, answered from the
// document view of the running script. Without a document view every
// method answers true with no result, except absPageSpan and relayout,
// which answer false with an empty error.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMLAYOUTNATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMLAYOUTNATIVE_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// Lengths in points become measurements through this factor (the float
// just below 1000) before they are converted to the asked unit.
inline constexpr float kXFA_LayoutThousandScale = 999.99994f;

// The length (points) in the unit text: "mm", "pt", "in", "cm", "pc", "mp"
// or "em"; 0 for any other text and for units without a fixed relation to
// points.
float XFA_ConvertLayoutLength(float points, const CKL_WideString& unit);

struct XFA_SOMLayoutNative {
  // The 0-based page of the node's first layout piece (-1 when it has
  // none).
  static bool som_absPage(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
  // The page count.
  static bool som_absPageCount(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  // 0: a batch is one document.
  static bool som_absPageCountInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                      CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                      CKL_WideString& error);
  static bool som_absPageInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  // The number of pages the node's pieces cover.
  static bool som_absPageSpan(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  // Height, width, left and top of the node's first piece, in the unit
  // (default "pt"); -1 as an integer for a node without layout piece.
  static bool som_h(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                    CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_w(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                    CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_x(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                    CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_y(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                    CXFA_ScriptArg& result, CKL_WideString& error);
  // The 1-based page of the node (or of the nearest earlier sibling that
  // is laid out); -1 when none is.
  static bool som_page(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg& result, CKL_WideString& error);
  // A list object of the page's nodes of the class ("pageArea",
  // "contentArea", "field", "draw", "subform", "area"; empty for all).
  static bool som_pageContent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  static bool som_pageCount(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_pageSpan(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  // Lays the form out again when it changed.
  static bool som_relayout(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  // Reads its index and does nothing.
  static bool som_relayoutPageArea(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                   CKL_WideString& error);
  static bool som_sheetCount(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_sheetCountInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                    CKL_WideString& error);
  // The absPage answer.
  static bool som_sheetInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMLAYOUTNATIVE_H_
