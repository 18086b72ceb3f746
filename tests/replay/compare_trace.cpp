// Compares a replay trace with the expected one, line by line: the same JSON
// structure, object members in the same order, strings and literals exact,
// numbers by value (so 6180 and 6.18e+03 agree).
//
//     kavrel_trace_compare EXPECTED.jsonl ACTUAL.jsonl

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Value> elements;
    // An object's members in order: names and values side by side.
    std::vector<std::string> names;
    std::vector<Value> members;
};

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    Value Document()
    {
        Value value = Parse();
        SkipSpace();
        if (pos_ != text_.size())
            Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error(what + " at column " + std::to_string(pos_ + 1));
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool Take(char c)
    {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }

    Value Parse()
    {
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("unexpected end");
        Value value;
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            value.kind = Value::Kind::Object;
            if (Take('}'))
                return value;
            do {
                SkipSpace();
                std::string key = String();
                Expect(':');
                value.names.push_back(std::move(key));
                value.members.push_back(Parse());
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++pos_;
            value.kind = Value::Kind::Array;
            if (Take(']'))
                return value;
            do
                value.elements.push_back(Parse());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.kind = Value::Kind::String;
            value.text = String();
        } else if (Word("true")) {
            value.kind = Value::Kind::Bool;
            value.flag = true;
        } else if (Word("false")) {
            value.kind = Value::Kind::Bool;
        } else if (Word("null")) {
            value.kind = Value::Kind::Null;
        } else {
            value.kind = Value::Kind::Number;
            const char* begin = text_.data() + pos_;
            const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value.number);
            if (ec != std::errc() || end == begin)
                Fail("not a JSON value");
            pos_ += static_cast<std::size_t>(end - begin);
        }
        return value;
    }

    bool Word(std::string_view word)
    {
        if (text_.compare(pos_, word.size(), word) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    // The raw text between the quotes: escapes are compared as written.
    std::string String()
    {
        if (pos_ >= text_.size() || text_[pos_] != '"')
            Fail("expected a string");
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"')
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        if (pos_ >= text_.size())
            Fail("unterminated string");
        return text_.substr(start, pos_++ - start);
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

std::string Show(const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return value.flag ? "true" : "false";
    case Value::Kind::Number: {
        std::ostringstream out;
        out.precision(17);
        out << value.number;
        return out.str();
    }
    case Value::Kind::String: return '"' + value.text + '"';
    case Value::Kind::Array: return "an array of " + std::to_string(value.elements.size());
    case Value::Kind::Object: return "an object";
    }
    return "";
}

// The first difference, as "path: expected X, got Y"; empty when equal.
std::string Difference(const Value& expected, const Value& actual, const std::string& path)
{
    const auto differ = [&](const std::string& what) { return path + ": " + what; };
    if (expected.kind != actual.kind)
        return differ("expected " + Show(expected) + ", got " + Show(actual));
    switch (expected.kind) {
    case Value::Kind::Null: return "";
    case Value::Kind::Bool:
    case Value::Kind::Number:
    case Value::Kind::String:
        if (expected.flag != actual.flag || expected.number != actual.number || expected.text != actual.text)
            return differ("expected " + Show(expected) + ", got " + Show(actual));
        return "";
    case Value::Kind::Array:
        for (std::size_t i = 0; i < expected.elements.size() && i < actual.elements.size(); ++i) {
            if (auto d = Difference(expected.elements[i], actual.elements[i], path + "[" + std::to_string(i) + "]");
                !d.empty())
                return d;
        }
        if (expected.elements.size() != actual.elements.size())
            return differ("expected " + Show(expected) + ", got " + Show(actual));
        return "";
    case Value::Kind::Object:
        for (std::size_t i = 0; i < expected.members.size() || i < actual.members.size(); ++i) {
            if (i >= expected.members.size())
                return differ("unexpected member \"" + actual.names[i] + "\"");
            if (i >= actual.members.size())
                return differ("missing member \"" + expected.names[i] + "\"");
            if (expected.names[i] != actual.names[i])
                return differ("expected member \"" + expected.names[i] + "\", got \"" +
                              actual.names[i] + "\"");
            if (auto d = Difference(expected.members[i], actual.members[i],
                                    path + "." + expected.names[i]);
                !d.empty())
                return d;
        }
        return "";
    }
    return "";
}

std::vector<std::string> Lines(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kavrel_trace_compare EXPECTED.jsonl ACTUAL.jsonl\n";
        return 2;
    }
    try {
        const std::vector<std::string> expected = Lines(argv[1]);
        const std::vector<std::string> actual = Lines(argv[2]);
        for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
            const std::string where = "line " + std::to_string(i + 1);
            if (i >= actual.size()) {
                std::cerr << where << ": missing, expected " << expected[i] << '\n';
                return 1;
            }
            if (i >= expected.size()) {
                std::cerr << where << ": unexpected " << actual[i] << '\n';
                return 1;
            }
            const Value want = Parser(expected[i]).Document();
            Value got;
            try {
                got = Parser(actual[i]).Document();
            } catch (const std::runtime_error& error) {
                std::cerr << where << ": not JSON (" << error.what() << "): " << actual[i] << '\n';
                return 1;
            }
            if (const std::string d = Difference(want, got, "$"); !d.empty()) {
                std::cerr << where << ": " << d << '\n' << "  expected " << expected[i] << '\n'
                          << "  actual   " << actual[i] << '\n';
                return 1;
            }
        }
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    return 0;
}
