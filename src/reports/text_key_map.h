#pragma once
// Values by project key (see textKey). The estimation summary rebuild looks
// up 100,000 keys several times; node-based maps spend most of that time in
// cache misses and Qt's string hash is slow, so this one keeps the keys'
// hashes in one compact open-addressing array and the entries in another:
// a lookup touches one slot, and a key only when its hash matches.

#include <QString>
#include <QStringView>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tervox {

template <typename T> class TextKeyMap {
public:
    // The entry of `key`, or null.
    T* find(const QString& key) { return at(lookup(key, hashOf(key))); }
    const T* find(const QString& key) const { return at(lookup(key, hashOf(key))); }

    // The entry of `key`, made with T() when missing; true when made.
    std::pair<T*, bool> tryEmplace(const QString& key)
    {
        const size_t hash = hashOf(key);
        if (T* found = at(lookup(key, hash))) return {found, false};
        if ((entries_.size() + 1) * 2 > slots_.size()) grow();
        entries_.emplace_back(key, T());
        place(hash, entries_.size() - 1);
        return {&entries_.back().second, true};
    }
    T& operator[](const QString& key) { return *tryEmplace(key).first; }

    bool isEmpty() const { return entries_.empty(); }
    void clear()
    {
        entries_.clear();
        slots_.clear();
    }

private:
    static constexpr size_t kNone = size_t(-1);
    struct Slot {
        size_t hash = 0;
        size_t entry = kNone;
    };

    // Null and empty keys are one key, as QString compares them.
    static size_t hashOf(const QString& key)
    {
        const QStringView view(key);
        return std::hash<std::u16string_view>{}(
            std::u16string_view(view.utf16(), static_cast<size_t>(view.size())));
    }

    size_t lookup(const QString& key, size_t hash) const
    {
        if (slots_.empty()) return kNone;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.entry == kNone) return kNone;
            if (s.hash == hash && entries_[s.entry].first == key) return s.entry;
        }
    }

    T* at(size_t entry) { return entry == kNone ? nullptr : &entries_[entry].second; }
    const T* at(size_t entry) const { return entry == kNone ? nullptr : &entries_[entry].second; }

    void place(size_t hash, size_t entry)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].entry != kNone)
            i = (i + 1) & mask;
        slots_[i] = {hash, entry};
    }

    void grow()
    {
        slots_.assign(std::max<size_t>(64, slots_.size() * 2), Slot());
        for (size_t e = 0; e < entries_.size(); ++e)
            place(hashOf(entries_[e].first), e);
    }

    std::vector<Slot> slots_; // a power of two of them, at most half in use
    std::vector<std::pair<QString, T>> entries_;
};

} // namespace tervox
