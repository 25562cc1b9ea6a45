// CPDF_Document: one PDF document in memory. It holds the indirect-object
// table, the catalog (Root) and Info dictionaries, the file identifier and a
// page list that maps page indexes to the object numbers of page
// dictionaries (ISO 32000-1, 7.7.2 and 7.7.3). Page dictionaries are found
// lazily by walking the page tree, and the page-tree edits here keep the
// page list in step.
#ifndef PDF_DOCUMENT_CPDF_DOCUMENT_H_
#define PDF_DOCUMENT_CPDF_DOCUMENT_H_

#include <memory>

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_privatedata.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/fwd.h"

class CPDF_ColorSpace;
class CPDF_DocPageData;
class CPDF_DocRenderData;
class CPDF_ICCProfile;
class CPDF_Image;
class CPDF_Pattern;
class CPDF_Font;
struct KL_LOGFONT;
struct KL_LOGFONTW;

// Told every page dictionary of a document in document order.
class IPDF_PageVisitor {
 public:
  // Borrowed: the page, valid as CPDF_IndirectObjectTable::GetObject. False
  // ends the visit.
  virtual bool VisitPage(CPDF_Dictionary* page) = 0;

 protected:
  ~IPDF_PageVisitor() = default;
};

// The document is the private-data store that modules attach their
// per-document records to. Every dictionary it hands out belongs to its
// object table (borrowed: valid until the object is freed or replaced in
// the table, or the document dies).
//
// Page trees read from files may be damaged: every walk here is bounded.
// Index lookups stop at kMaxPageTreeDepth levels of Kids and counting at
// kMaxCountDepth; a Kids entry that leads back to a node already on the way
// (or, for whole-tree walks, already walked) is not followed again, so
// cyclic trees end and shared subtrees are walked once.
class CPDF_Document : public CKL_Object, public CKL_PrivateData {
 public:
  // Levels of Kids that index lookups, visits and edits descend at most.
  static constexpr KL_INT32 kMaxPageTreeDepth = 1024;
  // Levels of Kids that page counting descends at most.
  static constexpr KL_INT32 kMaxCountDepth = 128;
  // A /Count in 1..kMaxTrustedCount is taken as it stands; any other is
  // recounted from the Kids and written back.
  static constexpr KL_INT32 kMaxTrustedCount = 65534;

  // A document over the file parser's loader (null for a document built in
  // memory). Borrowed: the loader must outlive the document. The page-data
  // and render modules of the module registry make their per-document
  // records for it.
  explicit CPDF_Document(IPDF_ObjectLoader* loader);
  // Frees the private-data items, hands the render data and then the page
  // data back to their modules, then destroys every object of the table.
  ~CPDF_Document();
  CPDF_Document(const CPDF_Document&) = delete;
  CPDF_Document& operator=(const CPDF_Document&) = delete;

  // Returns an owned document without a loader (a document built in memory;
  // call InitEmpty to give it a skeleton). Null when memory runs out.
  static std::unique_ptr<CPDF_Document> ConstructNew();

  // Adds, as new indirect objects in this order, a catalog (Type Catalog),
  // the root Pages node (Type Pages, Count 0, empty Kids) referred to from
  // the catalog's Pages, and an empty Info dictionary; in a document
  // without objects they are numbered 1, 2 and 3. The catalog and Info
  // become Root and Info. False when memory runs out (what was made stays).
  bool InitEmpty();

  // Reads the catalog through the loader: raises the table's last object
  // number to the loader's MaxObjectNumber, takes Root and Info from the
  // trailer's object numbers and the two ID strings from the file ID, and
  // sizes the page list to CountTreePages(). Without a Root dictionary
  // nothing else is read and the page list is emptied. Nothing without a
  // loader.
  void ReadCatalog();
  // As ReadCatalog for a linearized file, with the page count, the first
  // page's index and its object number taken from the linearization
  // dictionary's N, P and O (each only when it is a number; the page count
  // is 0 otherwise). Borrowed: the dictionary, only during the call.
  void ReadCatalogLinearized(const CPDF_Dictionary* linearization);
  // Root (Info) becomes the dictionary of object objnum (null when there is
  // none).
  void SetRootObject(KL_UINT32 objnum);
  void SetInfoObject(KL_UINT32 objnum);

  // Borrowed: the catalog, may be null.
  CPDF_Dictionary* GetRoot() const { return root_; }
  // Borrowed: the information dictionary, may be null.
  CPDF_Dictionary* GetInfo() const { return info_; }
  // The first and second strings of the trailer's ID array (empty when
  // absent).
  const CKL_ByteString& GetID1() const { return id1_; }
  const CKL_ByteString& GetID2() const { return id2_; }
  // Replaces the two identifiers the writer puts in the trailer's ID.
  void SetID(const CKL_ByteString& id1, const CKL_ByteString& id2) {
    id1_ = id1;
    id2_ = id2;
  }
  // Borrowed: the object table, valid while the document lives.
  CPDF_IndirectObjectTable* GetObjectTable() { return &objects_; }
  // Borrowed: the loader given at construction, may be null.
  IPDF_ObjectLoader* GetLoader() const { return objects_.GetLoader(); }
  // Borrowed: the per-document records of the page-data and render
  // modules, valid while the document lives; null when the module made
  // none.
  CPDF_DocPageData* GetPageData() const { return page_data_; }
  CPDF_DocRenderData* GetRenderData() const { return render_data_; }

  bool IsLinearized() const { return linearized_ != 0; }
  // The linearization dictionary's P and O (0 when not linearized).
  KL_INT32 GetFirstPageIndex() const { return first_page_index_; }
  KL_UINT32 GetFirstPageObjNum() const { return first_page_objnum_; }

  // The size of the page list: the page count as last computed.
  KL_INT32 PageCount() const { return page_list_.GetSize(); }
  // Borrowed: the page dictionary at the index (a stream's dictionary
  // counts); null for an index outside the page list or when the tree has
  // no page there. Every page met on the way is remembered. Lookups (and
  // IndexOfPage) run under the object table's lock, so several threads may
  // look pages of one document up; edits of the page tree may not run
  // beside them.
  CPDF_Dictionary* PageDictAt(KL_INT32 index);
  // The index of the page whose dictionary is object objnum, or -1 when it
  // is no page of the tree.
  KL_INT32 IndexOfPage(KL_UINT32 objnum);
  // The number of pages under the catalog's Pages: 0 without Root or Pages,
  // 1 when Pages has no Kids key (it is the page), else
  // PDF_CountPageTreeNodes(Pages, 0).
  KL_INT32 CountTreePages();
  // Sizes the page list to CountTreePages(), keeping the known entries.
  void ResizePageList();
  // Forgets every known entry, then sizes the page list to
  // CountTreePages(), so that every page is looked up again. Call it after
  // changing the page tree other than through InsertPageDict and
  // RemovePage.
  void RebuildPageList();
  // Makes the page list these objects, in this order, instead of what the
  // page tree gives: the pages of a damaged file whose tree gives none.
  // Edits and a RebuildPageList go back to the tree. False, with the list
  // unchanged, when memory runs out.
  bool SetPageObjects(const CKL_ArrayTemplate<KL_UINT32>& objnums);
  // Calls the visitor for every page dictionary in document order, until it
  // answers false. A Pages node without a Kids array is itself the page.
  void VisitPages(IPDF_PageVisitor* visitor);
  // Whether a page other than the given one uses the stream numbered
  // content_objnum as its Contents (alone or in a Contents array).
  bool ContentSharedWithOtherPage(KL_UINT32 content_objnum, const CPDF_Dictionary* page);

  // Adds a new page dictionary (Type Page) to the table and inserts it at
  // the index with InsertPageDict. Borrowed: the new page, whether or not
  // the insertion succeeded (it stays in the table either way); null when
  // memory runs out.
  CPDF_Dictionary* InsertNewPage(KL_INT32 index);
  // Inserts the indirect page dictionary at the index (0..the root's
  // Count): at the page-list size it is appended to the root's Kids (made
  // when missing), otherwise it goes before the page now at the index, in
  // that page's Kids. The page's Parent becomes its node and the Counts
  // from that node up to the root grow by one; the page list gets the
  // page's entry. Returns the index; -1, with nothing changed, without Root
  // or Pages, for an index outside the range, a direct (not indirect) page,
  // or when the tree has no page at the index to insert before.
  KL_INT32 InsertPageDict(KL_INT32 index, CPDF_Dictionary* page);
  // Takes the page at the index (0..the root's Count - 1) out of its Kids
  // array, lowers the Counts from its node up to the root by one, and
  // removes its page-list entry. The page dictionary stays in the table.
  // Nothing changes when the tree has no page at the index.
  void RemovePage(KL_INT32 index);

  // The security handler's permission bits, all bits without a loader.
  KL_DWORD PermissionBits() const;
  // The security handler's owner-access answer, true without a loader.
  bool HasOwnerAccess() const;
  // Whether object objnum is a form XObject (a stream whose Subtype is
  // Form). Returns true when the answer is known and writes it to is_form;
  // false when it cannot be told without loading the object (is_form is
  // then false). Objects this document made itself are answered from
  // memory; objects of the file are answered by the loader from their
  // bytes.
  bool IsFormXObject(KL_UINT32 objnum, bool& is_form);

  // The page-data caches. The page layer defines these (over the
  // CPDF_DocPageData its module made); each runs under the object table's
  // lock, so pages of one document may be parsed and drawn on several
  // threads. Without page data nothing is cached: they answer null (a name
  // still gives its stock space).

  // Borrowed: the colour space of a name or array, valid while the document
  // lives. A device name gives the stock space, or, when the resources'
  // ColorSpace dictionary holds DefaultGray, DefaultRGB or DefaultCMYK for
  // it, that space. An array of one element is its element; a longer one is
  // loaded once and cached. Null for anything else, a definition that does
  // not load (not cached: the next request tries again) and beyond
  // CPDF_ColorSpace::kMaxLoadDepth nested definitions (depth counts them).
  CPDF_ColorSpace* GetColorSpace(const CPDF_Object* object, const CPDF_Dictionary* resources,
                                 int depth = 0);
  // Borrowed: the profile of an ICC stream for that many components, made
  // on first use and cached by stream, valid while the document lives. Null
  // for a null stream or without page data.
  CPDF_ICCProfile* GetIccProfile(const CPDF_Stream* stream, KL_INT32 components);
  // Borrowed: the decoded font-file stream, loaded on first use (with
  // Length1 + Length2 + Length3 as the size hint) and cached even when the
  // load failed, valid while the document lives. Null for a null stream or
  // without page data.
  CPDF_StreamAccessor* GetFontFileStreamAcc(const CPDF_Stream* stream);
  // The same for a font loading its program: unless pin is set the font
  // counts as a user and the program is freed with the last such font
  // (after which it is loaded again on request); pinned, as above.
  CPDF_StreamAccessor* GetFontFileForFont(const CPDF_Stream* stream, bool pin);
  // Borrowed: the font of a font dictionary, loaded on first use and cached
  // by dictionary, valid while the document lives. Null for a null
  // dictionary, without page data, or when the font does not load (not
  // cached: the next request tries again).
  CPDF_Font* GetFontForDict(CPDF_Dictionary* font_dict);
  // Borrowed: a standard Type 1 font by name or alias, with the encoding
  // of the 256-entry Unicode table (none when null): a cached font of that
  // base name without program and Widths (and with that table, when one is
  // given) is reused; otherwise a new indirect dictionary is made and
  // loaded. Null for another name or without page data. This and AddGdiFont
  // are defined in pdf/page/cpdf_document_fonts.cpp.
  CPDF_Font* AddBuiltinType1Font(const CKL_ByteString& name, const KL_UINT16* encoding_table);
  // Borrowed: a font dictionary (and descriptor) for the installed face the
  // record describes, made indirect and loaded; null when no outline face
  // matches. vertical picks the vertical CMap of a CJK charset;
  // use_postscript_name names a CJK font by its PostScript name.
  CPDF_Font* AddGdiFont(const KL_LOGFONT& log_font, bool vertical, bool use_postscript_name);
  // AddGdiFont with the face name converted to the system code page; null
  // when the converted name is longer than KL_LOGFONT::kMaxFaceName bytes.
  CPDF_Font* AddGdiFontW(const KL_LOGFONTW& log_font, bool vertical, bool use_postscript_name);
  // Borrowed: the pattern record of a pattern object (PatternType 1 a
  // tiling, 2 a shading pattern) or, with shading_only, the shading-only
  // record of a shading object ("sh"); made on first use and cached, valid
  // while the document lives. Null for another PatternType (not cached) or
  // without page data.
  CPDF_Pattern* GetPattern(CPDF_Object* object, bool shading_only);
  // Borrowed: the image of an indirect image stream, made on first use and
  // cached by object number, valid while the document lives. Null for a
  // null or direct stream or without page data.
  CPDF_Image* GetImage(CPDF_Stream* stream);
  // Reads the page's Contents, Resources and their Font and XObject
  // dictionaries, so that their objects are loaded; nothing else.
  void PreloadPageResources(KL_INT32 page_index);

  // Document editing.

  // Appends every resource of the category ("Font", ...) that the page
  // tree's nodes and their form XObjects (one level) name, each once; direct
  // ones are made indirect first. The walk visits each node once.
  void CollectResourcesByCategory(const CKL_ByteStringView& category,
                                  CKL_ArrayTemplate<CPDF_Object*>& list);
  // Makes every direct stream (with streams) and dictionary (with
  // dictionaries) below the object an indirect object, a reference taking
  // its place; references are followed. Each object is visited once.
  void MakeChildrenIndirect(CPDF_Object* object, bool streams, bool dictionaries);
  // Borrowed: the stream the page's whole content may be written into:
  // the first stream of Contents when no other page uses it (the other
  // unshared streams of a Contents array are emptied), else a new empty
  // stream that Contents then refers to. Null without page or memory.
  CPDF_Stream* GetPageContentForEdit(CPDF_Dictionary* page);

 private:
  // Borrowed: Root's Pages dictionary, or null.
  CPDF_Dictionary* GetPagesDict() const;
  // Stores objnum at the index when the index is inside the page list.
  void RememberPage(KL_INT64 index, KL_UINT32 objnum);
  CPDF_Dictionary* WalkToPage(CPDF_Dictionary* pages, KL_INT32 index);
  // Forgets where the last walk went; called whenever the page list is
  // rebuilt or edited.
  void ForgetLastWalk() { last_walk_.RemoveAll(); }
  // Inserts page (or removes, when page is null) at page index n below
  // the node; true when the tree changed.
  bool EditPageTree(CPDF_Dictionary* node, KL_INT32 n, CPDF_Dictionary* page);
  // Borrowed: object objnum as a dictionary (a stream's dictionary
  // counts), or null.
  CPDF_Dictionary* DictOfObject(KL_UINT32 objnum);

  CPDF_IndirectObjectTable objects_;
  CPDF_Dictionary* root_ = nullptr;
  CPDF_Dictionary* info_ = nullptr;
  CKL_ByteString id1_;
  CKL_ByteString id2_;
  KL_BOOL linearized_ = 0;
  KL_INT32 first_page_index_ = 0;
  KL_UINT32 first_page_objnum_ = 0;
  // Object number of the page at each index; 0 while not looked up.
  CKL_ArrayTemplate<KL_UINT32> page_list_;
  // One level of the last page walk: at `node` (whose Kids array was
  // `kids`, of `kid_count` kids) the walk stopped at kid `position`, with
  // `pages_before` pages in the kids before it. A later walk through the
  // same nodes starts there instead of counting the same kids again, which
  // keeps going through a large tree page by page linear. It stays valid
  // while the tree is unchanged, which the page list assumes too.
  struct WalkStep {
    const CPDF_Dictionary* node;
    const CPDF_Array* kids;
    KL_INT32 kid_count;
    KL_INT32 position;
    KL_INT64 pages_before;
  };
  CKL_ArrayTemplate<WalkStep> last_walk_;
  CPDF_DocPageData* page_data_ = nullptr;
  CPDF_DocRenderData* render_data_ = nullptr;
};

// Makes a direct object indirect (CPDF_IndirectObjectTable::AddObject); when
// an array or dictionary holds it, a reference takes its place there, so
// the object has one owner. Returns its number; 0 when it cannot be added
// (the object then stays where it was). An indirect object keeps its
// number.
KL_UINT32 PDF_AddObjectInPlace(CPDF_IndirectObjectTable* table, CPDF_Object* object);

// The number of pages below a page-tree node: its /Count when that lies in
// 1..CPDF_Document::kMaxTrustedCount; otherwise the kids are counted (a kid
// with a Kids key by its own count, any other kid as one page), the sum is
// written back into the node's Count (which marks it modified) and
// returned. Nodes deeper than CPDF_Document::kMaxCountDepth count 0, as do
// kids that lead back to a node on the way. Saturates at the 32-bit range.
KL_INT32 PDF_CountPageTreeNodes(CPDF_Dictionary* node, KL_INT32 depth);

#endif  // PDF_DOCUMENT_CPDF_DOCUMENT_H_
