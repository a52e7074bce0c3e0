/*
 * A recordset as a cursor over a shared RowSource: the cursor keeps a position and whether it sits
 * before the first row, on a row or past the last, while the RowSource fetches, counts, keys and
 * searches the rows. Clones share one RowSource, so a bookmark, which is position plus key, works
 * on both. OpenRecordset and OpenRecordsetAhead refine the source with the filter and sort into a
 * new RowSource for a new recordset. Fields are views onto columns by index and read the current
 * row or, during AddNew/Edit, the edit buffer. Most calls pass through rows(), which raises 3420
 * once closed.
 */
#include "FileRecordset.h"

#include "JetErrors.h"
#include "JetLexer.h"

#include <QDataStream>
#include <QIODevice>

namespace dao::detail {

FileRecordset::FileRecordset(std::shared_ptr<RowSource> rows, QString name, int type, int options)
    : rows_(std::move(rows)), name_(std::move(name)), type_(type), options_(options) {
    // Hidden columns get no field, so field indexes can differ from column indexes: with column 0
    // hidden and column 1 shown, field(0) reads column 1.
    const auto& cols = rows_->columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (!cols[i].hidden)
            fields_.push_back(std::make_unique<FileField>(*this, int(i)));
    // A new recordset stands on its first row, or at EOF when there are none.
    if (rows_->has(0))
        moveTo(0);
    else
        at_ = At::Eof;
}

FileRecordset::~FileRecordset() = default;

RowSource& FileRecordset::rows() const {
    // rows_ is null after Close; a source closed with its database also counts as closed.
    if (!rows_ || !rows_->isOpen())
        raise(3420);
    return *rows_;
}

bool FileRecordset::Updatable() const {
    // Only a dynaset, without dbReadOnly, over a source with a writable key column and a writable
    // file.
    return rows_ && type_ == dbOpenDynaset && !(options_ & dbReadOnly) && baseKeyColumn() >= 0 &&
           !rows_->readOnly();
}

int FileRecordset::baseKeyColumn() const {
    return rows_->writable() ? rows_->keyColumn() : -1;
}

// BOF and EOF are both true only for a recordset without rows.
bool FileRecordset::BOF() const {
    rows();
    // known() is the number of rows reached so far, so an empty recordset reports both BOF and
    // EOF.
    return at_ == At::Bof || (at_ == At::Eof && rows_->known() == 0);
}

bool FileRecordset::EOF() const {
    rows();
    return at_ == At::Eof || (at_ == At::Bof && rows_->known() == 0);
}

// Moving away from a row drops an AddNew or Edit in progress, as DAO does.
void FileRecordset::moveTo(qint64 pos) {
    editMode_ = dbEditNone;
    pos_ = pos;
    at_ = At::Row;
    // noteVisit feeds visited(), which RecordCount reports.
    rows_->noteVisit(pos);
}

void FileRecordset::refuseBackward() const {
    if (type_ == dbOpenForwardOnly)
        raise(3219);
}

void FileRecordset::MoveFirst() {
    RowSource& r = rows();
    // Forward-only may return to the first row only while pos_ is 0 or below.
    if (type_ == dbOpenForwardOnly && pos_ > 0)
        raise(3219);
    if (!r.has(0))
        raise(3021);
    moveTo(0);
}

void FileRecordset::MoveLast() {
    refuseBackward();
    const qint64 n = rows().count();
    if (n == 0)
        raise(3021);
    // count() is the total: with 10 rows the cursor lands on position 9.
    moveTo(n - 1);
}

void FileRecordset::MoveNext() {
    RowSource& r = rows();
    if (EOF())
        raise(3021);
    // From BOF the next row is 0; stepping past the last row lands at EOF with pos_ -1 and drops
    // any edit.
    const qint64 next = at_ == At::Bof ? 0 : pos_ + 1;
    if (r.has(next))
        moveTo(next);
    else {
        editMode_ = dbEditNone;
        at_ = At::Eof;
        pos_ = -1;
    }
}

void FileRecordset::MovePrevious() {
    refuseBackward();
    RowSource& r = rows();
    if (BOF())
        raise(3021);
    // From EOF the step back reaches the last row, count() - 1; stepping back from row 0 lands at
    // BOF.
    const qint64 prev = at_ == At::Eof ? r.count() - 1 : pos_ - 1;
    if (prev >= 0)
        moveTo(prev);
    else {
        editMode_ = dbEditNone;
        at_ = At::Bof;
        pos_ = -1;
    }
}

int FileRecordset::RecordCount() const {
    // Rows visited so far, not the total; MoveLast makes them all.
    return int(rows().visited());
}

int FileRecordset::countAhead() {
    return int(rows().countAhead());
}

int FileRecordset::AbsolutePosition() const {
    rows();
    return at_ == At::Row ? int(pos_) : -1;
}

void FileRecordset::setAbsolutePosition(int pos) {
    // Only a backward move is refused for forward-only; a position with no row raises 3001.
    if (pos < pos_)
        refuseBackward();
    if (!rows().has(pos))
        raise(3001);
    moveTo(pos);
}

void FileRecordset::needCurrent() const {
    rows();
    if (at_ != At::Row)
        raise(3021);
}

// Two qint64 values in a QDataStream make 16 bytes, the size setBookmark requires.
QByteArray FileRecordset::bookmarkOf(qint64 pos, qint64 key) const {
    QByteArray bm;
    QDataStream out(&bm, QIODevice::WriteOnly);
    out << pos << key;
    return bm;
}

QByteArray FileRecordset::Bookmark() const {
    needCurrent();
    // A keyed source stores the row's key; an unkeyed one stores the position again in its place.
    return bookmarkOf(pos_, rows_->keyed() ? rows_->keyAt(pos_) : pos_);
}

void FileRecordset::setBookmark(const QByteArray& bm) {
    refuseBackward();
    RowSource& r = rows();
    qint64 pos = -1, key = 0;
    QDataStream in(bm);
    in >> pos >> key;
    if (in.status() != QDataStream::Ok || bm.size() != 16)
        raise(3159);
    // A keyed source finds the row by its key, given the old position as a start; unkeyed, the
    // position must still hold a row.
    if (r.keyed())
        pos = r.positionOf(key, pos);
    else if (!r.has(pos))
        pos = -1;
    if (pos < 0)
        raise(3159);
    moveTo(pos);
}

std::unique_ptr<Recordset> FileRecordset::Clone() const {
    refuseBackward();
    rows();
    // Shares rows_, so both cursors see one set of rows; the clone starts on the first row, and
    // its filter and sort start empty.
    auto clone = std::make_unique<FileRecordset>(rows_, name_, type_, options_);
    return clone;
}

std::unique_ptr<Recordset> FileRecordset::OpenRecordset(int type, int options) {
    // A negative type keeps this recordset's type; the options given replace this one's.
    return std::make_unique<FileRecordset>(
        rows().refine(filter_, sort_, (options & dbAppendOnly) != 0), name_,
        type < 0 ? type_ : type, options);
}

namespace {

// The refined rows until their first rows are in; the recordset is made over them then.
class PendingFileRecordset : public PendingRecordset {
public:
    PendingFileRecordset(std::shared_ptr<RowSource> rows, QString name, int type, int options)
        : rows_(std::move(rows)), name_(std::move(name)), type_(type), options_(options) {}
    // Also true once taken, when rows_ is null.
    bool ready() const override { return !rows_ || rows_->firstRowsIn(); }
    std::unique_ptr<Recordset> take() override {
        if (!rows_ || !rows_->isOpen())
            raise(3420); // taken before, or the database was closed meanwhile
        // Moved out, so a second take finds rows_ null and raises 3420.
        const std::shared_ptr<RowSource> rows = std::move(rows_);
        rows->settle();
        return std::make_unique<FileRecordset>(rows, name_, type_, options_);
    }

private:
    std::shared_ptr<RowSource> rows_;
    QString name_;
    int type_;
    int options_;
};

} // namespace

std::unique_ptr<PendingRecordset> FileRecordset::OpenRecordsetAhead(int type, int options) {
    // Append-only refines at once; otherwise the first rows are read ahead.
    std::shared_ptr<RowSource> rows = (options & dbAppendOnly) != 0
                                          ? this->rows().refine(filter_, sort_, true)
                                          : this->rows().refineAhead(filter_, sort_);
    return std::make_unique<PendingFileRecordset>(std::move(rows), name_, type < 0 ? type_ : type,
                                                  options);
}

void FileRecordset::find(const QString& condition, qint64 from, bool forward) {
    // Forward-only recordsets cannot Find: 3251.
    if (type_ == dbOpenForwardOnly)
        raise(3251);
    RowSource& r = rows();
    const qint64 hit = r.findJet(condition, from, forward);
    // Each Find sets NoMatch afresh; on a miss the current row stays where it was.
    noMatch_ = hit < 0;
    if (!noMatch_)
        moveTo(hit);
}

void FileRecordset::FindFirst(const QString& c) {
    find(c, 0, true);
}

void FileRecordset::FindNext(const QString& c) {
    // Starts after the current row; from BOF at row 0; from EOF at known(), past every row reached
    // so far.
    find(c, at_ == At::Row ? pos_ + 1 : (at_ == At::Bof ? 0 : rows().known()), true);
}

void FileRecordset::FindPrevious(const QString& c) {
    // Starts before the current row; from EOF at the last row; from BOF at -1, before every row.
    find(c, at_ == At::Row ? pos_ - 1 : (at_ == At::Eof ? rows().count() - 1 : -1), false);
}

void FileRecordset::FindLast(const QString& c) {
    find(c, rows().count() - 1, false);
}

Field& FileRecordset::field(int index) {
    rows();
    if (index < 0 || index >= int(fields_.size()))
        raise(3265);
    return *fields_[size_t(index)];
}

Field& FileRecordset::field(const QString& name) {
    rows();
    for (const auto& f : fields_)
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    raise(3265);
}

void FileRecordset::Close() {
    // Drops only this cursor's hold on the rows; clones sharing them stay open.
    rows_.reset();
    editMode_ = dbEditNone;
}

const Column& FileRecordset::columnAt(int column) const {
    return rows().columns()[size_t(column)];
}

Value FileRecordset::fieldValue(int column) const {
    // During AddNew or Edit the buffer answers, even when no row is current.
    if (editMode_ != dbEditNone)
        return buffer_[size_t(column)];
    needCurrent();
    return rows_->row(pos_)[size_t(column)];
}

QString FileField::Name() const {
    return rs_.columnAt(column_).name;
}

int FileField::Type() const {
    return fieldTypeOf(rs_.columnAt(column_).kind);
}

Value FileField::value() const {
    return rs_.fieldValue(column_);
}

void FileField::setValue(const Value& v) {
    rs_.setFieldValue(column_, v);
}

bool FileField::DataUpdatable() const {
    return rs_.columnUpdatable(column_);
}

std::unique_ptr<Recordset> openFileRecordset(const std::shared_ptr<Connection>& c,
                                             const QString& name, const QueryShape& shape, int type,
                                             int options) {
    // dbAppendOnly reaches the row set itself, not only the recordset's options.
    auto rows = std::make_shared<RowSet>(c, shape, (options & dbAppendOnly) != 0);
    return std::make_unique<FileRecordset>(std::move(rows), name, type, options);
}

} // namespace dao::detail
