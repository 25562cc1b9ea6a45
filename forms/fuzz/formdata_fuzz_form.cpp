#include "forms/fuzz/formdata_fuzz_form.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "forms/creader_interform.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace formdata_fuzz_detail {

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

CPDF_Dictionary* AddField(CPDF_Document& document, CPDF_Array& list, const char* name,
                          const char* type, int flags, const char* value) {
  CPDF_Dictionary* field = CPDF_Dictionary::Create();
  field->PutString("T", name);
  if (type) field->PutName("FT", type);
  if (flags) field->PutInteger("Ff", flags);
  if (value) field->PutString("V", value);
  field->PutName("Type", "Annot");
  field->PutName("Subtype", "Widget");
  const KL_UINT32 number = document.GetObjectTable()->AddObject(field);
  list.Append(CPDF_Reference::Create(document.GetObjectTable(), number));
  return field;
}

std::unique_ptr<CPDF_Document> MakeForm() {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return nullptr;
  CPDF_Dictionary* acroform = CPDF_Dictionary::Create();
  CPDF_Array* fields = CPDF_Array::Create();
  acroform->Put("Fields", fields);
  acroform->PutString("DA", "/Helv 0 Tf 0 g");
  document->GetRoot()->Put("AcroForm", acroform);
  fields = document->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
  AddField(*document, *fields, "name", "Tx", 0, "Alice");
  AddField(*document, *fields, "pw", "Tx", 0x2000, "s3cret");
  AddField(*document, *fields, "agree", "Btn", 0, nullptr)->PutName("V", "Yes");
  CPDF_Dictionary* combo = AddField(*document, *fields, "combo", "Ch", 0x20000, "B");
  CPDF_Array* options = CPDF_Array::Create();
  for (const char* option : {"A", "B", "C"}) options->AppendString(option);
  combo->Put("Opt", options);
  CPDF_Dictionary* list = AddField(*document, *fields, "list", "Ch", 0x200000, "x");
  options = CPDF_Array::Create();
  for (const char* option : {"x", "y", "z"}) options->AppendString(option);
  list->Put("Opt", options);
  CPDF_Dictionary* parent = CPDF_Dictionary::Create();
  parent->PutString("T", "addr");
  CPDF_Array* kids = CPDF_Array::Create();
  parent->Put("Kids", kids);
  const KL_UINT32 parent_number = document->GetObjectTable()->AddObject(parent);
  fields->Append(CPDF_Reference::Create(document->GetObjectTable(), parent_number));
  CPDF_Dictionary* city = AddField(*document, *parent->GetArray("Kids"), "city", "Tx", 0, "Paris");
  city->Put("Parent", CPDF_Reference::Create(document->GetObjectTable(), parent_number));
  return document;
}

}  // namespace formdata_fuzz_detail

int Reader_FormDataFuzzOne(Reader_FormDataFuzzKind kind, const uint8_t* data, size_t size) {
  using namespace formdata_fuzz_detail;
  char path[] = "/tmp/formdata_fuzz_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  const bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  int result = 0;
  if (written) {
    std::unique_ptr<CPDF_Document> core = MakeForm();
    Owner owner;
    if (core) {
      CReader_Document document(&owner);
      document.Initialize(core.get());
      auto* form = new CReader_InterForm(&document, nullptr, nullptr);
      document.SetInterForm(static_cast<IReader_InterForm*>(form));
      const CKL_WideString file = CKL_WideString::FromUTF8(path);
      switch (kind) {
        case Reader_FormDataFuzzKind::kXFDF:
          result = form->ImportFromXFDF(file);
          break;
        case Reader_FormDataFuzzKind::kXML:
          result = form->ImportFromXML(file);
          break;
        case Reader_FormDataFuzzKind::kText:
          result = form->ImportFromText(file);
          break;
      }
    }
  }
  unlink(path);
  return result;
}
