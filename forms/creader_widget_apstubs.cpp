// Until the appearance generation is built, a regeneration writes nothing:
// the ages still count and the cached appearance is still dropped.
#include "forms/creader_widget.h"

void CReader_Widget::ResetPushButtonAppearance() {}
void CReader_Widget::ResetCheckBoxAppearance() {}
void CReader_Widget::ResetRadioButtonAppearance() {}
void CReader_Widget::ResetComboBoxAppearance(const CKL_WideString* /*display_value*/,
                                             bool /*from_value*/) {}
void CReader_Widget::ResetListBoxAppearance() {}
void CReader_Widget::ResetTextFieldAppearance(const CKL_WideString* /*display_value*/,
                                              bool /*from_value*/) {}
void CReader_Widget::ResetSignatureAppearance() {}
