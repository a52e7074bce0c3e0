// The boxes through which the data-access utilities tell the user about engine errors.

#include "mdlKvLDAOUtilsErrors.h"

#include "Prompter.h"
#include "mdlKvLDAOUtils.h"

namespace kv {

namespace {

// Every box text here joins its lines with CR LF.
const QString CRLF = QStringLiteral("\r\n");
const QString MoreDetails = QStringLiteral("[Press 'Yes' to view more details]");

// Builds the first line of each box: for error number 42 it gives Error '42' followed by CR LF.
QString errorHead(qint32 number) {
    return QStringLiteral("Error '") + QString::number(number) + QLatin1Char('\'') + CRLF;
}

// Shows a critical Yes/No box; only a Yes answer goes on to the full engine error list, which
// appears in a second box.
void offerDetails(const QString& text, const QString& caption) {
    if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Critical, caption, 2) == MsgResult::Yes)
        KvDAODebugListErrors();
}

} // namespace

void KvDAOShowError(const dao::EngineError& error, const QString& caption) {
    offerDetails(errorHead(error.number) + QStringLiteral("Desc:") + CRLF + error.description +
                     CRLF + CRLF + MoreDetails,
                 caption);
}

void KvDAODebugListErrors() {
    const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
    QString list;
    for (const dao::EngineError& e : errors)
        list += QString::number(e.number) + QStringLiteral("::") + e.description +
                QStringLiteral(" (") + e.source + QLatin1Char(')') + CRLF;
    // With no errors the list reads N/A, while the count above it still shows 0.
    if (errors.isEmpty())
        list = QStringLiteral("N/A");
    MsgBox(QStringLiteral("Err.Count=<") + QString::number(errors.size()) + QLatin1Char('>') +
               CRLF + QStringLiteral("Messages::") + CRLF + list,
           MsgButtons::OK, MsgIcon::Information, QStringLiteral("@KvDAODebugListErrors"));
}

void KvDAOShowExecuteError(const dao::EngineError& error) {
    const QString caption = QStringLiteral("Get QueryDef Results Via DAO");
    QString line;
    // Known numbers get a fixed one-line description in a plain OK box, and the two problem
    // numbers share one text; the error's own description is never shown on this path.
    switch (error.number) {
    case dao::err::WrongParameterType:
        line = QStringLiteral("Desc:  [Wrong Parameter Datatype]");
        break;
    case dao::err::ItemNotFound:
        line = QStringLiteral("Desc:  [Unknown Parameter]");
        break;
    case dao::err::QueryProblem:
    case dao::err::ParameterProblem:
        line = QStringLiteral("Desc:  [Query Problem]");
        break;
    default:
        offerDetails(errorHead(error.number) + QStringLiteral("Desc:  [Misc.]") + CRLF + CRLF +
                         MoreDetails + CRLF,
                     caption);
        // Returning here keeps the final OK box from following the details offer with an empty
        // description.
        return;
    }
    MsgBox(errorHead(error.number) + line + CRLF, MsgButtons::OK, MsgIcon::Critical, caption);
}

} // namespace kv
