// One annotation of a page: its dictionary (owned by the document), the
// forms parsed from its appearance streams, and the drawing of its
// appearance or, without one, of its border. Modules attach their own data
// through the private-data base.
#ifndef PDF_INTERACTIVE_CPDF_ANNOTATION_H_
#define PDF_INTERACTIVE_CPDF_ANNOTATION_H_

#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_matrix.h"
#include "base/ckl_privatedata.h"
#include "base/ckl_rect.h"
#include "base/ckl_refptr.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_twinappearance.h"

class CKL_RenderDevice;
class CPDF_AnnotList;
class CPDF_FormXObject;
class IPDF_DeferredObject;
class CPDF_Page;
class CPDF_RenderLayerList;
class CPDF_RenderSettings;

class CPDF_Annotation : public CKL_PrivateData {
 public:
  // Flag bits of "F" that decide drawing.
  static constexpr KL_INT32 kHidden = 2;
  static constexpr KL_INT32 kPrint = 4;
  static constexpr KL_INT32 kNoView = 32;
  // Appearance modes.
  static constexpr KL_INT32 kNormal = 0;
  static constexpr KL_INT32 kRollover = 1;
  static constexpr KL_INT32 kDown = 2;
  // The render-settings flag of a print rendering.
  static constexpr KL_DWORD kPrintRenderFlag = 0x08;

  // Borrowed: the dictionary belongs to its document.
  explicit CPDF_Annotation(CPDF_Dictionary* annot_dict);
  ~CPDF_Annotation();
  CPDF_Annotation(const CPDF_Annotation&) = delete;
  CPDF_Annotation& operator=(const CPDF_Annotation&) = delete;

  CPDF_Dictionary* GetAnnotDict() const { return annot_dict_; }
  // Borrowed: the list holding the annotation, null before one takes it.
  CPDF_AnnotList* GetList() const { return list_; }

  // The "Subtype" name, empty when absent or for a null dictionary.
  static CKL_ByteString GetSubtype(const CPDF_Dictionary* annot_dict);
  CKL_ByteString GetSubtype() const { return GetSubtype(annot_dict_); }
  // The integer "F", 0 when absent.
  KL_INT32 GetFlags() const;
  // "Rect" normalised (left <= right, bottom <= top).
  CKL_FloatRect GetRect() const;
  // Makes the dictionary indirect in the owning list's document when it is
  // not yet, then returns an owned reference to it (release with
  // Release()). Null when the dictionary is direct and cannot be numbered
  // (no list, no document, memory).
  CPDF_Reference* GetReference();

  // The appearance stream of the mode (1 rollover "R", 2 down "D", else
  // normal "N"; "N" stands in for a missing key), with state dictionaries
  // read through "AS", "V" and the parent's "V"; null when there is none.
  static CPDF_Stream* GetAnnotAP(const CPDF_Dictionary* annot_dict, KL_INT32 mode);
  // Borrowed: the form parsed from the mode's stream, parsed once per
  // stream with the resources of the page given the first time; null
  // without a stream. Without a stream of its own, an annotation in a list
  // whose type has a known look (HasKnownLook) gets the normal appearance
  // made for it in memory: a widget's from its value and "MK", another's by
  // the maker installed for its subtype (ipdf_annotappearancemaker.h), the
  // document left unchanged. It is made once, on first use.
  CPDF_FormXObject* GetAPForm(CPDF_Page* page, KL_INT32 mode);
  // Destroys every cached form and the appearance made in memory; call
  // after changing an appearance stream or what a made one is drawn from.
  void ClearCachedAP();
  // Whether the annotation's type is drawn by its own look without an
  // appearance stream (widgets, and subtypes with an installed maker),
  // never as a border.
  bool HasKnownLook() const;

  // Draws the mode's appearance fitted onto "Rect" (a made one onto the
  // box its maker gave), then through matrix. False when there is no
  // appearance stream and none can be made.
  bool DrawAppearance(CPDF_Page* page, CKL_RenderDevice* device, const CKL_Matrix& matrix,
                      KL_INT32 mode, const CPDF_RenderSettings* settings);
  // Sets box to a device rectangle that DrawAppearance(page, device,
  // matrix, mode, ...) paints all over with fully opaque paint composited
  // plainly, whatever lay below, and returns true. Known only for an
  // appearance drawn from a twin whose maker gives its opaque part, through
  // a matrix that keeps rectangles upright; false otherwise.
  bool GetOpaqueBox(const CKL_Matrix& matrix, KL_INT32 mode, CKL_FloatRect* box);
  // Adds the appearance as a layer of context (drawn when the caller renders
  // it); false when there is no appearance stream and none can be made.
  bool DrawInContext(CPDF_Page* page, CPDF_RenderLayerList* context, const CKL_Matrix& matrix,
                     KL_INT32 mode);
  // Strokes the border of an annotation without appearance from "BS",
  // "Border" and "C"; nothing for a type with a known look. settings may be
  // null.
  void DrawBorder(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                  const CPDF_RenderSettings* settings);

  // Annotations of the owning list whose "IRT" is this dictionary.
  KL_INT32 CountIRTNotes() const;
  // Borrowed: the n-th of those (from 0) in list order, null past the end.
  CPDF_Annotation* GetIRTNote(KL_INT32 n) const;

 private:
  friend class CPDF_AnnotList;

  struct MadeAppearance;

  // Borrowed: the stream drawn for mode (when twin is given, a twin's,
  // which *twin then names, else null; otherwise the dictionary's own, else
  // the made one), the document its objects belong to (null: the page's)
  // and the rectangle its box is fitted onto; null when there is none.
  CPDF_Stream* FindAppearance(KL_INT32 mode, CPDF_TwinAppearance** twin, CPDF_Document** owner,
                              CKL_FloatRect* rect);
  // Borrowed: the list's twin of the stream "AP" refers to for mode, when
  // that stream is not made yet and has twins; the annotation holds the
  // twin until ClearCachedAP. Null otherwise.
  CPDF_TwinAppearance* FindTwinAppearance(KL_INT32 mode);
  // GetAPForm, also giving (when drawing is not null) the matrix that
  // draws the form onto the annotation's rectangle, then through matrix.
  // to_draw: the form is only drawn, so an appearance not made yet may be
  // drawn from its twin's form (one for all annotations of that twin).
  CPDF_FormXObject* GetAPForm(CPDF_Page* page, KL_INT32 mode, const CKL_Matrix& matrix,
                              CKL_Matrix* drawing, bool to_draw);
  void MakeAppearance();

  CPDF_Dictionary* annot_dict_;
  // Appearance stream -> owned CPDF_FormXObject.
  CKL_MapPtrToPtr ap_cache_{10};
  CPDF_AnnotList* list_ = nullptr;
  std::unique_ptr<MadeAppearance> made_;
  bool made_tried_ = false;
  // The twins this annotation draws.
  std::vector<CKL_RefPtr<CPDF_TwinAppearance>> twins_;
  // The twin last found for a mode (normal, rollover, down), with the
  // number and maker it was found through: while "AP" still refers to that
  // number and the same maker still waits under it, the maker's key (made
  // of plain values fixed when it was made) and so the twin are the same.
  struct FoundTwin {
    const CPDF_IndirectObjectTable* table = nullptr;
    KL_UINT32 objnum = 0;
    const IPDF_DeferredObject* maker = nullptr;
    CPDF_TwinAppearance* twin = nullptr;
  };
  FoundTwin found_twins_[3];
};

#endif  // PDF_INTERACTIVE_CPDF_ANNOTATION_H_
