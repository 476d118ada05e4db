#pragma once

#include <QString>

#include <exception>
#include <string>

// An error the application shell and the file-manager installer create: a domain, a code and the
// finished sentence that is shown to the user (its localized description).
//
//   domain "Kivara", code 1: an update check refused while an export runs
//   domain "Kivara", code 2: the bundled file-manager action is missing
class AppError : public std::exception {
public:
    AppError(QString domain, int code, QString localizedDescription)
        : m_domain(std::move(domain))
        , m_code(code)
        , m_description(std::move(localizedDescription))
        , m_utf8(m_description.toStdString()) {}

    const QString& domain() const noexcept { return m_domain; }
    int code() const noexcept { return m_code; }
    const QString& localizedDescription() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_domain;
    int m_code;
    QString m_description;
    std::string m_utf8;
};
