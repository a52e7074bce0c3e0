#pragma once
// The parts of a date or time pattern ("dd/mm/yy", "hh:nn"): which part of the value each
// piece of the shown text stands for, and reading typed text back with the pattern.

#include <QDateTime>
#include <QList>
#include <QString>

namespace forms {

struct PatternPart {
    // 'd' day, 'm' month, 'y' year, 'h' hour, 'n' minute, 's' second; 0 for literal text.
    char unit = 0;
    int letters = 0; // how many pattern letters ("dd" = 2)
    QString literal; // the text of a literal part
};

QList<PatternPart> splitPattern(const QString& pattern);

struct TextSpan {
    char unit = 0;
    int start = 0;
    int length = 0;
};
// Where each dated part lies in the text the pattern gives for the value.
QList<TextSpan> spansOf(const QString& pattern, const QDateTime& value);

// Reads text typed for a date pattern; invalid when it does not read. Two-digit years
// 00-29 are 2000-2029, 30-99 are 1930-1999. One-digit days and months are accepted where
// the pattern has two, and four-digit years where it has two.
QDate parseDateText(const QString& text, const QString& pattern);
// The same for a time pattern.
QTime parseTimeText(const QString& text, const QString& pattern);

// The value moved by steps of one unit (a day, a month, ... a second). Times wrap
// around midnight.
QDateTime stepUnit(const QDateTime& value, char unit, int steps);

} // namespace forms
