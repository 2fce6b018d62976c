#pragma once
// Plain records whose fields are declared once and then written and read as JSON.
//
//   struct DataBike { std::string name; bool Unlock = false; bool TrySkin = false; };
//   MOTOFLIP_RECORD(DataBike, name, Unlock, TrySkin)
//
//   engine::toJson(bike)                -> {"name":"RescueSkin1","Unlock":true,"TrySkin":false}
//   engine::fromJson<DataBike>(text)    -> std::optional<DataBike>
//
// Writing: one compact line, members in declaration order. Floats and doubles in their
// shortest exact form, integral ones with ".0" (30.0f -> 30.0); a non-finite value is
// written as null (with an error in the log). Strings that are not valid UTF-8 get U+FFFD.
// Reading: members matched by name, unknown members ignored, a missing member keeps the
// default-constructed record's value, a member of the wrong JSON type (or out of range)
// keeps its default with an error in the log. An array with one bad element keeps the whole
// array's default. Empty text, invalid JSON or a non-object yields nullopt (not logged: some
// stored keys hold "_" on purpose until they are first set), and so does text nested deeper
// than json_text::kMaxDepth. Never throws.
//
// Member types: int, float, double, bool, std::string, std::vector of these, records
// declared with MOTOFLIP_RECORD and std::vector of them. Up to 16 members. Put the macro
// after the struct, in the struct's namespace (it is found by argument-dependent lookup).
//
// A record read from outside may give its numbers a sane range, member by member:
//   MOTOFLIP_RECORD_RANGES(DataCoinLC, {"star_0", 0, 1000000}, {"star_1", 0, 1000000})
// A number outside its range (for a vector: any element) is refused like a member of the
// wrong type: the member keeps its default, with an error in the log.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonNumber.h"

namespace engine {
namespace record_detail {

template <class R, class M>
struct Field {
    const char* name;
    M R::*member;
};
template <class R, class M>
constexpr Field<R, M> field(const char* name, M R::*member) { return {name, member}; }

template <class T>
concept Record = requires(const T* p) {
    motoflipRecordFields(p);
    motoflipRecordName(p);
};

template <class R>
constexpr auto fieldsOf() { return motoflipRecordFields(static_cast<const R*>(nullptr)); }
template <class R>
constexpr const char* nameOf() { return motoflipRecordName(static_cast<const R*>(nullptr)); }

struct MemberRange {
    const char* member;
    double lowest;
    double highest;
};

template <class T>
concept RangedRecord = requires(const T* p) { motoflipRecordRanges(p); };

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
constexpr bool isScalar = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                          std::is_same_v<T, float> || std::is_same_v<T, double> ||
                          std::is_same_v<T, std::string>;
template <class T>
constexpr bool isSupported() {
    if constexpr (IsVector<T>::value) return isScalar<typename T::value_type> ||
                                             Record<typename T::value_type>;
    else return isScalar<T> || Record<T>;
}
#define MF_RECORD_UNSUPPORTED_ \
    "MOTOFLIP_RECORD member types: int, float, double, bool, std::string, records, " \
    "and std::vector of these"

// ---- writing ----

template <Record R> void writeRecord(std::string& out, const R& record);

template <class T>
void writeValue(std::string& out, const T& value, const char* record, const char* member) {
    static_assert(isSupported<T>(), MF_RECORD_UNSUPPORTED_);
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, int>) {
        char buffer[16];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(value)) {
            json_number::appendShortest(out, value);
        } else {
            log::error("json record ", record, ": member '", member, "' is ", value,
                       ", which JSON cannot hold; written as null");
            out += "null";
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            const typename T::value_type& e = element;  // also unpacks std::vector<bool>
            writeValue(out, e, record, member);
        }
        out += ']';
    } else {
        writeRecord(out, value);
    }
}

template <Record R>
void writeRecord(std::string& out, const R& record) {
    out += '{';
    bool first = true;
    std::apply(
        [&](const auto&... f) {
            ((out += first ? "\"" : ",\"", first = false, out += f.name, out += "\":",
              writeValue(out, record.*(f.member), nameOf<R>(), f.name)),
             ...);
        },
        fieldsOf<R>());
    out += '}';
}

// ---- reading ----

template <Record R> void readRecord(const nlohmann::json& object, R& record);

inline std::string found(const nlohmann::json& j) {
    return concat("found ", j.is_number_float() ? "a fractional number" : j.type_name());
}

inline bool refuse(std::string& problem, std::string why) {
    problem = std::move(why);
    return false;
}

// On failure `out` is left as it was and `problem` says why.
template <class T>
bool readValue(const nlohmann::json& j, T& out, std::string& problem) {
    static_assert(isSupported<T>(), MF_RECORD_UNSUPPORTED_);
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return refuse(problem, concat("expected a boolean, ", found(j)));
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (!j.is_number_integer())
            return refuse(problem, concat("expected an integer, ", found(j)));
        const bool fits = j.is_number_unsigned()
            ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  j.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return refuse(problem, concat("holds ", json_text::valueExcerpt(j), ", out of int range"));
        out = static_cast<int>(j.get<std::int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return refuse(problem, concat("expected a number, ", found(j)));
        T value{};
        bool fits = true;
        if (j.is_number_unsigned()) value = static_cast<T>(j.get<std::uint64_t>());
        else if (j.is_number_integer()) value = static_cast<T>(j.get<std::int64_t>());
        else if constexpr (std::is_same_v<T, float>)
            fits = json_number::floatFromParsedDouble(j.get<double>(), value);
        else
            fits = std::isfinite(value = j.get<double>());
        if (!fits) return refuse(problem, concat("holds ", json_text::valueExcerpt(j), ", out of range"));
        out = value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return refuse(problem, concat("expected a string, ", found(j)));
        out = j.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return refuse(problem, concat("expected an array, ", found(j)));
        T values;
        values.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            if (!readValue(j[i], element, problem)) {
                problem = concat("element ", i, ": ", problem);
                return false;
            }
            values.push_back(std::move(element));
        }
        out = std::move(values);
    } else {
        if (!j.is_object()) return refuse(problem, concat("expected an object, ", found(j)));
        readRecord(j, out);  // its own members keep their defaults one by one
    }
    return true;
}

// A range's end as the table wrote it: 1000000, not 1e+06.
inline std::string rangeEnd(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return concat(v);
}

template <class T>
bool inRange(const T& value, const MemberRange& range, std::string& problem) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (value >= range.lowest && value <= range.highest) return true;
        problem = concat("holds ", value, ", outside its sane range ", rangeEnd(range.lowest), " to ",
                         rangeEnd(range.highest));
        return false;
    } else if constexpr (IsVector<T>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const typename T::value_type& element = value[i];
            if (!inRange(element, range, problem)) {
                problem = concat("element ", i, ": ", problem);
                return false;
            }
        }
        return true;
    } else {
        return true;
    }
}

// The member's range, when the record gives it one.
template <Record R>
const MemberRange* rangeOf(const char* member) {
    if constexpr (RangedRecord<R>) {
        for (const MemberRange& range : motoflipRecordRanges(static_cast<const R*>(nullptr)))
            if (std::string_view(range.member) == member) return &range;
    }
    return nullptr;
}

template <Record R>
void readRecord(const nlohmann::json& object, R& record) {
    std::apply(
        [&](const auto&... f) {
            auto readMember = [&](const auto& field) {
                const auto it = object.find(field.name);
                if (it == object.end()) return;
                std::string problem;
                auto value = record.*(field.member);
                bool ok = readValue(*it, value, problem);
                if (ok) {
                    if (const MemberRange* range = rangeOf<R>(field.name))
                        ok = inRange(value, *range, problem);
                }
                if (ok) record.*(field.member) = std::move(value);
                else
                    log::error("json record ", nameOf<R>(), ": member '", field.name, "' ",
                               problem, "; keeping its default");
            };
            (readMember(f), ...);
        },
        fieldsOf<R>());
}

}  // namespace record_detail

template <record_detail::Record R>
std::string toJson(const R& record) {
    std::string out;
    record_detail::writeRecord(out, record);
    return out;
}

// For a record inside a document parsed elsewhere; nullopt unless `value` is an object.
template <record_detail::Record R>
std::optional<R> fromJsonValue(const nlohmann::json& value) {
    static_assert(std::is_default_constructible_v<R>, "a JSON record needs a default constructor");
    if (!value.is_object()) return std::nullopt;
    R record{};
    record_detail::readRecord(value, record);
    return record;
}

template <record_detail::Record R>
std::optional<R> fromJson(std::string_view text) {
    const std::optional<nlohmann::json> document = json_text::parse(text);
    if (!document) return std::nullopt;
    return fromJsonValue<R>(*document);
}

}  // namespace engine

// ---- declaring a record ----

#define MF_RECORD_F_(T, m) ::engine::record_detail::field(#m, &T::m)
#define MF_RECORD_1_(T, a) MF_RECORD_F_(T, a)
#define MF_RECORD_2_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_1_(T, __VA_ARGS__)
#define MF_RECORD_3_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_2_(T, __VA_ARGS__)
#define MF_RECORD_4_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_3_(T, __VA_ARGS__)
#define MF_RECORD_5_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_4_(T, __VA_ARGS__)
#define MF_RECORD_6_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_5_(T, __VA_ARGS__)
#define MF_RECORD_7_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_6_(T, __VA_ARGS__)
#define MF_RECORD_8_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_7_(T, __VA_ARGS__)
#define MF_RECORD_9_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_8_(T, __VA_ARGS__)
#define MF_RECORD_10_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_9_(T, __VA_ARGS__)
#define MF_RECORD_11_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_10_(T, __VA_ARGS__)
#define MF_RECORD_12_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_11_(T, __VA_ARGS__)
#define MF_RECORD_13_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_12_(T, __VA_ARGS__)
#define MF_RECORD_14_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_13_(T, __VA_ARGS__)
#define MF_RECORD_15_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_14_(T, __VA_ARGS__)
#define MF_RECORD_16_(T, a, ...) MF_RECORD_F_(T, a), MF_RECORD_15_(T, __VA_ARGS__)
#define MF_RECORD_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                        N, ...)                                                                \
    N
#define MF_RECORD_FIELDS_(T, ...)                                                              \
    MF_RECORD_PICK_(__VA_ARGS__, MF_RECORD_16_, MF_RECORD_15_, MF_RECORD_14_, MF_RECORD_13_,    \
                    MF_RECORD_12_, MF_RECORD_11_, MF_RECORD_10_, MF_RECORD_9_, MF_RECORD_8_,    \
                    MF_RECORD_7_, MF_RECORD_6_, MF_RECORD_5_, MF_RECORD_4_, MF_RECORD_3_,       \
                    MF_RECORD_2_, MF_RECORD_1_, )                                              \
    (T, __VA_ARGS__)

#define MOTOFLIP_RECORD(Type, ...)                                                             \
    inline constexpr const char* motoflipRecordName(const Type*) { return #Type; }              \
    inline constexpr auto motoflipRecordFields(const Type*) {                                  \
        return std::make_tuple(MF_RECORD_FIELDS_(Type, __VA_ARGS__));                          \
    }

#define MOTOFLIP_RECORD_RANGES(Type, ...)                                                      \
    inline const auto& motoflipRecordRanges(const Type*) {                                     \
        static constexpr ::engine::record_detail::MemberRange ranges[] = {__VA_ARGS__};         \
        return ranges;                                                                          \
    }
