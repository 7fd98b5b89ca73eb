#include "support/vym_text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The text a widget shows, to name it in a fault.
QString ShownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return spin->text();
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
        }
        return texts.join(QStringLiteral(" | "));
    }
    return QString();
}

QString Describe(const QWidget* widget)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), ShownText(widget));
}

// The widgets whose minimum size hint is what their text needs. A label or button without text shows
// a picture; the editor inside a spin box or combo box is sized by its owner.
bool SizedByText(const QWidget* widget)
{
    const QWidget* owner = widget->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner)) {
        return false;
    }
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)) {
        return !ShownText(widget).isEmpty();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QGroupBox*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

// The name of the item view a header belongs to (a header may stand alone).
QString ViewName(const QHeaderView* header)
{
    return header->parentWidget() != nullptr ? header->parentWidget()->objectName() : header->objectName();
}

// Sections narrower than their text as the style lays it out (margins, padding, the sort arrow).
QStringList HeaderFaults(const QHeaderView* header)
{
    QStringList faults;
    const QAbstractItemModel* model = header->model();
    if (model == nullptr) {
        return faults;
    }
    const Qt::Orientation orientation = header->orientation();
    for (int section = 0; section < header->count(); ++section) {
        const QString text = model->headerData(section, orientation, Qt::DisplayRole).toString();
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0 || text.isEmpty()) {
            continue;
        }
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = orientation;
        option.section = section;
        option.text = text;
        const QVariant font = model->headerData(section, orientation, Qt::FontRole);
        option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : header->font());
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section) {
            option.sortIndicator = QStyleOptionHeader::SortDown;
        }
        const int needs = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        const int has = orientation == Qt::Horizontal ? header->sectionSize(section) : header->width();
        if (has < needs) {
            faults << QStringLiteral("%1 of %2: section %3 \"%4\" is %5 px wide, its text needs %6")
                          .arg(QString::fromLatin1(header->metaObject()->className()), ViewName(header))
                          .arg(section)
                          .arg(text)
                          .arg(has)
                          .arg(needs);
        }
    }
    return faults;
}

// Qt's own style options of a line edit and a combo box, which their protected initStyleOption fills.
struct LineEditOption : QLineEdit {
    static QStyleOptionFrame Of(const QLineEdit* edit)
    {
        QStyleOptionFrame option;
        (edit->*&LineEditOption::initStyleOption)(&option);
        return option;
    }
};

struct ComboBoxOption : QComboBox {
    static QStyleOptionComboBox Of(const QComboBox* combo)
    {
        QStyleOptionComboBox option;
        (combo->*&ComboBoxOption::initStyleOption)(&option);
        return option;
    }
};

// A typed text with the tallest capitals (a ring above one) and the deepest descenders.
QString TypedSample()
{
    return QStringLiteral("\u00c5Xgjpqy_");
}

// Where a field draws a line of text: the rows its painter clips to and the rows the ink of the text
// takes, in the widget's coordinates.
struct TextRows {
    int clipTop = 0;
    int clipBottom = -1;
    int inkTop = 0;
    int inkBottom = -1;

    int LostAbove() const { return qMax(0, clipTop - inkTop); }
    int LostBelow() const { return qMax(0, inkBottom - clipBottom); }
    bool Whole() const { return LostAbove() == 0 && LostBelow() == 0; }
};

TextRows RowsAt(const QRect& clip, int baseline, const QRect& ink)
{
    TextRows rows;
    rows.clipTop = clip.top();
    rows.clipBottom = clip.bottom();
    rows.inkTop = baseline + ink.top();
    rows.inkBottom = baseline + ink.bottom();
    return rows;
}

// The text a line edit shows for the sample typed into it: as typed, or masked.
QString ShownTyping(const QLineEdit* edit)
{
    switch (edit->echoMode()) {
        case QLineEdit::NoEcho:
            return QString();
        case QLineEdit::Password: {
            QStyleOptionFrame option = LineEditOption::Of(edit);
            const QChar mask(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, edit));
            return QString(TypedSample().size(), mask);
        }
        default:
            return TypedSample() + edit->displayText();
    }
}

// QLineEdit::paintEvent: the contents rect less the text margins is the clip; the line box (at least a
// line of the font) sits at its top or bottom with a 1 px margin, or is centred by an integer division
// that rounds toward zero, so a line up to two rows taller than the clip starts at its top and loses
// the rows below; the baseline lies the font's ascent below the box's top. `grow` makes the field that
// much higher.
TextRows LineEditRows(const QLineEdit* edit, int grow)
{
    QStyleOptionFrame option = LineEditOption::Of(edit);
    option.rect.setBottom(option.rect.bottom() + grow);
    QRect clip = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    clip.adjust(0, margins.top(), 0, -margins.bottom());
    const QString text = ShownTyping(edit);
    if (text.isEmpty()) {
        return RowsAt(clip, clip.top(), QRect(0, 0, 1, clip.height()));
    }
    const QFontMetrics metrics = edit->fontMetrics();
    const int line = qMax(metrics.boundingRect(text).height(), metrics.height());
    const int verticalMargin = 1;
    int top = 0;
    switch (edit->alignment() & Qt::AlignVertical_Mask) {
        case Qt::AlignTop:
            top = clip.y() + verticalMargin;
            break;
        case Qt::AlignBottom:
            top = clip.y() + clip.height() - line - verticalMargin;
            break;
        default:
            top = clip.y() + (clip.height() - line + 1) / 2;
            break;
    }
    return RowsAt(clip, top + metrics.ascent(), metrics.tightBoundingRect(text));
}

// CE_ComboBoxLabel (the common style and the style sheet's alike): the current text is clipped to the
// edit field and centred in it; an odd row to spare goes above the line, an odd row too few below it.
TextRows ComboLabelRows(const QComboBox* combo, int grow)
{
    QStyleOptionComboBox option = ComboBoxOption::Of(combo);
    option.rect.setBottom(option.rect.bottom() + grow);
    const QRect clip =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics = combo->fontMetrics();
    const int spare = clip.height() - metrics.height() + 1;
    const int baseline = clip.y() + metrics.ascent() + (spare >= 0 ? spare / 2 : -((1 - spare) / 2));
    return RowsAt(clip, baseline, metrics.tightBoundingRect(TypedSample() + combo->currentText()));
}

// The line edit that shows what is typed into a spin box, date-time edit or editable combo box.
const QLineEdit* InnerEdit(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->lineEdit();
    }
    return widget->findChild<const QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Where a text field shows a typed text; its edit field grown by `grow` when asked. False for the
// widgets that are no text field.
bool FieldRows(const QWidget* widget, int grow, TextRows& rows)
{
    const QLineEdit* edit = qobject_cast<const QLineEdit*>(widget);
    if (edit == nullptr && (qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
                            qobject_cast<const QComboBox*>(widget) != nullptr)) {
        edit = InnerEdit(widget);
        if (edit == nullptr) {
            if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                rows = ComboLabelRows(combo, grow);
                return true;
            }
            return false;
        }
    }
    if (edit == nullptr) {
        return false;
    }
    rows = LineEditRows(edit, grow);
    return true;
}

// What a widget's text needs: its minimum size hint, but a wrapping label its text's height at its
// width, and a text field (line edit, spin box, date-time edit, combo box) the height at which a
// typed text's ink lies inside the rows Qt clips it to; a line edit scrolls its text, so any width
// holds it.
QSize Needs(const QWidget* widget)
{
    const QSize hint = widget->minimumSizeHint();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->wordWrap() ? QSize(hint.width(), label->heightForWidth(widget->width())) : hint;
    }
    TextRows rows;
    if (!FieldRows(widget, 0, rows)) {
        return hint;
    }
    const int width = qobject_cast<const QLineEdit*>(widget) != nullptr ? 0 : hint.width();
    const int height = qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ? hint.height() : 0;
    // A field grows its edit field with it: the first height at which the text is whole.
    const int most = 2 * widget->fontMetrics().height();
    for (int grow = 0; grow <= most; ++grow) {
        if (FieldRows(widget, grow, rows) && rows.Whole()) {
            return QSize(width, qMax(height, widget->height() + grow));
        }
    }
    return QSize(width, qMax(height, widget->height() + most + 1));
}

// For a text field that cuts a typed text, how many rows of its ink are lost.
QString LostRows(const QWidget* widget)
{
    TextRows rows;
    if (!FieldRows(widget, 0, rows) || rows.Whole()) {
        return QString();
    }
    return QStringLiteral(" (a typed text loses %1 rows above, %2 below)").arg(rows.LostAbove()).arg(rows.LostBelow());
}

}  // namespace

QStringList TextFitFaults(QWidget* window, const QStringList& allowCut)
{
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible() || allowCut.contains(widget->objectName())) {
            continue;
        }
        if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            if (!allowCut.contains(ViewName(header))) {
                faults << HeaderFaults(header);
            }
            continue;
        }
        if (!SizedByText(widget)) {
            continue;
        }
        const QSize needs = Needs(widget);
        const int needsHeight = needs.height();
        if (widget->width() < needs.width() || widget->height() < needsHeight) {
            faults << QStringLiteral("%1 is %2x%3, its text needs %4x%5%6")
                          .arg(Describe(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(needs.width())
                          .arg(needsHeight)
                          .arg(LostRows(widget));
        }
    }
    return faults;
}

void ExpectTextsFit(QWidget* window, const QStringList& allowCut)
{
    for (const QString& fault : TextFitFaults(window, allowCut)) {
        ADD_FAILURE() << "cut in " << window->objectName().toStdString() << " (" << window->metaObject()->className()
                      << "): " << fault.toStdString();
    }
}
