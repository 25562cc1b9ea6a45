#include "annot/framework/actions/reader_actionexecutors.h"

void Reader_RunGoToAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) {}
void Reader_RunGoToRAction(const CPDF_Action&, CReader_Document*) {}
void Reader_RunLaunchAction(const CPDF_Action&, CReader_Document*) {}
void Reader_RunURIAction(const CPDF_Action&, CReader_Document*) {}
void Reader_RunNamedAction(const CPDF_Action&, CReader_Document*) {}
void Reader_RunSetOCGStateAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) {}
