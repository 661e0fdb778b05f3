/*
 * Prints a parsed object graph as JSON text in a depth-first walk from the root. PrintValue picks
 * a printer by the value's kind, and PrintObject calls it back for its members or elements, so the
 * output nests as the graph does. The state kept per object and the set of long strings decide
 * whether something is written out or becomes a {"$ref"}. Objects beyond the inline depth wait in
 * a queue that Run works through after the root, which keeps the recursion bounded however long a
 * chain of objects is.
 */
#include "engine/serialization/nrbf_json.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_set>
#include <vector>

namespace Engine::Nrbf {

namespace {

// The root is at depth 1. An object at depth 32 still prints inline; one at 33 is queued, unless
// it was printed already.
constexpr int MaxInlineDepth = 32;
constexpr size_t ShortString = 256;  // longer strings print once, then as references

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            // Copy a well-formed UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF);
            // anything else becomes U+FFFD.
            int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
            // The last byte of the sequence must lie inside the text, or the loop below would read
            // past its end. A stray continuation byte has extra -1 and is refused here too.
            bool valid = extra > 0 && i + static_cast<size_t>(extra) < text.size();
            // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
            // three further bytes. For C3 A9 the lead gives 3, and the loop makes (3 << 6) | 0x29
            // = 0xE9.
            uint32_t code = extra > 0 ? c & (0x3Fu >> extra) : 0;
            for (int k = 1; valid && k <= extra; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
                if ((next & 0xC0) != 0x80) valid = false;
                code = (code << 6) | (next & 0x3Fu);
            }
            // Indexed by the number of further bytes. The test of valid comes first below because
            // extra may be -1. C0 80 decodes to 0, under the 0x80 minimum, and is refused as an
            // overlong form.
            constexpr uint32_t Shortest[] = {0, 0x80, 0x800, 0x10000};
            if (valid && (code < Shortest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
            if (valid) {
                out.append(text.substr(i, static_cast<size_t>(extra) + 1));
                i += static_cast<size_t>(extra) + 1;
            } else {
                out += "\xEF\xBF\xBD";
                // Only the offending byte is skipped, so text after a broken lead byte survives:
                // E2 41 prints as U+FFFD and then "A".
                ++i;
            }
        }
    }
    out += '"';
}

// Good for one Run, which moves the output away and leaves the printed marks set. It keeps a
// reference to the document, which must outlive it.
class Printer {
public:
    explicit Printer(const Document& document) : doc_(document), printed_(document.objects.size(), 0) {}

    std::string Run() {
        out_ += "{\n  \"root\": ";
        PrintValue(doc_.root, 1);
        if (!deferred_.empty()) {
            out_ += ",\n  \"deferred\": [";
            // Printing a deferred object can defer more; the list grows while we walk it.
            bool first = true;
            // Walks by index because PrintObject may push to the vector and reallocate it, which
            // would invalidate iterators.
            for (size_t i = 0; i < deferred_.size(); ++i) {
                if (printed_[deferred_[i]] == 1) continue;  // met again shallow enough and printed there
                out_ += first ? "\n    " : ",\n    ";
                first = false;
                // The depth starts again at 2, so a deferred object gets 30 more levels inline
                // before anything below it is queued in turn.
                PrintObject(deferred_[i], 2, true);
            }
            out_ += "\n  ]";
        }
        out_ += "\n}\n";
        return std::move(out_);
    }

private:
    void Indent(int depth) {
        out_ += '\n';
        out_.append(static_cast<size_t>(depth) * 2, ' ');
    }

    void PrintValue(const Value& value, int depth) {
        switch (value.kind) {
            case Value::Kind::Null: out_ += "null"; return;
            case Value::Kind::Primitive: PrintPrimitive(value); return;
            case Value::Kind::String: PrintString(value); return;
            case Value::Kind::Object: PrintObject(value.object, depth, false); return;
        }
    }

    // JSON has no literals for NaN and the infinities, so they go out as quoted strings; finite
    // values use the shortest digits that read back as the same double.
    void PrintNumber(double v) {
        if (std::isfinite(v)) out_ += fmt::format("{}", v);
        else out_ += std::isnan(v) ? "\"NaN\"" : v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }

    // The type code decides which field of the value is read: unsignedInteger, integer, real or
    // the text. Types without a plain JSON counterpart are wrapped in an object with a "$" key, so
    // they cannot be taken for ordinary numbers or strings.
    void PrintPrimitive(const Value& v) {
        switch (v.primitive) {
            case PrimitiveType::Boolean: out_ += v.boolean ? "true" : "false"; break;
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64: out_ += fmt::format("{}", v.unsignedInteger); break;
            case PrimitiveType::SByte:
            case PrimitiveType::Int16:
            case PrimitiveType::Int32:
            case PrimitiveType::Int64: out_ += fmt::format("{}", v.integer); break;
            case PrimitiveType::Single:
                // Narrowed to float first so that the shortest float digits are printed: 0.1f
                // shows as 0.1, not 0.10000000149011612.
                if (std::isfinite(v.real)) out_ += fmt::format("{}", static_cast<float>(v.real));
                else PrintNumber(v.real);
                break;
            case PrimitiveType::Double: PrintNumber(v.real); break;
            case PrimitiveType::Char: out_ += fmt::format("{{\"$char\": {}}}", v.integer); break;
            case PrimitiveType::TimeSpan: out_ += fmt::format("{{\"$timeSpan\": {}}}", v.integer); break;
            case PrimitiveType::DateTime: {
                DateTime d = DateTime::FromEncoded(v.unsignedInteger);
                std::string_view kind = d.kind == DateTimeKind::Utc ? "Utc" : d.kind == DateTimeKind::Local ? "Local" : "Unspecified";
                out_ += fmt::format("{{\"$dateTime\": {}, \"kind\": \"{}\"}}", d.ticks, kind);
                break;
            }
            case PrimitiveType::Decimal:
                out_ += "{\"$decimal\": ";
                // Kept as a quoted string, since a JSON reader that parses numbers as doubles
                // would lose digits.
                AppendEscaped(out_, doc_.Text(v));
                out_ += '}';
                break;
            default: out_ += "null";
        }
    }

    void PrintString(const Value& v) {
        // The insert runs only for long strings, so short ones never enter the set. The key is the
        // offset and not the content: two equal long strings stored at different places are both
        // printed in full.
        if (v.text.length >= ShortString && !printedLongStrings_.insert(v.text.offset).second) {
            // String ids are stored unsigned; the cast brings negative ids back.
            out_ += fmt::format("{{\"$ref\": {}}}", static_cast<int32_t>(v.object));
            return;
        }
        AppendEscaped(out_, doc_.Text(v));
    }

    // Writes the object, or a reference if it was printed before or lies too deep. With force both
    // tests are skipped, which Run uses for the queue.
    void PrintObject(uint32_t index, int depth, bool force) {
        const Object& object = doc_.objects[index];
        if (printed_[index] == 1 && !force) {
            out_ += fmt::format("{{\"$ref\": {}}}", object.id);
            return;
        }
        if (depth > MaxInlineDepth && !force) {
            // State 2 keeps an object that is met several times at depth from being queued twice.
            if (printed_[index] == 0) {
                printed_[index] = 2;
                deferred_.push_back(index);
            }
            out_ += fmt::format("{{\"$ref\": {}}}", object.id);
            return;
        }
        // Marked before its members are printed: a cycle leading back here then finds 1 and writes
        // a reference instead of recursing without end. It also replaces a 2 when a queued object
        // turns up again at a shallower level.
        printed_[index] = 1;
        out_ += fmt::format("{{\"$id\": {}", object.id);
        if (object.kind == Object::Kind::Class) {
            out_ += ", \"$class\": ";
            AppendEscaped(out_, object.classInfo->name);
            if (!object.classInfo->system) {
                out_ += ", \"$library\": ";
                AppendEscaped(out_, object.classInfo->library);
            }
            // Values and member names run in parallel, one name per value. The comma can come
            // first each time because "$id" and "$class" are already written.
            for (size_t i = 0; i < object.values.size(); ++i) {
                out_ += ',';
                Indent(depth + 1);
                AppendEscaped(out_, object.classInfo->memberNames[i]);
                out_ += ": ";
                PrintValue(object.values[i], depth + 1);
            }
        } else {
            out_ += ", \"$array\": ";
            std::string element;
            switch (object.array->elementType.binaryType) {
                case BinaryType::Primitive: element = PrimitiveTypeName(object.array->elementType.primitive); break;
                case BinaryType::String: element = "String"; break;
                case BinaryType::Object: element = "Object"; break;
                case BinaryType::SystemClass:
                case BinaryType::Class: element = object.array->elementType.className; break;
                case BinaryType::ObjectArray: element = "Object[]"; break;
                case BinaryType::StringArray: element = "String[]"; break;
                case BinaryType::PrimitiveArray: element = std::string(PrimitiveTypeName(object.array->elementType.primitive)) + "[]"; break;
            }
            AppendEscaped(out_, element);
            out_ += ", \"$lengths\": [";
            // One length per dimension, while the values below are printed as one flat list; the
            // lengths are what tells a reader the shape.
            for (size_t i = 0; i < object.array->lengths.size(); ++i) out_ += fmt::format("{}{}", i ? ", " : "", object.array->lengths[i]);
            out_ += "], \"values\": [";
            for (size_t i = 0; i < object.values.size(); ++i) {
                if (i) out_ += ',';
                Indent(depth + 1);
                PrintValue(object.values[i], depth + 1);
            }
            out_ += ']';
        }
        Indent(depth);
        out_ += '}';
    }

    const Document& doc_;
    std::vector<uint8_t> printed_;  // 0 not yet, 1 printed, 2 waiting in deferred_
    std::vector<uint32_t> deferred_;
    std::unordered_set<uint32_t> printedLongStrings_;  // by their place in the input
    std::string out_;
};

}  // namespace

std::string ToJson(const Document& document) {
    return Printer(document).Run();
}

}  // namespace Engine::Nrbf
