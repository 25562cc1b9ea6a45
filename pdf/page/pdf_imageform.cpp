#include "pdf/page/pdf_imageform.h"

#include <cstdio>
#include <initializer_list>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"

CPDF_Stream* PDF_CreateCenteredImageForm(CPDF_Document* document, CPDF_Stream* image, int32_t width,
                                         int32_t height) {
  if (!document || !image) return nullptr;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 image_num = image->GetObjNum() ? image->GetObjNum() : table->AddObject(image);
  if (!image_num) return nullptr;

  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  CPDF_Dictionary* xobjects = CPDF_Dictionary::Create();
  CPDF_Array* procset = CPDF_Array::Create();
  CPDF_Array* matrix = CPDF_Array::Create();
  CPDF_Array* bbox = CPDF_Array::Create();
  if (!dict || !resources || !xobjects || !procset || !matrix || !bbox) {
    for (CPDF_Object* object :
         std::initializer_list<CPDF_Object*>{dict, resources, xobjects, procset, matrix, bbox})
      if (object) object->Release();
    return nullptr;
  }
  dict->PutName("Subtype", "Form");
  dict->PutName("Name", "IMG");
  // Integer halves, truncated towards zero as the stored forms have them.
  for (int32_t value : {1, 0, 0, 1, -(width / 2), -(height / 2)}) matrix->AppendInteger(value);
  dict->Put("Matrix", matrix);
  xobjects->PutReference("Img", table, image_num);
  resources->Put("XObject", xobjects);
  procset->AppendName("PDF");
  procset->AppendName("ImageC");
  resources->Put("ProcSet", procset);
  dict->Put("Resources", resources);
  dict->PutName("Type", "XObject");
  for (int32_t value : {0, 0, width, height}) bbox->AppendInteger(value);
  dict->Put("BBox", bbox);
  dict->PutInteger("FormType", 1);

  char content[64];
  const int length = std::snprintf(content, sizeof(content), "q\n%d 0 0 %d 0 0 cm\n/Img Do\nQ",
                                   static_cast<int>(width), static_cast<int>(height));
  CPDF_Stream* form = CPDF_Stream::Create(nullptr, 0, nullptr);
  if (!form) {
    dict->Release();
    return nullptr;
  }
  if (!form->ResetWithData(reinterpret_cast<const KL_BYTE*>(content),
                           static_cast<KL_UINT32>(length), dict) ||
      !table->AddObject(form)) {
    form->Release();
    return nullptr;
  }
  return form;
}
