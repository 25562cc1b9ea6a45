// The "util" script object: dates to text by fixed forms and pictures
// (printd), numbers and texts through printf directives (printf), texts
// through a character mask (printx) and texts to dates (scand).
#ifndef JS_API_CJS_UTIL_H_
#define JS_API_CJS_UTIL_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_UtilImpl;

class CJS_Util : public CJS_ScriptClass<CJS_Util, CJS_UtilImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_UtilImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"util";
  using CJS_EmbedObj::CJS_EmbedObj;

  // (format: 0, 1, 2 or a picture, date, XFA picture flag).
  bool printd(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  bool printf(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  bool printx(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  // A Date, or null when the text reads as no date at all.
  bool scand(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);
};

// The date as the picture gives it (the letters of "mmm d, yyyy"), with
// English names whatever the user's locale; "" for a picture with an
// unknown conversion or a year the formatter cannot show.
CKL_WideString JSApi_FormatDatePicture(const CKL_WideString& picture, int year, int month, int day,
                                       int hour, int minute, int second);
// util.printf's work: the format's pieces, each with its argument.
CKL_WideString JSApi_FormatPrintf(const CJS_ArgumentList& arguments);
// util.printx's work.
CKL_WideString JSApi_FormatMask(const CKL_WideString& format, const CKL_WideString& source);

#endif  // JS_API_CJS_UTIL_H_
