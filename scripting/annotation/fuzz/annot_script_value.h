// The value grammar of the Annotation fuzz targets (addAnnot and the
// member setter): from the text at pos, "n", "i" and "I" give NaN and the
// infinities, "L" an Array of length 4294967295, "[a,b]" a nested Array of
// such values (at most depth Arrays deep), "{v}" an object holding one, a
// word that reads as a number that number, and any other word a text.
#ifndef SCRIPTING_ANNOTATION_FUZZ_ANNOT_SCRIPT_VALUE_H_
#define SCRIPTING_ANNOTATION_FUZZ_ANNOT_SCRIPT_VALUE_H_

#include "base/ckl_widestring.h"
#include "js/api/fuzz/text_fuzz_common.h"

namespace annot_fuzz {

inline CKL_WideString ScriptValue(const CKL_WideString& text, int& pos, int depth) {
  if (pos >= text.GetLength()) return u"undefined";
  const char16_t first = text[pos];
  if (first == u'n' || first == u'i' || first == u'I' || first == u'L') {
    ++pos;
    if (first == u'n') return u"NaN";
    if (first == u'i') return u"Infinity";
    if (first == u'I') return u"-Infinity";
    return u"(function () { var q = []; q.length = 4294967295; return q; })()";
  }
  if ((first == u'[' || first == u'{') && depth < 4) {
    const char16_t close = first == u'[' ? u']' : u'}';
    ++pos;
    CKL_WideString out(first == u'[' ? u"[" : u"{v: ");
    for (int count = 0; pos < text.GetLength() && text[pos] != close && count < 16; ++count) {
      if (count) out += first == u'[' ? u"," : u"";
      out += ScriptValue(text, pos, depth + 1);
      if (first == u'{') break;
      if (pos < text.GetLength() && text[pos] == u',') ++pos;
    }
    if (pos < text.GetLength() && text[pos] == close) ++pos;
    return out + (first == u'[' ? u"]" : u"}");
  }
  int end = pos;
  while (end < text.GetLength() && text[end] != u',' && text[end] != u']' && text[end] != u'}')
    ++end;
  const CKL_WideString word = text.Mid(pos, end - pos);
  pos = end;
  // A number only where it reads as one ("-", "1..2" and "1-" are texts),
  // so that no line breaks the script it shares with others.
  bool number = !word.IsEmpty() && word.GetLength() < 16;
  int digits = 0, points = 0;
  for (int i = 0; i < word.GetLength(); ++i) {
    if (word[i] >= u'0' && word[i] <= u'9')
      ++digits;
    else if (word[i] == u'.')
      ++points;
    else
      number = number && word[i] == u'-' && i == 0;
  }
  return number && digits > 0 && points <= 1 ? word : text_fuzz::Literal(word);
}

}  // namespace annot_fuzz

#endif  // SCRIPTING_ANNOTATION_FUZZ_ANNOT_SCRIPT_VALUE_H_
