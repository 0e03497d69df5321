/*
 * Tests the text first; the compare with reset is reached only for registers that match it.
 */
#include "framework/registersWindow/registerFilter.h"

#include "framework/registersWindow/registerTreeModel.h"

bool registerFilter::accepts(const registerTreeModel &model, qsizetype index) const
{
    return model.matches(index, d_text) && (!d_differingOnly || model.differsFromReset(index));
}
