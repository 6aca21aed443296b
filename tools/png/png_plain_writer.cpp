// writePng without libpng, for builds that have none (Windows): the picture as 8-bit RGB
// in a zlib stream of stored deflate blocks. The files are larger than libpng's, the
// pixels the same.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/png/png_image.h"

namespace {

// CRC-32 of the bytes from index from to the end, as PNG chunks need it. The table is built once,
// on the first call, and later calls share it.
uint32_t crcOf(const std::string& bytes, size_t from) {
    static const auto table = [] {
        std::unique_ptr<uint32_t[]> entries(new uint32_t[256]);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xffffffffu;
    for (size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// PNG stores integers most significant byte first: 800 becomes 00 00 03 20.
void putBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone while the CRC covers type and data, so start is taken after the
// length is written. The type must be four characters.
void putChunk(std::string& file, const char* type, const std::string& data) {
    putBigEndian(file, static_cast<uint32_t>(data.size()));
    const size_t start = file.size();
    file += type;
    file += data;
    putBigEndian(file, crcOf(file, start));
}

// The filtered rows (filter 0 before each) in a zlib stream without compression.
std::string zlibStored(const RgbImage& image) {
    std::string raw;
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y) {
        // Each row gains one leading filter byte, so a 2 x 2 picture makes 2 * (1 + 6) = 14 raw
        // bytes.
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(image.at(0, y)), rowBytes);
    }
    std::string stream = "\x78\x01";
    constexpr size_t kLargestBlock = 65535;
    // A stored block's length has 16 bits, which sets the limit: 100000 raw bytes become blocks of
    // 65535 and 34465. The test for at == 0 lets an empty picture still get the one final block a
    // deflate stream needs.
    for (size_t at = 0; at < raw.size() || at == 0; at += kLargestBlock) {
        const size_t length = std::min(kLargestBlock, raw.size() - at);
        const bool last = at + length >= raw.size();
        // Bit 0 marks the final block and the two type bits stay 0 for stored; the rest of the
        // byte is padding.
        stream.push_back(last ? '\1' : '\0');
        // The length and then its complement go low byte first: 34465 (0x86a1) is written as a1 86
        // 5e 79.
        stream.push_back(static_cast<char>(length & 0xff));
        stream.push_back(static_cast<char>(length >> 8));
        stream.push_back(static_cast<char>(~length & 0xff));
        stream.push_back(static_cast<char>((~length >> 8) & 0xff));
        stream.append(raw, at, length);
        if (last) break;
    }
    // Adler-32 over the raw bytes, not the block headers. Reducing at each step keeps both sums
    // below 65521, so they fit the two 16-bit halves.
    uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(stream, (b << 16) | a);
    return stream;
}

}  // namespace

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    // The explicit length of 5 keeps the zero bytes, at which a plain literal would be cut short.
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
    std::string file = "\x89PNG\r\n\x1a\n";
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", zlibStored(image));
    putChunk(file, "IEND", "");
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose is tested first so that the file is closed even after a short write; it can also
    // report buffered data that failed to reach the disk.
    if (std::fclose(out) != 0 || !written) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
