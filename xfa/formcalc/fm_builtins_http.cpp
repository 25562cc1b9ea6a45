// get, post and put.
#include "xfa/formcalc/cformcalc_httpclient.h"
#include "xfa/formcalc/fm_builtins_imp.h"

int FM_Get(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  CFormcalc_URLProvider provider;
  FM_SetTextResult(result, provider.Get(FM_TextOf(args[0])));
  return 0;
}

int FM_Post(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int argc, CFormcalc_Value* args) {
  std::u16string content_type = argc > 2 ? FM_TextOf(args[2]) : u"application/octet-stream";
  std::u16string encoding = argc > 3 ? FM_TextOf(args[3]) : u"UTF-8";
  std::u16string header = argc > 4 ? FM_TextOf(args[4]) : u"";
  CFormcalc_URLProvider provider;
  FM_SetTextResult(result, provider.Post(FM_TextOf(args[0]), FM_TextOf(args[1]), content_type,
                                         encoding, header));
  return 0;
}

int FM_Put(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  std::u16string encoding = argc > 2 ? FM_TextOf(args[2]) : u"UTF-8";
  CFormcalc_URLProvider provider;
  FM_SetTextResult(result, provider.Put(FM_TextOf(args[0]), FM_TextOf(args[1]), encoding));
  return 0;
}
