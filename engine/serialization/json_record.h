// Mapping of JSON documents onto declared records (nrbf_record.h declares them), with simdjson.
// Member names match exactly (case-sensitive); missing members keep the record's defaults;
// unknown members are ignored; a member of the wrong JSON type rejects the whole document with
// an error naming its path, e.g. "stages[2].scenes[0].order: expected an integer, found string".
// Numbers written as strings ("3") are a wrong type: the platform sends numbers as numbers, and
// guessing would hide authoring faults. JSON null counts as missing for strings, lists and
// records (the fields that may be empty) and is a wrong type for numbers and booleans.
#pragma once

#include <simdjson.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serialization/nrbf_record.h"

namespace Engine::Json {

class MapContext {
public:
    bool Fail(std::string_view what);
    bool WrongType(std::string_view expected, simdjson::dom::element found);
    // "path: what went wrong", e.g. "stages[2].scenes[0].order: expected an integer, found string"
    std::string Error() const;

    // The path is built while a failure unwinds, so mapping pays nothing for it on success:
    // each level that returns false adds its member name or element index.
    bool FailedIn(std::string_view member) {
        path_.push_back({member, 0, false});
        return false;
    }
    bool FailedAt(size_t index) {
        path_.push_back({{}, index, true});
        return false;
    }

private:
    struct Entry {
        std::string_view name;
        size_t index;
        bool isIndex;
    };
    std::vector<Entry> path_;  // innermost first
    std::string error_;
};

bool ReadValue(MapContext& ctx, simdjson::dom::element e, std::optional<std::string>& out);
bool ReadValue(MapContext& ctx, simdjson::dom::element e, std::string& out);
bool ReadValue(MapContext& ctx, simdjson::dom::element e, bool& out);
bool ReadValue(MapContext& ctx, simdjson::dom::element e, int32_t& out);
bool ReadValue(MapContext& ctx, simdjson::dom::element e, float& out);
bool ReadValue(MapContext& ctx, simdjson::dom::element e, double& out);

template <Nrbf::DeclaredRecord T>
bool ReadValue(MapContext& ctx, simdjson::dom::element e, T& out);

// Members whose codec is marked BinaryOnly (run-time state kept in binary files) are never read.
template <class F>
constexpr bool InJson = !requires { F::CodecType::BinaryOnly; };

template <class F, class T>
bool ReadField(MapContext& ctx, const F& field, simdjson::dom::element value, T& out) {
    if constexpr (InJson<F>) {
        return ReadValue(ctx, value, out.*(field.member)) || ctx.FailedIn(field.name);
    } else {
        return true;
    }
}

template <class E>
bool ReadValue(MapContext& ctx, simdjson::dom::element e, std::vector<E>& out) {
    out.clear();
    if (e.is_null()) return true;
    simdjson::dom::array array;
    if (e.get_array().get(array) != simdjson::SUCCESS) return ctx.WrongType("an array", e);
    out.reserve(array.size());
    size_t index = 0;
    for (simdjson::dom::element item : array) {
        if (!ReadValue(ctx, item, out.emplace_back())) return ctx.FailedAt(index);
        ++index;
    }
    return true;
}

namespace detail {

// Names are short: compared inline, without a library call per member.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A record's declared fields as tables: their names, and a reader for each, by position.
template <class T>
struct FieldTable {
    using Members = std::remove_cvref_t<decltype(Nrbf::Record<T>::Members)>;
    static constexpr size_t Count = std::tuple_size_v<Members>;
    using Reader = bool (*)(MapContext&, simdjson::dom::element, T&);

    template <size_t I>
    static bool Read(MapContext& ctx, simdjson::dom::element value, T& out) {
        return ReadField(ctx, std::get<I>(Nrbf::Record<T>::Members), value, out);
    }
    template <size_t... I>
    static constexpr std::array<std::string_view, Count> Names(std::index_sequence<I...>) {
        return {std::get<I>(Nrbf::Record<T>::Members).name...};
    }
    template <size_t... I>
    static constexpr std::array<Reader, Count> Readers(std::index_sequence<I...>) {
        return {&Read<I>...};
    }
    static constexpr std::array<std::string_view, Count> names = Names(std::make_index_sequence<Count>{});
    static constexpr std::array<Reader, Count> readers = Readers(std::make_index_sequence<Count>{});

    // The position of the field named `key`, or Count.
    static size_t Find(std::string_view key) {
        for (size_t i = 0; i < Count; ++i)
            if (SameName(names[i], key)) return i;
        return Count;
    }
};

}  // namespace detail

template <Nrbf::DeclaredRecord T>
bool ReadValue(MapContext& ctx, simdjson::dom::element e, T& out) {
    if constexpr (Nrbf::Record<T>::Kind == Nrbf::RecordKind::Enum) {
        int32_t raw = 0;
        if (!ReadValue(ctx, e, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else {
        if (e.is_null()) return true;
        simdjson::dom::object object;
        if (e.get_object().get(object) != simdjson::SUCCESS) return ctx.WrongType("an object", e);
        using Fields = detail::FieldTable<T>;
        // Documents list members in the declaration's order, mostly: the field after the last
        // one found is tried first, and only a miss searches them all.
        size_t next = 0;
        for (simdjson::dom::key_value_pair member : object) {
            std::string_view key = member.key;
            size_t field = next < Fields::Count && detail::SameName(Fields::names[next], key) ? next : Fields::Find(key);
            if (field == Fields::Count) continue;  // unknown members are ignored
            next = field + 1;
            if (!Fields::readers[field](ctx, member.value, out)) return false;
        }
        Nrbf::AfterRead(out);
        return true;
    }
}

template <class T>
struct Mapped {
    std::optional<T> value;
    std::string error;
};

namespace detail {

// The thread's parser, reused from one document to the next: its buffers grow to the largest
// document seen and stay warm, so the cost per byte does not climb with the size of the
// document (a fresh parser faults in fresh pages for every buffer on every call). A parser
// that grew past the cap gives its memory back after the document that needed it.
class ParserLease {
public:
    ParserLease();
    ~ParserLease();
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;
    simdjson::dom::parser& parser() { return *parser_; }

private:
    simdjson::dom::parser* parser_;
    std::unique_ptr<simdjson::dom::parser> own_;  // when the thread's parser is already in use
};

// A UTF-8 byte-order mark is not JSON, but editors put one in front of documents: skip it.
inline size_t ByteOrderMark(std::string_view json) {
    return json.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

template <class T>
Mapped<T> MapRoot(simdjson::simdjson_result<simdjson::dom::element> parsed) {
    Mapped<T> result;
    simdjson::dom::element root;
    auto status = std::move(parsed).get(root);
    if (status != simdjson::SUCCESS) {
        result.error = std::string("malformed JSON: ") + simdjson::error_message(status);
        return result;
    }
    MapContext ctx;
    if (root.type() != simdjson::dom::element_type::OBJECT) {
        ctx.WrongType("an object", root);
        result.error = ctx.Error();
        return result;
    }
    T value{};
    if (!ReadValue(ctx, root, value)) {
        result.error = ctx.Error();
        return result;
    }
    result.value = std::move(value);
    return result;
}

}  // namespace detail

// Parses `json` and maps its top-level object onto a new T. The text is copied into the
// parser's padded buffer (reused across calls).
template <class T>
Mapped<T> MapDocument(std::string_view json) {
    json.remove_prefix(detail::ByteOrderMark(json));
    detail::ParserLease lease;
    return detail::MapRoot<T>(lease.parser().parse(json.data(), json.size(), true));
}

// The same for a text that already carries the parser's padding (a file read into a
// simdjson::padded_string, say): parsed where it is, without a copy.
template <class T>
Mapped<T> MapDocument(simdjson::padded_string_view json) {
    size_t skip = detail::ByteOrderMark(json);
    simdjson::padded_string_view text(json.data() + skip, json.size() - skip, json.capacity() - skip);
    detail::ParserLease lease;
    return detail::MapRoot<T>(lease.parser().parse(text));
}

// A std::string with room after its text for the padding (a string that grew while it was
// read mostly has it) is parsed where it lies too, as the parser itself allows; bytes after
// the text are never read as part of the document. Otherwise the text is copied. A template,
// so that a literal still takes the string_view form.
template <class T, std::same_as<std::string> S>
Mapped<T> MapDocument(const S& json) {
    if (json.capacity() - json.size() >= simdjson::SIMDJSON_PADDING)
        return MapDocument<T>(simdjson::padded_string_view(json.data(), json.size(), json.capacity()));
    return MapDocument<T>(std::string_view(json));
}

}  // namespace Engine::Json
