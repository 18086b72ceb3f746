#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/image/DecoderSupport.h"
#include "toolkit/image/Decoders.h"

namespace tk::image {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

using ColorTable = std::vector<std::uint32_t>;

// A table flag's low three bits give the table size as 2^(n+1) entries.
ColorTable ReadColorTable(detail::Reader& reader, std::uint8_t flags)
{
    const auto rgb = reader.Take(std::size_t{3} << ((flags & 7) + 1));
    ColorTable table(rgb.size() / 3);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = 0xFF000000u | (static_cast<std::uint32_t>(rgb[i * 3]) << 16) |
                   (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    }
    return table;
}

// Joins a run of data sub-blocks (length byte, bytes) up to the empty one.
std::vector<std::uint8_t> ReadSubBlocks(detail::Reader& reader)
{
    std::vector<std::uint8_t> data;
    while (const std::uint8_t length = reader.U8()) {
        const auto block = reader.Take(length);
        data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

// Codes are packed least significant bit first.
class CodeReader {
public:
    explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}

    // False once fewer than `width` bits are left.
    bool Read(int width, int& code)
    {
        if (bitPos_ + static_cast<std::size_t>(width) > data_.size() * 8) {
            return false;
        }
        code = 0;
        for (int i = 0; i < width; ++i, ++bitPos_) {
            code |= ((data_[bitPos_ / 8] >> (bitPos_ % 8)) & 1) << i;
        }
        return true;
    }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t bitPos_ = 0;
};

// Stored row order of an interlaced image: every 8th row from 0, every 8th
// from 4, every 4th from 2, then every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Places the image's pixels, in stored order, onto the logical screen,
// dropping any that fall outside it.
class PixelSink {
public:
    PixelSink(PixelImage& screen, int left, int top, int width, int height, bool interlaced, const ColorTable& colors,
              int transparent)
        : screen_(screen),
          left_(left),
          top_(top),
          width_(width),
          total_(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)),
          rows_(RowOrder(height, interlaced)),
          colors_(colors),
          transparent_(transparent)
    {
    }

    bool Full() const { return written_ >= total_; }

    void Put(std::uint8_t index)
    {
        if (Full()) {
            return;
        }
        const auto x = static_cast<std::int64_t>(left_) + static_cast<std::int64_t>(written_ % width_);
        const auto y = static_cast<std::int64_t>(top_) + rows_[written_ / width_];
        ++written_;
        if (x >= screen_.width || y >= screen_.height) {
            return;
        }
        std::uint32_t argb = 0;
        if (index != transparent_) {
            // An index past the table is a writer's mistake; show it black.
            argb = index < colors_.size() ? colors_[index] : 0xFF000000u;
        }
        screen_.argb[static_cast<std::size_t>(y * screen_.width + x)] = argb;
    }

private:
    PixelImage& screen_;
    int left_;
    int top_;
    std::uint64_t width_;
    std::uint64_t total_;
    std::vector<int> rows_;
    const ColorTable& colors_;
    int transparent_;
    std::uint64_t written_ = 0;
};

void DecodeLzw(const std::vector<std::uint8_t>& data, int minCodeSize, PixelSink& sink)
{
    // Each table entry is an earlier entry plus one pixel; walking the prefix
    // chain yields the string backwards.
    std::array<std::uint16_t, kTableSize> prefix{};
    std::array<std::uint8_t, kTableSize> suffix{};
    std::array<std::uint8_t, kTableSize> first{};
    std::array<std::uint16_t, kTableSize> length{};
    std::array<std::uint8_t, kTableSize> string{};

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        suffix[i] = first[i] = static_cast<std::uint8_t>(i);
        length[i] = 1;
    }

    auto emit = [&](int code) {
        const int n = length[code];
        for (int i = n - 1; i >= 0; --i) {
            string[i] = suffix[code];
            code = prefix[code];
        }
        for (int i = 0; i < n; ++i) {
            sink.Put(string[i]);
        }
    };

    CodeReader reader(data);
    int width = minCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    int code = 0;
    while (!sink.Full() && reader.Read(width, code)) {
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        if (previous < 0) {
            if (code >= clear) {
                throw DecodeError("GIF image data starts with undefined code " + std::to_string(code));
            }
            emit(code);
            previous = code;
            continue;
        }
        if (code > next) {
            throw DecodeError("GIF image data holds undefined code " + std::to_string(code));
        }
        // Once the table is full it stays as it is until the encoder sends a
        // clear code, which it may do whenever it likes.
        if (next < kTableSize) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = code < next ? first[code] : first[previous];
            first[next] = first[previous];
            length[next] = static_cast<std::uint16_t>(length[previous] + 1);
            ++next;
            if (next == (1 << width) && width < kMaxCodeBits) {
                ++width;
            }
        }
        emit(code);
        previous = code;
    }
    if (!sink.Full()) {
        throw DecodeError("GIF image data ends before the last pixel");
    }
}

}  // namespace

PixelImage DecodeGif(std::span<const std::uint8_t> bytes)
{
    detail::Reader reader(bytes);
    const auto signature = reader.Take(6);
    if (std::memcmp(signature.data(), "GIF87a", 6) != 0 && std::memcmp(signature.data(), "GIF89a", 6) != 0) {
        throw DecodeError("not a GIF file");
    }
    const int screenWidth = reader.U16();
    const int screenHeight = reader.U16();
    const std::uint8_t screenFlags = reader.U8();
    reader.Skip(2);  // background colour and aspect ratio
    detail::CheckSize(screenWidth, screenHeight);
    const ColorTable global = (screenFlags & 0x80) != 0 ? ReadColorTable(reader, screenFlags) : ColorTable{};

    int transparent = -1;
    for (;;) {
        const std::uint8_t block = reader.U8();
        if (block == 0x21) {
            const std::uint8_t label = reader.U8();
            const auto data = ReadSubBlocks(reader);
            // Graphic control: flags, delay (2 bytes), transparent index. The
            // last one before the image is the one that applies to it.
            if (label == 0xF9 && data.size() >= 4) {
                transparent = (data[0] & 1) != 0 ? data[3] : -1;
            }
        } else if (block == 0x2C) {
            const int left = reader.U16();
            const int top = reader.U16();
            const int width = reader.U16();
            const int height = reader.U16();
            const std::uint8_t flags = reader.U8();
            const ColorTable local = (flags & 0x80) != 0 ? ReadColorTable(reader, flags) : ColorTable{};
            const ColorTable& colors = local.empty() ? global : local;
            if (colors.empty()) {
                throw DecodeError("GIF image has no colour table");
            }
            const int minCodeSize = reader.U8();
            if (minCodeSize < 2 || minCodeSize > 8) {
                throw DecodeError("GIF image has LZW code size " + std::to_string(minCodeSize));
            }
            const auto data = ReadSubBlocks(reader);

            // Whatever the first image does not cover shows what lies behind.
            PixelImage screen;
            screen.width = screenWidth;
            screen.height = screenHeight;
            screen.argb.assign(static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight), 0);
            PixelSink sink(screen, left, top, width, height, (flags & 0x40) != 0, colors, transparent);
            DecodeLzw(data, minCodeSize, sink);
            return screen;
        } else if (block == 0x3B) {
            throw DecodeError("GIF file ends before its first image");
        } else {
            throw DecodeError("GIF file holds unknown block " + std::to_string(block));
        }
    }
}

}  // namespace tk::image
