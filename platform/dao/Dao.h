#pragma once
// The data engine: the DAO-shaped objects the system calls on (engine, workspace,
// database, recordset, field, errors), over an encrypted SQLite file for Jet files and
// over ODBC for the server kinds. Statements arrive in the Jet dialect.
//
// Failures raise dao::DaoError (Jet's number, description, source) and are also appended
// to the engine's errors collection, as the runtime's DAO did.

#include "AutomationError.h"
#include "Value.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

// Recordset::EOF is the engine's name for end-of-rows; the C library's EOF macro (pulled in
// by nearly every standard header) would swallow it. Code that includes this header uses
// std::char_traits<char>::eof() where it means the C library's value.
#undef EOF

namespace dao {

using kv::Value;

// Recordset types.
enum : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };
// Recordset and Execute options.
enum : int {
    dbDenyWrite = 1,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbSQLPassThrough = 64,
    dbFailOnError = 128,
    dbSeeChanges = 512,
};
// OpenDatabase option for ODBC: never prompt for missing login details.
enum : int { dbDriverNoPrompt = 1 };
// Field types.
enum : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};
// Recordset EditMode.
enum : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// Jet error numbers the system meets.
namespace err {
constexpr int NoCurrentRecord = 3021;
constexpr int UpdateWithoutAddNewOrEdit = 3020;
constexpr int DuplicateValue = 3022;
constexpr int FileNotFound = 3024;
constexpr int NotAValidPassword = 3031;
constexpr int FileInUse = 3045;
constexpr int FileLocked = 3050;
constexpr int QueryProblem = 3060;
constexpr int SyntaxError = 3075;
constexpr int ItemNotFound = 3265;
constexpr int UnrecognisedFormat = 3343;
constexpr int TextAfterStatement = 3142;
constexpr int TooComplex = 3360;
constexpr int WrongParameterType = 3421;
constexpr int ParameterProblem = 3145;
constexpr int OdbcCallFailed = 3146;
constexpr int NotAvailable = 3151; // ODBC connection failed / backend not available
constexpr int InvalidArgument = 3001;
constexpr int TransactionsNested = 3003;
constexpr int ReadOnly = 3027;
constexpr int NoTransaction = 3034;
constexpr int DamagedFile = 3049;
constexpr int TooFewParameters = 3061;
constexpr int CannotExecuteSelect = 3065;
constexpr int NoSuchTable = 3078;
constexpr int NotABookmark = 3159;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int DatabaseExists = 3204;
constexpr int InvalidOperation = 3219;
constexpr int NotSupported = 3251;
constexpr int PropertyNotFound = 3270;
constexpr int RequiredValue = 3314;
constexpr int ObjectClosed = 3420;
} // namespace err

struct EngineError {
    qint32 number = 0;
    QString description;
    QString source;
};

// An engine failure. It is also a library error, so procedures that catch it can hand it
// to ERRNotify with Jet's number, text and source intact.
class DaoError : public kv::AutomationError {
public:
    DaoError(qint32 number, const QString& description,
             const QString& source = QStringLiteral("DAO.Database"))
        : kv::AutomationError(number, source, description) {}
    EngineError error() const { return {number(), description(), source()}; }
};

class Recordset;
class Database;

// A recordset whose first rows are being read apart from the calling thread, so that a
// window goes on while the database sorts or searches at length.
class PendingRecordset {
public:
    virtual ~PendingRecordset() = default;
    // True once take() will not wait.
    virtual bool ready() const = 0;
    // The recordset, once; waits for its first rows if they are not in yet. A failure to
    // read them is raised here.
    virtual std::unique_ptr<Recordset> take() = 0;
};

class Field {
public:
    virtual ~Field() = default;
    virtual QString Name() const = 0;
    virtual int Type() const = 0;              // db* field type
    virtual Value value() const = 0;           // Null for SQL NULL
    virtual void setValue(const Value& v) = 0; // only between AddNew/Edit and Update
    virtual bool DataUpdatable() const = 0;
};

class Recordset {
public:
    virtual ~Recordset() = default;

    virtual QString Name() const = 0; // the statement it was opened from
    virtual int Type() const = 0;
    virtual bool Updatable() const = 0;

    virtual bool BOF() const = 0;
    virtual bool EOF() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    // Rows reached so far; all of them after MoveLast.
    virtual int RecordCount() const = 0;
    // The number of all rows, when the store can tell it without the caller waiting: the
    // first call starts counting them apart from this thread; -1 until the count is known,
    // -2 when only a walk (MoveLast) counts them. Once known, the last rows are reached at
    // once.
    virtual int countAhead() { return -2; }
    // 0-based position of the current row, -1 when there is none. Setting it moves there.
    virtual int AbsolutePosition() const = 0;
    virtual void setAbsolutePosition(int pos) = 0;

    virtual QByteArray Bookmark() const = 0;
    virtual void setBookmark(const QByteArray& bm) = 0;
    // A second cursor over the same rows; bookmarks of either work on both.
    virtual std::unique_ptr<Recordset> Clone() const = 0;

    // Filter and Sort take effect on the next OpenRecordset: a new recordset whose rows
    // are this one's rows with the filter (Jet WHERE text) applied and in the Sort order.
    virtual QString Filter() const = 0;
    virtual void setFilter(const QString& jetCondition) = 0;
    virtual QString Sort() const = 0;
    virtual void setSort(const QString& jetOrderBy) = 0;
    virtual std::unique_ptr<Recordset> OpenRecordset(int type = -1, int options = 0) = 0;
    // The same, with the first rows read apart where the store can (a store that cannot
    // opens at once). Errors in the statement or the filter are raised here.
    virtual std::unique_ptr<PendingRecordset> OpenRecordsetAhead(int type = -1,
                                                                 int options = 0) = 0;

    // Find: evaluated by the database; the current row moves on a match, else NoMatch.
    virtual void FindFirst(const QString& jetCondition) = 0;
    virtual void FindNext(const QString& jetCondition) = 0;
    virtual void FindPrevious(const QString& jetCondition) = 0;
    virtual void FindLast(const QString& jetCondition) = 0;
    virtual bool NoMatch() const = 0;

    // Editing. After AddNew the key (AutoNumber) field is readable at once.
    virtual void AddNew() = 0;
    virtual void Edit() = 0;
    virtual void Update() = 0;
    virtual void CancelUpdate() = 0;
    virtual int EditMode() const = 0;
    virtual QByteArray LastModified() const = 0;

    virtual int fieldCount() const = 0;
    virtual Field& field(int index) = 0;           // 0-based; 3265 when out of range
    virtual Field& field(const QString& name) = 0; // case-insensitive; 3265 when unknown
    Value value(const QString& name) { return field(name).value(); }
    void setValue(const QString& name, const Value& v) { field(name).setValue(v); }

    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
};

class Database {
public:
    virtual ~Database() = default;
    virtual QString Name() const = 0; // full path of a file, connect string for ODBC
    virtual QString Connect() const = 0;
    virtual void Execute(const QString& jetSql, int options = 0) = 0;
    virtual int RecordsAffected() const = 0;
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString& jetSql,
                                                     int type = dbOpenDynaset, int options = 0) = 0;
    virtual QStringList TableDefNames() const = 0;         // tables
    virtual QStringList QueryDefNames() const = 0;         // saved queries (views)
    virtual Value Property(const QString& name) const = 0; // 3270 when missing
    virtual void SetProperty(const QString& name, const Value& v) = 0;
    virtual void CreateProperty(const QString& name, int type, const Value& v) = 0;
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    // A number that moves whenever another connection (another copy of the program, or a
    // second connection in this one) commits a change to the database; this connection's
    // own changes leave it as it is. Cheap enough to ask at every window activation: a
    // caller keeps the last value it saw and re-reads its lists when the answer differs.
    // A store that cannot tell answers its last value, as if nothing had changed.
    virtual quint64 ChangeCounter() const = 0;
};

class Workspace {
public:
    // Jet file: name is the path; connect ";pwd=secret" gives the password.
    // ODBC: name empty, connect "ODBC;DSN=...;" or "ODBC;Driver=...;".
    std::shared_ptr<Database> OpenDatabase(const QString& name, int options = 0,
                                           bool readOnly = false,
                                           const QString& connect = QString());
    // A new, empty data file, encrypted with the password of connect (";pwd=secret");
    // 3204 when the file exists.
    std::shared_ptr<Database> CreateDatabase(const QString& name,
                                             const QString& connect = QString());
    // One level only: a nested BeginTrans is refused with a clear error.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool inTransaction() const;

private:
    friend class Engine;
    Workspace() = default;
    struct State;
    std::shared_ptr<State> state_;
};

class Engine {
public:
    static Engine& instance();
    Workspace& workspace(int index = 0); // the default workspace is 0
    const QList<EngineError>& Errors() const;
    void clearErrors();
    void appendError(const EngineError& e);
    int LoginTimeout() const;
    void setLoginTimeout(int seconds);
    // How long a statement waits for a lock held by another process before it fails with
    // 3050 (an open, with 3045); 5000 ms unless set.
    int LockTimeoutMs() const;
    void setLockTimeoutMs(int ms);

private:
    Engine();
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace dao
