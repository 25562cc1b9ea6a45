// The "Icon" script class: an object made on demand that carries the PDF
// stream of a button face's icon from buttonGetIcon to buttonSetIcon.
#ifndef SCRIPTING_FIELDS_CJS_ICON_H_
#define SCRIPTING_FIELDS_CJS_ICON_H_

#include <span>

#include "js/api/cjs_classdef.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CPDF_Stream;

class CJS_IconImpl;

class CJS_Icon : public CJS_ScriptClass<CJS_Icon, CJS_IconImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_IconImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Icon";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Borrowed: the stream belongs to its document. Null is ignored.
  void SetStream(CPDF_Stream* stream) {
    if (stream) stream_ = stream;
  }
  // Borrowed; null when the object was given no stream.
  CPDF_Stream* GetStream() const { return stream_; }
  void SetName(const CKL_WideString& name) { name_ = name; }
  CKL_WideString GetName() const { return name_; }

  // Reads the icon's name; a set refuses.
  bool name(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);

 private:
  CPDF_Stream* stream_ = nullptr;
  CKL_WideString name_;
};

#endif  // SCRIPTING_FIELDS_CJS_ICON_H_
