// Forward declarations of the PDF document layer's types, for headers that
// only pass them by pointer or reference.
#ifndef PDF_DOCUMENT_FWD_H_
#define PDF_DOCUMENT_FWD_H_

class CPDF_Object;
class CPDF_Boolean;
class CPDF_Number;
class CPDF_String;
class CPDF_Name;
class CPDF_Null;
class CPDF_Reference;
class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Stream;
class CPDF_StreamAccessor;
class CPDF_IndirectObjectTable;
class CPDF_ObjectCipher;
class CPDF_ObjectParser;
class CPDF_Parser;
class CPDF_Document;
class CPDF_SecurityHandler;
struct CPDF_ParseOptions;

#endif  // PDF_DOCUMENT_FWD_H_
