// The resources of a Windows program file, read on the build machine from its resource
// section, and the dialog templates among them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeResource {
    std::string type;  // upper-case name, or "#" and the number
    std::string name;
    std::string bytes;
};

// All resources of the program in bytes; false with error set when it is no PE file or its
// resource section is damaged.
bool readPeResources(const std::string& bytes, std::vector<PeResource>& resources,
                     std::string& error);

struct DialogControl {
    uint32_t style;
    int x, y, width, height;
    int id;            // -1 for none
    int classAtom;     // 0x80 button, 0x81 edit, 0x82 static; 0 for a named class
    std::string text;  // the control's text
};

struct DialogTemplate {
    uint32_t style;
    int x, y, width, height;
    std::string caption;
    int fontSize;
    std::string fontName;
    std::vector<DialogControl> controls;
};

// A dialog resource in the classic template form; false with error set otherwise.
bool parseDialog(const std::string& bytes, DialogTemplate& dialog, std::string& error);
