// Zip, phone and social security numbers, and shapes a mask describes.
#include "js/api/cjs_util.h"
#include "js/api/jsapi_af.h"
#include "js/api/jsapi_af_common.h"
#include "js/api/jsapi_numbertext.h"

bool JSApi_MaskCharMatches(char16_t ch, char16_t mask_char) {
  switch (mask_char) {
    case u'9':
      return JSApi_IsDigit(ch);
    case u'A':
      return JSApi_IsLetter(ch);
    case u'O':
      return JSApi_IsAlphaNumeric(ch);
    case u'X':
      return true;
    default:
      return ch == mask_char;
  }
}

bool JSApi_IsMaskChar(char16_t mask_char) {
  return mask_char == u'9' || mask_char == u'A' || mask_char == u'O' || mask_char == u'X';
}

bool JSApiAF_AFSpecial_Format(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  const int32_t number = arguments.GetAt(0).ToInteger();
  CKL_WideString* value = jsapi_af::Event(key).GetValueText();
  if (!value) return false;
  const CKL_WideString source = *value;
  const char16_t* picture = u"";
  switch (number) {
    case 0:
      picture = u"99999";
      break;
    case 1:
      picture = u"99999-9999";
      break;
    case 2:
      picture = JSApi_FormatMask(u"9999999999", source).GetLength() >= 10 ? u"(999) 999-9999"
                                                                          : u"999-9999";
      break;
    case 3:
      picture = u"999-99-9999";
      break;
    default:
      break;
  }
  *value = JSApi_FormatMask(picture, source);
  return true;
}

bool JSApiAF_AFSpecial_Keystroke(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  const int32_t number = arguments.GetAt(0).ToInteger();
  CJS_EventData& event = jsapi_af::Event(key);
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  const char* mask = "";
  switch (number) {
    case 0:
      mask = "99999";
      break;
    case 1:
      mask = "999999999";
      break;
    case 2:
      mask = CKL_ByteString::FromUnicode(*value).GetLength() + event.GetChange().GetLength() > 7
                 ? "9999999999"
                 : "9999999";
      break;
    case 3:
      mask = "999999999";
      break;
    default:
      break;
  }
  CJS_ArgumentList list;
  if (!list.Add(CJS_TypedValue::FromByteString(mask))) return false;
  return JSApiAF_AFSpecial_KeystrokeEx(key, list, result, error);
}

bool JSApiAF_AFSpecial_KeystrokeEx(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                   CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, INT32_MAX, error)) return false;
  CJS_EventData& event = jsapi_af::Event(key);
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  const CKL_WideString mask = arguments.GetAt(0).ToWideString();
  if (mask.IsEmpty()) return true;
  if (event.GetWillCommit()) {
    if (value->IsEmpty()) return true;
    int matched = 0;
    while (matched < value->GetLength() && matched < mask.GetLength() &&
           JSApi_MaskCharMatches((*value)[matched], mask[matched]))
      ++matched;
    if (matched != mask.GetLength() || matched != value->GetLength()) {
      jsapi_af::Warn(key, jsapi_af::kInvalidInput);
      event.GetRcRef() = 0;
    }
    return true;
  }
  CKL_WideString& change = event.GetChange();
  if (change.IsEmpty()) return true;
  // Scripts may write any selection; nothing outside the texts is read.
  if (!jsapi_af::SelectionInside(event, value->GetLength())) return false;
  const int32_t start = event.GetSelStartRef();
  const int32_t end = event.GetSelEndRef();
  const int64_t length = int64_t{value->GetLength()} + change.GetLength() - (end - start);
  auto too_long = [&] {
    jsapi_af::Warn(key, jsapi_af::kTooLong);
    event.GetRcRef() = 0;
    return true;
  };
  if (length > mask.GetLength() || start >= mask.GetLength()) return too_long();
  CKL_WideString changed;
  for (int k = 0; k < change.GetLength(); ++k) {
    const int64_t p = int64_t{start} + k;
    if (p >= mask.GetLength()) return too_long();
    const char16_t mask_char = mask[static_cast<int>(p)];
    const char16_t ch = JSApi_IsMaskChar(mask_char) ? change[k] : mask_char;
    if (!JSApi_MaskCharMatches(ch, mask_char)) {
      event.GetRcRef() = 0;
      return true;
    }
    changed += ch;
  }
  change = changed;
  return true;
}
