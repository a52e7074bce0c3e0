#pragma once
// The error a library raises to its callers: number, source and description. Thrown only
// by library members that are documented to raise; the program's procedures catch it and
// hand it to ERRNotify.

#include <QString>
#include <exception>
#include <string>

namespace kv {

class AutomationError : public std::exception {
public:
    AutomationError(qint32 number, QString source, QString description)
        : number_(number), source_(std::move(source)), description_(std::move(description)),
          what_(description_.toStdString()) {}

    qint32 number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    qint32 number_;
    QString source_;
    QString description_;
    std::string what_;
};

} // namespace kv
