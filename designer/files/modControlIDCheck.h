#pragma once
// The cross-form control ID check: a control placed on several forms under
// one name must keep one ControlID on all of them.
namespace pw {

// Reads every form of the application in turn; false at the first name found
// with two different ControlIDs (after its message) or when a form source
// cannot be found, true when there is no conflict. Leaves the last form read
// loaded as the current form.
bool bValidateControlIDs();

} // namespace pw
