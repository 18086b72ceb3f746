/*
 * Writes a trace event as compact JSON. Objects and arrays are walked here so that each float goes
 * through tk::ShortestText, and nlohmann dumps every other value.
 */
#include "script/Json.h"

#include <cmath>

#include "toolkit/compat/FloatText.h"

namespace replay {

namespace {

void AppendFloat(std::string& out, float value)
{
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += tk::ShortestText(value);
}

void AppendScalar(std::string& out, const Json& value)
{
    // An indent of -1 gives compact output, ensure_ascii false keeps UTF-8 as it is, and replace
    // turns bytes that are not UTF-8 into U+FFFD.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// nlohmann writes floats its own way (6180.0), so objects and arrays are
// walked here and every float is written by AppendFloat.
void Append(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        const char* separator = "";
        for (const auto& member : value.items()) {
            out += separator;
            // The key is wrapped as a Json string so it is quoted and escaped like any string
            // value.
            AppendScalar(out, Json(member.key()));
            out += ':';
            Append(out, member.value());
            separator = ",";
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        const char* separator = "";
        for (const Json& element : value) {
            out += separator;
            Append(out, element);
            separator = ",";
        }
        out += ']';
        break;
    }
    case Json::value_t::number_float: AppendFloat(out, value.get<float>()); break;
    default: AppendScalar(out, value);
    }
}

}  // namespace

std::string TraceText(const Json& value)
{
    std::string out;
    Append(out, value);
    return out;
}

}  // namespace replay
