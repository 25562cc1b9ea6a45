// What the export and the import of comment FDF files share.
#ifndef MARKUP_COMMENTS_FDF_COMMENT_FDF_INTERNAL_H_
#define MARKUP_COMMENTS_FDF_COMMENT_FDF_INTERNAL_H_

#include <cstdint>

class CKL_ByteString;
class CPDF_Dictionary;
class CPDF_IndirectObjectTable;
class CPDF_Object;

namespace comment_fdf_internal {

// Walks through "Popup", "Parent", "IRT" and reply threads end at this
// depth, like the markup objects' relation walks.
inline constexpr int32_t kMaxLinkDepth = 256;

// Returns an owned deep copy of the value (references replaced by copies of
// their targets); release with Release(). A reference the copy keeps where
// it would loop back into its own source is dropped, so that nothing in the
// copy points into the other file. Null when memory runs out.
CPDF_Object* CopyValue(const CPDF_Object* value);

// The objects one export or import may copy: values that share their
// parts copy them again at every use, which hostile files make grow
// exponentially, so copies are held to a multiple of what they come from
// (objects of the exported document, bytes of the imported file) above a
// floor.
inline constexpr int64_t kCopyBudgetFloor = 10000;
inline constexpr int64_t kCopyBudgetPerObject = 64;
inline constexpr int64_t kCopyBudgetPerByte = 1;

// Stores CopyValue(value) under the key, every stream in it made an
// object of the table (a stream inside a dictionary is no valid file).
// budget holds the objects the run may still copy: a value whose copy
// would need more is left out.
void PutCopy(CPDF_Dictionary* dict, const CKL_ByteString& key, const CPDF_Object* value,
             CPDF_IndirectObjectTable* table, int64_t& budget);

}  // namespace comment_fdf_internal

#endif  // MARKUP_COMMENTS_FDF_COMMENT_FDF_INTERNAL_H_
