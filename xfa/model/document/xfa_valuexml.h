// The value XML of a container: how its value is written into the saved
// form state and read back from it, by widget kind.
#ifndef XFA_MODEL_DOCUMENT_XFA_VALUEXML_H_
#define XFA_MODEL_DOCUMENT_XFA_VALUEXML_H_

class CKL_WideTextBuf;
class CKL_XMLNode;
class CXFA_Node;

// Appends the container's "<value>...</value>" when the saved form state
// keeps it (a field whose value the data does not hold, a draw's text);
// nothing otherwise. A password's value stays out: its element is empty.
void XFA_ExportValueXML(CXFA_Node* container, CKL_WideTextBuf& output);
// The container takes the value of the parsed "<value>" element (borrowed).
void XFA_ImportValueXML(CXFA_Node* container, CKL_XMLNode* value);

#endif  // XFA_MODEL_DOCUMENT_XFA_VALUEXML_H_
