// Compares a replay trace with the expected one, line by line: the same JSON
// structure, object members in the same order, strings and literals exact,
// numbers by value (so 6180 and 6.18e+03 agree).
//
//     kavrel_trace_compare EXPECTED.jsonl ACTUAL.jsonl

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Arrays and objects are reduced to a size or a kind, so a message stays on one line; scalars are
// dumped as JSON text.
std::string Show(const Json& value)
{
    if (value.is_array())
        return "an array of " + std::to_string(value.size());
    if (value.is_object())
        return "an object";
    return value.dump();
}

// Numbers of either JSON kind compare as doubles, so 6180 equals 6.18e+03. Every other pair goes
// through ==, so the string "6180" does not equal the number 6180.
bool SameScalar(const Json& expected, const Json& actual)
{
    if (expected.is_number() && actual.is_number())
        return expected.get<double>() == actual.get<double>();
    return expected == actual;
}

// The first difference, as "path: expected X, got Y"; empty when equal.
std::string Difference(const Json& expected, const Json& actual, const std::string& path)
{
    const auto differ = [&](const std::string& what) { return path + ": " + what; };
    const auto expectedGot = [&] { return differ("expected " + Show(expected) + ", got " + Show(actual)); };
    // The shared prefix is compared first, so a differing element is reported before a length
    // mismatch. For example, [1,2] against [1,2,3] gives "$: expected an array of 2, got an array
    // of 3".
    if (expected.is_array() && actual.is_array()) {
        for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
            if (auto d = Difference(expected[i], actual[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        }
        return expected.size() == actual.size() ? "" : expectedGot();
    }
    // ordered_json keeps members in their written order, so both lists are walked in step and the
    // same members in another order differ.
    if (expected.is_object() && actual.is_object()) {
        auto want = expected.items().begin();
        auto got = actual.items().begin();
        // Both iterators advance together. The loop returns as soon as one list ends, so it ends
        // quietly only when both lists end on the same step.
        for (; want != expected.items().end() || got != actual.items().end(); ++want, ++got) {
            if (want == expected.items().end())
                return differ("unexpected member \"" + got.key() + "\"");
            if (got == actual.items().end())
                return differ("missing member \"" + want.key() + "\"");
            if (want.key() != got.key())
                return differ("expected member \"" + want.key() + "\", got \"" + got.key() + "\"");
            if (auto d = Difference(want.value(), got.value(), path + "." + want.key()); !d.empty())
                return d;
        }
        return "";
    }
    // Mixed kinds, such as an array against a number, also land here and differ.
    return SameScalar(expected, actual) ? "" : expectedGot();
}

// getline splits on newline, so a final newline adds no empty line.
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
    // Exit code 2 means unusable input (wrong arguments, an unreadable file, or an expected line
    // that is not JSON), and 1 means the traces differ.
    if (argc != 3) {
        std::cerr << "usage: kavrel_trace_compare EXPECTED.jsonl ACTUAL.jsonl\n";
        return 2;
    }
    try {
        const std::vector<std::string> expected = Lines(argv[1]);
        const std::vector<std::string> actual = Lines(argv[2]);
        // The loop runs to the longer file's length and stops at the first missing, extra or
        // differing line.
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
            // A parse error in the expected file is not caught here; it reaches the outer handler
            // and exits with 2.
            const Json want = Json::parse(expected[i]);
            Json got;
            try {
                got = Json::parse(actual[i]);
            } catch (const Json::parse_error& error) {
                std::cerr << where << ": not JSON (" << error.what() << "): " << actual[i] << '\n';
                return 1;
            }
            // The path starts at "$", so a difference reads like "$.a[2].b: expected 1, got 2".
            if (const std::string d = Difference(want, got, "$"); !d.empty()) {
                std::cerr << where << ": " << d << '\n'
                          << "  expected " << expected[i] << '\n'
                          << "  actual   " << actual[i] << '\n';
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    return 0;
}
