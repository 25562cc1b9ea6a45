// The content interpreter: turns the operators of a content stream into page
// objects appended to an object list, keeping the graphics state as it goes.
// One interpreter serves one content stream; Parse may be called again for
// the rest of the same content and everything carries over.
#ifndef PDF_PAGE_CONTENT_CPDF_CONTENTINTERPRETER_H_
#define PDF_PAGE_CONTENT_CPDF_CONTENTINTERPRETER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_allstates.h"
#include "pdf/page/cpdf_contentmark.h"

class CPDF_ColorSpace;
class CPDF_ContentTokenizer;
class CPDF_Font;
class CPDF_Image;
class CPDF_ImageObject;
class CPDF_Pattern;
class CPDF_PageObject;
class CPDF_TextObject;

// One slot of the operand ring.
struct CPDF_ContentOperand {
  // Kinds (the PDF object type numbers).
  static constexpr KL_INT32 kObject = 0;
  static constexpr KL_INT32 kNumber = 2;
  static constexpr KL_INT32 kName = 4;
  static constexpr KL_INT32 kMaxNameLength = 32;

  KL_INT32 kind = kObject;
  union {
    // kObject: owned, may be null.
    CPDF_Object* object;
    struct {
      KL_INT32 is_integer;
      KL_UINT32 bits;  // a signed integer or a float's bits
    } number;
    struct {
      KL_INT32 length;
      char text[kMaxNameLength];  // decoded, not zero-terminated
    } name;
  };
};

class CPDF_ContentInterpreter final : public IPDF_ExtGSContext {
 public:
  // Operand ring size.
  static constexpr KL_INT32 kMaxOperands = 16;
  // Content nested deeper than this many forms is skipped: as deep as other
  // readers draw, so that conforming files testing the limits of an
  // implementation show. A level costs about 2 KiB of stack, parsed and
  // drawn.
  static constexpr KL_INT32 kMaxLevel = 80;
  // Pending clip values.
  static constexpr KL_INT32 kNoClip = 0;
  static constexpr KL_INT32 kClipEvenOdd = 1;
  static constexpr KL_INT32 kClipWinding = 2;
  // The path buffer grows this many points beyond the needed count.
  static constexpr KL_INT32 kPathGrowth = 256;
  // Entries of the operator table.
  static constexpr KL_INT32 kOperatorCount = 73;

  // Identity content-to-user matrix, zero box, default flags, nothing held.
  CPDF_ContentInterpreter();
  // Releases the operands, saved states, path buffer, current states, clip
  // texts and content mark.
  ~CPDF_ContentInterpreter();
  CPDF_ContentInterpreter(const CPDF_ContentInterpreter&) = delete;
  CPDF_ContentInterpreter& operator=(const CPDF_ContentInterpreter&) = delete;

  // Borrowed: document, resources and the object list must outlive the
  // interpreter. content_to_user, bbox, flags and states are copied when
  // given (states: the five records shared); resources defaults to the page
  // resources.
  void Initialize(CPDF_Document* document, CPDF_Dictionary* page_resources,
                  const CKL_Matrix* content_to_user, CPDF_PageObjectList* object_list,
                  CPDF_Dictionary* resources, const CKL_FloatRect* bbox,
                  const CPDF_ContentParseFlags* flags, const CPDF_AllStates* states,
                  KL_INT32 level);
  // Parses the bytes until the end, the abort flag, or max_objects (0: no
  // limit) new objects. Returns the bytes consumed; all of them at a level
  // above kMaxLevel.
  KL_UINT32 Parse(const KL_BYTE* data, KL_UINT32 size, KL_UINT32 max_objects);

  // Operands; index 0 is the operand written last. Past the count: null,
  // empty, 0. Borrowed: an object stays owned by its slot until the
  // operands are cleared.
  KL_INT32 OperandCount() const { return operand_count_; }
  CPDF_Object* OperandObject(KL_INT32 index);
  CKL_ByteString OperandString(KL_INT32 index) const;
  KL_FLOAT OperandNumber(KL_INT32 index) const;

  // Packs the first four characters of a keyword as the operator table does
  // ("Tf" is 0x54660000).
  static KL_INT32 PackKeyword(const CKL_ByteStringView& keyword);
  // Runs the handler of the keyword; an unknown keyword does nothing.
  void DispatchOperator(const CKL_ByteStringView& keyword);

  // Borrowed: the resolved resource of the category and name in the
  // interpreter's resources (never the page's when a form's lack it), null
  // when absent. An entry whose object cannot be loaded is not loaded again
  // while no object is edited.
  CPDF_Object* FindResource(const CKL_ByteStringView& category, const CKL_ByteStringView& name);
  // The object takes the current general state, clip path and content mark,
  // and the colour, text and graph states as asked.
  void ApplyStates(CPDF_PageObject* object, bool with_color, bool with_text, bool with_graph);

  // Appends the object to the list (it is released instead without a list
  // or, unless always, past the parse's object budget); false when it was
  // released.
  bool AppendObject(CPDF_PageObject* object, bool always = false);
  // A new image object for the stream or the image (null without both),
  // appended to the list; borrowed, null when it could not be made.
  CPDF_ImageObject* CreateImageObject(CPDF_Stream* stream, CPDF_Image* image, bool is_inline);
  // A form XObject met by "Do": one form object parsed to the end, or (with
  // forms_as_objects cleared) its objects straight into the list under its
  // BBox clip. A form already being parsed on the nesting chain does
  // nothing.
  void ExecuteForm(CPDF_Stream* stream);
  // Intersects the clip with the path (nonzero winding); a null path does
  // nothing.
  void IntersectClip(const CPDF_Path& path);
  // A closed path of the rectangle mapped by the matrix.
  static CPDF_Path MakeBBoxClip(const CKL_FloatRect& rect, const CKL_Matrix& matrix);

  // Path building and painting (the path operators and other handlers).
  void AppendPathPoint(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag);
  void FinishPath(KL_INT32 fill_type, bool stroke);
  // Borrowed: the colour space of a name (a device name through its Default
  // resource), null when unknown (resource-missing flag set).
  CPDF_ColorSpace* LookupColorSpace(const CKL_ByteStringView& name);
  // Borrowed: the pattern (or with shading, the shading) resource as the
  // document's pattern record; null (resource-missing flag set) otherwise.
  CPDF_Pattern* LookupPattern(const CKL_ByteStringView& name, bool shading);
  // Borrowed: the font of a Font resource; the stock Helvetica (and the
  // resource-missing flag) when the resource is missing.
  CPDF_FontHolder LookupFont(const CKL_ByteStringView& name);
  // One text object of count non-empty strings with the kernings after each.
  void AddText(const CKL_ByteString* strings, KL_FLOAT initial_kerning, const KL_FLOAT* kernings,
               KL_INT32 count);
  // The text state's matrix from the horizontal scale, the text matrix, the
  // CTM and the content-to-user matrix.
  void UpdateTextMatrix();

  // IPDF_ExtGSContext.
  CPDF_PageObjectList* GetObjectList() override { return object_list_; }
  CKL_Matrix GetCurrentCTM() override { return states_ ? states_->ctm_ : CKL_Matrix(); }
  CPDF_FontHolder FindFontByName(const CKL_ByteString& name) override { return LookupFont(name); }
  CPDF_FontHolder FindFontForDict(CPDF_Dictionary* font_dict) override;

  // What the loader reads after parsing.
  bool IsAborted() const { return aborted_ != 0; }
  bool IsResourceMissing() const { return resource_missing_ != 0; }
  KL_INT32 GetType3Colored() const { return type3_colored_; }
  // Width x, width y, box left, bottom, right, top.
  const KL_FLOAT* GetType3Metrics() const { return type3_metrics_; }
  // Borrowed: the current states, valid until the next Parse or "Q".
  CPDF_AllStates* GetCurrentStates() const { return states_.get(); }
  KL_INT32 GetSavedStateCount() const { return static_cast<KL_INT32>(saved_states_.size()); }
  KL_INT32 GetPendingClip() const { return pending_clip_; }
  KL_INT32 GetPathPointCount() const { return path_count_; }
  KL_INT32 GetClipTextCount() const { return static_cast<KL_INT32>(clip_texts_.size()); }
  const CPDF_ContentParseFlags& GetFlags() const { return flags_; }
  KL_INT32 GetLevel() const { return level_; }
  CPDF_Document* GetDocument() const { return document_; }
  CPDF_Dictionary* GetResources() const { return resources_; }

 private:
  using Handler = void (CPDF_ContentInterpreter::*)();
  struct OperatorEntry {
    KL_INT32 code;
    Handler handler;
  };
  static const OperatorEntry kOperators[kOperatorCount];

  // The operand ring.
  CPDF_ContentOperand* NewOperandSlot();
  void PushNumber(const CKL_ByteStringView& text);
  void PushName(const CKL_ByteStringView& text);
  void PushObject(CPDF_Object* object);
  void ClearOperands();
  CPDF_ContentOperand* OperandAt(KL_INT32 index);
  const CPDF_ContentOperand* OperandAt(KL_INT32 index) const;
  // The CTM followed by the content-to-user matrix.
  CKL_Matrix ObjectMatrix() const;
  void TextToUserSpace(KL_FLOAT& x, KL_FLOAT& y) const;
  // Moves the text position back by a kerning in thousandths of the size.
  void ApplyKerning(KL_FLOAT kerning);
  void FastPathLoop();
  void SetColorValues(bool stroke, KL_INT32 from, KL_INT32 count);
  void SetDeviceColor(bool stroke, KL_INT32 family, KL_INT32 count);
  void SetColorN(bool stroke);
  void ShowString();

  // Operator handlers, in table order of their keywords.
  void Handle_NextLineShowWithSpacing();  // double quote
  void Handle_NextLineShow();             // apostrophe
  void Handle_FillStrokeWinding();        // B
  void Handle_FillStrokeEvenOdd();        // B*
  void Handle_Discard();                  // rows whose operators change nothing
  void Handle_BeginMarkedContentDict();   // BDC
  void Handle_BeginImage();               // BI
  void Handle_BeginMarkedContent();       // BMC
  void Handle_ExecuteXObject();           // Do
  void Handle_EndMarkedContent();         // EMC
  void Handle_BeginText();                // BT
  void Handle_SetStrokeColorSpace();      // CS
  void Handle_EndText();                  // ET
  void Handle_SetStrokeGray();            // G
  void Handle_SetLineCap();               // J
  void Handle_SetStrokeCMYK();            // K
  void Handle_SetMiterLimit();            // M
  void Handle_RestoreState();             // Q
  void Handle_SetStrokeRGB();             // RG
  void Handle_Stroke();                   // S
  void Handle_SetStrokeColor();           // SC
  void Handle_SetStrokeColorN();          // SCN
  void Handle_NextLine();                 // T*
  void Handle_MoveTextSetLeading();       // TD
  void Handle_ShowTextArray();            // TJ
  void Handle_SetLeading();               // TL
  void Handle_SetCharSpace();             // Tc
  void Handle_MoveText();                 // Td
  void Handle_SetFont();                  // Tf
  void Handle_ShowText();                 // Tj
  void Handle_SetTextMatrix();            // Tm
  void Handle_SetRenderMode();            // Tr
  void Handle_SetRise();                  // Ts
  void Handle_SetWordSpace();             // Tw
  void Handle_SetHorizontalScale();       // Tz
  void Handle_ClipWinding();              // W
  void Handle_ClipEvenOdd();              // W*
  void Handle_CloseFillStrokeWinding();   // b
  void Handle_CloseFillStrokeEvenOdd();   // b*
  void Handle_CurveTo();                  // c
  void Handle_ConcatMatrix();             // cm
  void Handle_SetFillColorSpace();        // cs
  void Handle_SetDash();                  // d
  void Handle_SetCharWidth();             // d0
  void Handle_SetCachedDevice();          // d1
  void Handle_FillWinding();              // f, F
  void Handle_FillEvenOdd();              // f*
  void Handle_SetFillGray();              // g
  void Handle_SetExtGState();             // gs
  void Handle_ClosePath();                // h
  void Handle_SetFlatness();              // i
  void Handle_SetLineJoin();              // j
  void Handle_SetFillCMYK();              // k
  void Handle_LineTo();                   // l
  void Handle_MoveTo();                   // m
  void Handle_EndPath();                  // n
  void Handle_SaveState();                // q
  void Handle_Rectangle();                // re
  void Handle_SetFillRGB();               // rg
  void Handle_CloseStroke();              // s
  void Handle_ShadeFill();                // sh
  void Handle_SetFillColor();             // sc
  void Handle_SetFillColorN();            // scn
  void Handle_CurveToV();                 // v
  void Handle_SetLineWidth();             // w
  void Handle_CurveToY();                 // y

  CPDF_Document* document_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  CPDF_PageObjectList* object_list_ = nullptr;
  CPDF_Dictionary* resources_ = nullptr;
  // Resource entries whose object did not load (keys as FindResource makes
  // them), valid while the edit count is unloadable_edits_: a damaged object
  // can take the rest of the file to fail, and a content stream may name it
  // on every operator.
  std::unordered_set<std::string> unloadable_resources_;
  uint64_t unloadable_edits_ = 0;
  KL_INT32 level_ = 0;
  CKL_Matrix content_to_user_;
  CKL_FloatRect bbox_;
  CPDF_ContentParseFlags flags_;
  CPDF_ContentOperand operands_[kMaxOperands];
  KL_INT32 operand_start_ = 0;
  KL_INT32 operand_count_ = 0;
  KL_BOOL aborted_ = 0;
  // Valid only during Parse.
  CPDF_ContentTokenizer* tokenizer_ = nullptr;
  std::unique_ptr<CPDF_AllStates> states_;
  CPDF_ContentMark content_mark_;
  // Owned copies of the text shown with a clipping mode since the last ET.
  std::vector<CPDF_TextObject*> clip_texts_;
  std::vector<KL_PATHPOINT> path_points_;
  KL_INT32 path_count_ = 0;
  KL_FLOAT start_x_ = 0;
  KL_FLOAT start_y_ = 0;
  KL_FLOAT current_x_ = 0;
  KL_FLOAT current_y_ = 0;
  KL_INT32 pending_clip_ = kNoClip;
  CKL_ByteString last_image_name_;
  CPDF_Image* last_image_ = nullptr;
  KL_INT32 type3_colored_ = 0;
  KL_FLOAT type3_metrics_[6] = {0, 0, 0, 0, 0, 0};
  KL_BOOL resource_missing_ = 0;
  std::vector<std::unique_ptr<CPDF_AllStates>> saved_states_;
};

#endif  // PDF_PAGE_CONTENT_CPDF_CONTENTINTERPRETER_H_
