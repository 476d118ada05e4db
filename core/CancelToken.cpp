/*
 * Throws CancelledError once any copy sharing this token's state has been cancelled.
 */
#include "CancelToken.h"

#include "StrelError.h"

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw CancelledError();
}
