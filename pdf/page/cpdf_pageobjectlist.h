// What a page and a form XObject share: their dictionary, resources, box,
// group flags and the ordered list of their page objects, which they own.
#ifndef PDF_PAGE_CPDF_PAGEOBJECTLIST_H_
#define PDF_PAGE_CPDF_PAGEOBJECTLIST_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_ptrlist.h"
#include "base/ckl_rect.h"
#include "base/fwd.h"
#include "base/kl_position.h"
#include "pdf/document/fwd.h"
#include "pdf/page/content/cpdf_contentloader.h"

class CKL_MapPtrToPtr;
class CPDF_ColorSpace;
class CPDF_Font;
class CPDF_PageObject;
class CPDF_ResourceNameCache;

class CPDF_PageObjectList {
 public:
  // Transparency flags.
  static constexpr KL_DWORD kTransparencyGroup = 0x100;
  static constexpr KL_DWORD kIsolated = 0x200;
  static constexpr KL_DWORD kKnockout = 0x400;
  // Parse states.
  static constexpr KL_INT32 kNotParsed = 0;
  static constexpr KL_INT32 kParsing = 1;
  static constexpr KL_INT32 kParsed = 2;

  CPDF_PageObjectList();
  // Destroys the loader (when still parsing) and every object.
  virtual ~CPDF_PageObjectList();
  CPDF_PageObjectList(const CPDF_PageObjectList&) = delete;
  CPDF_PageObjectList& operator=(const CPDF_PageObjectList&) = delete;

  // Takes the object over and inserts it before the position (null
  // appends); returns its position, null (object destroyed) when memory
  // runs out.
  KL_POSITION InsertBefore(KL_POSITION position, CPDF_PageObject* object);
  // 0-based, -1 when absent.
  KL_INT32 IndexOf(const CPDF_PageObject* object) const;
  // Borrowed: the object at the index, null out of range.
  CPDF_PageObject* ObjectAt(KL_INT32 index) const;
  // Replaces (destroying) the object at the position.
  void ReplaceAt(KL_POSITION position, CPDF_PageObject* object);
  // Destroys the object and removes the node.
  void EraseAt(KL_POSITION position);
  // Moves the object at position before other (null: to the end); nothing
  // when both are the same. Returns the object's new position.
  KL_POSITION MoveBefore(KL_POSITION position, KL_POSITION other);
  // Transform of every object.
  void TransformAll(const CKL_Matrix& matrix);
  // The union of the objects' boxes; all zeros without objects.
  CKL_FloatRect CalcBoundingBox() const;
  // Writes the description of every object (PDF_DescribePageObjects) to a
  // new or truncated file; false, with nothing written, when it cannot be
  // created.
  bool DumpToFile(const char* path) const;

  // Starts the content loader, unless parsing or parsed. Borrowed: the
  // flags (may be null) must outlive the parse.
  void BeginParse(const CPDF_ContentParseFlags* flags);
  // Lets the loader go on; when it is done the state becomes kParsed and
  // the loader goes.
  void ResumeParse(IKL_PauseCheck* pause);
  // 100 when parsed, the loader's estimate while parsing, else 0.
  KL_INT32 EstimateParseProgress() const;
  // Destroys the objects of a parsed list that owns them and makes it
  // unparsed again, so that the next BeginParse reads the content anew;
  // false (nothing changed) for a list that is not parsed or does not own
  // its objects. Every object pointer taken from the list dangles after.
  bool ReleaseParsedObjects();

  KL_INT32 CountObjects() const { return objects_.GetCount(); }
  KL_POSITION GetFirstObjectPosition() const { return objects_.GetHeadPosition(); }
  KL_POSITION GetLastObjectPosition() const { return objects_.GetTailPosition(); }
  // Borrowed: the object at the position, which moves on.
  CPDF_PageObject* GetNextObject(KL_POSITION& position) const {
    return static_cast<CPDF_PageObject*>(objects_.GetNext(position));
  }
  CPDF_PageObject* GetObjectAt(KL_POSITION position) const {
    return static_cast<CPDF_PageObject*>(objects_.GetAt(position));
  }
  KL_INT32 GetParseState() const { return parse_state_; }
  bool IsParsed() const { return parse_state_ == kParsed; }

  // The group flags of the dictionary's Group (Transparency, I, K) added to
  // the current ones.
  void LoadTransparency();

  // Lists above this many objects name resources through the name cache.
  static constexpr KL_INT32 kNameCacheThreshold = 4096;

  // The name under which the Resources sub-dictionary of the type ("Font",
  // "XObject", "ColorSpace", ...) holds the object: an entry equal to it
  // (deep comparison), else the object made indirect (copied in, with what
  // it refers to, when source is another document; number_map, when given,
  // is the caller's map of the source's object numbers, kept across calls)
  // and added under a new name "KL" + the type's first letter + number.
  // Missing Resources and sub-dictionaries are made. out (may be null)
  // receives the object the entry holds. Borrowed: object, as the entry.
  // Empty only for a null object, a list without document or dictionary,
  // or when memory runs out.
  CKL_ByteString RealizeResource(CPDF_Object* object, CPDF_Document* source,
                                 const CKL_ByteStringView& type, CPDF_Object** out = nullptr,
                                 CKL_MapPtrToPtr* number_map = nullptr);
  // The Font resource name of the font's dictionary (a font of no document,
  // such as a stock font, is added as a copy of its dictionary).
  CKL_ByteString FontName(CPDF_Font* font);
  // The ColorSpace resource name of a space with a defining array, else the
  // family name (DeviceGray, DeviceRGB, DeviceCMYK, Pattern; empty for
  // other families).
  CKL_ByteString ColorSpaceName(CPDF_ColorSpace* space);
  // Borrowed: the Resources dictionary, made (indirect, referred to from
  // the page or form dictionary) when the list has none.
  CPDF_Dictionary* GetOrCreateResources();
  // Borrowed: the name cache, made for lists above kNameCacheThreshold
  // objects; null below.
  CPDF_ResourceNameCache* GetNameCache();

  CPDF_Dictionary* form_dict_ = nullptr;
  CPDF_Stream* form_stream_ = nullptr;
  CPDF_Document* document_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  CPDF_Dictionary* resources_ = nullptr;
  CKL_FloatRect bbox_;
  KL_DWORD transparency_ = 0;
  // The content generator's resource-name cache, made by it on demand.
  struct NameCacheDeleter {
    void operator()(CPDF_ResourceNameCache* cache) const;
  };
  std::unique_ptr<CPDF_ResourceNameCache, NameCacheDeleter> resource_names_;
  CKL_PtrList objects_{128};
  KL_BOOL backdrop_needed_ = 0;
  KL_BOOL owns_objects_ = 1;
  std::unique_ptr<CPDF_ContentLoader> loader_;
  KL_INT32 parse_state_ = kNotParsed;

 protected:
  // Starts the loader the way the list's kind needs.
  virtual void StartLoader(CPDF_ContentLoader& loader, const CPDF_ContentParseFlags* flags);
};

#endif  // PDF_PAGE_CPDF_PAGEOBJECTLIST_H_
