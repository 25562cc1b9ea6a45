// The Document script class in full: one member table with every property
// and method, over an implementation that adds the document's information,
// file, form and view members to the field members the form layer brings
// (getField, addField, delay). Members whose behaviour other libraries
// bring are refused until then.
#ifndef SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_H_
#define SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_H_

#include <span>
#include <string>
#include <vector>

#include "scripting/fields/cjs_field.h"

class CPDF_Document;

class CJS_ReaderDocumentImpl : public CJS_FieldDocumentImpl {
 public:
  static constexpr char16_t kClassName[] = u"Document";
  using CJS_FieldDocumentImpl::CJS_FieldDocumentImpl;

  // Properties (the view ones and those handing out objects of other
  // classes refuse until they are built).
  bool ADBE(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool author(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool baseURL(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool calculate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool creationDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool creator(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool dirty(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool documentFileName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool filesize(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool info(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool keywords(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool modDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool numFields(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool numPages(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool path(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool producer(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool subject(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool title(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool layout(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool mouseX(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool mouseY(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool pageNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool pageWindowRect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool zoom(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool zoomType(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  // Properties handing out objects of other classes
  // (cjs_readerdocument_objects.cpp).
  bool bookmarkRoot(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool Collab(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool icons(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool media(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  // A property not built yet: every read and assignment refused.
  bool RefusedProperty(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  // Methods.
  bool calculateNow(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool removeField(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool resetForm(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);
  bool getNthFieldName(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                       CKL_WideString& error);
  // Page inspection and page editing (cjs_readerdocument_pages.cpp).
  bool getPageBox(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error);
  bool getPageRotation(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                       CKL_WideString& error);
  bool getPageTransition(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                         CKL_WideString& error);
  bool getPageNumWords(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                       CKL_WideString& error);
  bool getPageNthWord(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                      CKL_WideString& error);
  bool getPageNthWordQuads(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error);
  bool deletePages(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool extractPages(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool insertPages(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool replacePages(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  // Saving, printing and closing (cjs_readerdocument_data.cpp).
  bool createDataObject(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                        CKL_WideString& error);
  bool saveAs(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  bool print(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);
  bool getPrintParams(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                      CKL_WideString& error);
  bool getURL(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  bool closeDoc(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  // Form data in and out, submission and mail
  // (cjs_readerdocument_formdata.cpp).
  bool exportAsFDF(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool exportAsXFDF(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool exportAsText(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool importAnFDF(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool importAnXFDF(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool importDataObject(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                        CKL_WideString& error);
  bool importTextData(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                      CKL_WideString& error);
  bool submitForm(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error);
  bool mailForm(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  bool mailDoc(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  // Annotations, links, layers and named icons
  // (cjs_readerdocument_annots.cpp).
  bool addAnnot(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  bool getAnnot(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  bool getAnnots(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);
  bool getAnnot3D(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error);
  bool getAnnots3D(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                   CKL_WideString& error);
  bool addLink(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool getLinks(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  bool getOCGs(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool addIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool getIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool removeIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error);
  bool createIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error);
  // A method not built yet: refused with an empty text.
  bool RefusedMethod(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                     CKL_WideString& error);

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static CJS_ClassDefinition Definition();

 private:
  bool InfoText(const char* key, CJS_PropertyValue& value);
  // The mouse position in the current page's space; false without a
  // current page view or a mouse position.
  bool MousePoint(float& x, float& y);
};

// The last component of a file path (after the last "/" or "\"); empty for a
// path without a separator or one ending in a separator.
CKL_WideString JSApi_DocumentFileName(const CKL_WideString& path);

// The words of a page, each with the spaces that follow it inside its text
// object: a space ends a word, a character above U+28FF is a word of its own,
// and no word runs from one text object into the next. False when the page
// does not exist.
bool JSApi_PageWords(CPDF_Document* document, int32_t page_index,
                     std::vector<CKL_WideString>& words);

// The private folder scripts' data objects are written to:
// $XDG_DATA_HOME/kelstreader/data-objects ($XDG_DATA_HOME defaulting to
// ~/.local/share), made with mode 0700; empty when no folder can be had.
std::string JSApi_DataObjectFolder();

// Installs the Document class into its step; call after
// JSApi_InstallFieldClasses, which installs the field members alone.
void JSApi_InstallDocumentClasses();

#endif  // SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_H_
