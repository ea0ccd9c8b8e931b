#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

// The rows of a picker: stable values (an enumeration's case, a stored name) with a label in
// the interface language. The rows are the values; only the labels follow the language.
// When the language changes the list announces new labels for the same rows, so a picker
// that shows it keeps the row it shows: the choice is found by its value, never by its label.
//
// Roles "value" and "label"; a ComboBox takes it with textRole "label", its current index
// from indexOf(stored value) and the value of a picked row from valueAt(index).
class ChoiceList : public QAbstractListModel {
    Q_OBJECT
    // The number of rows; changes only with setValues().
    Q_PROPERTY(int count READ count NOTIFY valuesChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1, LabelRole };

    // The label of one value, looked up each time it is shown.
    using Labeler = std::function<QString(const QVariant& value)>;

    ChoiceList(QList<QVariant> values, Labeler label, QObject* parent = nullptr);

    // Values labelled by text keys: the label is the key's text in the interface language.
    static ChoiceList* keyed(const QList<std::pair<QVariant, QString>>& rows,
                             QObject* parent = nullptr);

    int count() const { return int(m_values.size()); }
    const QList<QVariant>& values() const { return m_values; }

    // The row of `value`, or -1. Numbers match by value whatever their type (a JavaScript
    // number and a C++ int), other values by their text.
    Q_INVOKABLE int indexOf(const QVariant& value) const;
    // The value of row `index`; an invalid value outside the rows.
    Q_INVOKABLE QVariant valueAt(int index) const;
    // The label of row `index` as shown now; empty outside the rows.
    Q_INVOKABLE QString labelAt(int index) const;

    // Other rows (the list is reset only when they differ from the present ones).
    void setValues(QList<QVariant> values);
    // The labels may read something besides the language: shows them anew.
    void refreshLabels();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void valuesChanged();

private:
    QList<QVariant> m_values;
    Labeler m_label;
};

// The rows of a sound picker, for views: the stored sound names as values, each labelled
// with the sound's name in the interface language.
//   ComboBox { model: SoundChoices { names: pane.model.soundNames } textRole: "label" … }
class SoundChoices : public nimbrel::ChoiceList {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY valuesChanged)

public:
    explicit SoundChoices(QObject* parent = nullptr);

    QStringList names() const;
    void setNames(const QStringList& names);
};

// A picker's rows made from a list of maps that a model computes anew (for instance at every
// language change): the rows stay while the values are the same, and only their labels
// change. `valueField` names the value of a map ("value"), `labelField` its shown text
// ("label"); with `labelKeyField` set, the text is that field's text key in the interface
// language instead.
//   ComboBox { model: RowChoices { rows: pane.model.themes } textRole: "label" … }
class RowChoices : public nimbrel::ChoiceList {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QString valueField MEMBER m_valueField NOTIFY rowsChanged)
    Q_PROPERTY(QString labelField MEMBER m_labelField NOTIFY rowsChanged)
    Q_PROPERTY(QString labelKeyField MEMBER m_labelKeyField NOTIFY rowsChanged)

public:
    explicit RowChoices(QObject* parent = nullptr);

    QVariantList rows() const { return m_rows; }
    void setRows(const QVariantList& rows);

signals:
    void rowsChanged();

private:
    QString labelOf(const QVariant& value) const;
    void apply();

    QVariantList m_rows;
    QString m_valueField = QStringLiteral("value");
    QString m_labelField = QStringLiteral("label");
    QString m_labelKeyField;
};

} // namespace nimbrel
