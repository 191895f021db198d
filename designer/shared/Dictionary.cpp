/*
 * Stores the items in a vector in insertion order and keeps a hash from key to vector position
 * beside it, so that lookups need no search and listings stay ordered. Both must change together:
 * each stored position has to point at the entry with that key.
 */
#include "designer/shared/Dictionary.h"

#include "designer/shared/HuntERR31.h"

namespace pw {

void Dictionary::Add(const QString& key, const QVariant& item) {
    if (index_.contains(key)) RaiseError(errKeyExists);
    // The size before the append is the position the new entry will get.
    index_.insert(key, int(entries_.size()));
    entries_.emplace_back(key, item);
}

QVariant Dictionary::Item(const QString& key) {
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) {
        Add(key, QVariant());
        return QVariant();
    }
    return entries_[size_t(*it)].second;
}

// Unlike Item, a lookup here leaves a missing key missing.
QVariant Dictionary::Value(const QString& key, const QVariant& def) const {
    auto it = index_.constFind(key);
    return it == index_.constEnd() ? def : entries_[size_t(*it)].second;
}

void Dictionary::SetItem(const QString& key, const QVariant& item) {
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) Add(key, item);
    else entries_[size_t(*it)].second = item;
}

void Dictionary::Remove(const QString& key) {
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) RaiseError(32811, QStringLiteral("Element not found"));
    // Erasing moves the later entries down by one, so the positions are rebuilt: with a, b, c at
    // 0, 1, 2, removing a leaves b at 0 and c at 1.
    entries_.erase(entries_.begin() + *it);
    reindex();
}

void Dictionary::RemoveAll() {
    entries_.clear();
    index_.clear();
}

QStringList Dictionary::Keys() const {
    QStringList out;
    out.reserve(int(entries_.size()));
    for (const auto& e : entries_) out << e.first;
    return out;
}

QList<QVariant> Dictionary::Items() const {
    QList<QVariant> out;
    for (const auto& e : entries_) out << e.second;
    return out;
}

void Dictionary::reindex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].first, int(i));
}

} // namespace pw
