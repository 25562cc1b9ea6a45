// CReader_LinkAnnot: the application object of one link annotation. It
// reads and writes the link's own entries (highlight mode "H",
// "QuadPoints", "Rotate", action "A", destination "Dest"), rebuilds the
// link's normal appearance (its border around the rectangle or along the
// quadrilateral) and hosts the named-destination lookups of the link
// family.
#ifndef MEDIA_LINKS_CREADER_LINKANNOT_H_
#define MEDIA_LINKS_CREADER_LINKANNOT_H_

#include <cstdint>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;

// Highlight modes of "H".
enum : int32_t {
  kLinkHighlightNone = 0,
  kLinkHighlightInvert = 1,
  kLinkHighlightOutline = 2,
  kLinkHighlightPush = 3,
};

class CReader_LinkAnnot : public CReader_BaseAnnot {
 public:
  // Name trees deeper than this are not walked further.
  static constexpr int kMaxNameTreeDepth = 32;

  using CReader_BaseAnnot::CReader_BaseAnnot;
  ~CReader_LinkAnnot() override = default;

  int32_t GetKind() override { return kReaderAnnotKindLink; }
  // "Border"/"BS", "C", "Rect" and "QuadPoints" become a new "N" stream.
  void ResetAppearance() override;

  // 0 none ("N", absent, unknown), 1 'I', 2 'O', 3 'P' by first letter.
  int32_t GetHighlightMode() const;
  // Modes outside 0-3 change nothing.
  void SetHighlightMode(int32_t mode);
  // "Rotate" modulo 360, keeping its sign; 0 when absent.
  int32_t GetRotation() const;
  void SetRotation(int32_t degrees);
  // Whether "QuadPoints" holds exactly 8 numbers.
  bool IsQuadLink() const;
  // Appends each x, y pair of "QuadPoints"; nothing without the array.
  void GetQuadPoints(std::vector<CKL_PointF>& points) const;
  // Stores the first four points (at least four are needed) and sets
  // "Rect" to their bounding box.
  void SetQuadPoints(const std::vector<CKL_PointF>& points);
  // The base object's GetAction: borrowed, the dictionary under "A", or
  // null.
  using CReader_BaseAnnot::GetAction;
  // A direct dictionary is made an indirect object first (the base
  // object's SetAction); null removes "A".
  void SetAction(CPDF_Dictionary* action);
  // Borrowed: the destination array ("Dest" itself, its "D", or the named
  // destination it names), or null.
  CPDF_Array* GetDest() const;

  // Borrowed: the value stored under the name in the catalogue's name tree
  // of the category (for "Dests" also the older catalogue dictionary), or
  // null. The walk goes no deeper than kMaxNameTreeDepth and never visits a
  // node twice; the root's own "Limits" are not read. When given, out_node
  // receives the node the search ended in.
  static CPDF_Object* LookupNamedDest(CPDF_Document* document, const CKL_ByteString& category,
                                      const CKL_ByteString& name,
                                      CPDF_Dictionary** out_node = nullptr);
  // Appends every non-empty key of the category's tree in document order;
  // false without a document, a category or a tree. When given, keys gets
  // each key's stored bytes in the same order, which is what a lookup
  // matches (the display text of a PDFDocEncoding or UTF-16 key does not).
  static bool CollectNamedDests(CPDF_Document* document, const CKL_ByteString& category,
                                std::vector<CKL_WideString>& names,
                                std::vector<CKL_ByteString>* keys = nullptr);

 private:
  CKL_ByteString QuadOutline(int32_t style, int32_t width);
  CKL_ByteString RectOutline(int32_t style) const;
};

#endif  // MEDIA_LINKS_CREADER_LINKANNOT_H_
