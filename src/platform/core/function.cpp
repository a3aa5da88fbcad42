/*
 * Raises the error for calling an empty Function, one out-of-line copy shared by every signature.
 */
#include "platform/core/function.h"

namespace rt {

void throwEmptyFunction() { throw std::bad_function_call(); }

} // namespace rt
