/*
 * Turns the bytes of a Windows program, held in one string, into a flat list of its resources, and
 * one dialog resource into its position, font and controls. The first function goes from the
 * headers through the section table to the three-level resource tree; the second steps through a
 * packed template with a running offset. Both read numbers through Reader, whose ok flag stays
 * false after one read past the end, so they test it at a few points instead of after each read.
 */
#include "tests/setup/pe_resources.h"

#include <cctype>
#include <functional>

namespace {

struct Reader {
    const std::string& bytes;
    bool ok = true;
    // Little-endian, so the loop goes from the last byte down: 34 12 gives 0x1234. A read past the
    // end gives 0, which must not be taken for data while ok is false.
    uint32_t at(size_t offset, int size) {
        if (offset + size > bytes.size()) {
            ok = false;
            return 0;
        }
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
    uint32_t u16(size_t offset) { return at(offset, 2); }
    uint32_t u32(size_t offset) { return at(offset, 4); }
};

// ASCII text of UTF-16 code units (the resources here hold nothing else).
std::string narrow(Reader& in, size_t offset, size_t units) {
    std::string text;
    for (size_t i = 0; i < units; ++i) text += static_cast<char>(in.u16(offset + 2 * i));
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool readPeResources(const std::string& bytes, std::vector<PeResource>& resources,
                     std::string& error) {
    Reader in{bytes};
    if (bytes.compare(0, 2, "MZ") != 0) return error = "no MZ header", false;
    const uint32_t pe = in.u32(0x3c);
    if (bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return error = "no PE header", false;
    const uint32_t sections = in.u16(pe + 6);
    const uint32_t optionalSize = in.u16(pe + 20);
    const size_t optional = pe + 24;
    const uint32_t magic = in.u16(optional);
    // PE32+ (0x20b) has a longer optional header than PE32, so its directories start 16 bytes
    // later. The resource directory is the third, and each takes 8 bytes.
    const size_t directories = optional + (magic == 0x20b ? 112 : 96);
    const uint32_t resourceRva = in.u32(directories + 2 * 8);
    if (!in.ok || resourceRva == 0) return error = "no resource directory", false;

    // File offset of a relative virtual address, through the section table.
    const size_t table = optional + optionalSize;
    auto fileOffset = [&](uint32_t rva, size_t& offset) {
        for (uint32_t s = 0; s < sections; ++s) {
            const size_t entry = table + 40 * s;
            const uint32_t address = in.u32(entry + 12), rawSize = in.u32(entry + 16);
            // A section that starts at 0x5000 with its data at file offset 0x2000 maps 0x5010 to
            // 0x2010. The raw size sets the limit, since anything beyond it is not stored in the
            // file.
            if (rva >= address && rva < address + rawSize) {
                offset = in.u32(entry + 20) + (rva - address);
                return true;
            }
        }
        return false;
    };
    size_t root = 0;
    if (!fileOffset(resourceRva, root)) return error = "resource section not in the file", false;

    // Type, name and language levels; an entry's name is a number or a counted string.
    auto entryName = [&](uint32_t field) {
        // The high bit marks an offset from the root to a string; a plain number such as 105
        // becomes "#105".
        if (!(field & 0x80000000u)) return "#" + std::to_string(field);
        const size_t at = root + (field & 0x7fffffffu);
        return upper(narrow(in, at + 2, in.u16(at)));
    };
    std::function<bool(size_t, int, std::string, std::string)> walk =
        [&](size_t directory, int level, std::string type, std::string name) {
            const uint32_t count = in.u16(directory + 12) + in.u16(directory + 14);
            for (uint32_t i = 0; i < count && in.ok; ++i) {
                const size_t entry = directory + 16 + 8 * i;
                const std::string label = entryName(in.u32(entry));
                const uint32_t target = in.u32(entry + 4);
                if (target & 0x80000000u) {
                    // Languages are the last level. Refusing to go deeper also ends the recursion
                    // on a directory that points back to itself.
                    if (level >= 2) return false;
                    if (!walk(root + (target & 0x7fffffffu), level + 1, level == 0 ? label : type,
                              level == 1 ? label : name))
                        return false;
                    continue;
                }
                const size_t data = root + target;
                size_t offset = 0;
                // Unlike the offsets in the tree, which count from the root, the data's address is
                // relative to the image and has to go through the section table.
                if (!fileOffset(in.u32(data), offset)) return false;
                const uint32_t size = in.u32(data + 4);
                if (offset + size > bytes.size()) return false;
                // The language label is dropped, so two languages of one resource give two entries
                // with the same type and name.
                resources.push_back({type, name, bytes.substr(offset, size)});
            }
            return in.ok;
        };
    if (!walk(root, 0, "", "")) return error = "damaged resource directory", false;
    return true;
}

bool parseDialog(const std::string& bytes, DialogTemplate& dialog, std::string& error) {
    Reader in{bytes};
    if (in.u16(2) == 0xffff) return error = "an extended dialog template", false;
    size_t at = 0;
    // A number (0xffff and the number), nothing (0) or a zero-terminated string.
    auto numberOrText = [&](int& number, std::string& text) {
        number = -1;
        text.clear();
        const uint32_t first = in.u16(at);
        if (first == 0xffff) {
            number = static_cast<int>(in.u16(at + 2));
            at += 4;
            return;
        }
        while (in.ok && in.u16(at) != 0) {
            text += static_cast<char>(in.u16(at));
            at += 2;
        }
        at += 2;
    };
    auto coordinate = [&](size_t offset) { return static_cast<int16_t>(in.u16(offset)); };

    dialog.style = in.u32(0);
    const uint32_t count = in.u16(8);
    dialog.x = coordinate(10), dialog.y = coordinate(12);
    dialog.width = coordinate(14), dialog.height = coordinate(16);
    at = 18;
    int number;
    std::string text;
    numberOrText(number, text);  // menu
    numberOrText(number, text);  // class
    numberOrText(number, dialog.caption);
    dialog.fontSize = 0;
    // The font's size and name are present only with this style bit; reading them without it would
    // shift every control.
    if (dialog.style & 0x40) {  // DS_SETFONT
        dialog.fontSize = static_cast<int>(in.u16(at));
        at += 2;
        numberOrText(number, dialog.fontName);
    }
    for (uint32_t i = 0; i < count && in.ok; ++i) {
        // Each control starts on a multiple of 4 from the template's start: 26 moves to 28, and 28
        // stays.
        at = (at + 3) & ~size_t{3};
        DialogControl control;
        control.style = in.u32(at);
        control.x = coordinate(at + 8), control.y = coordinate(at + 10);
        control.width = coordinate(at + 12), control.height = coordinate(at + 14);
        control.id = static_cast<int16_t>(in.u16(at + 16));
        at += 18;
        std::string className;
        numberOrText(control.classAtom, className);
        if (control.classAtom < 0) control.classAtom = 0;
        int textNumber;
        numberOrText(textNumber, control.text);
        at += 2 + in.u16(at);  // creation data
        dialog.controls.push_back(control);
    }
    // Reads past the end gave zeros until here, so dialog may be partly filled when this fails.
    if (!in.ok) return error = "dialog template cut short", false;
    return true;
}
