// Page objects: what a page or form holds once its content is parsed. Each
// carries its five graphic states, its box in page space and the marked
// content it lies in.
#ifndef PDF_PAGE_CPDF_PAGEOBJECT_H_
#define PDF_PAGE_CPDF_PAGEOBJECT_H_

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/page/cpdf_contentmark.h"
#include "pdf/page/cpdf_objectstates.h"

class CPDF_PageObject : public CPDF_ObjectStates {
 public:
  // Kinds.
  static constexpr KL_INT32 kText = 1;
  static constexpr KL_INT32 kPath = 2;
  static constexpr KL_INT32 kImage = 3;
  static constexpr KL_INT32 kShading = 4;
  static constexpr KL_INT32 kForm = 5;

  // Returns an owned empty object of the kind (null states and content,
  // identity matrix, zero box); release with Release. Null for another kind
  // or when memory runs out.
  static CPDF_PageObject* NewOfType(KL_INT32 type);
  // Destroys the object; null is allowed.
  static void Release(CPDF_PageObject* object) { delete object; }

  CPDF_PageObject(const CPDF_PageObject&) = delete;
  CPDF_PageObject& operator=(const CPDF_PageObject&) = delete;

  // The virtual operations keep this order.
  // Applies the matrix to the object.
  virtual void Transform(const CKL_Matrix& matrix) = 0;
  // Copies the kind's own fields from an object of the same kind.
  virtual void CopyTypeData(const CPDF_PageObject& /*src*/) {}
  // Releases the content mark and the five states.
  virtual ~CPDF_PageObject();

  // Returns an owned copy (CopyAllFrom into a new object of the kind);
  // release with Release. Null when memory runs out.
  CPDF_PageObject* Clone() const;
  // Nothing when the kinds differ; otherwise the kind's fields, the five
  // state references and the box. The content mark is not copied.
  void CopyAllFrom(const CPDF_PageObject& src);
  void AppendClipPath(const CPDF_Path& path, KL_BYTE type, bool merge);
  // Shares the other object's clip path.
  void CopyClipPath(const CPDF_PageObject& other) { clip_path_ = other.clip_path_; }
  void RemoveClipPath() { clip_path_.SetNull(); }
  // Makes the clip path unique and maps it.
  void TransformClipPath(const CKL_Matrix& matrix);
  // The box, mapped through the matrix when given, rounded outwards.
  KL_RECT GetDeviceBox(const CKL_Matrix* matrix) const;
  CKL_FloatRect GetBBox() const { return CKL_FloatRect(left_, right_, bottom_, top_); }

  KL_INT32 GetType() const { return type_; }

  KL_INT32 type_;
  // The box in page space: left, right, top, bottom.
  KL_FLOAT left_ = 0;
  KL_FLOAT right_ = 0;
  KL_FLOAT top_ = 0;
  KL_FLOAT bottom_ = 0;
  CPDF_ContentMark content_mark_;

 protected:
  explicit CPDF_PageObject(KL_INT32 type) : type_(type) {}
  // Stores a float rectangle as the box.
  void SetBox(const CKL_FloatRect& rect) {
    left_ = rect.left;
    right_ = rect.right;
    top_ = rect.top;
    bottom_ = rect.bottom;
  }
};

#endif  // PDF_PAGE_CPDF_PAGEOBJECT_H_
