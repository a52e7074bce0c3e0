#pragma once
// The program over a real data file made by kestaldb in a temporary installation folder,
// opened as the program's own connection, with a scripted prompter, and the rows a test
// adds to the file the way the program stores them.

#include "Installation.h"
#include "Value.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <memory>

namespace dao {
class Recordset;
}

namespace testsupport {

class KestalFixture {
public:
    KestalFixture();

    // Why setting up failed; empty when the file is open.
    QString error() const { return error_; }
    // The installation folder, ending in a separator as the program's own answer does.
    QString folder() const;
    kv::ScriptedPrompter& prompter() { return *inst_.prompter; }

    // A visit of a visitor of a company. bookoutMode "" leaves it on site; "N" or "A" books
    // it out with that mode; "-" books it out with no mode stored.
    qint32 addVisit(const QString& visitor, const QString& company, const QDate& dateIn,
                    const QTime& timeIn, const QString& bookoutMode = QString());
    qint32 addBooking(const QString& visitor, const QString& company, const QDate& date,
                      const QTime& time);

    // A field of a stored visit; Null when the visit is not there.
    kv::Value visitField(qint32 visitID, const QString& field) const;
    bool bookingExists(qint32 bookingID) const;

private:
    qint32 lookup(const QString& view, const QString& keyField, const QString& nameField,
                  const QString& name, qint32 companyID = 0);
    qint32 anyVisitType() const;
    // A new row of Visits or Bookings for the visitor of the company, with a host and a
    // visit type, not yet updated.
    std::unique_ptr<dao::Recordset> newRow(const QString& table, const QString& visitor,
                                           const QString& company);

    Installation inst_;
    QString error_;
};

} // namespace testsupport
