// What keeps a document font alive while page content uses it. Fonts that
// callers ask the document for by dictionary live as long as the document;
// fonts only page content has asked for are counted by the text states
// that name them, and once no content holds one the document keeps it a
// little while (paging back finds it again) and then frees it with its
// face, glyph cache and font program, so paging through a long document of
// many fonts does not grow. Stock and Type 3 fonts are never counted.
#ifndef PDF_PAGE_CPDF_FONTHOLDER_H_
#define PDF_PAGE_CPDF_FONTHOLDER_H_

#include <atomic>
#include <utility>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_DocPageData;
class CPDF_Font;

// The count of one document font's holders. Made and destroyed by the
// document's page data; it outlives the page data while holders remain.
struct CPDF_FontUse {
  std::atomic<KL_INT32> holders{0};
  // Asked for by dictionary (CPDF_Document::GetFontForDict): never freed
  // before the document. Set under the document's lock.
  std::atomic<bool> pinned{false};
  CPDF_Font* font = nullptr;
  const CPDF_Object* key = nullptr;
  // Null once the page data is gone.
  CPDF_DocPageData* owner = nullptr;
  // The latest entry of the font in the page data's list of unused fonts.
  KL_UINT64 park_serial = 0;

  // One holder fewer; at none the owner parks the font (or, after the page
  // data, the count itself goes).
  static void Release(CPDF_FontUse* use);
};

// A font pointer that counts itself as a holder of a counted font and is a
// plain pointer to any other. Copies count too.
class CPDF_FontHolder {
 public:
  CPDF_FontHolder() = default;
  // Not explicit: text states are assigned fonts as plain pointers.
  CPDF_FontHolder(CPDF_Font* font) { Take(font); }  // NOLINT
  CPDF_FontHolder(const CPDF_FontHolder& other) { Take(other.font_, other.use_); }
  CPDF_FontHolder(CPDF_FontHolder&& other) noexcept
      : font_(std::exchange(other.font_, nullptr)), use_(std::exchange(other.use_, nullptr)) {}
  CPDF_FontHolder& operator=(const CPDF_FontHolder& other) {
    if (this != &other) {
      CPDF_FontHolder copy(other);
      Swap(copy);
    }
    return *this;
  }
  CPDF_FontHolder& operator=(CPDF_FontHolder&& other) noexcept {
    CPDF_FontHolder moved(std::move(other));
    Swap(moved);
    return *this;
  }
  CPDF_FontHolder& operator=(CPDF_Font* font) {
    CPDF_FontHolder held(font);
    Swap(held);
    return *this;
  }
  ~CPDF_FontHolder() {
    if (use_) CPDF_FontUse::Release(use_);
  }

  // Borrowed: valid while this holder keeps it.
  CPDF_Font* Get() const { return font_; }
  operator CPDF_Font*() const { return font_; }  // NOLINT
  CPDF_Font* operator->() const { return font_; }

  // Takes over a holding already counted for font (use may be null).
  static CPDF_FontHolder Adopt(CPDF_Font* font, CPDF_FontUse* use) {
    CPDF_FontHolder holder;
    holder.font_ = font;
    holder.use_ = use;
    return holder;
  }

 private:
  void Take(CPDF_Font* font);
  void Take(CPDF_Font* font, CPDF_FontUse* use) {
    font_ = font;
    use_ = use;
    if (use_) use_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  void Swap(CPDF_FontHolder& other) {
    std::swap(font_, other.font_);
    std::swap(use_, other.use_);
  }

  CPDF_Font* font_ = nullptr;
  CPDF_FontUse* use_ = nullptr;
};

// The font of a dictionary as page content uses it: like
// CPDF_Document::GetFontForDict, but held rather than kept for the
// document's life. Null for a null dictionary or a font that fails to load.
CPDF_FontHolder PDF_GetContentFont(CPDF_Document* document, CPDF_Dictionary* font_dict);

#endif  // PDF_PAGE_CPDF_FONTHOLDER_H_
