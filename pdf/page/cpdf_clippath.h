// The clip-path state: the paths that clip (each filled by its rule) and
// groups of text objects whose glyph outlines clip together. The clip is the
// intersection of all of them.
#ifndef PDF_PAGE_CPDF_CLIPPATH_H_
#define PDF_PAGE_CPDF_CLIPPATH_H_

#include <vector>

#include "base/ckl_rect.h"
#include "pdf/page/cpdf_countedref.h"
#include "pdf/page/cpdf_path.h"

class CKL_Matrix;
class CPDF_TextObject;

class CPDF_ClipPathData {
 public:
  // Fill-type bytes.
  static constexpr KL_BYTE kEvenOdd = 1;
  static constexpr KL_BYTE kWinding = 2;
  // Text entries a clip holds at most before a group (and its separator).
  static constexpr KL_INT32 kMaxTextEntries = 1024;
  // The path arrays grow by this many entries.
  static constexpr KL_INT32 kGrowStep = 8;

  // No paths, no texts.
  CPDF_ClipPathData() = default;
  // Shares every path, copies the type bytes and clones every text object;
  // the capacity is the count rounded up to a multiple of 8.
  CPDF_ClipPathData(const CPDF_ClipPathData& src);
  // Releases the paths and destroys the text objects.
  ~CPDF_ClipPathData();
  CPDF_ClipPathData& operator=(const CPDF_ClipPathData&) = delete;

  // Makes room for paths empty path slots (the count becomes paths) and,
  // when texts > 0, texts null text entries, for rebuilding a clip from
  // stored data. What was held is dropped.
  void SetCount(KL_INT32 paths, KL_INT32 texts);

  KL_INT32 path_count_ = 0;
  // Capacity always a multiple of 8.
  std::vector<CPDF_Path> paths_;
  std::vector<KL_BYTE> types_;
  KL_INT32 text_count_ = 0;
  // Owned text objects; null ends a group.
  std::vector<CPDF_TextObject*> texts_;
};

class CPDF_ClipPath : public CPDF_CountedRef<CPDF_ClipPathData> {
 public:
  KL_INT32 GetPathCount() const { return GetObject() ? GetObject()->path_count_ : 0; }
  // index must be below GetPathCount().
  const CPDF_Path& GetPath(KL_INT32 index) const { return GetObject()->paths_[index]; }
  KL_BYTE GetClipType(KL_INT32 index) const { return GetObject()->types_[index]; }
  KL_INT32 GetTextCount() const { return GetObject() ? GetObject()->text_count_ : 0; }
  // Borrowed: text entry index (null for a separator).
  CPDF_TextObject* GetText(KL_INT32 index) const { return GetObject()->texts_[index]; }
  // The path arrays' capacity.
  KL_INT32 GetPathCapacity() const {
    return GetObject() ? static_cast<KL_INT32>(GetObject()->paths_.capacity()) : 0;
  }

  // Adds a reference to the path with its fill type. With merge, a last
  // path that is a rectangle holding the new path's box is dropped first.
  void AppendPath(const CPDF_Path& path, KL_BYTE type, bool merge);
  // Releases path index and moves the later ones down; an index at or past
  // the count does nothing.
  void DeletePath(KL_INT32 index);
  // Takes over count text objects as one group, followed by a separator.
  // When the entries would pass kMaxTextEntries the objects are destroyed
  // and nothing changes.
  void AppendTexts(CPDF_TextObject** texts, KL_INT32 count);
  // Maps every path and text object.
  void Transform(const CKL_Matrix& matrix);
  // The intersection of the paths' boxes and of each text group's box (the
  // union of its objects' outer integer boxes); all zeros for an empty clip.
  CKL_FloatRect GetClipBox() const;
};

#endif  // PDF_PAGE_CPDF_CLIPPATH_H_
