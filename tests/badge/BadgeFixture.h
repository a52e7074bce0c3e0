#pragma once
// The program's installation as kestaldb makes it (data file and picture folder), opened
// as the program's connection; the visits a badge test prints; and what a printed PDF
// holds, read back with poppler's tools.

#include "Installation.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTemporaryDir>

struct BadgeVisit {
    QString visitor = QStringLiteral("Vera Vance");
    QString company = QStringLiteral("Acme Ltd");
    QString host = QStringLiteral("Hana Host"); // null: a visit without a host
    QString vtCode = QStringLiteral("V");
    QString vtName = QStringLiteral("Visitor");
    QDate dateIn = QDate(2026, 3, 5);
    qint32 visitID = 0;   // 0: the next number
    qint32 visitorID = 0; // 0: the visitor's number, or the next one for a new visitor
};

class BadgeFixture {
public:
    BadgeFixture();
    ~BadgeFixture();

    QString error() const { return error_; }
    QString folder() const;
    QString pictureFolder() const;
    // A file of the test's own, outside the installation folder.
    QString file(const QString& name) const { return scratch_.filePath(name); }
    kv::ScriptedPrompter& prompter() { return *inst_.prompter; }

    qint32 addVisit(const BadgeVisit& visit);

private:
    testsupport::Installation inst_;
    QTemporaryDir scratch_;
    QString error_;
};

// One word of a PDF page as pdftotext places it, in millimetres from the page's corner.
struct PdfWord {
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};
QList<PdfWord> pdfWords(const QString& pdf);
// The first word with that text; a word with left -1 when there is none.
PdfWord pdfWord(const QList<PdfWord>& words, const QString& text);

// The pictures of a PDF as pdfimages lists them (masks left out).
struct PdfImage {
    int width = 0, height = 0;
};
QList<PdfImage> pdfImages(const QString& pdf);

// Writes a picture of the given size and colour; false when it could not be written.
bool writePicture(const QString& file, int width, int height, const QColor& colour,
                  const char* format = nullptr);
