// Commands of this folder that are not built yet: each says so when run.
#include "model/RovanDoc.h"

void CRovanDoc::OnNearestInsertion() { throw CNotBuiltException("OnNearestInsertion"); }
void CRovanDoc::OnFarthestInsertion() { throw CNotBuiltException("OnFarthestInsertion"); }
void CRovanDoc::OnCheapestInsertion() { throw CNotBuiltException("OnCheapestInsertion"); }
void CRovanDoc::OnPriciestInsertion() { throw CNotBuiltException("OnPriciestInsertion"); }
void CRovanDoc::OnMinimumRatioInsertion() { throw CNotBuiltException("OnMinimumRatioInsertion"); }
