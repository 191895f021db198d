#pragma once
// A string-keyed dictionary that keeps insertion order, in place of the
// scripting runtime's Dictionary. Keys are compared as stored (binary).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace pw {

class Dictionary {
public:
    bool Exists(const QString& key) const { return index_.contains(key); }
    // Adds a key; an existing key is error 457.
    void Add(const QString& key, const QVariant& item);
    // The item of a key; a missing key gives an empty QVariant and is then
    // added with an empty item, so that a later Exists finds it.
    QVariant Item(const QString& key);
    QVariant Value(const QString& key, const QVariant& def = QVariant()) const;
    // Sets an item, adding the key when it is missing.
    void SetItem(const QString& key, const QVariant& item);
    // Removes a key; a missing key is error 32811 ("Element not found").
    void Remove(const QString& key);
    void RemoveAll();
    int Count() const { return int(entries_.size()); }
    QStringList Keys() const;
    QList<QVariant> Items() const;
    const std::vector<std::pair<QString, QVariant>>& entries() const { return entries_; }

private:
    void reindex();
    std::vector<std::pair<QString, QVariant>> entries_;
    QHash<QString, int> index_;
};

} // namespace pw
