#pragma once
// A one-line search box that remembers what was searched for: a captioned frame holding an
// editable drop-down list and a button that asks the host for its full search. Committing
// a text (Enter in the box, or picking an entry) remembers it and raises CriteriaChanged.
// The control keeps a fixed size.

#include "UserControl.h"

#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QToolButton;

namespace tessel {

class TESSEL_EXPORT QuickSearchUI : public UserControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 CaptionForeColour READ CaptionForeColour WRITE setCaptionForeColour)
    Q_PROPERTY(quint32 CriteriaBackColour READ CriteriaBackColour WRITE setCriteriaBackColour)
    Q_PROPERTY(bool RuzidIdazorEnabled READ RuzidIdazorEnabled WRITE setRuzidIdazorEnabled)

public:
    // Geometry in twips within the control.
    static constexpr double kWidth = 4000;
    static constexpr double kHeight = 600;
    static constexpr TwipsRect kFrameRect{0, 0, 3985, 595};
    static constexpr TwipsRect kListRect{72, 200, 3384, 315};
    static constexpr TwipsRect kButtonRect{3468, 200, 456, 300};

    explicit QuickSearchUI(QWidget* parent = nullptr);
    ~QuickSearchUI() override;

    QString Caption() const { return caption_; }
    // An empty caption is ignored.
    void setCaption(const QString& inCaption);

    // The text in the list box. Writing it raises no CriteriaChanged.
    QString Criteria() const;
    void setCriteria(const QString& inCriteria);

    quint32 CaptionForeColour() const { return captionForeColour_; }
    void setCaptionForeColour(quint32 inColour);
    quint32 CriteriaBackColour() const { return criteriaBackColour_; }
    void setCriteriaBackColour(quint32 inColour);

    bool RuzidIdazorEnabled() const { return ruzidIdazorEnabled_; }
    void setRuzidIdazorEnabled(bool inEnabled);

    // The remembered entries in list order, or none (Null) when there are none.
    std::optional<QStringList> ListValues() const;
    void ListClear();
    // Remembers a text unless it is empty or already listed (compared without case).
    void ListAdd(const QString& inNewItem);
    qint16 ListCount() const;

    void readProperties(const PropertyBag& inBag) override;
    void writeProperties(PropertyBag& outBag) const override;

signals:
    void CriteriaChanged(const QString& inCriteria);
    void RuzidIdazorClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void commit();
    void applyEnabledState();
    void applyCaptionColour();
    // Runs a change of the list without letting it replace the text being edited.
    template <typename Change> void keepingText(Change change);

    QString caption_ = QStringLiteral("Quick Search");
    quint32 captionForeColour_ = 0x80000012u;
    quint32 criteriaBackColour_ = 0x80000005u;
    bool ruzidIdazorEnabled_ = true;
    bool suppress_ = false;
    // The box lost the focus to another widget: the list box then re-selects a matching
    // entry by itself, which is not the user picking it.
    bool focusAway_ = false;

    QGroupBox* frame_ = nullptr;
    QComboBox* list_ = nullptr;
    QToolButton* button_ = nullptr;
};

} // namespace tessel
