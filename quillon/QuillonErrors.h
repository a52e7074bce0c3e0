#pragma once
// The errors the library raises to its callers: kv::AutomationError with the automation
// error base plus a small code, a source naming class area and member, and a fixed text.

#include "QuillonExport.h"

#include <QString>

namespace quillon {

constexpr qint32 kvErrBase = static_cast<qint32>(0x80040000u);
// Refused values, names, positions and columns.
constexpr qint32 kvErrIllegal = kvErrBase + 5;
// A feature the library declares but does not offer yet (list-box criteria).
constexpr qint32 kvErrNotImplemented = kvErrBase + 68;
// A connection definition that could not be opened: the plain number, without the base.
constexpr qint32 kvErrConnectFailed = 53;

inline constexpr char kSrcCriterion[] = "QuillonDLL::RuzidIdazor.Criterion";
inline constexpr char kSrcCriteria[] = "QuillonDLL::RuzidIdazor.Criteria";
inline constexpr char kSrcDialog[] = "QuillonDLL::RuzidIdazor.Dialog";

// Throws kv::AutomationError.
[[noreturn]] void QLRaise(qint32 number, const QString& source, const QString& description);
// The source of one member: area + "-" + member.
QString QLSource(const char* area, const char* member);

} // namespace quillon
