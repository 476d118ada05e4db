/*
 * Rethrows the failure and takes its message by type, most specific first: StrelError, then
 * MediaError, then what() of any std::exception, else a translated fallback.
 */
#include "FailureMessage.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"

#include <QCoreApplication>

QString failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const StrelError& e) {
        return e.message();
    } catch (const MediaError& e) {
        return e.message();
    } catch (const std::exception& e) {
        // what() is decoded as local 8-bit text.
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("StrelError", "An unknown error occurred.");
    }
}
