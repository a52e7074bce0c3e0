#include "DataGrid.h"

#include "DataControl.h"
#include "Measures.h"
#include "RecordsetModel.h"
#include "ScreenTwips.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace forms {

// The table part of a grid. Right presses are the grid's business (they must not move
// the selection); Ctrl+End reads up to the last row so the end is really the end.
class GridView : public QTableView {
public:
    explicit GridView(DataGrid* grid) : QTableView(grid), grid_(grid) {
        verticalHeader()->viewport()->installEventFilter(this);
        horizontalHeader()->viewport()->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        endPending_ = false; // a row picked by hand wins over a pending Ctrl+End
        if (e->button() == Qt::RightButton) {
            grid_->handleRightPress(viewport()->mapTo(grid_, e->position().toPoint()),
                                    e->globalPosition().toPoint());
            e->accept();
            return;
        }
        QTableView::mousePressEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const bool menuKey = e->key() == Qt::Key_Menu ||
                             (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
        const QModelIndex current = currentIndex();
        if (menuKey) {
            const QRect cell = visualRect(current);
            const QPoint at = current.isValid() ? cell.center() : QPoint(0, 0);
            emit grid_->menuKeyPressed(current.isValid() ? current.row() : -1,
                                       current.isValid() ? current.column() : -1,
                                       viewport()->mapToGlobal(at));
            e->accept();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            e->modifiers() == Qt::NoModifier && current.isValid() &&
            editTriggers() == NoEditTriggers) {
            emit grid_->rowDoubleClicked(current.row());
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTableView::mouseDoubleClickEvent(e);
        if (e->button() != Qt::LeftButton)
            return;
        const int row = rowAt(e->position().toPoint().y());
        if (row >= 0)
            emit grid_->rowDoubleClicked(row);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MoveEnd && (modifiers & Qt::ControlModifier)) {
            // Counting a long list takes seconds: the window goes on while it is counted
            // in slices, and the last row becomes current once it is known.
            RecordsetModel* model = grid_->model();
            if (!model->allFetched()) {
                endPending_ = true;
                model->fetchAllSoon();
            }
            // The scroll range must cover the rows made known so far before the view
            // scrolls to the last of them, or it stops where the old range ended.
            updateGeometries();
        } else if (action != MoveEnd) {
            endPending_ = false; // another move replaces a pending Ctrl+End
        }
        return QTableView::moveCursor(action, modifiers);
    }

public:
    void cancelEnd() { endPending_ = false; }

    // The rows counted since a Ctrl+End reached the end: the last one becomes current.
    void finishEnd() {
        if (!endPending_)
            return;
        endPending_ = false;
        updateGeometries();
        const QModelIndex last =
            model()->index(model()->rowCount() - 1, std::max(0, currentIndex().column()));
        if (last.isValid()) {
            selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
            scrollTo(last);
        }
    }

protected:
    // Right presses on the record selectors, the column headers and the caption are the
    // grid's as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::RightButton) {
                grid_->handleRightPress(widget->mapTo(grid_, e->position().toPoint()),
                                        e->globalPosition().toPoint());
                return true;
            }
        }
        return QTableView::eventFilter(watched, event);
    }

private:
    DataGrid* grid_;
    bool endPending_ = false;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)), view_(new GridView(this)),
      model_(new RecordsetModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Raised);
    caption_->hide();
    layout->addWidget(caption_);
    layout->addWidget(view_);
    caption_->installEventFilter(view_);

    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed row heights keep a view of a million rows as cheap as one of forty.
    QHeaderView* rows = view_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // Wide enough to hit: the record selector is where a row's menu opens.
    rows->setFixedWidth(qMax(24, view_->fontMetrics().height() * 3 / 2));
    rows->setSectionsClickable(true);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    setAllowUpdate(true);
    model_->setFetchInBackground(true);
    // The engine's first chunk: a filtered or sorted list shows its first screen from the
    // statement's first rows, and the count made apart fills in the rest.
    model_->setBatchSize(64);

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headClicked);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applyAllColumns);
    connect(model_, &RecordsetModel::allRowsKnown, view_, &GridView::finishEnd);
    connect(model_, &QAbstractItemModel::modelReset, view_, &GridView::cancelEnd);
    connect(&model_->columns(), &ColumnSet::columnChanged, this, &DataGrid::applyColumn);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewRowChanged(current.row()); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataControl(DataControl* dc) {
    if (DataControl* old = model_->dataControl())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataControl(dc);
    if (dc) {
        connect(dc, &DataControl::currentRowChanged, this, &DataGrid::followDataControl);
        followDataControl(dc->currentRow());
    }
}

DataControl* DataGrid::dataControl() const {
    return model_->dataControl();
}

QTableView* DataGrid::view() const {
    return view_;
}

ColumnSet& DataGrid::columns() {
    return model_->columns();
}

Column* DataGrid::column(const QString& field) {
    return model_->columns().find(field);
}

Column* DataGrid::column(int index) {
    return model_->columns().at(index);
}

QString DataGrid::caption() const {
    return caption_->text();
}

void DataGrid::setCaption(const QString& caption) {
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
}

bool DataGrid::allowUpdate() const {
    return model_->editable();
}

void DataGrid::setAllowUpdate(bool on) {
    model_->setEditable(on);
    view_->setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::recordSelectors() const {
    return !view_->verticalHeader()->isHidden();
}

void DataGrid::setRecordSelectors(bool on) {
    view_->verticalHeader()->setVisible(on);
}

bool DataGrid::multiSelect() const {
    return view_->selectionMode() == QAbstractItemView::MultiSelection;
}

void DataGrid::setMultiSelect(bool on) {
    if (on == multiSelect())
        return;
    view_->setSelectionMode(on ? QAbstractItemView::MultiSelection
                               : QAbstractItemView::SingleSelection);
    // The single row shown selected so far was the current row, not a choice.
    view_->selectionModel()->clearSelection();
    if (!on)
        followDataControl(currentRow());
}

QList<QByteArray> DataGrid::selectedBookmarks() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<QByteArray> marks;
    for (int row : rows) {
        const QByteArray mark = model_->bookmark(row);
        if (!mark.isEmpty())
            marks << mark;
    }
    return marks;
}

void DataGrid::clearSelection() {
    view_->selectionModel()->clearSelection();
}

int DataGrid::currentRow() const {
    if (DataControl* dc = model_->dataControl())
        return dc->currentRow();
    return -1;
}

void DataGrid::setCurrentRow(int row) {
    if (DataControl* dc = model_->dataControl())
        dc->moveToRow(row);
}

kv::Value DataGrid::value(int row, const QString& field) const {
    return model_->value(row, field);
}

QString DataGrid::cellText(int row, int column) const {
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

DataGrid::Hit DataGrid::hitTest(const QPoint& pos) const {
    Hit hit;
    if (caption_->isVisible() && caption_->geometry().contains(pos)) {
        hit.area = HitArea::Caption;
        return hit;
    }
    QHeaderView* top = view_->horizontalHeader();
    const QPoint inTop = top->viewport()->mapFrom(this, pos);
    if (top->isVisible() && top->viewport()->rect().contains(inTop)) {
        hit.column = top->logicalIndexAt(inTop);
        hit.area = hit.column >= 0 ? HitArea::ColumnHeader : HitArea::None;
        return hit;
    }
    QHeaderView* side = view_->verticalHeader();
    const QPoint inSide = side->viewport()->mapFrom(this, pos);
    if (side->isVisible() && side->viewport()->rect().contains(inSide)) {
        hit.row = side->logicalIndexAt(inSide);
        hit.area = hit.row >= 0 ? HitArea::RecordSelector : HitArea::None;
        return hit;
    }
    const QPoint inCells = view_->viewport()->mapFrom(this, pos);
    if (view_->viewport()->rect().contains(inCells)) {
        hit.row = view_->rowAt(inCells.y());
        hit.column = view_->columnAt(inCells.x());
        if (hit.row >= 0 && hit.column >= 0)
            hit.area = HitArea::DataCell;
        else
            hit = Hit{};
    }
    return hit;
}

bool DataGrid::handleRightPress(const QPoint& posInGrid, const QPoint& globalPos) {
    const Hit hit = hitTest(posInGrid);
    if (hit.area == HitArea::RecordSelector) {
        emit rightClicked(hit.row, -1, true, globalPos);
        return true;
    }
    if (hit.area == HitArea::DataCell) {
        emit rightClicked(hit.row, hit.column, false, globalPos);
        return true;
    }
    emit rightClickedOutsideRows(globalPos);
    return false;
}

void DataGrid::applyColumn(int index) {
    const Column* c = model_->columns().at(index);
    if (!c || index >= model_->columnCount())
        return;
    view_->setColumnHidden(index, !c->isVisible());
    if (c->widthMM() >= 0)
        view_->setColumnWidth(
            index,
            qMax(kv::ui::twipsToPixelsX(view_, kv::KvMMToTwips(c->widthMM())), formattedWidth(*c)));
}

// Widths are kept in millimetres, but the text follows the desktop's font: a formatted
// column ("dd/mm/yy", "hh:nn") is never made too narrow to show its whole value.
int DataGrid::formattedWidth(const Column& column) const {
    if (column.numberFormat().isEmpty())
        return 0;
    const QString widest =
        column.text(kv::Value(QDateTime(QDate(2088, 12, 28), QTime(23, 58, 58))));
    const int margin =
        view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    return view_->fontMetrics().horizontalAdvance(widest) + 2 * margin + 4;
}

void DataGrid::applyAllColumns() {
    for (int i = 0; i < model_->columns().count(); ++i)
        applyColumn(i);
}

void DataGrid::followDataControl(int row) {
    if (syncing_)
        return;
    syncing_ = true;
    QItemSelectionModel* selection = view_->selectionModel();
    if (row >= 0) {
        model_->fetchTo(row);
        int column = view_->currentIndex().column();
        if (column < 0 || view_->isColumnHidden(column)) {
            column = 0;
            while (column < model_->columnCount() - 1 && view_->isColumnHidden(column))
                ++column;
        }
        const QModelIndex index = model_->index(row, column);
        // With several rows to choose, the selection is the user's: moving the current
        // row leaves it alone.
        selection->setCurrentIndex(index, multiSelect() ? QItemSelectionModel::NoUpdate
                                                        : QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        view_->scrollTo(index);
    } else {
        selection->clear();
    }
    syncing_ = false;
    emit currentRowChanged(row);
}

void DataGrid::viewRowChanged(int row) {
    if (syncing_ || row < 0)
        return;
    DataControl* dc = model_->dataControl();
    if (!dc)
        return;
    syncing_ = true;
    dc->moveToRow(row);
    syncing_ = false;
    emit currentRowChanged(row);
}

} // namespace forms
