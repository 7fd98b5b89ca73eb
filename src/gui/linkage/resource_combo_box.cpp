/*
 * The shared base of the preset and alarm-output boxes. Each item carries its number and name as
 * item data. showPopup rebuilds the list from the subclass's ReadList every time the box opens.
 */
#include "gui/linkage/resource_combo_box.h"

#include "gui/linkage/linkage_values.h"
#include "records/api_data_device.h"

ResourceComboBox::ResourceComboBox(QWidget* parent) : QComboBox(parent) {}

int ResourceComboBox::AddResource(int number, const QString& name)
{
    addItem(LinkageValues::FormatNumberName(QString::number(number), name));
    const int index = count() - 1;
    // The number is kept in item data, not only in the text, so CurrentNumber needs no parsing.
    setItemData(index, number, kNumberRole);
    setItemData(index, name, kNameRole);
    return index;
}

int ResourceComboBox::CurrentNumber() const
{
    const int index = currentIndex();
    if (index < 0) {
        return -1;
    }
    bool ok = false;
    // The " " item was added with -1 as its user-role data, so it also reads as -1 here.
    const int number = itemData(index, kNumberRole).toInt(&ok);
    if (ok) {
        return number;
    }
    // An item without data: its text is the only source.
    QString text;
    QString name;
    // "7[Gate]" gives 7; a text without "[" gives -1.
    return LinkageValues::ParseNumberName(itemText(index), text, name) ? text.toInt() : -1;
}

QString ResourceComboBox::CurrentName() const
{
    const int index = currentIndex();
    // An item whose number is -1 counts as having no name.
    if (index < 0 || CurrentNumber() == -1) {
        return QString();
    }
    const QVariant name = itemData(index, kNameRole);
    if (name.isValid()) {
        return name.toString();
    }
    QString number;
    QString parsed;
    LinkageValues::ParseNumberName(itemText(index), number, parsed);
    return parsed;
}

void ResourceComboBox::showPopup()
{
    // Read before clear(), which removes the current item.
    const int previous = CurrentNumber();
    const QString previousName = CurrentName();
    clear();
    std::list<CResourceBean> list;
    // Whatever the service put into the list is shown, whatever its answer.
    ReadList(m_nDeviceId, list);
    addItem(QStringLiteral(" "), -1);
    for (const CResourceBean& entry : list) {
        AddResource(entry.m_nId, QString::fromUtf8(entry.m_strName.data(), static_cast<int>(entry.m_strName.size())));
    }
    // The previous choice is found again by number; if the device no longer lists it, it is added
    // back with its old name, so opening and closing the box without a pick changes nothing. With
    // no previous choice, the box stays on the " " item, the first one added.
    if (previous != -1) {
        int index = findData(previous, kNumberRole);
        if (index < 0) {
            index = AddResource(previous, previousName);
        }
        setCurrentIndex(index);
    }
    QComboBox::showPopup();
}
