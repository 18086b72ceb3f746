#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// Builds one JSON text, commas placed as values follow each other.
class Json {
public:
    Json& BeginObject();
    Json& EndObject();
    Json& BeginArray();
    Json& EndArray();
    Json& Key(std::string_view name);

    Json& String(std::string_view text);
    // A 32-bit float as the shortest decimal that reads back as the same
    // float; null when it is not finite, which JSON cannot hold.
    Json& Float(float value);
    Json& Integer(std::int64_t value);
    Json& Bool(bool value);
    Json& Null();

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();

    std::string out_;
    // One entry per open object or array: whether it already holds a value.
    std::vector<bool> hasValue_;
    bool afterKey_ = false;
};

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when
// it does not start with one.
std::size_t Utf8SequenceLength(std::string_view text);

// Appends text as a quoted JSON string: quote, backslash and control
// characters escaped, bytes that are not UTF-8 replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace replay
