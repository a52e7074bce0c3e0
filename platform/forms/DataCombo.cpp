/*
 * A combo box whose drop-down is a table of a recordset's rows. The model's ColumnSet decides each
 * table column's visibility and width, and the list field picks the column shown in the closed
 * box. The bound column, or the list field when none is set, gives the value the window reads and
 * sets. When locked, the combo ignores keys other than Tab and Backtab, ignores the wheel and does
 * not open its list. When it is not editable, typed letters choose a row by prefix.
 */
#include "DataCombo.h"

#include "DataControl.h"
#include "Measures.h"
#include "RecordsetModel.h"
#include "ScreenTwips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QTableView>
#include <QWheelEvent>

namespace forms {

DataCombo::DataCombo(QWidget* parent)
    : QComboBox(parent), model_(new RecordsetModel(this)), view_(new QTableView) {
    setModel(model_);
    setView(view_); // the combo box owns the view from here on
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one font line plus 4 pixels, and rowHeight() reports it.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->setShowGrid(false);

    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        // A list read again starts without a choice; its window sets the bound value.
        setCurrentIndex(-1);
    });
    connect(&model_->columns(), &ColumnSet::columnChanged, this, [this] { applyColumns(); });
    // Every change of current row signals a new bound value, including the -1 set on reset and any
    // row chosen by setBoundValue.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit boundValueChanged(); });
}

DataCombo::~DataCombo() = default;

void DataCombo::setDataControl(DataControl* dc) {
    model_->setDataControl(dc);
}

DataControl* DataCombo::dataControl() const {
    return model_->dataControl();
}

ColumnSet& DataCombo::columns() {
    return model_->columns();
}

Column* DataCombo::column(const QString& field) {
    return model_->columns().find(field);
}

void DataCombo::setListField(const QString& field) {
    listField_ = field;
    applyColumns();
}

void DataCombo::setBoundColumn(const QString& field) {
    boundColumn_ = field;
}

kv::Value DataCombo::boundValue() const {
    const int row = currentIndex();
    // No choice gives a string value holding empty text, not Null.
    if (row < 0)
        return kv::Value(QString());
    const QString field = boundColumn_.isEmpty() ? listField_ : boundColumn_;
    return model_->value(row, field);
}

void DataCombo::setBoundValue(const kv::Value& value) {
    const QString wanted = value.toText();
    int found = -1;
    const int column = model_->fieldIndex(boundColumn_.isEmpty() ? listField_ : boundColumn_);
    // Empty wanted text or an unknown field clears the choice. Otherwise all rows are fetched
    // first, so a match beyond the rows loaded so far is found, and the first row whose text
    // equals the wanted text wins. Values are compared as text, so the number 5 matches the text
    // '5'.
    if (!wanted.isEmpty() && column >= 0) {
        model_->fetchAll();
        for (int row = 0; row < model_->rowCount(); ++row) {
            if (model_->value(row, column).toText() == wanted) {
                found = row;
                break;
            }
        }
    }
    setCurrentIndex(found);
}

QString DataCombo::listText() const {
    const int row = currentIndex();
    if (row < 0)
        return {};
    return model_->value(row, listField_).toText();
}

int DataCombo::listRowCount() {
    // Fetching every row first makes the count cover the whole list, not only the rows loaded so
    // far.
    model_->fetchAll();
    return model_->rowCount();
}

void DataCombo::setColumnHeaders(bool on) {
    headers_ = on;
    view_->horizontalHeader()->setVisible(on);
}

bool DataCombo::extendRightColumn() const {
    return view_->horizontalHeader()->stretchLastSection();
}

void DataCombo::setExtendRightColumn(bool on) {
    view_->horizontalHeader()->setStretchLastSection(on);
}

bool DataCombo::alternatingRows() const {
    return view_->alternatingRowColors();
}

void DataCombo::setAlternatingRows(bool on) {
    view_->setAlternatingRowColors(on);
}

int DataCombo::rowHeight() const {
    return view_->verticalHeader()->defaultSectionSize();
}

int DataCombo::visibleColumnsWidth() const {
    // The columns' own widths: a last column stretched to the drop-down's edge counts
    // with the width it was given.
    int total = 0;
    // A column with no width set counts at the header's default section size.
    const int standard = view_->horizontalHeader()->defaultSectionSize();
    for (int i = 0; i < model_->columns().count(); ++i) {
        const Column* c = model_->columns().at(i);
        if (c->isVisible())
            total += c->widthMM() >= 0 ? pixelsFromMM(c->widthMM()) : standard;
    }
    return total;
}

void DataCombo::setLocked(bool on) {
    locked_ = on;
    // An open list is closed, so a locked combo cannot be changed through it.
    if (on)
        hidePopup();
}

QColor DataCombo::backColour() const {
    return palette().color(QPalette::Base);
}

void DataCombo::setBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    // Button is set as well as Base, so the box takes the colour whichever of the two roles the
    // style paints it with.
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

void DataCombo::showPopup() {
    if (locked_)
        return;
    QComboBox::showPopup();
    QWidget* container = view_->parentWidget();
    if (!container)
        return;
    // A dropWidth_ of zero or less keeps the popup's own width.
    const int width = dropWidth_ > 0 ? dropWidth_ : container->width();
    container->resize(width, container->height());
    if (dropHeight_ <= 0)
        return;
    // The popup frames the list with borders and scroll arrows that come and go with the
    // room left: settle its layout, then give the list itself the height asked for.
    QLayout* layout = container->layout();
    // Up to three rounds are made. Each round activates the layout and stops once the table has
    // the wanted height; otherwise it resizes the container by the difference. For example, a
    // table of 180 pixels with 200 wanted grows the container by 20.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (layout)
            layout->activate();
        if (view_->height() == dropHeight_)
            break;
        container->resize(width, container->height() + dropHeight_ - view_->height());
    }
}

void DataCombo::keyPressEvent(QKeyEvent* e) {
    // Tab and Backtab still pass, so focus can leave a locked combo.
    if (locked_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        e->accept();
        return;
    }
    const QString text = e->text();
    const bool plain =
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Typing chooses a row only for printable text without Control, Alt or Meta, and only when the
    // box is not editable. Every other key keeps the combo box's own handling.
    if (plain && !text.isEmpty() && text.at(0).isPrint() && !isEditable()) {
        chooseByTyping(text);
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

// The letters typed within the keyboard interval are one prefix of the list field; the
// same letter typed again steps to the next row that starts with it.
void DataCombo::chooseByTyping(const QString& text) {
    // Text typed within the keyboard input interval of the last key extends the prefix; a longer
    // pause starts a new one.
    const bool continued =
        typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
    typed_ = continued ? typed_ + text : text;
    typedAt_.start();
    const int column = model_->fieldIndex(listField_);
    if (column < 0)
        return;
    model_->fetchAll();
    const int rows = model_->rowCount();
    // A single letter typed several times, such as 'bbb', searches by 'b' alone and steps on each
    // time, cycling through the rows that start with b.
    const bool repeat = typed_.size() > 1 && typed_.count(typed_.at(0)) == typed_.size();
    const QString prefix = repeat ? typed_.left(1) : typed_;
    // A single letter or a repeat starts from the row after the current one. A longer prefix
    // starts at the current row, so the row stays chosen while it still matches. With no choice,
    // the search starts at row 0.
    const int from =
        currentIndex() < 0 ? 0 : currentIndex() + (typed_.size() == 1 || repeat ? 1 : 0);
    for (int i = 0; i < rows; ++i) {
        // The search wraps past the last row back to row 0.
        const int row = (from + i) % rows;
        if (model_->value(row, column).toText().startsWith(prefix, Qt::CaseInsensitive)) {
            // activated is emitted only when the row actually changes.
            if (row != currentIndex()) {
                setCurrentIndex(row);
                emit activated(row);
            }
            return;
        }
    }
}

void DataCombo::wheelEvent(QWheelEvent* e) {
    if (locked_) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

int DataCombo::pixelsFromMM(double mm) const {
    // Millimetres are turned into twips, then into pixels at the combo box's horizontal
    // resolution.
    return kv::ui::twipsToPixelsX(this, kv::KvMMToTwips(mm));
}

void DataCombo::applyColumns() {
    const int listColumn = model_->fieldIndex(listField_);
    // Only a list field that names a model column changes the column shown; an unknown field keeps
    // the current one.
    if (listColumn >= 0 && listColumn != modelColumn())
        setModelColumn(listColumn);
    // Both counts bound the loop, since column settings and model columns may differ in number. A
    // negative width leaves the view's own width for that column.
    for (int i = 0; i < model_->columns().count() && i < model_->columnCount(); ++i) {
        const Column* c = model_->columns().at(i);
        view_->setColumnHidden(i, !c->isVisible());
        if (c->widthMM() >= 0)
            view_->setColumnWidth(i, pixelsFromMM(c->widthMM()));
    }
}

} // namespace forms
