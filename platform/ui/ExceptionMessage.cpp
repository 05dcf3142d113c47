/*
 * Stored exceptions are told apart by throwing them again and catching them by type, so Error must
 * not be null; Abort throws the EAbort that IsAbort recognises.
 */
#include "platform/ui/ExceptionMessage.h"

#include <new>
#include <system_error>

std::string ExceptionMessage(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        // The text is copied into the returned string, so it does not depend on the exception's
        // lifetime.
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

bool IsOutOfMemory(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::system_error& e) {
        return e.code() == std::errc::resource_unavailable_try_again ||
               e.code() == std::errc::not_enough_memory;
    } catch (...) {
        return false;
    }
}

void Abort()
{
    throw EAbort();
}

bool IsAbort(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}
