/*
 * Builds the People table in a new password-protected file in a temporary folder and fills it with
 * generated rows. Each row's values come from the static name, company, visited and arrived
 * functions, so tests can compute what any row holds.
 */
#include "FormsFixture.h"

namespace {
const QString kPassword = QStringLiteral("fixture-pw");
}

FormsFixture::FormsFixture(int rows) {
    const QString path = dir_.filePath(QStringLiteral("Forms.MDB"));
    dao::Workspace& ws = dao::Engine::instance().workspace();
    db_ = ws.CreateDatabase(path, QStringLiteral(";pwd=") + kPassword);
    db_->Execute(QStringLiteral("CREATE TABLE People (PersonID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "Name VARCHAR(50), Company VARCHAR(50), Visited DATE, "
                                "Arrived TIME)"));
    // All inserts share one transaction, committed at the end.
    ws.BeginTrans();
    for (int i = 1; i <= rows; ++i) {
        // An invalid date, on every tenth row, is written as Null instead of a date literal.
        const QString date = visited(i).isValid()
                                 ? QStringLiteral("#%1#").arg(visited(i).toString(u"yyyy-MM-dd"))
                                 : QStringLiteral("Null");
        db_->Execute(
            QStringLiteral("INSERT INTO People (PersonID, Name, Company, Visited, Arrived) "
                           "VALUES (%1, \"%2\", \"%3\", %4, #%5#)")
                .arg(i)
                .arg(name(i), company(i), date, arrived(i).toString(u"HH:mm:ss")),
            dao::dbFailOnError);
    }
    ws.CommitTrans();
}

FormsFixture::~FormsFixture() {
    if (db_)
        db_->Close();
}

std::unique_ptr<dao::Recordset> FormsFixture::people(bool readOnly) {
    return open(QStringLiteral("SELECT PersonID, Name, Company, Visited, Arrived\r\nFROM People\r\n"
                               "ORDER BY PersonID;"),
                readOnly);
}

std::unique_ptr<dao::Recordset> FormsFixture::open(const QString& sql, bool readOnly) {
    return db_->OpenRecordset(sql, dao::dbOpenDynaset, readOnly ? dao::dbReadOnly : 0);
}

QString FormsFixture::name(int i) {
    // Zero-padded to three digits: i=7 gives "Person 007".
    return QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0'));
}

QString FormsFixture::company(int i) {
    static const char* const names[] = {"Acme", "Bolt", "Crane"};
    // Cycles on i-1, so i=1 gives Acme, i=3 gives Crane and i=4 gives Acme again; i must be at
    // least 1.
    return QString::fromLatin1(names[(i - 1) % 3]);
}

QDate FormsFixture::visited(int i) {
    return i % 10 == 0 ? QDate() : QDate(2026, 1, 1).addDays(i);
}

QTime FormsFixture::arrived(int i) {
    // One minute per row, so i=3 gives 08:03.
    return QTime(8, 0).addSecs(60 * i);
}
