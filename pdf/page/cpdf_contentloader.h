// The content loader: parses a page's or form's content into its object
// list, a step at a time. The content interpreter fills this in; until it
// does, a loader finishes at once and leaves the list as it is.
#ifndef PDF_PAGE_CPDF_CONTENTLOADER_H_
#define PDF_PAGE_CPDF_CONTENTLOADER_H_

#include "base/fwd.h"
#include "base/kl_types.h"

class CPDF_AllStates;
class CPDF_FormXObject;
class CPDF_PageObjectList;
class CPDF_Type3Char;
class CKL_Matrix;

// The parser's options: text only, keep marked content, forms as objects,
// decode inline images.
struct CPDF_ContentParseFlags {
  KL_INT32 text_only = 0;
  KL_INT32 keep_marked_content = 1;
  KL_INT32 forms_as_objects = 1;
  KL_INT32 decode_inline_images = 0;
};

class CPDF_ContentLoader {
 public:
  // Status values.
  static constexpr KL_INT32 kReady = 0;
  static constexpr KL_INT32 kToBeContinued = 1;
  static constexpr KL_INT32 kDone = 2;

  CPDF_ContentLoader() = default;
  ~CPDF_ContentLoader();
  CPDF_ContentLoader(const CPDF_ContentLoader&) = delete;
  CPDF_ContentLoader& operator=(const CPDF_ContentLoader&) = delete;

  // Starts on a page's or form's list. Borrowed: the list and the flags (may
  // be null) must outlive the loader.
  void Start(CPDF_PageObjectList* list, const CPDF_ContentParseFlags* flags);
  // Starts on a form drawn with the graphic states, the parent matrix and,
  // for a Type 3 glyph, its record (each may be null), level forms deep.
  void Start(CPDF_FormXObject* form, CPDF_AllStates* states, const CKL_Matrix* parent_matrix,
             CPDF_Type3Char* type3_char, const CPDF_ContentParseFlags* flags, KL_INT32 level);
  // Parses on until done or the pause check asks to stop.
  void Continue(IKL_PauseCheck* pause);
  KL_INT32 GetStatus() const { return status_; }

 private:
  CPDF_PageObjectList* list_ = nullptr;
  KL_INT32 status_ = kReady;
};

#endif  // PDF_PAGE_CPDF_CONTENTLOADER_H_
