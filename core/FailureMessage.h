#pragma once

#include <QString>

#include <exception>

// The sentence a failure is shown with, by the window and by kivara-retime alike: a core error's own
// message, a library's or the system's words, or the reason another exception gives.
QString failureMessage(const std::exception_ptr& failure);
