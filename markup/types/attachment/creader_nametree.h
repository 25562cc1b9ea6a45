// The editor of the document's EmbeddedFiles name tree that attachments go
// through: CReader_NameTree finds the leaf for a name, looks it up, inserts
// in key order, replaces, removes and lists; CReader_EmbeddedFiles finds or
// creates the tree, adds a file specification under a generated name,
// removes one by value and lists them.
//
// Keys are byte strings, compared bytewise: the name as a PDF text string,
// each byte widened to two behind FE FF (EncodeKey). A tree whose lowest key
// is not marked so was written by another producer in plain text strings
// (PDFDocEncoding, the common form); names are keyed as plain text strings
// there, so that the tree keeps one form and its byte order stays the text
// order other readers search it by. Damaged trees are bounded: a walk enters no node twice and
// goes no deeper than kPDF_NameTreeMaxDepth levels of "Kids", and a name
// whose path cannot be walked soundly is neither found nor set.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_NAMETREE_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_NAMETREE_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "pdf/document/fwd.h"

// What a name-tree editor answers; the EmbeddedFiles editor below is one.
class IReader_NameTree {
 public:
  virtual ~IReader_NameTree() = default;
  virtual CPDF_Object* Lookup(const CKL_WideString& name) = 0;
  virtual bool Set(const CKL_WideString& name, CPDF_Object* value, CPDF_Document* document) = 0;
  virtual bool Enumerate(CKL_WideStringArray& names, CKL_ArrayTemplate<CPDF_Object*>* values) = 0;
};

class CReader_NameTree : public CKL_Object, public IReader_NameTree {
 public:
  // Borrowed: root (may be null: an empty tree) belongs to the document.
  explicit CReader_NameTree(CPDF_Dictionary* root) : root_(root) {}
  ~CReader_NameTree() override = default;

  // The key bytes of a name: FE FF, then a zero byte before each byte of
  // the name's PDF text string.
  static CKL_ByteString EncodeKey(const CKL_WideString& name);
  // The key this tree stores name under: the name's PDF text string when the
  // tree's lowest key is unmarked (another producer's form), else EncodeKey.
  CKL_ByteString KeyOf(const CKL_WideString& name) const;

  // Fills path with the nodes from the root to the leaf for name (a path
  // may end on an intermediate node when no kid's "Limits" take the key).
  // False without a root, when a node on the way has neither "Names" nor
  // "Kids", or when the walk meets a node twice or goes too deep.
  bool FindPath(const CKL_WideString& name, CKL_ArrayTemplate<CPDF_Dictionary*>& path) const;

  // Borrowed: the value stored under the name as stored (a reference stays
  // a reference), or null.
  CPDF_Object* Lookup(const CKL_WideString& name) override;
  // Inserts or replaces the name with value (an indirect object of
  // document, stored as a reference) or removes it (value null). True when
  // the tree changed; false, changing nothing, for a direct value or a tree
  // whose path for the name cannot be walked.
  bool Set(const CKL_WideString& name, CPDF_Object* value, CPDF_Document* document) override;
  // The step of Set after FindPath; path is FindPath's.
  bool SetInLeaf(const CKL_WideString& name, CPDF_Object* value,
                 const CKL_ArrayTemplate<CPDF_Dictionary*>& path, CPDF_Document* document);
  // Appends every name (decoded as a text string) and, when values is
  // given, its value as stored, in tree order. Always true.
  bool Enumerate(CKL_WideStringArray& names, CKL_ArrayTemplate<CPDF_Object*>* values) override;

  // Removes the first pair, in tree order, whose value resolves to target,
  // from the leaf where it stands. True when a pair was removed.
  bool RemoveValue(const CPDF_Dictionary* target);

 private:
  // True when the first key in tree order does not begin with FE FF.
  bool HoldsPlainKeys() const;
  bool FindPathOfKey(const CKL_ByteString& key, CKL_ArrayTemplate<CPDF_Dictionary*>& path) const;
  bool SetKeyInLeaf(const CKL_ByteString& key, CPDF_Object* value,
                    const CKL_ArrayTemplate<CPDF_Dictionary*>& path, CPDF_Document* document);

  CPDF_Dictionary* root_;
};

class CReader_EmbeddedFiles : public CKL_Object {
 public:
  // Borrowed: the document must outlive the editor.
  explicit CReader_EmbeddedFiles(CPDF_Document* document) : document_(document) {}
  virtual ~CReader_EmbeddedFiles() = default;

  // Borrowed: the catalog's "Names" "EmbeddedFiles" dictionary. With
  // create, a missing "Names" and "EmbeddedFiles" are made as indirect
  // dictionaries (the new tree with an empty "Names"); otherwise null when
  // missing.
  CPDF_Dictionary* GetRoot(bool create);
  // Stores spec (an indirect file specification) under the first free
  // "Untitled Object %d"; false when nothing was stored.
  bool Add(CPDF_Dictionary* spec);
  // Removes the first entry whose value resolves to spec; true when one was
  // removed.
  bool Remove(CPDF_Dictionary* spec);
  // Appends every value as stored, in tree order; false without a tree.
  bool ListValues(CKL_ArrayTemplate<CPDF_Object*>& values);

 private:
  CPDF_Document* document_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_NAMETREE_H_
