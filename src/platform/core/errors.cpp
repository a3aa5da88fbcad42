/*
 * Words the bounds error: index 5 in a list of 3 gives "5 of 3".
 */
#include "platform/core/errors.h"

namespace rt {

void throwIndexOutOfRange(long long index, size_t size) {
    throw IndexOutOfRange(std::to_string(index) + " of " + std::to_string(size));
}

} // namespace rt
