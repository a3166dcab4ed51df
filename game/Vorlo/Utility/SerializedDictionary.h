#pragma once
// SerializedDictionary<T, U>: a dictionary authored as a list of key/value rows. The rows are the
// stored form; the lookup table is rebuilt from them by OnAfterDeserialize, which a scene builder
// calls once it has filled the rows (Load does both). Until then the dictionary is empty.
//
// Each table entry points at the very row object in the list, so a change of a row's Value is seen
// through both. A key authored twice is logged ("An entry with the {0} key exist!") and the first row
// wins; the later row stays in the list, unreachable by key.
//
// Key text in that message: a string as it is, a number in decimal, an enumeration by the name that a
// ToString(key) function found by argument-dependent lookup gives (else its number).
//
// The dictionary does not enumerate itself, nor take key/value pairs: those members exist and fail
// with NotImplementedError. Use Keys(), Values() or the indexer.

#include <concepts>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Vorlo::Utility {

// The failure of a member the dictionary does not support.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what) : std::logic_error(what) {}
};

template <class T, class U>
struct DictionaryElement {
    T Key{};
    U Value{};

    DictionaryElement() = default;
    DictionaryElement(T key, U value) : Key(std::move(key)), Value(std::move(value)) {}
};

namespace detail {
template <class K>
concept HasToString = requires(const K& k) {
    { ToString(k) } -> std::convertible_to<std::string>;
};

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string>) {
        return std::string(key);
    } else if constexpr (HasToString<K>) {
        return std::string(ToString(key));
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<long long>(key));
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(key);
    } else {
        return "?";
    }
}
}  // namespace detail

template <class T, class U>
class SerializedDictionary {
public:
    using Element = DictionaryElement<T, U>;
    using Row = std::shared_ptr<Element>;

    SerializedDictionary() = default;

    // --- The stored form.
    // The rows as authored, in their order.
    std::vector<Row>& Elements() { return _elements; }
    const std::vector<Row>& Elements() const { return _elements; }
    // Sets the rows and rebuilds the table, as loading an authored object does.
    void Load(std::vector<std::pair<T, U>> rows) {
        _elements.clear();
        for (auto& [k, v] : rows) _elements.push_back(std::make_shared<Element>(std::move(k), std::move(v)));
        OnAfterDeserialize();
    }
    // Rebuilds the table from the rows (any previous table is dropped).
    void OnAfterDeserialize() {
        _dict.clear();
        for (const Row& row : _elements) {
            if (!_dict.emplace(row->Key, row).second)
                engine::Log::Error("An entry with the " + detail::KeyText(row->Key) + " key exist!");
        }
    }
    // Nothing to do: the rows are the authority.
    void OnBeforeSerialize() {}

    // --- Lookups. An absent key throws std::out_of_range; the reference reaches the row itself, so
    // assigning through it changes the row in the list too. It never adds a row.
    U& operator[](const T& key) { return Find(key).Value; }
    const U& operator[](const T& key) const { return Find(key).Value; }

    // The table's own keys, a live view.
    auto Keys() const { return std::views::keys(_dict); }
    // The values in the table's order; a snapshot.
    std::vector<U> Values() const {
        std::vector<U> out;
        out.reserve(_dict.size());
        for (auto& [k, row] : _dict) out.push_back(row->Value);
        return out;
    }
    // Entries in the table (not rows in the list).
    size_t Count() const { return _dict.size(); }
    bool ContainsKey(const T& key) const { return _dict.count(key) > 0; }

    // --- Changes, keeping list and table in step.
    // Appends a new row; a key already present throws std::invalid_argument and changes nothing.
    void Add(const T& key, U value) {
        if (_dict.count(key))
            throw std::invalid_argument("An item with the same key has already been added.");
        auto row = std::make_shared<Element>(key, std::move(value));
        _dict.emplace(key, row);
        _elements.push_back(std::move(row));
    }
    void Clear() {
        _elements.clear();
        _dict.clear();
    }
    // Removes the key's row from the list and the key from the table; false (nothing changed) when
    // the key is absent.
    bool Remove(const T& key) {
        auto it = _dict.find(key);
        if (it == _dict.end()) return false;
        std::erase(_elements, it->second);
        _dict.erase(it);
        return true;
    }

    // --- Not supported: each throws NotImplementedError.
    bool IsReadOnly() const { Unsupported("IsReadOnly"); }
    void Add(const std::pair<const T, U>&) { Unsupported("Add(pair)"); }
    bool Contains(const std::pair<const T, U>&) const { Unsupported("Contains(pair)"); }
    void CopyTo(std::pair<T, U>*, size_t) const { Unsupported("CopyTo"); }
    bool Remove(const std::pair<const T, U>&) { Unsupported("Remove(pair)"); }
    bool TryGetValue(const T&, U&) const { Unsupported("TryGetValue"); }
    auto begin() const -> typename std::unordered_map<T, Row>::const_iterator { Unsupported("enumeration"); }
    auto end() const -> typename std::unordered_map<T, Row>::const_iterator { Unsupported("enumeration"); }

private:
    Element& Find(const T& key) const {
        auto it = _dict.find(key);
        if (it == _dict.end())
            throw std::out_of_range("The given key '" + detail::KeyText(key) +
                                    "' was not present in the dictionary.");
        return *it->second;
    }
    [[noreturn]] static void Unsupported(const char* member) {
        throw NotImplementedError(std::string("SerializedDictionary does not support ") + member);
    }

    std::vector<Row> _elements;
    std::unordered_map<T, Row> _dict;
};

}  // namespace Vorlo::Utility
