// The content generator: writes the object list of a parsed page or form
// back as a content stream. One pass over the objects in list order emits
// only the state operators whose values differ from what the stream has set
// already, then the operators that paint the object; every resource the
// operators name is found in, or added to, the list's Resources.
#ifndef PDF_PAGE_CPDF_CONTENTWRITER_H_
#define PDF_PAGE_CPDF_CONTENTWRITER_H_

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "pdf/page/cpdf_contentmark.h"
#include "pdf/page/cpdf_objectstates.h"

class CKL_Matrix;
class CKL_PathData;
class CPDF_Color;
class CPDF_ExtGStateParams;
class CPDF_FormObject;
class CPDF_FormXObject;
class CPDF_ImageObject;
class CPDF_Page;
class CPDF_PageObject;
class CPDF_PageObjectList;
class CPDF_PathObject;
class CPDF_ShadingObject;
class CPDF_TextObject;

class CPDF_ContentWriter {
 public:
  // The output buffer grows by this many bytes at a time.
  static constexpr int kGrowStep = 10240;

  // Borrowed: the page or form (may be null: nothing is written) must be
  // parsed and outlive the writer.
  explicit CPDF_ContentWriter(CPDF_Page* page);
  explicit CPDF_ContentWriter(CPDF_FormXObject* form);
  ~CPDF_ContentWriter();
  CPDF_ContentWriter(const CPDF_ContentWriter&) = delete;
  CPDF_ContentWriter& operator=(const CPDF_ContentWriter&) = delete;

  // Writes the target's objects and stores the text, uncompressed, in the
  // page's editable content stream (CPDF_Document::GetPageContentForEdit)
  // or the form's own stream. Nothing without a target. Call once.
  void WriteContent();

  // The inner steps, each appending to out. They follow the writer's memory
  // of what the stream has set so far.
  void WriteObjects(CKL_ByteTextBuf& out);
  void WriteObject(CKL_ByteTextBuf& out, const CPDF_PageObject* object, bool clip);
  void WriteClipPath(CKL_ByteTextBuf& out, const CPDF_ClipPath& clip_path);
  void WriteColorState(CKL_ByteTextBuf& out, const CPDF_ColorState& state);
  void WriteGraphState(CKL_ByteTextBuf& out, const CPDF_GraphState& state);
  void WriteTextState(CKL_ByteTextBuf& out, const CPDF_TextObject* text, bool clip);
  void WriteGeneralState(CKL_ByteTextBuf& out, const CPDF_GeneralState& state);
  void WriteContentMarks(CKL_ByteTextBuf& out, const CPDF_ContentMark& mark);
  void WritePath(CKL_ByteTextBuf& out, const CKL_PathData* path);
  void WriteText(CKL_ByteTextBuf& out, const CPDF_TextObject* text);
  void WritePathObject(CKL_ByteTextBuf& out, const CPDF_PathObject* path);
  void WriteImage(CKL_ByteTextBuf& out, const CPDF_ImageObject* image);
  void WriteShading(CKL_ByteTextBuf& out, const CPDF_ShadingObject* shading);
  void WriteForm(CKL_ByteTextBuf& out, const CPDF_FormObject* form);

  // The name of an ExtGState dictionary of the target's resources that sets
  // the written general-state values (blend mode, soft mask, alphas, alpha
  // source) in which new differs from current (null: all differ): an
  // existing one that matches, else a new one. Empty when none differs.
  CKL_ByteString RealizeExtGState(const CPDF_ExtGStateParams* current,
                                  const CPDF_ExtGStateParams* next);

 private:
  void BeginText(CKL_ByteTextBuf& out);
  // "ET\nQ\n" and the end of the text block.
  void EndTextBlock(CKL_ByteTextBuf& out);
  void ReleaseStates(bool clip_too);

  CPDF_PageObjectList* target_ = nullptr;
  KL_INT32 form_ = 0;
  // 1 while a text block (q ... BT) is open, else the kind of the last
  // object written (0 at the start and after a block is closed).
  KL_INT32 kind_ = 0;
  CPDF_ClipPath clip_path_;
  CPDF_GraphState graph_state_;
  CPDF_TextState text_state_;
  CPDF_GeneralState general_state_;
  CPDF_ColorState color_state_;
  CPDF_ContentMark content_mark_;
  KL_FLOAT text_x_ = 0;
  KL_FLOAT text_y_ = 0;
  // Save levels ("q") the text written so far leaves open; the stream ends
  // by closing them.
  KL_INT32 open_levels_ = 0;
};

// The operators that set a colour: "/<space> cs " (or "CS " to stroke) and
// the components with "scn " (or "SCN "), a pattern by its resource name.
// Colour spaces and patterns with a defining object are realized as
// resources of the target. Empty for a colour without space or values.
CKL_ByteString PDF_ColorOperatorText(const CPDF_Color& color, bool stroke,
                                     CPDF_PageObjectList* target);
// a b c d e f, separated by single spaces.
void PDF_WriteMatrix(CKL_ByteTextBuf& out, const CKL_Matrix& matrix);
// "BI", the inline dictionary with abbreviated keys and names, " ID\n", the
// stored bytes and "\nEI ".
void PDF_WriteInlineImage(CKL_ByteTextBuf& out, const CPDF_ImageObject* image);

#endif  // PDF_PAGE_CPDF_CONTENTWRITER_H_
