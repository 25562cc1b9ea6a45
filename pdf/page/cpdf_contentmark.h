// Marked content: the sequences (BMC/BDC) a page object lies in, outermost
// first, as a shared counted list.
#ifndef PDF_PAGE_CPDF_CONTENTMARK_H_
#define PDF_PAGE_CPDF_CONTENTMARK_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_countedref.h"

class CPDF_ContentMarkItem {
 public:
  // Parameter kinds.
  static constexpr KL_INT32 kNone = 0;
  static constexpr KL_INT32 kPropertiesDict = 1;  // held, from the resources
  static constexpr KL_INT32 kDirectDict = 2;      // an owned clone
  static constexpr KL_INT32 kMCID = 3;

  CPDF_ContentMarkItem() = default;
  // Clones a kind-2 dictionary.
  CPDF_ContentMarkItem(const CPDF_ContentMarkItem& src);
  CPDF_ContentMarkItem& operator=(const CPDF_ContentMarkItem& src);
  CPDF_ContentMarkItem(CPDF_ContentMarkItem&& src) noexcept;
  // Releases a kind-2 dictionary.
  ~CPDF_ContentMarkItem();

  // Borrowed: the dictionary of kinds 1 and 2, else null.
  CPDF_Dictionary* GetDict() const {
    return kind_ == kPropertiesDict || kind_ == kDirectDict ? dict_ : nullptr;
  }

  CKL_ByteString name_;
  KL_INT32 kind_ = kNone;
  CPDF_Dictionary* dict_ = nullptr;
  KL_INT32 mcid_ = 0;
};

class CPDF_ContentMarkData {
 public:
  // Appends an item: kind 0 without a dictionary; with one, a clone of it
  // (kind 2) when direct, else the dictionary itself (kind 1).
  void AddMark(const CKL_ByteString& name, CPDF_Dictionary* dict, bool direct);
  // Removes the last item; nothing when empty.
  void DeleteLastMark();
  // Removes the first item of that name.
  void DeleteMark(const CKL_ByteStringView& name);
  bool HasMark(const CKL_ByteStringView& name) const;
  // For the first item of that name: dict = its dictionary (kinds 1 and 2)
  // or null; true. False when no item has the name.
  bool LookupMark(const CKL_ByteStringView& name, CPDF_Dictionary*& dict) const;
  // The MCID of the first item of kind 1 or 2 whose dictionary has one; -1
  // when none has (kind-3 items are not consulted).
  KL_INT32 GetMCID() const;
  KL_INT32 CountItems() const { return static_cast<KL_INT32>(items_.size()); }
  const CPDF_ContentMarkItem& GetItem(KL_INT32 index) const { return items_[index]; }

 private:
  std::vector<CPDF_ContentMarkItem> items_;
};

class CPDF_ContentMark : public CPDF_CountedRef<CPDF_ContentMarkData> {};

#endif  // PDF_PAGE_CPDF_CONTENTMARK_H_
