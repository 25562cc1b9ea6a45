// CReader_AnnotSerializer: turns an annotation dictionary into an element
// of the annotation clipboard's XML and back. Annotation types override the
// key filters and wrap the export; the handlers call the entry points.
#ifndef ANNOT_ANNOTS_CREADER_ANNOTSERIALIZER_H_
#define ANNOT_ANNOTS_CREADER_ANNOTSERIALIZER_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CKL_XMLElement;
class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;
class CPDF_Stream;
class CReader_Annot;

// Object kinds of the "Type" attribute; kClipTypeFile is stream data kept
// in a file of the "klovn" folder.
enum : int32_t {
  kClipTypeBoolean = 1,
  kClipTypeNumber = 2,
  kClipTypeString = 3,
  kClipTypeName = 4,
  kClipTypeArray = 5,
  kClipTypeDictionary = 6,
  kClipTypeStream = 7,
  kClipTypeReference = 9,
  kClipTypeFile = 99,
};

// Stream data up to this many bytes travel inline as Base64.
inline constexpr uint32_t kClipInlineStreamLimit = 102400;

class CReader_Page;

class CReader_AnnotSerializer {
 public:
  // Borrowed: the document imported objects go into (may be null for
  // export only).
  explicit CReader_AnnotSerializer(CPDF_Document* document) : document_(document) {}
  virtual ~CReader_AnnotSerializer() = default;
  CReader_AnnotSerializer(const CReader_AnnotSerializer&) = delete;
  CReader_AnnotSerializer& operator=(const CReader_AnnotSerializer&) = delete;

  virtual bool ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element);
  virtual bool ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict);
  virtual bool KeepKeyOnExport(const CKL_ByteString& key, int32_t type);
  virtual bool KeepKeyOnImport(const CKL_ByteString& key, int32_t type);
  virtual bool ExportArray(const CKL_ByteString& name, CPDF_Array* array, CKL_XMLElement* parent);
  virtual bool ImportArray(const CKL_ByteString& name, CKL_XMLElement* element, CPDF_Array* array);
  virtual bool ExportDict(const CKL_ByteString& name, CPDF_Dictionary* dict,
                          CKL_XMLElement* parent);
  virtual bool ImportDict(const CKL_ByteString& name, CKL_XMLElement* element,
                          CPDF_Dictionary* dict);
  virtual bool ExportValue(const CKL_ByteString& name, CPDF_Object* object, CKL_XMLElement* parent);
  // An indirect object of the document, or null.
  virtual CPDF_Object* ImportIndirect(const CKL_ByteString& name, CKL_XMLElement* element);
  virtual bool ExportStreamData(const CKL_ByteString& name, CPDF_Stream* stream,
                                CKL_XMLElement* element);
  virtual bool ImportStream(const CKL_ByteString& name, CKL_XMLElement* element,
                            CPDF_Stream* stream);
  virtual bool ExportStreamToFile(const CKL_ByteString& name, CPDF_Stream* stream,
                                  CKL_XMLElement* element);
  virtual CKL_ByteString EncodeKeyName(const CKL_ByteString& key);
  virtual CKL_ByteString DecodeKeyName(const CKL_ByteString& tag);

  // 0 when anything is missing, else the success of the export or import
  // of the annotation's dictionary.
  static int32_t ExportAnnot(CReader_Annot* annot, CReader_AnnotSerializer* serializer,
                             CKL_XMLElement* element);
  static int32_t ImportAnnot(CKL_XMLElement* element, CReader_AnnotSerializer* serializer,
                             CReader_Annot* annot);
  // The "Subtype" of an exported annotation; empty when absent.
  static CKL_ByteString GetSubtype(CKL_XMLElement* element);
  // "IT", or "FT" of a widget ("Sig" read as "Signature").
  static CKL_ByteString GetTypeName(CKL_XMLElement* element);
  static CKL_FloatRect GetRect(CKL_XMLElement* element);
  // A pasted annotation's start: a new dictionary with Type /Annot and the
  // exported Subtype and IT, added at the end of the page's list; null when
  // the page takes no annotation (the dictionary is freed then).
  static CReader_Annot* AddPastedAnnot(CKL_XMLElement* element, CReader_Page* page);

  // The user's folder for stream data too large to travel inline, created
  // when missing; empty when there is none.
  static std::string GetStreamFolder();

 protected:
  CPDF_Document* GetDocument() const { return document_; }

 private:
  // A simple value (types 1-4) as its Value text.
  void PutValueAttr(CPDF_Object* object, CKL_XMLElement* element);
  // A simple value (types 1-4) from its element; null for other types.
  CPDF_Object* ImportSimple(int32_t type, CKL_XMLElement* element);
  // Makes an indirect name, array, dictionary or stream from a target
  // element; null for other types or on failure.
  CPDF_Object* ImportTarget(const CKL_ByteString& name, CKL_XMLElement* target);
  bool ExportStream(const CKL_ByteString& name, CPDF_Stream* stream, CKL_XMLElement* element);
  // One object of the type into the element, through the writer of its
  // type; streams only where they may stand. False when nothing was written.
  bool ExportObject(const CKL_ByteString& name, CPDF_Object* object, int32_t type, bool streams,
                    CKL_XMLElement* element);

  CPDF_Document* document_;
  // Objects being exported on the current path: a reference back to one
  // of them (a field's "Kids" leading back to the widget) is left out.
  std::unordered_set<const CPDF_Object*> exporting_;
  // How often each indirect object was written in the current annotation:
  // objects shared along many paths would otherwise be written once per
  // path, exponentially many times.
  std::unordered_map<const CPDF_Object*, int32_t> written_;
  // The file each large stream went to in the current annotation, with its
  // size: a stream named again names the same file.
  std::unordered_map<const CPDF_Stream*, std::pair<CKL_WideString, KL_INT64>> stream_files_;
  int32_t depth_ = 0;
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTSERIALIZER_H_
