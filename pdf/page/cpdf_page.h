// A page: its object list, box, rotation and the matrices that map it onto
// a device.
#ifndef PDF_PAGE_CPDF_PAGE_H_
#define PDF_PAGE_CPDF_PAGE_H_

#include "base/ckl_matrix.h"
#include "base/ckl_privatedata.h"
#include "base/kl_memory.h"
#include "pdf/page/cpdf_pageobjectlist.h"

class CPDF_PageRenderCache;

// The value of key in the dictionary or, when missing, in its Parent chain;
// the walk gives up at a Parent that is the dictionary itself and after the
// dictionary and 999 ancestors. Borrowed: resolved one hop; null when absent.
CPDF_Object* PDF_LookupInherited(const CPDF_Dictionary* dict, const CKL_ByteStringView& key);

// The page's MediaBox (inherited), normalized; US Letter (0 0 612 792)
// when it is missing or malformed, the size such a page is shown at. Never
// fails.
CKL_FloatRect PDF_PageMediaBox(const CPDF_Dictionary* page_dict);

class CPDF_Page : public CPDF_PageObjectList, public CKL_PrivateData {
 public:
  // Ancestors searched for an inherited value.
  static constexpr KL_INT32 kMaxInheritDepth = 999;

  CPDF_Page();
  // Releases the render cache through the render module, then the private
  // data, then the list and its objects.
  ~CPDF_Page() override;

  // Reads the page: resources, rotation (Rotate / 90 truncated, taken into
  // 0..3), the page box (CropBox, or MediaBox, intersected with MediaBox;
  // 612 x 792 without either), size and page matrix, and the group flags.
  // Without a dictionary the page is 100 x 100 with no resources. With
  // render_cache the render module is asked for the page's render cache.
  // Borrowed: the document and the dictionary must outlive the page.
  void Bind(CPDF_Document* document, CPDF_Dictionary* page_dict, bool render_cache);
  // Begins and finishes parsing at once.
  void ParseAll(const CPDF_ContentParseFlags* flags);
  // Borrowed: PDF_LookupInherited of the page dictionary.
  CPDF_Object* GetInheritedValue(const CKL_ByteStringView& key) const {
    return PDF_LookupInherited(form_dict_, key);
  }
  // The page matrix followed by the display matrix of the device rectangle
  // (x, y, width, height; y down) for the rotation in quarter turns (taken
  // into 0..3). Nothing is written when the page width or height is 0.
  void PageToDeviceMatrix(CKL_Matrix& matrix, KL_INT32 x, KL_INT32 y, KL_INT32 width,
                          KL_INT32 height, KL_INT32 rotation) const;

  KL_FLOAT GetPageWidth() const { return page_width_; }
  KL_FLOAT GetPageHeight() const { return page_height_; }
  const CKL_Matrix& GetPageMatrix() const { return page_matrix_; }
  // The page box (CropBox within MediaBox) and the rotation in quarter
  // turns, 0..3.
  const CKL_FloatRect& GetPageBox() const { return bbox_; }
  KL_INT32 GetRotation() const { return rotation_; }
  CPDF_Dictionary* GetPageDict() const { return form_dict_; }
  // The lock callers take around parsing or rendering the page from a
  // worker thread.
  CKL_CriticalSection* GetLock() { return &lock_; }
  CPDF_PageRenderCache* GetRenderCache() const { return render_cache_; }
  // Empties the render cache (every decoded image and mask); nothing
  // without one. Defined with the cache in pdf/page/render/.
  void DropCachedImages();

 private:
  CKL_CriticalSection lock_;
  KL_FLOAT page_width_ = 0;
  KL_FLOAT page_height_ = 0;
  CKL_Matrix page_matrix_;
  KL_INT32 rotation_ = 0;
  CPDF_PageRenderCache* render_cache_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_PAGE_H_
