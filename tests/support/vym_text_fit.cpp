#include "support/vym_text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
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

// What a widget's text needs: its minimum size hint, but a wrapping label its text's height at its
// width, and a line edit or combo box (whose hint keeps slack around the text) an edit field that
// holds the ink of a line of its font centred in it (capitals to descenders: the line box's leading
// may go); a line edit scrolls its text, so any width holds it.
QSize Needs(const QWidget* widget)
{
    const QSize hint = widget->minimumSizeHint();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->wordWrap() ? QSize(hint.width(), label->heightForWidth(widget->width())) : hint;
    }
    QRect field;
    int width = hint.width();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        field = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        field.adjust(0, margins.top(), 0, -margins.bottom());
        width = 0;
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    } else {
        return hint;
    }
    const QFontMetrics metrics = widget->fontMetrics();
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("Xg"));
    const int spare = 2 * qMin(metrics.ascent() + ink.top(), metrics.descent() - ink.bottom() - 1);
    return QSize(width, widget->height() - field.height() + metrics.height() - qMax(0, spare));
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
            faults << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                          .arg(Describe(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(needs.width())
                          .arg(needsHeight);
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
