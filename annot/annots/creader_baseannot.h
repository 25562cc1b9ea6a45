// CReader_BaseAnnot: the annotation object every annotation type derives
// from. It wraps one core annotation owned by its page and offers typed
// accessors for the dictionary entries all annotation types share, and the
// writing of appearance streams.
#ifndef ANNOT_ANNOTS_CREADER_BASEANNOT_H_
#define ANNOT_ANNOTS_CREADER_BASEANNOT_H_

#include <cstdint>
#include <vector>

#include "app/objects/document/creader_annot.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_systemtime.h"
#include "pdf/interactive/cpdf_action.h"

class CKL_RenderDevice;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_RenderSettings;
class CPDF_Stream;

// Border style codes of SetBorderStyle / GetBorderStyle.
enum : int32_t {
  kBorderSolid = 0,
  kBorderDashed = 1,
  kBorderBeveled = 2,
  kBorderInset = 3,
  kBorderUnderline = 4,
};

// Appearance types of WriteAppearance: the "N", "R" and "D" entries of
// "AP".
enum : int32_t {
  kAppearanceNormal = 0,
  kAppearanceRollover = 1,
  kAppearanceDown = 2,
};

class CReader_BaseAnnot : public CReader_Annot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_BaseAnnot(CPDF_Annotation* core_annot, CReader_Page* owner);
  ~CReader_BaseAnnot() override = default;
  CReader_BaseAnnot(const CReader_BaseAnnot&) = delete;
  CReader_BaseAnnot& operator=(const CReader_BaseAnnot&) = delete;

  // CReader_Annot.
  CPDF_Annotation* GetCoreAnnot() override { return core_annot_; }
  void* GetFormObject() override { return nullptr; }
  CReader_Page* GetOwnerPage() override { return owner_; }
  void SetOwnerPage(CReader_Page* page) override { owner_ = page; }
  int32_t GetFlags() override;
  int32_t IsSelected() override { return selected_; }
  void SetSelected(int32_t selected) override { selected_ = selected; }
  int32_t GetOrderIndex() override { return order_index_; }
  void SetOrderIndex(int32_t index) override { order_index_ = index; }
  CKL_ByteString GetSubtype() override;
  CKL_ByteString GetToolName() override { return {}; }
  int32_t Query(int32_t /*arg*/) override { return 0; }
  int32_t GetKind() override { return kReaderAnnotKindOther; }
  void Notify(int32_t /*arg*/) override {}
  // Centres the annotation in the page view's document view when none of
  // it shows in the view's window.
  void ScrollIntoView(CReader_PageView* page_view) override;

  // Size bounds and extra sizes that rotated or framed types override.
  virtual float GetSizeBoundX() { return 1.0f; }
  virtual float GetSizeBoundY() { return 1.0f; }
  virtual int32_t QueryFlag() { return 0; }
  virtual CKL_FloatRect GetAnnotRect() { return GetRect(); }
  virtual float GetExtraWidth() { return 0.0f; }
  virtual float GetExtraHeight() { return 0.0f; }
  // Created and pasted annotations get "M", "F" and "NM" when missing.
  virtual void EnsureModifiedDate();
  virtual void EnsureFlags();
  virtual void EnsureName();
  // The additional action of the trigger; the mouse-up trigger falls back
  // to "A". A null action when there is none.
  virtual CPDF_Action GetTriggerAction(int32_t trigger);
  virtual int32_t QueryExtra() { return 0; }
  virtual int32_t HasAppearance();
  virtual int32_t DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix& matrix, int32_t mode,
                                 const CPDF_RenderSettings* settings);
  // Annotation types rebuild their appearance here.
  virtual void ResetAppearance() {}
  // Non-zero when the stream of that object number is shared with other
  // annotations, so WriteAppearance with force_new must not write into it.
  virtual int32_t IsSharedStream(uint32_t /*objnum*/) { return 0; }

  CPDF_Dictionary* GetAnnotDict() const;
  void SetRect(const CKL_FloatRect& rect);
  CKL_FloatRect GetRect() const;
  void SetContents(const CKL_WideString& text);
  CKL_WideString GetContents() const;
  void SetAnnotName(const CKL_WideString& name);
  CKL_WideString GetAnnotName() const;
  void SetModifiedDate(const SYSTEMTIME& time);
  // A zero record when "M" is absent.
  SYSTEMTIME GetModifiedDate() const;
  void SetFlags(int32_t flags);
  void SetAppearanceState(const CKL_ByteString& state);
  CKL_ByteString GetAppearanceState() const;
  void SetStructParent(int32_t value);
  int32_t GetStructParent() const;
  void SetBorderWidth(int32_t width);
  int32_t GetBorderWidth() const;
  void SetBorderStyle(int32_t style);
  int32_t GetBorderStyle() const;
  void SetDashPattern(const std::vector<int32_t>& dashes);
  // Appends to dashes.
  void GetDashPattern(std::vector<int32_t>& dashes) const;
  // colour is 0x00BBGGRR.
  void SetColor(uint32_t color);
  void RemoveColor();
  // False, with colour untouched, without a "C" of 1, 3 or 4 elements.
  bool GetColor(uint32_t& color) const;
  bool IsVisible() const;
  CPDF_Dictionary* GetAction() const;
  void SetAction(CPDF_Dictionary* action);
  void RemoveAction();
  CPDF_Dictionary* GetAdditionalActions() const;
  void SetAdditionalActions(CPDF_Dictionary* actions);
  void RemoveAdditionalActions();
  void ClearCachedAppearance();
  void DrawBorder(CKL_RenderDevice* device, const CKL_Matrix& matrix,
                  const CPDF_RenderSettings* settings);
  // Stores content as the appearance stream of the type (and of the state
  // inside it when the state is not empty) and returns the stream
  // (borrowed), or null when no stream can be made (no document).
  CPDF_Stream* WriteAppearance(int32_t type, const CKL_FloatRect& bbox, const CKL_Matrix& matrix,
                               const CKL_ByteString& content, const CKL_ByteString& state,
                               bool force_new);
  // Gives an object without owner page the document its appearances are
  // written into (a scratch document holding a copy of the dictionary, for
  // a look made in memory). Borrowed: must outlive the object.
  void SetDetachedDocument(CPDF_Document* document) { detached_document_ = document; }

 protected:
  // Borrowed: the detached document when one is set, else the PDF document
  // of the owner page's document, or null.
  CPDF_Document* GetPDFDocument() const;

 private:
  CPDF_Annotation* core_annot_;
  CReader_Page* owner_;
  CPDF_Document* detached_document_ = nullptr;
  int32_t selected_ = 0;
  int32_t order_index_ = -1;
};

// Gives the appearance stream's resources the graphics state name with
// both opacities; a placeholder state "VAV" is renamed to it.
void SetAppearanceOpacity(CPDF_Stream* stream, const CKL_ByteString& name, float opacity);

#endif  // ANNOT_ANNOTS_CREADER_BASEANNOT_H_
