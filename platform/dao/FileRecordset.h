/*
 * Declares a recordset that walks rows held by a RowSource. The recordset shares that source
 * through a shared_ptr, so it stays alive while any holder keeps it. Each FileField keeps a
 * reference to its recordset and a column index, and reads and writes through fieldValue and
 * setFieldValue. The cursor state (at_, pos_) and the edit state (editMode_, buffer_, dirty_)
 * belong to each recordset alone. Filter and sort are only stored as strings by their setters.
 */
#pragma once
// A recordset: a cursor on rows of a store (the data file's RowSet or the server's), shared
// with its clones, with the edit buffer of AddNew/Edit.

#include "Dao.h"
#include "RowSet.h"

namespace dao::detail {

class FileRecordset;

// A column view of one recordset: it holds a reference, so it is usable only while that recordset
// exists.
class FileField : public Field {
public:
    FileField(FileRecordset& rs, int column) : rs_(rs), column_(column) {}
    QString Name() const override;
    int Type() const override;
    Value value() const override;
    void setValue(const Value& v) override;
    bool DataUpdatable() const override;
    int column() const { return column_; }

private:
    FileRecordset& rs_;
    int column_; // index in the row set's columns
};

class FileRecordset : public Recordset {
public:
    FileRecordset(std::shared_ptr<RowSource> rows, QString name, int type, int options);
    ~FileRecordset() override;

    QString Name() const override { return name_; }
    int Type() const override { return type_; }
    bool Updatable() const override;

    bool BOF() const override;
    bool EOF() const override;
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    int RecordCount() const override;
    int countAhead() override;
    int AbsolutePosition() const override;
    void setAbsolutePosition(int pos) override;

    QByteArray Bookmark() const override;
    void setBookmark(const QByteArray& bm) override;
    std::unique_ptr<Recordset> Clone() const override;

    QString Filter() const override { return filter_; }
    void setFilter(const QString& jetCondition) override { filter_ = jetCondition; }
    QString Sort() const override { return sort_; }
    void setSort(const QString& jetOrderBy) override { sort_ = jetOrderBy; }
    std::unique_ptr<Recordset> OpenRecordset(int type = -1, int options = 0) override;
    std::unique_ptr<PendingRecordset> OpenRecordsetAhead(int type = -1, int options = 0) override;

    void FindFirst(const QString& c) override;
    void FindNext(const QString& c) override;
    void FindPrevious(const QString& c) override;
    void FindLast(const QString& c) override;
    bool NoMatch() const override { return noMatch_; }

    void AddNew() override;
    void Edit() override;
    void Update() override;
    void CancelUpdate() override;
    int EditMode() const override { return editMode_; }
    QByteArray LastModified() const override;

    int fieldCount() const override { return int(fields_.size()); }
    Field& field(int index) override;
    Field& field(const QString& name) override;

    void Close() override;
    // Open means only that a row source is still attached; the checks in rows() depend on this.
    bool isOpen() const override { return rows_ != nullptr; }

    // The rows behind the cursor (for diagnostics: how far reading has gone).
    const RowSource* rowSet() const { return rows_.get(); }

    // For the fields.
    Value fieldValue(int column) const;
    // Requires AddNew or Edit to be in progress (else 3020), an updatable column (else 3164) and a
    // value that fits the column's kind (else 3421); it marks the column dirty.
    void setFieldValue(int column, const Value& v);
    bool columnUpdatable(int column) const;
    const Column& columnAt(int column) const;

private:
    RowSource& rows() const; // raises 3420 once closed
    void moveTo(qint64 pos);
    void needCurrent() const;
    void refuseBackward() const;
    void find(const QString& condition, qint64 from, bool forward);
    QByteArray bookmarkOf(qint64 pos, qint64 key) const;
    // A negative result means there is no key column, which makes every column read-only and stops
    // append-only adding.
    int baseKeyColumn() const;
    void writeAdded();
    void writeEdited();
    std::vector<int> dirtyColumns() const;

    std::shared_ptr<RowSource> rows_;
    QString name_;
    int type_;
    int options_;
    // Held through unique_ptr so each field keeps a fixed address while field() hands out
    // references to it.
    std::vector<std::unique_ptr<FileField>> fields_;

    enum class At { Row, Bof, Eof };
    // Bof and Eof mean no current row; pos_ is meaningful only when at_ is Row, and it starts at
    // -1.
    At at_ = At::Bof;
    qint64 pos_ = -1;
    bool noMatch_ = false;
    QString filter_, sort_;

    int editMode_ = dbEditNone;
    // One Value per column while an edit is in progress; dirty_ has the same length and marks the
    // columns that were set, and both are emptied when the edit ends.
    Row buffer_;
    std::vector<bool> dirty_;
    // Bookmark of the row that Update last wrote; it stays empty until the first Update, and
    // LastModified raises 3021 while it is empty.
    QByteArray lastModified_;
};

std::unique_ptr<Recordset> openFileRecordset(const std::shared_ptr<Connection>& c,
                                             const QString& name, const QueryShape& shape, int type,
                                             int options);

} // namespace dao::detail
