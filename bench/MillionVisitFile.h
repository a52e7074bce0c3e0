#pragma once
// The folder holding the benchmarks' million-visit data file: the one named on the command
// line, or a temporary one. A folder without the file gets it from dao_history_bench, which
// lies beside every benchmark.

#include "Dao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

// Empty when the file could not be made (the reason is printed).
inline QString millionVisitFolder(int argc, char** argv, const QTemporaryDir& made) {
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : made.path();
    if (QFileInfo::exists(folder + QStringLiteral("/KestalDAT.MDB")))
        return folder;
    const QString generator =
        QCoreApplication::applicationDirPath() + QStringLiteral("/dao_history_bench");
    std::printf("making the data file with %s ...\n", qPrintable(generator));
    std::fflush(stdout);
    if (QProcess::execute(generator, {folder + QStringLiteral("/KestalDAT.MDB")}) != 0) {
        std::fprintf(stderr, "could not make the data file\n");
        return {};
    }
    return folder;
}

// A change committed to the file, as a desk's sign-in would make: counts the engine's reader
// keeps are of an older state then, and the next list is counted again.
inline void touchMillionVisitFile(dao::Database& db) {
    db.Execute(QStringLiteral("UPDATE Visits SET VehicleReg = VehicleReg WHERE VisitID = 1"));
}
