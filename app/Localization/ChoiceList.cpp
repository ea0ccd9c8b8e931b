/*
 * Backs pickers with a flat list of values whose labels are computed on request by a stored
 * function. sameValue decides both which row a value belongs to and whether setValues resets the
 * model or just announces labels again. A language change takes the label path alone, so rows and
 * selection stay. SoundChoices and RowChoices turn their own input into values and pass them to
 * setValues; RowChoices also reads its labels back from the maps it keeps.
 */
#include "app/Localization/ChoiceList.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"

namespace nimbrel {

namespace {

bool isEnum(const QVariant& v) {
    return v.metaType().flags().testFlag(QMetaType::IsEnumeration);
}

// Booleans are not in the list, so they are compared by their text, as strings are.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return isEnum(v);
    }
}

// A number never equals a text: 5 and "5" are different values. Plain numbers are compared as
// doubles, so an int 2 matches a script's 2.0.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (isNumber(a) != isNumber(b))
        return false;
    if (!isNumber(a))
        return a.toString() == b.toString();
    if (isEnum(a) || isEnum(b))
        return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
}

} // namespace

ChoiceList::ChoiceList(QList<QVariant> values, Labeler label, QObject* parent)
    : QAbstractListModel(parent), m_values(std::move(values)), m_label(std::move(label)) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &ChoiceList::refreshLabels);
}

ChoiceList* ChoiceList::keyed(const QList<std::pair<QVariant, QString>>& rows, QObject* parent) {
    QList<QVariant> values;
    QHash<QString, QString> keys;
    for (const auto& [value, key] : rows) {
        values.append(value);
        // Keys are filed under the value's text, so values with the same text share the key of the
        // last such row.
        keys.insert(value.toString(), key);
    }
    // The function holds its own copy of the keys because it outlives this call. Without a parent,
    // the caller owns the new list.
    return new ChoiceList(
        std::move(values),
        [keys](const QVariant& value) { return L(keys.value(value.toString())); }, parent);
}

// Where a value occurs twice, the first row wins.
int ChoiceList::indexOf(const QVariant& value) const {
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (sameValue(m_values.at(i), value))
            return int(i);
    }
    return -1;
}

QVariant ChoiceList::valueAt(int index) const {
    return index >= 0 && index < m_values.size() ? m_values.at(index) : QVariant();
}

QString ChoiceList::labelAt(int index) const {
    return index >= 0 && index < m_values.size() && m_label ? m_label(m_values.at(index))
                                                            : QString();
}

void ChoiceList::setValues(QList<QVariant> values) {
    // The sizes are compared first because this form of std::equal does not check where m_values
    // ends.
    if (values.size() == m_values.size() &&
        std::equal(values.begin(), values.end(), m_values.begin(), sameValue)) {
        // The old values stay and valuesChanged is not sent, but the labels may come from changed
        // data, so they are announced anew.
        refreshLabels();
        return;
    }
    beginResetModel();
    m_values = std::move(values);
    endResetModel();
    emit valuesChanged();
}

void ChoiceList::refreshLabels() {
    // An empty list has no last row to name: the range would end at row -1.
    if (m_values.isEmpty())
        return;
    emit dataChanged(index(0), index(int(m_values.size()) - 1), {LabelRole});
}

int ChoiceList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant ChoiceList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_values.size())
        return {};
    switch (role) {
    case ValueRole:
        return m_values.at(index.row());
    case LabelRole:
    case Qt::DisplayRole:
        return labelAt(index.row());
    default:
        return {};
    }
}

// soundLabels works on lists, so each name is passed as a list of one and the first result taken.
SoundChoices::SoundChoices(QObject* parent)
    : ChoiceList(
          {}, [](const QVariant& name) { return soundLabels({name.toString()}).value(0); },
          parent) {}

QStringList SoundChoices::names() const {
    QStringList out;
    for (const QVariant& value : values())
        out.append(value.toString());
    return out;
}

void SoundChoices::setNames(const QStringList& names) {
    QList<QVariant> values;
    for (const QString& name : names)
        values.append(name);
    setValues(std::move(values));
}

// The label function captures this before the fields of RowChoices exist. That works because the
// base constructor stores the function without calling it.
RowChoices::RowChoices(QObject* parent)
    : ChoiceList(
          {}, [this](const QVariant& value) { return labelOf(value); }, parent) {
    // The fields may be set after the rows (a QML object's properties come in any order).
    connect(this, &RowChoices::rowsChanged, this, &RowChoices::apply);
}

void RowChoices::setRows(const QVariantList& rows) {
    if (rows == m_rows)
        return;
    // Stored before the signal, since apply and labelOf, which run because of it, read the new
    // maps.
    m_rows = rows;
    emit rowsChanged();
}

void RowChoices::apply() {
    QList<QVariant> values;
    values.reserve(m_rows.size());
    // A map without the value field adds an invalid value instead of being skipped, so row i of
    // the values stays row i of m_rows, as labelOf needs.
    for (const QVariant& row : std::as_const(m_rows))
        values.append(row.toMap().value(m_valueField));
    setValues(std::move(values));
}

QString RowChoices::labelOf(const QVariant& value) const {
    const int row = indexOf(value);
    // While new rows are being applied, the values may still be those of a longer former list, so
    // the row is checked against the maps as well.
    if (row < 0 || row >= m_rows.size())
        return {};
    const QVariantMap map = m_rows.at(row).toMap();
    if (!m_labelKeyField.isEmpty())
        return L(map.value(m_labelKeyField).toString());
    return map.value(m_labelField).toString();
}

QHash<int, QByteArray> ChoiceList::roleNames() const {
    return {{ValueRole, "value"}, {LabelRole, "label"}};
}

} // namespace nimbrel
