/*
 * Rethrows the stored error, because an exception_ptr can be inspected only by catching it.
 */
#include "platform/vcl/ExceptionMessage.h"

std::string ExceptionMessage(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}
